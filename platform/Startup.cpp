#include "Startup.h"

#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

bool PrepareDisplay()
{
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    setenv("QT_SCALE_FACTOR", "1", 1);
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    unsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "Vistrel3: cannot open the X display %s. Vistrel needs an X11 desktop "
                     "(Xorg, or XWayland with DISPLAY set).\n",
                     name && *name ? name : "(DISPLAY is not set)");
        return false;
    }
    XCloseDisplay(display);
    return true;
}
