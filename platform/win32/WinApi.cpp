#include "WinApi.h"

#include "Forms.h"
#include "backend/X11.h"

#include <QWidget>

#include <map>

namespace {
std::map<HRGN, QRegion>& Regions()
{
    static std::map<HRGN, QRegion> regions;
    return regions;
}
HRGN nextRegion = 0x1000;

int Complexity(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    HRGN handle = nextRegion++;
    Regions()[handle] = QRegion(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized());
    if (right <= left || bottom <= top)
        Regions()[handle] = QRegion();
    return handle;
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    auto& regions = Regions();
    auto dest = regions.find(destination);
    auto a = regions.find(source1);
    auto b = regions.find(source2);
    if (dest == regions.end() || a == regions.end() || (mode != RGN_COPY && b == regions.end()))
        return RGN_ERROR;
    QRegion result;
    switch (mode) {
    case RGN_AND: result = a->second.intersected(b->second); break;
    case RGN_OR: result = a->second.united(b->second); break;
    case RGN_XOR: result = a->second.xored(b->second); break;
    case RGN_DIFF: result = a->second.subtracted(b->second); break;
    case RGN_COPY: result = a->second; break;
    default: return RGN_ERROR;
    }
    dest->second = result;
    return Complexity(result);
}

BOOL DeleteObject(uintptr_t object)
{
    return Regions().erase(object) > 0;
}

int SetWindowRgn(HWND window, HRGN region, BOOL)
{
    TForm* form = FormOfHandle(window);
    if (!form)
        return 0;
    form->SetWindowRegion(region);
    return 1;
}

HWND GetDesktopWindow()
{
    static char desktop;
    return reinterpret_cast<HWND>(&desktop);
}

TForm* FormOfHandle(HWND window)
{
    if (!window || window == GetDesktopWindow())
        return nullptr;
    return reinterpret_cast<TForm*>(window);
}

QRegion RegionOf(HRGN region)
{
    auto found = Regions().find(region);
    return found == Regions().end() ? QRegion() : found->second;
}

int LiveRegionCount()
{
    return static_cast<int>(Regions().size());
}

LRESULT SendMessage(HWND window, uint32_t message, intptr_t wParam, intptr_t lParam)
{
    TForm* form = FormOfHandle(window);
    if (!form)
        return 0;
    TMessage record{message, wParam, lParam, 0};
    form->Dispatch(record);
    return record.Result;
}

BOOL ReleaseCapture()
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    return x11::UngrabPointer();
}

int32_t PixelFromNormalized(int32_t normalized, int32_t screenExtent)
{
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
