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
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 355
    Height = 139
    Align = alClient
    BevelOuter = bvNone
    Font.Charset = HANGEUL_CHARSET
    Font.Color = clWindowText
    Font.Height = -12
    Font.Name = '돋움'
    Font.Style = []
    ParentFont = False
    TabOrder = 0
    object Bevel1: TBevel
      Left = 8
      Top = 40
      Width = 337
      Height = 49
      Shape = bsFrame
    end
    object Label1: TLabel
      Left = 16
      Top = 61
      Width = 52
      Height = 12
      AutoSize = False
      Caption = '캡쳐 간격'
    end
    object Label2: TLabel
      Left = 142
      Top = 61
      Width = 30
      Height = 12
      Caption = 'msec'
    end
    object Label3: TLabel
      Left = 184
      Top = 60
      Width = 134
      Height = 13
      AutoSize = False
      Caption = '연속 캡쳐 멈춤키 = ESC'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clRed
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = []
      ParentFont = False
    end
    object MemoryCheck: TCheckBox
      Left = 16
      Top = 8
      Width = 97
      Height = 17
      Caption = '좌표 자동기억'
      Checked = True
      TabOrder = 0
    end
    object AlwaysTop: TCheckBox
      Left = 184
      Top = 8
      Width = 97
      Height = 17
      Caption = '항상 위 유지'
      Checked = True
      TabOrder = 1
    end
    object BitBtn1: TBitBtn
      Left = 194
      Top = 104
      Width = 75
      Height = 25
      TabOrder = 2
      Kind = bkOK
    end
    object BitBtn2: TBitBtn
      Left = 270
      Top = 104
      Width = 75
      Height = 25
      TabOrder = 3
      Kind = bkCancel
    end
    object ContinueTime: TCSpinEdit
      Left = 72
      Top = 56
      Width = 65
      Height = 21
      TabOrder = 4
      OnKeyPress = ContinueTimeKeyPress
    end
  end
end
