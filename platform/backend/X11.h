// The thin tier that talks to the X server directly, where Qt has no call
// for what the layer needs. Every function declines quietly (returns false)
// when the program does not run on X11, e.g. under Qt's offscreen platform.
#pragma once

class QWidget;

namespace x11 {

// What the display that DISPLAY names offers the program's windows: its
// default visual, which Qt draws with. Asked before Qt starts.
struct DisplayVisual {
    bool opens = false;
    int depth = 0;
    // TrueColor or DirectColor: pixels hold their colour, no palette.
    bool directColours = false;
};
DisplayVisual ProbeDisplay();

// Adds or removes _NET_WM_STATE_ABOVE on a mapped top-level window in place,
// and moves it between the on-top and the normal layer where the window
// manager still keeps the older _WIN_LAYER hint.
bool SetStayOnTop(QWidget* window, bool above);
// Asks the window manager to iconify a top-level window.
bool Iconify(QWidget* window);

// Gives up the pointer grab the X server took for the last button press,
// so that the window manager can take the pointer.
bool UngrabPointer();
// The pointer's root position and its button mask (bit 0 left, bit 1
// middle, bit 2 right).
bool QueryPointer(int& x, int& y, unsigned& buttons);
// Whether a window manager that runs interactive moves and sizes is there.
bool CanMoveResize();
// Asks the window manager for an interactive move or size (_NET_WM_MOVERESIZE
// direction 0..8) driven by the given button (1 left, 2 middle, 3 right).
// Declines when no window manager that supports it is running.
bool StartMoveResize(QWidget* window, int direction, int button, int rootX, int rootY);
// Tells the window manager that the button of a started move or size is up.
// A press released before the window manager took the pointer would leave
// its operation waiting for a later press (icewm); once it has ended the
// operation on the release itself, this does nothing.
void EndMoveResize(QWidget* window);
// Moves the pointer to a root position.
bool WarpPointer(int x, int y);
// Where the X server has a top-level window's client area: root position
// and size.
bool WindowGeometry(QWidget* window, int& left, int& top, int& width, int& height);
// Waits until the X server has a top-level window's client area at a root
// position and size, or the time is up; true when it is there.
bool WaitForGeometry(QWidget* window, int left, int top, int width, int height, int timeoutMs);
// The frame the window manager puts around a top-level window, known
// before the window is first mapped (_NET_REQUEST_FRAME_EXTENTS). Declines
// when no window manager answers.
bool FrameExtents(QWidget* window, int& left, int& right, int& top, int& bottom);

} // namespace x11
