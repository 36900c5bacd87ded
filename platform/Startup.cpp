#include "Startup.h"

#include "Signals.h"
#include "backend/X11.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
// The web view draws in software, which works on every X server, virtual
// ones included, and Chromium makes no network requests of its own: only
// the pages the program asks for are fetched. Flags the user has set are
// kept after ours.
void UseQuietWebEngine()
{
    std::string flags = "--disable-gpu --disable-gpu-compositing --disable-background-networking "
                        "--disable-component-update --disable-domain-reliability --disable-sync "
                        "--no-pings --dns-prefetch-disable";
    const char* userFlags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (userFlags && *userFlags)
        flags += std::string(" ") + userFlags;
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
    setenv("QT_QUICK_BACKEND", "software", 1);
}

// Every window, the web view included, draws in software, so Qt is kept from
// loading OpenGL at start (on X that means Mesa's renderer, about half the
// program's memory and eight threads). A value the user set is kept.
void UseNoOpenGL()
{
    setenv("QT_XCB_GL_INTEGRATION", "none", 0);
}
} // namespace

void PrepareProcess()
{
    std::signal(SIGPIPE, SIG_IGN);
    NoteCloseSignals();
}

TDisplayCheck PrepareDisplay()
{
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    setenv("QT_SCALE_FACTOR", "1", 1);
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    unsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    UseQuietWebEngine();
    UseNoOpenGL();
    const x11::DisplayVisual visual = x11::ProbeDisplay();
    if (!visual.opens)
        return dcNoDisplay;
    // Qt has no image format for palette colours or fewer than 15 bits, and
    // paints nothing there.
    if (!visual.directColours || visual.depth < 15)
        return dcTooFewColours;
    return dcUsable;
}
