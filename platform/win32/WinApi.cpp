/*
 * Implements the region, window, message and pointer calls on top of the handle table, the TWindow
 * interface and X11. Regions live in the handle table, and a window handle is the TWindow pointer
 * cast to a handle.
 */
#include "WinApi.h"

#include "Handles.h"
#include "Screen.h"
#include "backend/X11.h"

#include <QWidget>

namespace {
// Maps a region to the classic kind: no rectangles means NULLREGION, one means SIMPLEREGION, and
// more means COMPLEXREGION.
int Complexity(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // An inverted or zero-size rectangle still gets a handle, holding an empty region.
    if (right <= left || bottom <= top)
        return NewHandle(QRegion());
    // QRect corners are inclusive, so (0,0,10,5) becomes (0,0)-(9,4): 10 by 5 pixels, the same as
    // the exclusive right and bottom edges.
    return NewHandle(QRegion(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))));
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    QRegion* dest = ObjectOf<QRegion>(destination);
    const QRegion* a = ObjectOf<QRegion>(source1);
    const QRegion* b = ObjectOf<QRegion>(source2);
    // RGN_COPY reads only source1, so a missing source2 is accepted there.
    if (!dest || !a || (mode != RGN_COPY && !b))
        return RGN_ERROR;
    QRegion result;
    switch (mode) {
    case RGN_AND: result = a->intersected(*b); break;
    case RGN_OR: result = a->united(*b); break;
    case RGN_XOR: result = a->xored(*b); break;
    case RGN_DIFF: result = a->subtracted(*b); break;
    case RGN_COPY: result = *a; break;
    default: return RGN_ERROR;
    }
    *dest = result;
    return Complexity(result);
}

BOOL DeleteObject(uintptr_t object)
{
    return FreeHandle(object);
}

int SetWindowRgn(HWND window, HRGN region, BOOL)
{
    TWindow* target = WindowOfHandle(window);
    if (!target)
        return 0;
    target->SetWindowRegion(region);
    return 1;
}

HWND GetDesktopWindow()
{
    // The address of a function-local static is fixed and belongs to no TWindow, so it can mark
    // the desktop.
    static char desktop;
    return reinterpret_cast<HWND>(&desktop);
}

QRegion RegionOf(HRGN region)
{
    const QRegion* found = ObjectOf<QRegion>(region);
    return found ? *found : QRegion();
}

HWND HandleOfWindow(TWindow* window)
{
    return reinterpret_cast<HWND>(window);
}

TWindow* WindowOfHandle(HWND window)
{
    if (!window || window == GetDesktopWindow())
        return nullptr;
    return reinterpret_cast<TWindow*>(window);
}

LRESULT SendMessage(HWND window, uint32_t message, intptr_t wParam, intptr_t lParam)
{
    TWindow* target = WindowOfHandle(window);
    if (!target)
        return 0;
    TMessage record{message, wParam, lParam, 0};
    target->Dispatch(record);
    return record.Result;
}

BOOL ReleaseCapture()
{
    // Releases both the Qt widget's mouse grab and the X pointer grab; the result is the X call's.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    return x11::UngrabPointer();
}

int32_t PixelFromNormalized(int32_t normalized, int32_t screenExtent)
{
    // Example: 32768 on a 1920-pixel screen is 32768 × 1920 / 65536 = 960. Halves round away from
    // zero.
    const long double pixel = static_cast<long double>(normalized) * screenExtent / 65536.0L;
    return static_cast<int32_t>(pixel < 0 ? pixel - 0.5L : pixel + 0.5L);
}

void mouse_event(uint32_t flags, int32_t dx, int32_t dy, uint32_t, uintptr_t)
{
    if ((flags & MOUSEEVENTF_MOVE) == 0)
        return;
    if (flags & MOUSEEVENTF_ABSOLUTE)
        x11::WarpPointer(PixelFromNormalized(dx, Screen->Width()), PixelFromNormalized(dy, Screen->Height()));
}
