// The capture window: moving and sizing by the skin, and the one-pixel steps.
#include "main.h"

#include "PointerMath.h"

int32_t NormalizedCoordinate(int32_t pixel, int32_t screenExtent)
{
    // The quotient first, then the product, each rounded to 80-bit extended;
    // the truncation toward zero comes last.
    const long double ratio = 65536.0L / static_cast<long double>(screenExtent);
    const long double product = ratio * static_cast<long double>(pixel);
    return static_cast<int32_t>(product);
}

// A press on the skin hands the window manager a move or a size from the
// matching edge; the call returns when the operation has ended.
void TMainForm::StartInteractive(int hitCode)
{
    ReleaseCapture();
    SendMessage(Handle(), WM_NCLBUTTONDOWN, hitCode, 0);
}

void TMainForm::CaptionImageMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    StartInteractive(HTCAPTION);
}

void TMainForm::LeftImage1MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    StartInteractive(HTLEFT);
}

void TMainForm::RightImage1MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    StartInteractive(HTRIGHT);
}

void TMainForm::Image2MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    StartInteractive(HTTOPLEFT);
}

void TMainForm::Image3MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    StartInteractive(HTTOPRIGHT);
}

void TMainForm::BottomImageMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    StartInteractive(HTBOTTOM);
}

void TMainForm::LeftBottomImageMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    StartInteractive(HTBOTTOMLEFT);
}

void TMainForm::HttpImageMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    StartInteractive(HTBOTTOMRIGHT);
}

void TMainForm::PanelMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    TMessage message{WM_NCLBUTTONDOWN, HTCAPTION, 0, 0};
    ReleaseCapture();
    DefaultHandler(message);
    UpdateCaptureRect();
}

// --- one-pixel steps ------------------------------------------------------------

// A move keeps the size; a size step keeps Left and Top, so only the right
// or the bottom edge moves. The rectangle must be current before the
// pointer is placed.
void TMainForm::StepBy(int dLeft, int dTop, int dWidth, int dHeight, TObject* Sender)
{
    if (dLeft)
        SetLeft(Left() + dLeft);
    if (dTop)
        SetTop(Top() + dTop);
    if (dWidth)
        SetWidth(Width() + dWidth);
    if (dHeight)
        SetHeight(Height() + dHeight);
    UpdateCaptureRect();
    MoveCursorToButton(Sender);
}

void TMainForm::UpArrowButtonClick(TObject* Sender)
{
    StepBy(0, -1, 0, 0, Sender);
}

void TMainForm::DownArrowButtonClick(TObject* Sender)
{
    StepBy(0, 1, 0, 0, Sender);
}

void TMainForm::LeftArrowButtonClick(TObject* Sender)
{
    StepBy(-1, 0, 0, 0, Sender);
}

void TMainForm::RightArrowButtonClick(TObject* Sender)
{
    StepBy(1, 0, 0, 0, Sender);
}

void TMainForm::UpSizeButtonClick(TObject* Sender)
{
    StepBy(0, 0, 0, -1, Sender);
}

void TMainForm::DownSizeButtonClick(TObject* Sender)
{
    StepBy(0, 0, 0, 1, Sender);
}

void TMainForm::LeftSizeButtonClick(TObject* Sender)
{
    StepBy(0, 0, -1, 0, Sender);
}

void TMainForm::RightSizeButtonClick(TObject* Sender)
{
    StepBy(0, 0, 1, 0, Sender);
}

// Puts the pointer on the button's centre measured from the hole's
// bottom-left corner (not from the button's own place on the screen).
void TMainForm::MoveCursorToButton(TObject* Sender)
{
    auto* button = dynamic_cast<TControl*>(Sender);
    if (!button)
        return;
    const int32_t x = CaptureRect.left + button->Left() + button->Width() / 2;
    const int32_t y = CaptureRect.bottom + button->Top() + button->Height() / 2;
    const int32_t ny = NormalizedCoordinate(y, Screen->Height());
    const int32_t nx = NormalizedCoordinate(x, Screen->Width());
    mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, nx, ny, 0, 0);
}
