// The one table behind every GDI handle the layer gives out: regions and
// device contexts. For the layer's own files; the program sees handles only.
#pragma once

#include "WinTypes.h"

#include <QRegion>
#include <variant>

class QPainter;
class TBitmap;

// What a device-context handle stands for.
struct TDeviceContext {
    enum Kind { Screen, Bitmap, Painter } kind = Screen;
    TBitmap* bitmap = nullptr;     // Bitmap
    QPainter* painter = nullptr;   // Painter: a form's canvas, the printer
    HWND window = nullptr;         // the window a Screen context was taken for
};

using TGdiObject = std::variant<QRegion, TDeviceContext>;

// A new handle for the object; handles are never reused.
uintptr_t NewHandle(TGdiObject object);
// The object behind a handle as that kind; null for an unknown handle or
// one of another kind.
template <typename T>
T* ObjectOf(uintptr_t handle);
// Releases any handle; false when it was not in the table.
bool FreeHandle(uintptr_t handle);
// Number of live handles of a kind.
template <typename T>
int LiveHandleCount();

// The region behind a region handle; an empty region for an unknown handle.
QRegion RegionOf(HRGN region);

inline HDC RegisterDC(const TDeviceContext& context)
{
    return NewHandle(context);
}
inline TDeviceContext* DCOf(HDC dc)
{
    return ObjectOf<TDeviceContext>(dc);
}
inline void UnregisterDC(HDC dc)
{
    FreeHandle(dc);
}
