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
  PixelsPerInch = 96
  TextHeight = 12
  object Label1: TLabel
    Left = 24
    Top = 24
    Width = 62
    Height = 12
    Caption = '가로 위치 ='
  end
  object Label2: TLabel
    Left = 24
    Top = 48
    Width = 62
    Height = 12
    Caption = '세로 위치 ='
  end
  object Label3: TLabel
    Left = 24
    Top = 80
    Width = 62
    Height = 12
    Caption = '가로 크기 ='
  end
  object Label4: TLabel
    Left = 24
    Top = 104
    Width = 62
    Height = 12
    Caption = '세로 크기 ='
  end
  object LeftEdit: TCSpinEdit
    Left = 96
    Top = 20
    Width = 81
    Height = 21
    TabOrder = 0
    OnKeyPress = LeftEditKeyPress
  end
  object TopEdit: TCSpinEdit
    Left = 96
    Top = 44
    Width = 81
    Height = 21
    TabOrder = 1
    OnKeyPress = LeftEditKeyPress
  end
  object WidthEdit: TCSpinEdit
    Left = 96
    Top = 76
    Width = 81
    Height = 21
    TabOrder = 2
    OnKeyPress = LeftEditKeyPress
  end
  object HeightEdit: TCSpinEdit
    Left = 96
    Top = 100
    Width = 81
    Height = 21
    TabOrder = 3
    OnKeyPress = LeftEditKeyPress
  end
  object Bevel1: TBevel
    Left = 8
    Top = 8
    Width = 185
    Height = 129
    Shape = bsFrame
  end
  object BitBtn1: TBitBtn
    Left = 24
    Top = 152
    Width = 75
    Height = 25
    TabOrder = 4
    Kind = bkOK
  end
  object BitBtn2: TBitBtn
    Left = 104
    Top = 152
    Width = 75
    Height = 25
    TabOrder = 5
    Kind = bkCancel
  end
end
