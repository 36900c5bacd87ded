// The screen and the mouse pointer as the program sees them.
#pragma once

#include "Types.h"

#include <vector>

class TScreen {
public:
    // The primary screen's size in device pixels; 0 without a screen.
    int Width() const;
    int Height() const;
    // The bounds of every display of the desktop, in screen pixels.
    std::vector<TRect> MonitorBounds() const;
    // The part of each display that windows may take (its work area).
    std::vector<TRect> MonitorWorkAreas() const;
};
extern TScreen* Screen;

class TMouse {
public:
    TPoint CursorPos() const;
};
extern TMouse* Mouse;
