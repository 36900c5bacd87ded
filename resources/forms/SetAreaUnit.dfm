object SetAreaForm: TSetAreaForm
  BorderStyle = bsDialog
  Caption = '영역지정'
  ClientHeight = 185
  ClientWidth = 202
  Color = clBtnFace
  Font.Charset = HANGEUL_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = '돋움'
  Font.Style = []
  KeyPreview = True
  OldCreateOrder = False
end
