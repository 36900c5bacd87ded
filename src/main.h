// The capture window: the skinned frame around the see-through hole.
#pragma once

#include "Bitmap.h"
#include "Buttons.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "IniFiles.h"
#include "Jpeg.h"
#include "StdCtrls.h"

// Ticks of a running series fall while a modal dialog of a command is open;
// for that time they capture into a bitmap of their own, so the command
// still saves or prints the picture taken when it was given.
class TCaptureHold {
public:
    explicit TCaptureHold(TBitmap*& capture) : capture_(capture), held_(capture) { capture_ = new TBitmap(); }
    ~TCaptureHold()
    {
        delete capture_;
        capture_ = held_;
    }
    TCaptureHold(const TCaptureHold&) = delete;
    TCaptureHold& operator=(const TCaptureHold&) = delete;

private:
    TBitmap*& capture_;
    TBitmap* held_;
};

// A command's modal dialog, shown with the capture held.
template <class TDialog>
bool ExecuteHoldingCapture(TDialog* dialog, TBitmap*& capture)
{
    TCaptureHold hold(capture);
    return dialog->Execute();
}

class TMainForm : public TForm {
public:
    explicit TMainForm(TComponent* owner);
    ~TMainForm() override;

    // Controls of the form resource.
    TImage* LeftImage;
    TImage* RightImage;
    TPanel* Panel;
    TSpeedButton* UpArrowButton;
    TSpeedButton* LeftSizeButton;
    TSpeedButton* UpSizeButton;
    TSpeedButton* DownSizeButton;
    TSpeedButton* LeftArrowButton;
    TSpeedButton* RightArrowButton;
    TSpeedButton* RightSizeButton;
    TSpeedButton* DownArrowButton;
    TPanel* BottomPanel;
    TImage* BottomImage;
    TImage* HttpImage;
    TImage* LeftBottomImage;
    TLabel* PositionLabel;
    TPanel* CaptionPanel;
    TImage* CaptionImage;
    TImage* Image2;
    TImage* TopLogoImage;
    TLabel* CaptionLabel;
    TPanel* Panel1;
    TImage* Image5;
    TImage* Image3;
    TSpeedButton* MinButton;
    TSpeedButton* MaxButton;
    TSpeedButton* CloseButton;
    TPanel* ButtonPanel;
    TImage* TopImage;
    TImage* Image1;
    TSpeedButton* PrintBtn;
    TLabel* TipLabel;
    TSpeedButton* SpeedButton1;
    TImage* LeftImage1;
    TImage* RightImage1;
    TSpeedButton* ContBtn;
    TSpeedButton* ClipBtn;
    TSpeedButton* ZoomBtn;
    TSpeedButton* SpeedButton3;
    TSpeedButton* OptionBtn;
    TSpeedButton* HelpButton;
    TSpeedButton* FileBtn;
    TListBox* HelpListBox;
    TSaveDialog* SaveDialog;
    TPrintDialog* PrintDialog1;
    TTimer* Timer;
    TTimer* TipTimer;

    // Published handlers, bound by name in the form resource.
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormPaint(TObject* Sender);
    void FormResize(TObject* Sender);
    void CloseButtonClick(TObject* Sender);
    void MinButtonClick(TObject* Sender);
    void MaxButtonClick(TObject* Sender);
    void CaptionImageMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void LeftImage1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void RightImage1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image3MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void BottomImageMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void LeftBottomImageMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void HttpImageMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PanelMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void UpArrowButtonClick(TObject* Sender);
    void DownArrowButtonClick(TObject* Sender);
    void LeftArrowButtonClick(TObject* Sender);
    void RightArrowButtonClick(TObject* Sender);
    void UpSizeButtonClick(TObject* Sender);
    void DownSizeButtonClick(TObject* Sender);
    void LeftSizeButtonClick(TObject* Sender);
    void RightSizeButtonClick(TObject* Sender);
    void FileBtnClick(TObject* Sender);
    void ClipBtnClick(TObject* Sender);
    void ContBtnClick(TObject* Sender);
    void TimerTimer(TObject* Sender);
    void PrintBtnClick(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void OptionBtnClick(TObject* Sender);
    void TipTimerTimer(TObject* Sender);
    void TipLabelClick(TObject* Sender);
    void HelpButtonClick(TObject* Sender);
    void SpeedButton3Click(TObject* Sender);
    void ZoomBtnClick(TObject* Sender);
    void PositionLabelClick(TObject* Sender);

    // Read by tests and by the other units of the program.
    const TRect& CurrentCaptureRect() const { return CaptureRect; }
    TBitmap* Capture() const { return CaptureBitmap; }
    TIniFile* Settings() const { return IniFile; }
    const String& SeriesBase() const { return SeriesBaseName; }
    int Series() const { return SeriesCount; }
    int NextTip() const { return TipIndex; }

    // The print's destination in printer pixels from the printable area's
    // corner: left and top, then the width and height in right and bottom.
    // Raises EConvertError for the first bad margin text (left, top, right).
    static TRect PrintDestination(const String& leftMargin, const String& topMargin, const String& rightMargin,
                                  uint32_t resolutionX, uint32_t resolutionY, int32_t printableWidth,
                                  int32_t captureWidth, int32_t captureHeight);
    // The printer's unprintable borders in centimetres, as SpeedButton1Click
    // writes them into the margin edits.
    struct TBorderTexts {
        String left, right, top;
    };
    static TBorderTexts PrinterBorders(uint32_t resolutionX, uint32_t resolutionY, TPoint printingOffset,
                                       TPoint paperSize, int32_t printableWidth);

    // Where a restored window of `size` (x = width, y = height) goes: the
    // stored place when any pixel of the window lies on one of the displays,
    // otherwise the nearest place with its whole caption strip on the
    // display nearest to it.
    static TPoint ReachablePlace(TPoint stored, TPoint size, int32_t captionHeight,
                                 const std::vector<TRect>& monitors);
    // A stored width or height as it is applied: unchanged from 0 up to twice
    // what the desktop spans, never above LargestRestoredSize.
    static int32_t RestorableSize(int32_t stored, int32_t desktopExtent);
    static constexpr int32_t LargestRestoredSize = 32767;

    void Dispatch(TMessage& message) override;

private:
    void UpdateCaptureRect();
    void WMMove(TMessage& message);
    void MoveCursorToButton(TObject* Sender);
    void PrintBitmap(const TRect& destination, TBitmap* bitmap);
    void CaptureScreen();
    void ApplyAlwaysOnTop();
    void LoadOptions();
    void SaveCapture();
    // The name a save writes: the chosen name with its type's extension.
    static String ForcedFileName(const String& fileName, int filterIndex);
    void RealignPanels();
    void PublishHandlers();
    void BindControls();
    void StartInteractive(int hitCode);
    void StepBy(int dLeft, int dTop, int dWidth, int dHeight, TObject* Sender);
    void ShowWebPage(const String& path);

    TIniFile* IniFile = nullptr;
    String SeriesBaseName;
    int32_t SeriesCount = 0;
    int32_t TipIndex = 0;
    TRect CaptureRect;
    TBitmap* CaptureBitmap = nullptr;
    TJPEGImage* JpegImage = nullptr;
};

extern TMainForm* MainForm;
