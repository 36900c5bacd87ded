object AboutForm: TAboutForm
  BorderStyle = bsDialog
  Caption = 'Option'
  ClientHeight = 139
  ClientWidth = 355
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
end
