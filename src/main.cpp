// The capture window: construction, the window buttons, and the capture
// rectangle that always equals the hole, with the window shape around it.
#include "main.h"

#include "SettingsPath.h"
#include "WebAddress.h"

TMainForm* MainForm = nullptr;

// Runs in a fixed order: publish the handlers, load the resource, then bind. Bind finds the
// controls the resource created, and the captions need CaptionLabel bound.
TMainForm::TMainForm(TComponent* owner) : TForm(owner)
{
    PublishHandlers();
    LoadFromResource("forms/main.dfm");
    BindControls();
    const String host = HostOfAddress(ProductWebAddress());
    SetCaption("Vistrel 3.0 " + host);
    CaptionLabel->SetCaption(host);
    // An empty base name makes the next save start a new series.
    SeriesBaseName.clear();
}

TMainForm::~TMainForm()
{
    SeriesBaseName.clear();
}

void TMainForm::PublishHandlers()
{
    // Each name here must match the handler name written in the form resource.
    Publish("FormCreate", &TMainForm::FormCreate);
    Publish("FormDestroy", &TMainForm::FormDestroy);
    Publish("FormActivate", &TMainForm::FormActivate);
    Publish("FormClose", &TMainForm::FormClose);
    Publish("FormKeyDown", &TMainForm::FormKeyDown);
    Publish("FormPaint", &TMainForm::FormPaint);
    Publish("FormResize", &TMainForm::FormResize);
    Publish("CloseButtonClick", &TMainForm::CloseButtonClick);
    Publish("MinButtonClick", &TMainForm::MinButtonClick);
    Publish("MaxButtonClick", &TMainForm::MaxButtonClick);
    Publish("CaptionImageMouseDown", &TMainForm::CaptionImageMouseDown);
    Publish("LeftImage1MouseDown", &TMainForm::LeftImage1MouseDown);
    Publish("RightImage1MouseDown", &TMainForm::RightImage1MouseDown);
    Publish("Image2MouseDown", &TMainForm::Image2MouseDown);
    Publish("Image3MouseDown", &TMainForm::Image3MouseDown);
    Publish("BottomImageMouseDown", &TMainForm::BottomImageMouseDown);
    Publish("LeftBottomImageMouseDown", &TMainForm::LeftBottomImageMouseDown);
    Publish("HttpImageMouseDown", &TMainForm::HttpImageMouseDown);
    Publish("PanelMouseDown", &TMainForm::PanelMouseDown);
    Publish("UpArrowButtonClick", &TMainForm::UpArrowButtonClick);
    Publish("DownArrowButtonClick", &TMainForm::DownArrowButtonClick);
    Publish("LeftArrowButtonClick", &TMainForm::LeftArrowButtonClick);
    Publish("RightArrowButtonClick", &TMainForm::RightArrowButtonClick);
    Publish("UpSizeButtonClick", &TMainForm::UpSizeButtonClick);
    Publish("DownSizeButtonClick", &TMainForm::DownSizeButtonClick);
    Publish("LeftSizeButtonClick", &TMainForm::LeftSizeButtonClick);
    Publish("RightSizeButtonClick", &TMainForm::RightSizeButtonClick);
    Publish("FileBtnClick", &TMainForm::FileBtnClick);
    Publish("ClipBtnClick", &TMainForm::ClipBtnClick);
    Publish("ContBtnClick", &TMainForm::ContBtnClick);
    Publish("TimerTimer", &TMainForm::TimerTimer);
    Publish("PrintBtnClick", &TMainForm::PrintBtnClick);
    Publish("SpeedButton1Click", &TMainForm::SpeedButton1Click);
    Publish("OptionBtnClick", &TMainForm::OptionBtnClick);
    Publish("TipTimerTimer", &TMainForm::TipTimerTimer);
    Publish("TipLabelClick", &TMainForm::TipLabelClick);
    Publish("HelpButtonClick", &TMainForm::HelpButtonClick);
    Publish("SpeedButton3Click", &TMainForm::SpeedButton3Click);
    Publish("ZoomBtnClick", &TMainForm::ZoomBtnClick);
    Publish("PositionLabelClick", &TMainForm::PositionLabelClick);
}

void TMainForm::BindControls()
{
    // Each control is looked up by its resource name, so this must run after LoadFromResource.
    LeftImage = Bind<TImage>("LeftImage");
    RightImage = Bind<TImage>("RightImage");
    Panel = Bind<TPanel>("Panel");
    UpArrowButton = Bind<TSpeedButton>("UpArrowButton");
    LeftSizeButton = Bind<TSpeedButton>("LeftSizeButton");
    UpSizeButton = Bind<TSpeedButton>("UpSizeButton");
    DownSizeButton = Bind<TSpeedButton>("DownSizeButton");
    LeftArrowButton = Bind<TSpeedButton>("LeftArrowButton");
    RightArrowButton = Bind<TSpeedButton>("RightArrowButton");
    RightSizeButton = Bind<TSpeedButton>("RightSizeButton");
    DownArrowButton = Bind<TSpeedButton>("DownArrowButton");
    BottomPanel = Bind<TPanel>("BottomPanel");
    BottomImage = Bind<TImage>("BottomImage");
    HttpImage = Bind<TImage>("HttpImage");
    LeftBottomImage = Bind<TImage>("LeftBottomImage");
    PositionLabel = Bind<TLabel>("PositionLabel");
    CaptionPanel = Bind<TPanel>("CaptionPanel");
    CaptionImage = Bind<TImage>("CaptionImage");
    Image2 = Bind<TImage>("Image2");
    TopLogoImage = Bind<TImage>("TopLogoImage");
    CaptionLabel = Bind<TLabel>("CaptionLabel");
    Panel1 = Bind<TPanel>("Panel1");
    Image5 = Bind<TImage>("Image5");
    Image3 = Bind<TImage>("Image3");
    MinButton = Bind<TSpeedButton>("MinButton");
    MaxButton = Bind<TSpeedButton>("MaxButton");
    CloseButton = Bind<TSpeedButton>("CloseButton");
    ButtonPanel = Bind<TPanel>("ButtonPanel");
    TopImage = Bind<TImage>("TopImage");
    Image1 = Bind<TImage>("Image1");
    PrintBtn = Bind<TSpeedButton>("PrintBtn");
    TipLabel = Bind<TLabel>("TipLabel");
    SpeedButton1 = Bind<TSpeedButton>("SpeedButton1");
    LeftImage1 = Bind<TImage>("LeftImage1");
    RightImage1 = Bind<TImage>("RightImage1");
    ContBtn = Bind<TSpeedButton>("ContBtn");
    ClipBtn = Bind<TSpeedButton>("ClipBtn");
    ZoomBtn = Bind<TSpeedButton>("ZoomBtn");
    SpeedButton3 = Bind<TSpeedButton>("SpeedButton3");
    OptionBtn = Bind<TSpeedButton>("OptionBtn");
    HelpButton = Bind<TSpeedButton>("HelpButton");
    FileBtn = Bind<TSpeedButton>("FileBtn");
    HelpListBox = Bind<TListBox>("HelpListBox");
    SaveDialog = Bind<TSaveDialog>("SaveDialog");
    PrintDialog1 = Bind<TPrintDialog>("PrintDialog1");
    Timer = Bind<TTimer>("Timer");
    TipTimer = Bind<TTimer>("TipTimer");
}

void TMainForm::FormCreate(TObject*)
{
    // Resets the series state, creates the capture and JPEG objects, and opens the settings file.
    SeriesBaseName.clear();
    SeriesCount = 0;
    CaptureBitmap = new TBitmap();
    JpegImage = new TJPEGImage();
    // JPEG saves use quality 100.
    JpegImage->CompressionQuality = 100;
    IniFile = new TIniFile(SettingsFilePath());
    // The dialog then asks before a save replaces the file of the forced name.
    SaveDialog->NameToWrite = &TMainForm::ForcedFileName;
}

// Deletes each object and sets its pointer to null, so later access meets null and not a freed
// object.
void TMainForm::FormDestroy(TObject*)
{
    delete CaptureBitmap;
    CaptureBitmap = nullptr;
    delete JpegImage;
    JpegImage = nullptr;
    delete IniFile;
    IniFile = nullptr;
}

void TMainForm::CloseButtonClick(TObject*)
{
    Close();
}

void TMainForm::MinButtonClick(TObject*)
{
    // Minimizes the whole application rather than this form alone.
    Application->Minimize();
}

void TMainForm::MaxButtonClick(TObject*)
{
    // Toggles between maximized and normal, then realigns the skin panels to the new size.
    SetWindowState(WindowState() == wsMaximized ? wsNormal : wsMaximized);
    RealignPanels();
}

void TMainForm::RealignPanels()
{
    CaptionPanel->Realign();
    ButtonPanel->Realign();
    BottomPanel->Realign();
}

// --- the capture rectangle and the window shape ------------------------------

void TMainForm::UpdateCaptureRect()
{
    // Builds the hole in screen coordinates: the client area minus the left and right images, the
    // caption and button panels above, and the bottom panel below. With Left 100, LeftImage 8,
    // ClientWidth 300 and RightImage 8, the hole runs from 108 to 392, which is 284 wide.
    CaptureRect.left = LeftImage->Width() + Left();
    CaptureRect.right = ClientWidth() + Left() - RightImage->Width();
    CaptureRect.top = CaptionPanel->Height() + Top() + ButtonPanel->Height();
    CaptureRect.bottom = ClientHeight() + Top() - BottomPanel->Height();
    // Too small a hole grows the window; the nested notification rewrites
    // the rectangle before these calls return.
    if (CaptureRect.right - CaptureRect.left < 2)
        SetWidth(LeftImage->Width() + RightImage->Width() + 2);
    // Each side of the hole is kept at 2 pixels or more.
    if (CaptureRect.bottom - CaptureRect.top < 2)
        SetHeight(CaptionPanel->Height() + ButtonPanel->Height() + BottomPanel->Height() + 2);
    // Shows the size and place, for example "284x200 / x:108 y:150".
    PositionLabel->SetCaption(Format("%dx%d / x:%d y:%d", CaptureRect.right - CaptureRect.left,
                                     CaptureRect.bottom - CaptureRect.top, CaptureRect.left, CaptureRect.top));
}

void TMainForm::FormResize(TObject*)
{
    // The rectangle is recomputed first, because the region below is built from it.
    UpdateCaptureRect();
    // While the hole is empty or inverted, the window keeps its previous shape.
    if (CaptureRect.right - CaptureRect.left <= 0 || CaptureRect.bottom - CaptureRect.top <= 0)
        return;
    // Builds the shape in window coordinates: the whole window minus the hole, then every visible
    // child added back. Controls lying over the hole therefore stay drawn and clickable.
    HRGN region = CreateRectRgn(0, 0, Width(), Height());
    HRGN hole = CreateRectRgn(CaptureRect.left - Left(), CaptureRect.top - Top(),
                              CaptureRect.right - Left(), CaptureRect.bottom - Top());
    CombineRgn(region, region, hole, RGN_DIFF);
    // Only the temporary regions are deleted. With SetWindowRgn, the system owns the region passed
    // to it.
    DeleteObject(hole);
    for (TControl* child : Controls()) {
        if (!child->Visible())
            continue;
        HRGN part = CreateRectRgn(child->Left(), child->Top(), child->Left() + child->Width(),
                                  child->Top() + child->Height());
        CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    }
    // The true flag makes the window redraw with its new shape.
    SetWindowRgn(Handle(), region, true);
}

void TMainForm::Dispatch(TMessage& message)
{
    // WM_MOVE is handled here and is not passed on to TForm::Dispatch; every other message goes
    // there.
    if (message.Msg == WM_MOVE) {
        WMMove(message);
        return;
    }
    TForm::Dispatch(message);
}

void TMainForm::WMMove(TMessage&)
{
    // A move changes only the hole's screen position; the window shape is relative to the window,
    // so it stays as it is.
    UpdateCaptureRect();
}
