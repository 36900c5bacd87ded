// The screen and the mouse pointer as the program sees them.
#pragma once

#include "Types.h"

class TScreen {
public:
    // The primary screen's size in device pixels; 0 without a screen.
    int Width() const;
    int Height() const;
};
extern TScreen* Screen;

class TMouse {
public:
    TPoint CursorPos() const;
};
extern TMouse* Mouse;
