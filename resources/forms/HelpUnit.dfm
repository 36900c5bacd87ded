object HelpForm: THelpForm
  BorderStyle = bsDialog
  ClientHeight = 419
  ClientWidth = 456
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poOwnerFormCenter
  object CppWebBrowser: TCppWebBrowser
    Left = 0
    Top = 0
    Width = 456
    Height = 419
    Align = alClient
    TabOrder = 0
  end
end
