// Window-system functions in the classic style: regions, messages,
// synthetic input. Region and device-context handles are small integers from
// the layer's one handle table; a window handle stands for a TWindow.
#pragma once

#include "WinTypes.h"

HWND HandleOfWindow(TWindow* window);
HWND GetDesktopWindow();
// The window behind a handle; null for the desktop or no handle.
TWindow* WindowOfHandle(HWND window);

// --- regions -------------------------------------------------------------
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_ERROR = 0;

HRGN CreateRectRgn(int left, int top, int right, int bottom);
// destination = source1 <mode> source2; returns the region's complexity.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
// Releases a region, or any other handle of the layer's handle table.
BOOL DeleteObject(uintptr_t object);
// The window takes the region over as its shape and releases its old one.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);

// Number of region handles alive: those a window owns included.
int LiveRegionCount();

// --- messages ------------------------------------------------------------
LRESULT SendMessage(HWND window, uint32_t message, intptr_t wParam, intptr_t lParam);
BOOL ReleaseCapture();

// --- synthetic input -----------------------------------------------------
constexpr uint32_t MOUSEEVENTF_MOVE = 0x0001;
constexpr uint32_t MOUSEEVENTF_ABSOLUTE = 0x8000;
// With MOVE | ABSOLUTE: dx, dy are 0..65535 across the primary screen; they
// are mapped back to the nearest pixel and the pointer is moved there.
void mouse_event(uint32_t flags, int32_t dx, int32_t dy, uint32_t data, uintptr_t extraInfo);
// The pixel a normalised coordinate stands for on a screen extent.
int32_t PixelFromNormalized(int32_t normalized, int32_t screenExtent);
