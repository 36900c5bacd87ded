#include "PhotoWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <stdexcept>

namespace {
// Smooth shapes, mid-frequency texture and sensor-like noise: the mix of
// structure and grain that makes a photograph expensive to encode.
unsigned long PhotoPixel(int x, int y, std::mt19937& random)
{
    std::normal_distribution<double> grain(0.0, 6.0);
    const double u = x / 300.0, v = y / 300.0;
    const double sky = 0.5 + 0.5 * std::sin(u * 1.3 + std::cos(v * 0.7) * 2.0);
    const double hills = 0.5 + 0.5 * std::sin(u * 3.1 - v * 2.3 + std::sin(u * 0.9) * 3.0);
    const double texture = 0.5 + 0.5 * std::sin(x * 0.37 + std::sin(y * 0.11) * 4.0) * std::cos(y * 0.29);
    const double channel[3] = {
        40 + 150 * sky + 50 * texture,
        30 + 120 * hills + 70 * texture * sky,
        60 + 160 * (1 - hills) * sky + 30 * texture,
    };
    unsigned long pixel = 0;
    for (int c = 0; c < 3; ++c)
        pixel = (pixel << 8) | static_cast<unsigned>(std::clamp(channel[c] + grain(random), 0.0, 255.0));
    return pixel;
}
} // namespace

PhotoWindow::PhotoWindow(int x, int y, int width, int height)
{
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        throw std::runtime_error("cannot open the display");
    const int screen = DefaultScreen(display_);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), x, y, width, height, 0, CopyFromParent,
                            InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    XImage* image = XCreateImage(display_, DefaultVisual(display_, screen), DefaultDepth(display_, screen), ZPixmap,
                                 0, nullptr, width, height, 32, 0);
    image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * height));
    std::mt19937 random(1);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            XPutPixel(image, col, row, PhotoPixel(col, row, random));
    // The picture as the window's background: the server itself repaints
    // what a window or dialog over it uncovers.
    picture_ = XCreatePixmap(display_, window_, width, height, DefaultDepth(display_, screen));
    XPutImage(display_, picture_, gc_, image, 0, 0, 0, 0, width, height);
    XDestroyImage(image);
    XSetWindowBackgroundPixmap(display_, window_, picture_);
    XMapWindow(display_, window_);
    XLowerWindow(display_, window_);
    XSync(display_, False);
}

PhotoWindow::~PhotoWindow()
{
    XFreePixmap(display_, picture_);
    XFreeGC(display_, gc_);
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}
