// The handle types of the window-system functions, and what a window
// handle stands for.
#pragma once

#include "Types.h"

#include <cstdint>

using BOOL = int;
using LRESULT = intptr_t;
// Region and device-context handles: keys of the layer's one handle table.
using HRGN = uintptr_t;
using HDC = uintptr_t;

// What a window handle stands for: a native window that takes messages and
// a shape. The form classes implement it.
class TWindow {
public:
    virtual void Dispatch(TMessage& message) = 0;
    // Takes the region over as the window's shape; the old one is released.
    virtual void SetWindowRegion(HRGN region) = 0;

protected:
    ~TWindow() = default;
};

// A window handle: a window's, or the desktop's (the root window).
struct HWND__;
using HWND = HWND__*;
