object SetupForm: TSetupForm
  Left = 259
  Top = 114
  BorderStyle = bsDialog
  Caption = '환경설정'
  ClientHeight = 304
  ClientWidth = 354
  Color = clBtnFace
  Font.Charset = HANGEUL_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = '돋움'
  Font.Style = []
  OldCreateOrder = False
  Position = poMainFormCenter
  Scaled = False
end
