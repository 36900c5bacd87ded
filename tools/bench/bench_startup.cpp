// Start-up benchmark: the real program started afresh a number of times on a
// display with a window manager; per start the time from launch to the
// capture window mapped, then, once it has settled, its resident memory, its
// threads and whether any OpenGL renderer is mapped. The same again with
// Qt's GLX integration asked for, as a user could set it.
//
//   bench_startup program [starts] [folder]   (needs DISPLAY with a window
//                                              manager; tools/bench/run.sh)
#include "BenchUtil.h"

#include "ProgramRun.h"

#include <csignal>
#include <cstdio>
#include <sys/wait.h>

namespace {

constexpr double SettleMs = 2000;

struct Start {
    double mappedMs = 0;
    double residentMb = 0;
    int threads = 0;
    bool openGL = false;
};

bool StartOnce(const char* program, const std::string& config, const char* glIntegration, Start& start)
{
    Display* display = WatchNewWindows();
    const double startMs = NowMs();
    const pid_t pid = StartProgram(
        program, {{"XDG_CONFIG_HOME", config.c_str()}, {"LANG", "C.UTF-8"}, {"QT_XCB_GL_INTEGRATION", glIntegration}},
        "/dev/null");
    const bool mapped = WaitForCaptureWindow(display, startMs) != 0;
    start.mappedMs = NowMs() - startMs;
    XCloseDisplay(display);
    if (mapped) {
        usleep(static_cast<useconds_t>(SettleMs * 1000));
        const ProcessStatus status = ReadProcessStatus(pid);
        start.residentMb = status.residentKb / 1024.0;
        start.threads = status.threads;
        start.openGL = status.openGL;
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
            std::printf("  start %d: no capture window within 30 s\n", i + 1);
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
