// Busy, photo-like content for the benchmarks: an override-redirect window
// at the bottom of the stack showing a generated picture.
#pragma once

// Xlib stays out of this header: it must not precede Qt's headers.
struct _XDisplay;
struct _XGC;
struct _XImage;

class PhotoWindow {
public:
    // Opens its own connection to the display named by DISPLAY.
    PhotoWindow(int x, int y, int width, int height);
    ~PhotoWindow();
    // Paints the picture again (after other windows covered it).
    void Paint();

private:
    _XDisplay* display_;
    unsigned long window_;
    _XGC* gc_;
    _XImage* image_;
};
