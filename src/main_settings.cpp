// The capture window: the settings file, the options and stay-on-top.
#include "main.h"

#include "About.h"

#include <algorithm>

namespace {
int64_t Clamp(int64_t value, int64_t low, int64_t high)
{
    return std::max(low, std::min(value, high));
}

// How far apart two rectangles are (across plus down), 0 when they overlap.
int64_t Distance(int64_t left, int64_t top, int64_t right, int64_t bottom, const TRect& other)
{
    const int64_t dx = std::max<int64_t>({0, other.left - right, left - other.right});
    const int64_t dy = std::max<int64_t>({0, other.top - bottom, top - other.bottom});
    return dx + dy;
}
// The rectangle that all the displays together span.
TRect Spanned(const std::vector<TRect>& monitors)
{
    if (monitors.empty())
        return TRect{};
    TRect span = monitors.front();
    for (const TRect& monitor : monitors)
        span = TRect{std::min(span.left, monitor.left), std::min(span.top, monitor.top),
                     std::max(span.right, monitor.right), std::max(span.bottom, monitor.bottom)};
    return span;
}
} // namespace

TPoint TMainForm::ReachablePlace(TPoint stored, TPoint size, int32_t captionHeight,
                                 const std::vector<TRect>& monitors)
{
    const int64_t left = stored.x, top = stored.y, right = left + size.x, bottom = top + size.y;
    const TRect* nearest = nullptr;
    int64_t nearestDistance = 0;
    for (const TRect& monitor : monitors) {
        const int64_t distance = Distance(left, top, right, bottom, monitor);
        const bool overlaps = std::min<int64_t>(right, monitor.right) > std::max<int64_t>(left, monitor.left) &&
                              std::min<int64_t>(bottom, monitor.bottom) > std::max<int64_t>(top, monitor.top);
        if (overlaps)
            return stored;
        if (!nearest || distance < nearestDistance) {
            nearest = &monitor;
            nearestDistance = distance;
        }
    }
    if (!nearest)
        return stored;
    // The caption strip comes wholly onto the nearest display; a window wider
    // than the display keeps its left edge on it.
    const int64_t x = Clamp(left, nearest->left, std::max<int64_t>(nearest->left, int64_t{nearest->right} - size.x));
    const int64_t y =
        Clamp(top, nearest->top, std::max<int64_t>(nearest->top, int64_t{nearest->bottom} - captionHeight));
    return TPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

int32_t TMainForm::RestorableSize(int32_t stored, int32_t desktopExtent)
{
    // Sizes larger than the desktop are the user's to keep (a hole wider than
    // the screen included); the bound only stops a stray value from making a
    // frame, and a capture, of gigabytes. Below zero the arithmetic of the
    // frame would wrap; the smallest frame raises 0 to its own size.
    const int64_t largest =
        desktopExtent > 0 ? std::min<int64_t>(2 * int64_t{desktopExtent}, LargestRestoredSize) : LargestRestoredSize;
    return static_cast<int32_t>(Clamp(stored, 0, largest));
}

void TMainForm::FormActivate(TObject*)
{
    // Only the first activation restores the settings; coming back from a
    // dialog or another program activates the window again.
    OnActivate = nullptr;
    AboutForm->ContinueTime->MinValue = 30;
    AboutForm->ContinueTime->MaxValue = 60000;
    LoadOptions();
    // A file from another desktop, or edited by hand, must not leave the
    // whole frame off every display, nor make a frame of absurd size.
    const std::vector<TRect> monitors = Screen->MonitorBounds();
    const TRect desktop = Spanned(monitors);
    SetWidth(RestorableSize(IniFile->ReadInteger("POSITION", "WIDTH", 640), desktop.right - desktop.left));
    SetHeight(RestorableSize(IniFile->ReadInteger("POSITION", "HEIGHT", 480), desktop.bottom - desktop.top));
    // Each default is worked out after the size, as the window took it.
    const int32_t left = IniFile->ReadInteger("POSITION", "LEFT", Screen->Width() / 2 - Width() / 2);
    const int32_t top = IniFile->ReadInteger("POSITION", "TOP", Screen->Height() / 2 - Height() / 2);
    const TPoint place = ReachablePlace(TPoint{left, top}, TPoint{Width(), Height()}, CaptionPanel->Height(), monitors);
    SetLeft(place.x);
    SetTop(place.y);
    TipIndex = IniFile->ReadInteger("TIP", "COUNT", 0);
    TipLabel->SetCaption("");
    if (IniFile->ReadBool("STATE", "MAXIMIZED", false))
        SetWindowState(wsMaximized);
    RealignPanels();
}

void TMainForm::FormPaint(TObject*)
{
    ApplyAlwaysOnTop();
}

void TMainForm::ApplyAlwaysOnTop()
{
    SetFormStyle(AboutForm->AlwaysTop->Checked() ? fsStayOnTop : fsNormal);
}

void TMainForm::LoadOptions()
{
    AboutForm->MemoryCheck->SetChecked(IniFile->ReadBool("OPTION", "MEMORY_CHECK", true));
    AboutForm->AlwaysTop->SetChecked(IniFile->ReadBool("OPTION", "ALWAYS_TOP", true));
    AboutForm->ContinueTime->SetValue(IniFile->ReadInteger("OPTION", "CONTINUE_TIME", 1000));
}

void TMainForm::OptionBtnClick(TObject*)
{
    LoadOptions();
    AboutForm->SetLeft(Left());
    AboutForm->SetTop(Top());
    if (AboutForm->ShowModal() != mrOk)
        return;
    IniFile->WriteBool("OPTION", "MEMORY_CHECK", AboutForm->MemoryCheck->Checked());
    IniFile->WriteBool("OPTION", "ALWAYS_TOP", AboutForm->AlwaysTop->Checked());
    IniFile->WriteInteger("OPTION", "CONTINUE_TIME", AboutForm->ContinueTime->Value());
    ApplyAlwaysOnTop();
}

// A failed write raises out of here: the close is then abandoned.
void TMainForm::FormClose(TObject*, TCloseAction&)
{
    if (WindowState() == wsMaximized) {
        IniFile->WriteBool("STATE", "MAXIMIZED", true);
        SetWindowState(wsNormal);
    } else {
        IniFile->WriteBool("STATE", "MAXIMIZED", false);
    }
    if (!AboutForm->MemoryCheck->Checked())
        return;
    IniFile->WriteInteger("POSITION", "WIDTH", Width());
    IniFile->WriteInteger("POSITION", "HEIGHT", Height());
    IniFile->WriteInteger("POSITION", "LEFT", Left());
    IniFile->WriteInteger("POSITION", "TOP", Top());
}
