// Device contexts and block copies: the screen, bitmaps, a form's canvas
// while it paints, and the printer.
#pragma once

#include "Dib.h"
#include "WinApi.h"

constexpr uint32_t SRCCOPY = 0x00CC0020;

// Number of device-context handles alive.
int LiveDCCount();

// The whole screen's context for the desktop window.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// The pixel-format index of a context (0: none selected).
int GetPixelFormat(HDC dc);

// Plain copy of w x h pixels. From the screen: exactly that root rectangle,
// black where it lies off the screen.
BOOL BitBlt(HDC destination, int x, int y, int w, int h, HDC source, int sx, int sy, uint32_t rop);
// Runs before every read of the screen's pixels: the application object
// makes its windows stand where it has put them first.
extern void (*BeforeScreenRead)();
// Stretched copy by pixel replication (nearest neighbour, no smoothing);
// a zero extent draws nothing, a negative one mirrors.
BOOL StretchBlt(HDC destination, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh,
                uint32_t rop);

// Draws the source rectangle of a 24-bit image into the destination
// rectangle of a painting context (the printer's while a document is open)
// by pixel replication, with no smoothing and no lossy compression. A
// negative extent runs from its origin backwards, the origin included, so
// opposite signs mirror; a zero extent draws nothing. Source coordinates
// count from the image's top row. Returns the number of source rows used,
// 0 when nothing was drawn.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, unsigned usage, uint32_t rop);
