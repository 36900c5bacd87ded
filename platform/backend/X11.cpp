/*
 * Wraps the Xlib calls the layer needs beyond Qt. It probes the default visual on a short-lived
 * connection of its own. On Qt's connection from QtDisplay it sends window-manager requests as
 * client messages to the root window, queries, warps and ungrabs the pointer, and reads window
 * geometry and frame extents. Each public function first fetches Qt's display and returns false,
 * or does nothing, when it is null; most that take a window also require its native window to
 * exist. Before the requests that need a running window manager, support is checked through the
 * root's _NET_SUPPORTING_WM_CHECK and _NET_SUPPORTED properties.
 */
#include "X11.h"
#include "XDisplay.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace x11 {

DisplayVisual ProbeDisplay()
{
    // Left at its defaults (opens false, depth 0, directColours false) when no display can be
    // opened.
    DisplayVisual found;
    // A null name makes Xlib use the DISPLAY variable; this connection is separate from Qt's and
    // is closed before returning, which is why the probe works before Qt starts.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return found;
    found.opens = true;
    const int screen = DefaultScreen(display);
    found.depth = DefaultDepth(display, screen);
    const int kind = DefaultVisual(display, screen)->c_class;
    found.directColours = kind == TrueColor || kind == DirectColor;
    XCloseDisplay(display);
    return found;
}

Display* QtDisplay()
{
    // qGuiApp is null before the application object exists, and the native interface is null on
    // platforms other than xcb; both cases yield a null display.
    auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return native ? native->display() : nullptr;
}

namespace {

// Sends an EWMH client message about a window to the root window.
void SendWmMessage(Display* display, Window window, const char* type, long l0, long l1, long l2,
                   long l3 = 0, long l4 = 0)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    // Client messages sent to the root with these masks are how the window manager receives
    // requests; XFlush sends the event now instead of leaving it in Xlib's output buffer.
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

// Whether a list of atoms on the root window (_NET_SUPPORTED, _WIN_PROTOCOLS)
// holds an atom.
bool RootListHolds(Display* display, const char* list, const char* name)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const Atom wanted = XInternAtom(display, name, False);
    bool found = false;
    // Reads at most 4096 atoms from the start of the list; a missing property leaves data null and
    // the result false.
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, list, False), 0, 4096,
                           False, XA_ATOM, &type, &format, &count, &after, &data) == Success && data) {
        auto* atoms = reinterpret_cast<Atom*>(data);
        // The loop stops at the first match.
        for (unsigned long i = 0; i < count && !found; ++i)
            found = atoms[i] == wanted;
    }
    if (data)
        XFree(data);
    return found;
}

// Whether a window manager is running (_NET_SUPPORTING_WM_CHECK) and names
// the hint among those it supports.
bool WindowManagerSupports(Display* display, const char* hint)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    // Only the presence of at least one window in the check property is tested; that window itself
    // is not read.
    const bool running = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                            &type, &format, &count, &after, &data) == Success && count > 0;
    if (data)
        XFree(data);
    return running && RootListHolds(display, "_NET_SUPPORTED", hint);
}

} // namespace

bool SetStayOnTop(QWidget* window, bool above)
{
    Display* display = QtDisplay();
    // The WA_WState_Created check means winId() below is never the call that creates the native
    // window just to send it a hint.
    if (!display || !window->testAttribute(Qt::WA_WState_Created))
        return false;
    // Qt marks an on-top window with KDE's older state as well; both change
    // together, so that no window manager keeps the window up by the other.
    const Atom stateAbove = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
    const Atom stateStaysOnTop = XInternAtom(display, "_NET_WM_STATE_STAYS_ON_TOP", False);
    const long add = 1, remove = 0;
    // Both state atoms travel in one message, in slots 1 and 2, so a single request adds or
    // removes them together.
    SendWmMessage(display, window->winId(), "_NET_WM_STATE", above ? add : remove,
                  static_cast<long>(stateAbove), static_cast<long>(stateStaysOnTop), 1);
    // Window managers that still keep the older layer hint (icewm)
    // hold a window in the on-top layer by it whatever _NET_WM_STATE says.
    if (RootListHolds(display, "_WIN_PROTOCOLS", "_WIN_LAYER")) {
        const long onTopLayer = 6, normalLayer = 4;
        SendWmMessage(display, window->winId(), "_WIN_LAYER", above ? onTopLayer : normalLayer, CurrentTime, 0);
    }
    return true;
}

bool Iconify(QWidget* window)
{
    Display* display = QtDisplay();
    if (!display || !window->testAttribute(Qt::WA_WState_Created))
        return false;
    // XIconifyWindow asks through the root window, so the window manager decides; the flush sends
    // the request at once.
    XIconifyWindow(display, window->winId(), DefaultScreen(display));
    XFlush(display);
    return true;
}

bool UngrabPointer()
{
    Display* display = QtDisplay();
    if (!display)
        return false;
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
    return true;
}

bool QueryPointer(int& x, int& y, unsigned& buttons)
{
    Display* display = QtDisplay();
    if (!display)
        return false;
    Window root, child;
    int winX, winY;
    unsigned mask = 0;
    // Queried against the root, so x and y come back in root coordinates; a false return means the
    // pointer is on another screen.
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &winX, &winY, &mask))
        return false;
    // Example: left and right held give 1 | 4 = 5; buttons beyond the third are dropped.
    buttons = ((mask & Button1Mask) ? 1u : 0u) | ((mask & Button2Mask) ? 2u : 0u) | ((mask & Button3Mask) ? 4u : 0u);
    return true;
}


bool CanMoveResize()
{
    Display* display = QtDisplay();
    return display && WindowManagerSupports(display, "_NET_WM_MOVERESIZE");
}

bool StartMoveResize(QWidget* window, int direction, int button, int rootX, int rootY)
{
    Display* display = QtDisplay();
    if (!display || !WindowManagerSupports(display, "_NET_WM_MOVERESIZE"))
        return false;
    // The ungrab must come first: while this client still holds the pointer, the window manager
    // could not grab it for the move.
    XUngrabPointer(display, CurrentTime);
    // The slots carry the root position, the direction, the button and a final 1, in that order.
    SendWmMessage(display, window->winId(), "_NET_WM_MOVERESIZE", rootX, rootY, direction, button, 1);
    return true;
}

void EndMoveResize(QWidget* window)
{
    Display* display = QtDisplay();
    if (!display)
        return;
    // The cancel direction goes with a zero position and zero button.
    const long cancel = 11;
    SendWmMessage(display, window->winId(), "_NET_WM_MOVERESIZE", 0, 0, cancel, 0, 1);
}

bool WarpPointer(int x, int y)
{
    Display* display = QtDisplay();
    if (!display)
        return false;
    // With no source window the pointer moves unconditionally to x, y relative to the root.
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    XFlush(display);
    return true;
}

bool WindowGeometry(QWidget* window, int& left, int& top, int& width, int& height)
{
    Display* display = QtDisplay();
    if (!display || !window->testAttribute(Qt::WA_WState_Created))
        return false;
    // The round trips see every request sent so far, the window manager's
    // included once it has made them.
    const Window id = window->winId();
    Window root, child;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    // XGetGeometry reports x and y relative to the parent, which under a reparenting window
    // manager is its frame, so the client's origin is translated to root coordinates instead; w
    // and h exclude the border.
    if (!XGetGeometry(display, id, &root, &x, &y, &w, &h, &border, &depth) ||
        !XTranslateCoordinates(display, id, root, 0, 0, &left, &top, &child))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool WaitForGeometry(QWidget* window, int left, int top, int width, int height, int timeoutMs)
{
    // waitedMs counts passes, each sleeping 1 ms, so the real wait is longer by the round trips; a
    // timeoutMs of 0 checks exactly once.
    for (int waitedMs = 0;; ++waitedMs) {
        int x = 0, y = 0, w = 0, h = 0;
        // A window whose geometry cannot be read ends the wait at once with false.
        if (!WindowGeometry(window, x, y, w, h))
            return false;
        if (x == left && y == top && w == width && h == height)
            return true;
        if (waitedMs >= timeoutMs)
            return false;
        usleep(1000);
    }
}

namespace {
bool ReadFrameExtents(Display* display, Window window, long extents[4])
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    // Xlib hands format-32 properties back as an array of long, which the copy below relies on;
    // anything but exactly four values counts as absent.
    const bool found = XGetWindowProperty(display, window, property, 0, 4, False, XA_CARDINAL, &type, &format,
                                          &count, &after, &data) == Success && data && count == 4;
    if (found)
        for (int i = 0; i < 4; ++i)
            extents[i] = reinterpret_cast<long*>(data)[i];
    if (data)
        XFree(data);
    return found;
}
} // namespace

bool FrameExtents(QWidget* window, int& left, int& right, int& top, int& bottom)
{
    Display* display = QtDisplay();
    if (!display || !window->testAttribute(Qt::WA_WState_Created))
        return false;
    const Window id = window->winId();
    long extents[4];
    // The property is read first; the request goes out only when it is missing, and only if the
    // window manager lists the request as supported.
    if (!ReadFrameExtents(display, id, extents)) {
        if (!WindowManagerSupports(display, "_NET_REQUEST_FRAME_EXTENTS"))
            return false;
        SendWmMessage(display, id, "_NET_REQUEST_FRAME_EXTENTS", 0, 0, 0);
        // The window manager answers by setting the property, promptly.
        bool answered = false;
        // Up to 100 reads with 2 ms sleeps between them, about 200 ms of sleeping before giving
        // up.
        for (int attempt = 0; attempt < 100 && !answered; ++attempt) {
            answered = ReadFrameExtents(display, id, extents);
            if (!answered)
                usleep(2000);
        }
        if (!answered)
            return false;
    }
    // The property holds left, right, top, bottom in that order.
    left = static_cast<int>(extents[0]);
    right = static_cast<int>(extents[1]);
    top = static_cast<int>(extents[2]);
    bottom = static_cast<int>(extents[3]);
    return true;
}

} // namespace x11
