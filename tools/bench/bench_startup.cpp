// Start-up benchmark: the real program started afresh a number of times on a
// display with a window manager; per start the time from launch to the
// capture window mapped, then, once it has settled, its resident memory, its
// threads and whether any OpenGL renderer is mapped. The same again with
// Qt's GLX integration asked for, as a user could set it.
//
//   bench_startup program [starts] [folder]   (needs DISPLAY with a window
//                                              manager; tools/bench/run.sh)
#include "BenchUtil.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>

namespace {

constexpr double SettleMs = 2000;
constexpr double GiveUpMs = 30000;

struct Start {
    double mappedMs = 0;
    double residentMb = 0;
    int threads = 0;
    bool openGL = false;
};

bool IsCaptureWindow(Display* display, Window window)
{
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return false;
    const bool titled = std::strcmp(name, "Vistrel3") == 0;
    XFree(name);
    XWindowAttributes attributes;
    return titled && XGetWindowAttributes(display, window, &attributes) && attributes.width >= 37 &&
           attributes.height >= 117;
}

// Waits for the program's capture window to be mapped: every new top-level
// window is watched for its map; false when none comes in time.
bool WaitForCaptureWindow(Display* display, double startMs)
{
    const int connection = ConnectionNumber(display);
    while (NowMs() - startMs < GiveUpMs) {
        if (!XPending(display)) {
            pollfd ready{connection, POLLIN, 0};
            poll(&ready, 1, 5);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify)
            XSelectInput(display, event.xcreatewindow.window, StructureNotifyMask);
        else if (event.type == MapNotify && IsCaptureWindow(display, event.xmap.window))
            return true;
    }
    return false;
}

void ReadStatus(pid_t pid, Start& start)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            start.residentMb = kb / 1024.0;
        } else if (key == "Threads:") {
            status >> start.threads;
        }
    }
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libLLVM") != std::string::npos || line.find("_dri.so") != std::string::npos ||
            line.find("libGLX_mesa") != std::string::npos)
            start.openGL = true;
}

// A window can be gone by the time it is watched; that is no failure.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

bool StartOnce(const char* program, const std::string& config, const char* glIntegration, Start& start)
{
    Display* display = XOpenDisplay(nullptr);
    XSetErrorHandler(IgnoreXError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const double startMs = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("LANG", "C.UTF-8", 1);
        if (glIntegration)
            setenv("QT_XCB_GL_INTEGRATION", glIntegration, 1);
        else
            unsetenv("QT_XCB_GL_INTEGRATION");
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    const bool mapped = WaitForCaptureWindow(display, startMs);
    start.mappedMs = NowMs() - startMs;
    XCloseDisplay(display);
    if (mapped) {
        usleep(static_cast<useconds_t>(SettleMs * 1000));
        ReadStatus(pid, start);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return mapped;
}

void Measure(const char* program, int starts, const std::string& folder, const char* glIntegration)
{
    std::vector<double> mapped, resident, threads;
    int withOpenGL = 0;
    for (int i = 0; i < starts; ++i) {
        Start start;
        if (!StartOnce(program, folder + "/config", glIntegration, start)) {
            std::printf("  start %d: no capture window within %.0f s\n", i + 1, GiveUpMs / 1000);
            continue;
        }
        mapped.push_back(start.mappedMs);
        resident.push_back(start.residentMb);
        threads.push_back(start.threads);
        withOpenGL += start.openGL;
    }
    std::printf("\n%s, %zu starts\n",
                glIntegration ? (std::string("QT_XCB_GL_INTEGRATION=") + glIntegration).c_str() : "as installed",
                mapped.size());
    std::printf("  launch to window mapped, median ms: %.0f (fastest %.0f)\n", Median(mapped),
                mapped.empty() ? 0 : *std::min_element(mapped.begin(), mapped.end()));
    std::printf("  %.0f s after the map, median: resident %.1f MB, %.0f threads; OpenGL renderer mapped in %d of %zu\n",
                SettleMs / 1000, Median(resident), Median(threads), withOpenGL, mapped.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup program [starts] [folder]\n");
        return 2;
    }
    const int starts = argc > 2 ? std::atoi(argv[2]) : 10;
    const std::string folder = argc > 3 ? argv[3] : "/tmp";
    Measure(argv[1], starts, folder, nullptr);
    Measure(argv[1], starts, folder, "xcb_glx");
    return 0;
}
