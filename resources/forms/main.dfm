object MainForm: TMainForm
  Left = 268
  Top = 186
  BorderStyle = bsNone
  Caption = 'Vistrel 3.0'
  ClientHeight = 480
  ClientWidth = 643
  Color = 9534561
  Ctl3D = False
  Font.Charset = HANGEUL_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = '돋움'
  Font.Style = []
  FormStyle = fsStayOnTop
  Icon = 'icons/Vistrel16.bmp'
  KeyPreview = True
  OldCreateOrder = False
  Position = poDefault
  Scaled = False
  OnActivate = FormActivate
  OnClose = FormClose
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnKeyDown = FormKeyDown
  OnPaint = FormPaint
  OnResize = FormResize
  object LeftImage: TImage
    Left = 0
    Top = 95
    Width = 18
    Height = 365
    Cursor = crSizeWE
    Align = alLeft
    Picture = 'skin/LeftImage.bmp'
    Stretch = True
    OnMouseDown = LeftImage1MouseDown
  end
  object RightImage: TImage
    Left = 626
    Top = 95
    Width = 17
    Height = 365
    Cursor = crSizeWE
    Align = alRight
    Picture = 'skin/RightImage.bmp'
    Stretch = True
    OnMouseDown = RightImage1MouseDown
  end
  object Panel: TPanel
    Left = 32
    Top = 110
    Width = 97
    Height = 100
    BevelOuter = bvNone
    TabOrder = 0
    Visible = False
    OnMouseDown = PanelMouseDown
    object UpArrowButton: TSpeedButton
      Left = 39
      Top = 20
      Width = 22
      Height = 12
      Hint = 'Up arrow : 위로 이동'
      Caption = '△'
      Flat = True
      Font.Charset = ANSI_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = '바탕'
      Font.Style = []
      ParentFont = False
      ParentShowHint = False
      ShowHint = True
      OnClick = UpArrowButtonClick
    end
    object LeftSizeButton: TSpeedButton
      Left = 9
      Top = 32
      Width = 15
      Height = 22
      Hint = 'Shift + Left arrow : 폭 줄임'
      Caption = '◀'
      Flat = True
      Font.Charset = ANSI_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = '바탕'
      Font.Style = []
      ParentFont = False
      ParentShowHint = False
      ShowHint = True
      OnClick = LeftSizeButtonClick
    end
    object UpSizeButton: TSpeedButton
      Left = 39
      Top = 8
      Width = 22
      Height = 12
      Hint = 'Shift + Up arrow : 높이 줄임'
      Caption = '▲'
      Flat = True
      Font.Charset = ANSI_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = '바탕'
      Font.Style = []
      ParentFont = False
      ParentShowHint = False
      ShowHint = True
      OnClick = UpSizeButtonClick
    end
    object DownSizeButton: TSpeedButton
      Left = 39
      Top = 66
      Width = 22
      Height = 12
      Hint = 'Shift + Down arrow : 높이 늘임'
      Caption = '▼'
      Flat = True
      Font.Charset = ANSI_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = '바탕'
      Font.Style = []
      ParentFont = False
      ParentShowHint = False
      ShowHint = True
      OnClick = DownSizeButtonClick
    end
    object LeftArrowButton: TSpeedButton
      Left = 24
      Top = 32
      Width = 15
      Height = 22
      Hint = 'Left arrow : 왼쪽으로 이동'
      Caption = '◁'
      Flat = True
      Font.Charset = ANSI_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = '바탕'
      Font.Style = []
      ParentFont = False
      ParentShowHint = False
      ShowHint = True
      OnClick = LeftArrowButtonClick
    end
    object RightArrowButton: TSpeedButton
      Left = 61
      Top = 32
      Width = 15
      Height = 22
      Hint = 'Right arrow : 오른쪽으로 이동'
      Caption = '▷'
      Flat = True
      Font.Charset = ANSI_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = '바탕'
      Font.Style = []
      ParentFont = False
      ParentShowHint = False
      ShowHint = True
      OnClick = RightArrowButtonClick
    end
    object RightSizeButton: TSpeedButton
      Left = 76
      Top = 32
      Width = 15
      Height = 22
      Hint = 'Shift + Right arrow : 폭 늘임'
      Caption = '▶'
      Flat = True
      Font.Charset = ANSI_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = '바탕'
      Font.Style = []
      ParentFont = False
      ParentShowHint = False
      ShowHint = True
      OnClick = RightSizeButtonClick
    end
    object DownArrowButton: TSpeedButton
      Left = 39
      Top = 54
      Width = 22
      Height = 12
      Hint = 'Down arrow : 아래로 이동'
      Caption = '▽'
      Flat = True
      Font.Charset = ANSI_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = '바탕'
      Font.Style = []
      ParentFont = False
      ParentShowHint = False
      ShowHint = True
      OnClick = DownArrowButtonClick
    end
  end
  object BottomPanel: TPanel
    Left = 0
    Top = 460
    Width = 643
    Height = 20
    Align = alBottom
    BevelOuter = bvNone
    Caption = 'BottomPanel'
    TabOrder = 1
    object BottomImage: TImage
      Left = 18
      Top = 0
      Width = 603
      Height = 20
      Cursor = crSizeNS
      Align = alClient
      Picture = 'skin/BottomImage.bmp'
      Stretch = True
      OnMouseDown = BottomImageMouseDown
    end
    object HttpImage: TImage
      Left = 621
      Top = 0
      Width = 22
      Height = 20
      Cursor = crSizeNWSE
      Align = alRight
      Picture = 'skin/HttpImage.bmp'
      OnMouseDown = HttpImageMouseDown
    end
    object LeftBottomImage: TImage
      Left = 0
      Top = 0
      Width = 18
      Height = 20
      Cursor = crSizeNESW
      Align = alLeft
      Picture = 'skin/LeftBottomImage.bmp'
      OnMouseDown = LeftBottomImageMouseDown
    end
    object PositionLabel: TLabel
      Left = 8
      Top = 4
      Width = 36
      Height = 13
      Hint = '클릭하면 좌표를 입력할 수 있습니다.'
      Caption = 'Vistrel'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clGray
      Font.Height = -11
      Font.Name = 'Tahoma'
      Font.Style = []
      ParentFont = False
      ParentShowHint = False
      ShowHint = True
      Transparent = True
      OnClick = PositionLabelClick
    end
  end
  object CaptionPanel: TPanel
    Left = 0
    Top = 0
    Width = 643
    Height = 28
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 2
    object CaptionImage: TImage
      Left = 132
      Top = 0
      Width = 419
      Height = 28
      Align = alClient
      Picture = 'skin/CaptionImage.bmp'
      Stretch = True
      OnDblClick = MaxButtonClick
      OnMouseDown = CaptionImageMouseDown
    end
    object Image2: TImage
      Left = 0
      Top = 0
      Width = 14
      Height = 28
      Cursor = crSizeNWSE
      Align = alLeft
      Picture = 'skin/Image2.bmp'
      OnMouseDown = Image2MouseDown
    end
    object TopLogoImage: TImage
      Left = 14
      Top = 0
      Width = 118
      Height = 28
      Align = alLeft
      Picture = 'skin/TopLogoImage.bmp'
      OnDblClick = MaxButtonClick
      OnMouseDown = CaptionImageMouseDown
    end
    object CaptionLabel: TLabel
      Left = 141
      Top = 9
      Width = 109
      Height = 11
      Caption = ''
      Font.Charset = HANGEUL_CHARSET
      Font.Color = clWhite
      Font.Height = -11
      Font.Name = '돋움'
      Font.Style = []
      ParentFont = False
      Transparent = True
      OnMouseDown = CaptionImageMouseDown
    end
    object Panel1: TPanel
      Left = 551
      Top = 0
      Width = 92
      Height = 28
      Align = alRight
      AutoSize = True
      BevelOuter = bvNone
      TabOrder = 0
      object Image5: TImage
        Left = 0
        Top = 0
        Width = 85
        Height = 28
        Align = alClient
        Picture = 'skin/Image5.bmp'
      end
      object Image3: TImage
        Left = 85
        Top = 0
        Width = 7
        Height = 28
        Cursor = crSizeNESW
        Align = alRight
        Picture = 'skin/Image3.bmp'
        OnMouseDown = Image3MouseDown
      end
      object MinButton: TSpeedButton
        Left = 3
        Top = 6
        Width = 23
        Height = 14
        Flat = True
        OnClick = MinButtonClick
      end
      object MaxButton: TSpeedButton
        Left = 32
        Top = 6
        Width = 23
        Height = 14
        Flat = True
        OnClick = MaxButtonClick
      end
      object CloseButton: TSpeedButton
        Left = 61
        Top = 6
        Width = 23
        Height = 14
        Flat = True
        OnClick = CloseButtonClick
      end
    end
  end
  object ButtonPanel: TPanel
    Left = 0
    Top = 28
    Width = 643
    Height = 67
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 3
    object TopImage: TImage
      Left = 18
      Top = 0
      Width = 608
      Height = 67
      Align = alClient
      Picture = 'skin/TopImage.bmp'
      Stretch = True
    end
    object Image1: TImage
      Left = 18
      Top = 27
      Width = 170
      Height = 30
      Picture = 'skin/Image1.bmp'
    end
    object PrintBtn: TSpeedButton
      Left = 89
      Top = 28
      Width = 28
      Height = 28
      Hint = 'F4 : 바로 인쇄하기'
      Flat = True
      Glyph = 'skin/PrintBtn.bmp'
      ParentShowHint = False
      ShowHint = True
      OnClick = PrintBtnClick
    end
    object TipLabel: TLabel
      Left = 197
      Top = 37
      Width = 6
      Height = 12
      Caption = '0'
      Font.Charset = HANGEUL_CHARSET
      Font.Color = clSilver
      Font.Height = -12
      Font.Name = '돋움'
      Font.Style = []
      ParentFont = False
      Transparent = True
      OnClick = TipLabelClick
    end
    object SpeedButton1: TSpeedButton
      Left = 307
      Top = 8
      Width = 30
      Height = 22
      Visible = False
      OnClick = SpeedButton1Click
    end
    object LeftImage1: TImage
      Left = 0
      Top = 0
      Width = 18
      Height = 67
      Cursor = crSizeWE
      Align = alLeft
      Picture = 'skin/LeftImage1.bmp'
      OnMouseDown = LeftImage1MouseDown
    end
    object RightImage1: TImage
      Left = 626
      Top = 0
      Width = 17
      Height = 67
      Cursor = crSizeWE
      Align = alRight
      Picture = 'skin/RightImage1.bmp'
      OnMouseDown = RightImage1MouseDown
    end
    object ContBtn: TSpeedButton
      Left = 54
      Top = 28
      Width = 28
      Height = 28
      Hint = 'F3 : 연속 저장'
      Flat = True
      Glyph = 'skin/ContBtn.bmp'
      ParentShowHint = False
      ShowHint = True
      OnClick = ContBtnClick
    end
    object ClipBtn: TSpeedButton
      Left = 124
      Top = 28
      Width = 28
      Height = 28
      Hint = 'Ctrl + C : 클릭보드로 저장 (붙여넣기는 Ctrl + V)'
      Flat = True
      Glyph = 'skin/ClipBtn.bmp'
      ParentShowHint = False
      ShowHint = True
      OnClick = ClipBtnClick
    end
    object ZoomBtn: TSpeedButton
      Left = 159
      Top = 28
      Width = 28
      Height = 28
      Hint = 'F5 : 확대보기'
      Flat = True
      Glyph = 'skin/ZoomBtn.bmp'
      ParentShowHint = False
      ShowHint = True
      OnClick = ZoomBtnClick
    end
    object SpeedButton3: TSpeedButton
      Left = 18
      Top = 4
      Width = 39
      Height = 19
      Caption = 'About'
      Flat = True
      OnClick = SpeedButton3Click
    end
    object OptionBtn: TSpeedButton
      Left = 63
      Top = 4
      Width = 41
      Height = 19
      Caption = 'Option'
      Flat = True
      OnClick = OptionBtnClick
    end
    object HelpButton: TSpeedButton
      Left = 108
      Top = 4
      Width = 32
      Height = 19
      Caption = 'Help'
      Flat = True
      OnClick = HelpButtonClick
    end
    object FileBtn: TSpeedButton
      Left = 19
      Top = 28
      Width = 28
      Height = 28
      Hint = 'F2 : 파일로 저장'
      Flat = True
      Glyph = 'skin/FileBtn.bmp'
      ParentShowHint = False
      ShowHint = True
      OnClick = FileBtnClick
    end
    object HelpListBox: TListBox
      Left = 339
      Top = 4
      Width = 134
      Height = 29
      ItemHeight = 12
      Items.Strings = (
        'Ctrl + C 입력시 캡쳐된 이미지가 클립보드에 저장됩니다.'
        'F3 키로 연속 캡쳐가 가능합니다.'
        '좌측 하단의 좌표 클릭시 위치 및 크기 입력이 가능합니다.'
        '키보드 방향키를 이용해 위치 이동이 가능합니다.'
        'Shift + 방향키로 정밀 크기 조정이 가능합니다.'
        'F2키로 캡쳐 후 파일로 저장이 가능합니다.'
        '연속 캡쳐를 멈추고 싶을때는 ESC키를 입력하세요'
        'Tip클릭시 도움말이 사라집니다.'
        '동영상 캡쳐를 위해서는 하드웨어 가속기능을 꺼야 합니다.'
        'F5키를 이용해 확대 기능을 사용할 수 있습니다.'
        '확대 상태에서 마우스 스크롤을 하면 확대 배율이 변합니다.')
      TabOrder = 0
      Visible = False
    end
  end
  object SaveDialog: TSaveDialog
    DefaultExt = 'jpg'
    Filter = 'Jpeg (*.jpg, *.jpeg)|*.jpg; *.jpeg|Bitmap (*.bmp)|*.bmp'
    FilterIndex = 0
    Options = [ofOverwritePrompt, ofHideReadOnly, ofEnableSizing]
  end
  object PrintDialog1: TPrintDialog
  end
  object Timer: TTimer
    Enabled = False
    OnTimer = TimerTimer
  end
  object TipTimer: TTimer
    Interval = 5000
    OnTimer = TipTimerTimer
  end
end
