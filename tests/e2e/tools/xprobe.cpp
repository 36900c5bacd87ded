// A small X11 probe for the end-to-end tests: reads what a user would see
// (pixels, window shapes, geometry, window-manager state) and shows test
// pattern windows that report the clicks they receive.
//
//   xprobe shape WINDOW            bounding-shape rectangles: "x y w h" lines
//   xprobe geometry WINDOW         position on the root and size: "x y w h"
//   xprobe state WINDOW            _NET_WM_STATE atom names, one a line
//   xprobe pixel X Y               root pixel "r g b"
//   xprobe grab X Y W H FILE.ppm   root rectangle as a binary PPM
//   xprobe pattern X Y W H SEED    pattern window; prints "press X Y BUTTON"
//                                  (root coordinates) for every click; runs
//                                  until killed; SEED may change on SIGUSR1
//   xprobe window X Y W H SEED     the same as an ordinary window of another
//                                  program, which the window manager manages
//   xprobe notice WINDOW X Y W H   sends WINDOW the notice a window manager
//                                  sends when it has placed a window (a
//                                  synthetic ConfigureNotify), naming X Y W H
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

Display* display = nullptr;

int Usage()
{
    std::fprintf(stderr, "usage: see the comment at the top of xprobe.cpp\n");
    return 2;
}

unsigned long PatternPixel(int x, int y, int seed)
{
    const unsigned r = (x * 7 + seed * 31) & 255;
    const unsigned g = (y * 5 + seed * 17) & 255;
    const unsigned b = (((x ^ y) * 3) + seed * 11) & 255;
    return (r << 16) | (g << 8) | b;
}

int Shape(Window window)
{
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
    for (int i = 0; i < count; ++i)
        std::printf("%d %d %d %d\n", rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    if (rects)
        XFree(rects);
    return 0;
}

int Geometry(Window window)
{
    Window root, child;
    int x, y, rx, ry;
    unsigned w, h, border, depth;
    if (!XGetGeometry(display, window, &root, &x, &y, &w, &h, &border, &depth))
        return 1;
    XTranslateCoordinates(display, window, root, 0, 0, &rx, &ry, &child);
    std::printf("%d %d %u %u\n", rx, ry, w, h);
    return 0;
}

// A window manager tells a client where it has put the client's window with
// a ConfigureNotify of its own; one that comes late names a place the window
// has left since.
int Notice(Window window, int x, int y, int width, int height)
{
    XEvent event{};
    event.xconfigure.type = ConfigureNotify;
    event.xconfigure.display = display;
    event.xconfigure.event = window;
    event.xconfigure.window = window;
    event.xconfigure.x = x;
    event.xconfigure.y = y;
    event.xconfigure.width = width;
    event.xconfigure.height = height;
    event.xconfigure.above = None;
    const bool sent = XSendEvent(display, window, False, StructureNotifyMask, &event);
    XSync(display, False);
    return sent ? 0 : 1;
}

int State(Window window)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    Atom property = XInternAtom(display, "_NET_WM_STATE", False);
    if (XGetWindowProperty(display, window, property, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) != Success)
        return 1;
    auto* atoms = reinterpret_cast<Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
        char* name = XGetAtomName(display, atoms[i]);
        std::printf("%s\n", name);
        XFree(name);
    }
    if (data)
        XFree(data);
    return 0;
}

XImage* GrabRoot(int x, int y, int w, int h)
{
    return XGetImage(display, DefaultRootWindow(display), x, y, w, h, AllPlanes, ZPixmap);
}

int Pixel(int x, int y)
{
    XImage* image = GrabRoot(x, y, 1, 1);
    if (!image)
        return 1;
    unsigned long p = XGetPixel(image, 0, 0);
    std::printf("%lu %lu %lu\n", (p >> 16) & 255, (p >> 8) & 255, p & 255);
    XDestroyImage(image);
    return 0;
}

int Grab(int x, int y, int w, int h, const char* file)
{
    XImage* image = GrabRoot(x, y, w, h);
    if (!image)
        return 1;
    FILE* out = std::fopen(file, "wb");
    if (!out)
        return 1;
    std::fprintf(out, "P6\n%d %d\n255\n", w, h);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            unsigned long p = XGetPixel(image, col, row);
            const unsigned char rgb[3] = {static_cast<unsigned char>((p >> 16) & 255),
                                          static_cast<unsigned char>((p >> 8) & 255),
                                          static_cast<unsigned char>(p & 255)};
            std::fwrite(rgb, 1, 3, out);
        }
    std::fclose(out);
    XDestroyImage(image);
    return 0;
}

volatile sig_atomic_t seedBump = 0;

// The pattern of a seed becomes the window's background, which the server
// itself paints: an exposed part is whole the moment it shows, and a new
// seed replaces the old one in a single request. (Put straight onto the
// window, the image would go in strips, and a capture between two strips
// would hold half of each pattern.)
void ShowPattern(Window window, GC gc, int w, int h, int seed)
{
    const int screen = DefaultScreen(display);
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap, 0,
                                 nullptr, w, h, 32, 0);
    image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * h));
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            XPutPixel(image, col, row, PatternPixel(col, row, seed));
    const Pixmap pixmap = XCreatePixmap(display, window, w, h, DefaultDepth(display, screen));
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, w, h);
    XDestroyImage(image);
    XSetWindowBackgroundPixmap(display, window, pixmap);
    XFreePixmap(display, pixmap);
    XClearWindow(display, window);
    XSync(display, False);
}

int Pattern(int x, int y, int w, int h, int seed, bool managed)
{
    std::signal(SIGUSR1, [](int) { seedBump = 1; });
    XSetWindowAttributes attributes{};
    attributes.override_redirect = managed ? False : True;
    attributes.event_mask = ButtonPressMask;
    Window window = XCreateWindow(display, DefaultRootWindow(display), x, y, w, h, 0, CopyFromParent,
                                  InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
    XStoreName(display, window, "xprobe-pattern");
    if (managed) {
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = x;
        hints.y = y;
        hints.width = w;
        hints.height = h;
        XSetWMNormalHints(display, window, &hints);
        XWMHints input{};
        input.flags = InputHint;
        input.input = True;
        XSetWMHints(display, window, &input);
    }
    GC gc = XCreateGC(display, window, 0, nullptr);
    ShowPattern(window, gc, w, h, seed);
    XMapWindow(display, window);
    if (!managed)
        XLowerWindow(display, window);
    XSync(display, False);
    std::printf("window %lu\n", window);
    std::fflush(stdout);
    const int fd = ConnectionNumber(display);
    while (true) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ButtonPress) {
                std::printf("press %d %d %u\n", event.xbutton.x_root, event.xbutton.y_root, event.xbutton.button);
                std::fflush(stdout);
            }
        }
        if (seedBump) {
            seedBump = 0;
            ++seed;
            ShowPattern(window, gc, w, h, seed);
            std::printf("seed %d\n", seed);
            std::fflush(stdout);
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        timeval timeout{0, 20000};
        select(fd + 1, &fds, nullptr, nullptr, &timeout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xprobe: cannot open display\n");
        return 1;
    }
    const std::string command = argv[1];
    auto arg = [&](int i) { return std::strtol(argv[i], nullptr, 0); };
    if (command == "shape" && argc == 3)
        return Shape(arg(2));
    if (command == "geometry" && argc == 3)
        return Geometry(arg(2));
    if (command == "notice" && argc == 7)
        return Notice(arg(2), arg(3), arg(4), arg(5), arg(6));
    if (command == "state" && argc == 3)
        return State(arg(2));
    if (command == "pixel" && argc == 4)
        return Pixel(arg(2), arg(3));
    if (command == "grab" && argc == 7)
        return Grab(arg(2), arg(3), arg(4), arg(5), argv[6]);
    if (command == "pattern" && argc == 7)
        return Pattern(arg(2), arg(3), arg(4), arg(5), arg(6), false);
    if (command == "window" && argc == 7)
        return Pattern(arg(2), arg(3), arg(4), arg(5), arg(6), true);
    return Usage();
}
