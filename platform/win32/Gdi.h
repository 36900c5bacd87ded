// Device contexts and block copies: the screen, bitmaps, a form's canvas
// while it paints, and the printer.
#pragma once

#include "WinApi.h"

class QPainter;
class TBitmap;
namespace x11 {
struct RootPixels;
}

using HDC = uintptr_t;

constexpr uint32_t SRCCOPY = 0x00CC0020;
constexpr uint32_t DIB_RGB_COLORS = 0;

// What a device-context handle stands for.
struct TDeviceContext {
    enum Kind { Screen, Bitmap, Painter } kind = Screen;
    TBitmap* bitmap = nullptr;     // Bitmap
    QPainter* painter = nullptr;   // Painter: a form's canvas, the printer
    HWND window = nullptr;         // the window a Screen context was taken for
};

HDC RegisterDC(const TDeviceContext& context);
TDeviceContext* DCOf(HDC dc);
void UnregisterDC(HDC dc);
int LiveDCCount();

// The whole screen's context for the desktop window.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// The pixel-format index of a context (0: none selected).
int GetPixelFormat(HDC dc);

// Plain copy of w x h pixels. From the screen: exactly that root rectangle,
// black where it lies off the screen.
BOOL BitBlt(HDC destination, int x, int y, int w, int h, HDC source, int sx, int sy, uint32_t rop);
// Stores pixels read from the screen into a bitmap at (x, y); the part
// outside the bitmap is dropped. BitBlt's conversion, public so the
// benchmarks can time it on its own.
void StoreScreenPixels(const x11::RootPixels& pixels, TBitmap& bitmap, int x, int y);
// Stretched copy by pixel replication (nearest neighbour, no smoothing);
// a zero extent draws nothing, a negative one mirrors.
BOOL StretchBlt(HDC destination, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh,
                uint32_t rop);
