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
  object GroupBox1: TGroupBox
    Left = 8
    Top = 8
    Width = 193
    Height = 153
    Caption = ' 인쇄설정 '
    TabOrder = 0
    object SpeedButton1: TSpeedButton
      Left = 16
      Top = 32
      Width = 161
      Height = 22
      Caption = '프린터 및 용지 선택'
      OnClick = SpeedButton1Click
    end
    object Label1: TLabel
      Left = 16
      Top = 72
      Width = 52
      Height = 12
      Caption = '위쪽 여백'
    end
    object Label2: TLabel
      Left = 16
      Top = 96
      Width = 52
      Height = 12
      Caption = '왼쪽 여백'
    end
    object Label3: TLabel
      Left = 16
      Top = 120
      Width = 64
      Height = 12
      Caption = '오른쪽 여백'
    end
    object Label5: TLabel
      Left = 152
      Top = 72
      Width = 16
      Height = 12
      Caption = 'cm'
    end
    object Label6: TLabel
      Left = 152
      Top = 96
      Width = 16
      Height = 12
      Caption = 'cm'
    end
    object Label7: TLabel
      Left = 152
      Top = 120
      Width = 16
      Height = 12
      Caption = 'cm'
    end
    object TopMargin: TEdit
      Left = 88
      Top = 67
      Width = 58
      Height = 20
      ImeName = '한국어 입력 시스템 (IME 2000)'
      TabOrder = 0
      Text = '1.0'
    end
    object LeftMargin: TEdit
      Left = 88
      Top = 91
      Width = 58
      Height = 20
      ImeName = '한국어 입력 시스템 (IME 2000)'
      TabOrder = 1
      Text = '1.0'
    end
    object RightMargin: TEdit
      Left = 88
      Top = 115
      Width = 58
      Height = 20
      ImeName = '한국어 입력 시스템 (IME 2000)'
      TabOrder = 2
      Text = '1.0'
    end
  end
  object PrinterSetupDialog1: TPrinterSetupDialog
  end
end
