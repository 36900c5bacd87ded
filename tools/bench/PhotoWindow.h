// Busy, photo-like content for the benchmarks: an override-redirect window
// at the bottom of the stack showing a generated picture.
#pragma once

// Xlib stays out of this header: it must not precede Qt's headers.
struct _XDisplay;
struct _XGC;

class PhotoWindow {
public:
    // Opens its own connection to the display named by DISPLAY.
    PhotoWindow(int x, int y, int width, int height);
    ~PhotoWindow();

private:
    _XDisplay* display_;
    unsigned long window_;
    unsigned long picture_;
    _XGC* gc_;
};
