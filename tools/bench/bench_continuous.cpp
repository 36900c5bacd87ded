// Continuous capture of the real program at the shortest interval (30 ms),
// started and stopped as a user does it: the program on a display with a
// window manager, its hole over a photo-like picture, F3, a name in the save
// dialog, OK in the box, and Esc once the run has written the asked number
// of files. Ticks per second and late ticks come from the files' times, CPU
// per tick from the process; its resident memory and open descriptors are
// sampled during the run, and every number of the series is checked once.
//
//   bench_continuous program [ticks] [folder]         1920 x 1080, 300 ticks,
//                                                     beside ffmpeg's x11grab
//   bench_continuous program --soak [ticks] [folder]  640 x 480, 10 000 ticks
//   (needs DISPLAY with a window manager; tools/bench/run.sh)
#include "BenchUtil.h"
#include "PhotoWindow.h"
#include "ProgramRun.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr int Interval = 30;
// The frame's edges around the hole: left, top, right, bottom.
constexpr int EdgeLeft = 18, EdgeTop = 95, EdgeRight = 17, EdgeBottom = 20;
constexpr int HoleLeft = 100, HoleTop = 100;

struct Run {
    int files = 0; // after the stop
    bool everyNumberOnce = false;
    bool stillRunning = false;
    double cpuMs = 0; // from the first file to the last asked for
    ProcessStatus before; // settled after the start, before F3
    int sampleEvery = 1;
    std::vector<double> fileTimes;
    std::vector<ProcessStatus> samples;
};

void Sleep(double ms)
{
    usleep(static_cast<useconds_t>(ms * 1000));
}

bool WaitUntil(const std::function<bool()>& condition, double timeoutMs)
{
    const double start = NowMs();
    while (!condition()) {
        if (NowMs() - start > timeoutMs)
            return false;
        Sleep(10);
    }
    return true;
}

bool Xdotool(const std::string& arguments)
{
    return RunChild("xdotool " + arguments + " >/dev/null 2>&1").ok;
}

bool Visible(const std::string& title)
{
    return Xdotool("search --onlyvisible --name '^" + title + "$'");
}

bool Fail(const char* what)
{
    std::printf("  FAILED: %s\n", what);
    return false;
}

// The settings file of a run: the interval, and the frame placed so that
// its hole is width x height at (HoleLeft, HoleTop).
void WriteSettings(const fs::path& config, int width, int height)
{
    fs::create_directories(config);
    std::ofstream ini(config / "Vistrel.ini", std::ios::binary);
    ini << "[OPTION]\r\nCONTINUE_TIME=" << Interval << "\r\n[POSITION]\r\nLEFT=" << HoleLeft - EdgeLeft
        << "\r\nTOP=" << HoleTop - EdgeTop << "\r\nWIDTH=" << width + EdgeLeft + EdgeRight
        << "\r\nHEIGHT=" << height + EdgeTop + EdgeBottom << "\r\n";
}

// The file of tick n (from 1): run.jpg, then run_00000.jpg onwards.
fs::path TickFile(const fs::path& series, int n)
{
    char name[32];
    if (n == 1)
        std::snprintf(name, sizeof name, "run.jpg");
    else
        std::snprintf(name, sizeof name, "run_%05d.jpg", n - 2);
    return series / name;
}

double ModifiedMs(const fs::path& file)
{
    struct stat status{};
    stat(file.c_str(), &status);
    return status.st_mtim.tv_sec * 1e3 + status.st_mtim.tv_nsec / 1e6;
}

// F3 on the frame, the name typed into the save dialog (the type JPEG as
// it comes), OK in the box. A completion list of the name field can take
// the Return, so Return goes again while the dialog stays open.
bool StartSeries(Window frame, const fs::path& series)
{
    if (!Xdotool("windowactivate --sync " + std::to_string(frame) + " key F3"))
        return Fail("F3 on the frame");
    if (!WaitUntil([] { return Visible("Save As"); }, 10000))
        return Fail("no save dialog");
    Sleep(300);
    Xdotool("key ctrl+a");
    Xdotool("type --delay 2 '" + (series / "run").string() + "'");
    bool closed = false;
    for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
        Xdotool("key Return");
        closed = WaitUntil([] { return !Visible("Save As"); }, 4000);
    }
    if (!closed)
        return Fail("the save dialog stays open");
    if (!WaitUntil([] { return Visible("Information"); }, 10000))
        return Fail("no question box");
    Sleep(300);
    Xdotool("key Return");
    return WaitUntil([] { return !Visible("Information"); }, 10000) || Fail("the question box stays open");
}

// Every number of the series exactly once: run.jpg, run_00000.jpg ... with
// nothing else in the folder.
bool EveryNumberOnce(const fs::path& series, int files)
{
    std::set<fs::path> expected;
    for (int n = 1; n <= files; ++n)
        expected.insert(TickFile(series, n));
    std::set<fs::path> found;
    for (const auto& entry : fs::directory_iterator(series))
        found.insert(entry.path());
    return found == expected;
}

// Waits for each tick's file, sampling the process every sampleEvery ticks;
// Esc once the last asked for is there, then waits for the files to stop.
bool FollowSeries(pid_t pid, Window frame, const fs::path& series, int ticks, Run& run)
{
    double cpuAtFirst = 0;
    for (int n = 1; n <= ticks; ++n) {
        if (!WaitUntil([&] { return fs::exists(TickFile(series, n)); }, 10000))
            return Fail("a tick's file did not come");
        if (n == 1)
            cpuAtFirst = ReadProcessStatus(pid).cpuMs;
        if (n % run.sampleEvery == 0)
            run.samples.push_back(ReadProcessStatus(pid));
    }
    run.cpuMs = ReadProcessStatus(pid).cpuMs - cpuAtFirst;
    Xdotool("windowactivate --sync " + std::to_string(frame) + " key Escape");
    int files = ticks;
    while (WaitUntil([&] { return fs::exists(TickFile(series, files + 1)); }, 1000))
        ++files;
    Sleep(Interval * 3);
    for (int n = 1; n <= ticks; ++n)
        run.fileTimes.push_back(ModifiedMs(TickFile(series, n)));
    run.files = files;
    run.everyNumberOnce = EveryNumberOnce(series, files);
    run.stillRunning = waitpid(pid, nullptr, WNOHANG) == 0;
    return true;
}

bool RunSeries(const char* program, int width, int height, int ticks, const fs::path& folder, Run& run)
{
    const fs::path config = folder / "continuous-config", series = folder / "series";
    WriteSettings(config, width, height);
    fs::remove_all(series);
    fs::create_directories(series);
    Display* display = WatchNewWindows();
    const pid_t pid = StartProgram(program, {{"XDG_CONFIG_HOME", config.c_str()}, {"LANG", "C.UTF-8"}},
                                   (folder / "continuous.log").string());
    const Window frame = WaitForCaptureWindow(display, NowMs());
    XCloseDisplay(display);
    Sleep(1000);
    run.before = ReadProcessStatus(pid);
    const bool done = frame && StartSeries(frame, series) && FollowSeries(pid, frame, series, ticks, run);
    if (!frame)
        Fail("no capture window");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    fs::remove_all(series);
    return done;
}

void ReportTicks(const Run& run, int ticks)
{
    int late = 0;
    double worst = 0;
    for (size_t i = 1; i < run.fileTimes.size(); ++i) {
        const double lateness = run.fileTimes[i] - run.fileTimes[i - 1] - Interval;
        worst = std::max(worst, lateness);
        if (lateness > Interval)
            ++late;
    }
    const double seconds = (run.fileTimes.back() - run.fileTimes.front()) / 1000;
    std::printf("  vistrel: %.1f ticks/s, CPU %.2f ms per tick, %d ticks late by more than one interval "
                "(worst %.1f ms late)\n",
                (ticks - 1) / seconds, run.cpuMs / (ticks - 1), late, worst);
    std::printf("  resident memory (MB)/open descriptors/threads before the run %.1f/%d/%d, every %d ticks:",
                run.before.residentKb / 1024.0, run.before.descriptors, run.before.threads, run.sampleEvery);
    for (const ProcessStatus& sample : run.samples)
        std::printf(" %.1f/%d/%d", sample.residentKb / 1024.0, sample.descriptors, sample.threads);
    std::printf("\n  %d files after Esc, every number present once: %s; program %s\n", run.files,
                run.everyNumberOnce ? "yes" : "NO", run.stillRunning ? "still running" : "GONE");
}

void CompareWithFfmpeg(int width, int height, int frames, const fs::path& folder)
{
    if (!HaveProgram("ffmpeg")) {
        std::printf("  ffmpeg: not installed\n");
        return;
    }
    const fs::path out = folder / "ffmpeg";
    fs::create_directories(out);
    char command[512];
    std::snprintf(command, sizeof command,
                  "ffmpeg -loglevel error -y -f x11grab -framerate %d -video_size %dx%d -i '%s+%d,%d' "
                  "-frames:v %d -q:v 1 '%s/%%05d.jpg'",
                  1000 / Interval, width, height, std::getenv("DISPLAY"), HoleLeft, HoleTop, frames, out.c_str());
    const ChildRun run = RunChild(command);
    std::printf("  ffmpeg -f x11grab -framerate %d ... -q:v 1 %%05d.jpg: %s, %.1f frames/s, CPU %.2f ms per frame\n",
                1000 / Interval, run.ok ? "ok" : "FAILED", frames / (run.wallMs / 1000), run.cpuMs / frames);
    fs::remove_all(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_continuous program [--soak] [ticks] [folder]\n");
        return 2;
    }
    const char* program = argv[1];
    const bool soak = argc > 2 && std::strcmp(argv[2], "--soak") == 0;
    const int first = soak ? 3 : 2;
    const int ticks = argc > first ? std::atoi(argv[first]) : (soak ? 10000 : 300);
    const fs::path folder = argc > first + 1 ? argv[first + 1] : "/tmp";
    const int width = soak ? 640 : 1920, height = soak ? 480 : 1080;
    std::printf("\ncontinuous capture by %s, %d x %d, %d ticks at %d ms\n", program, width, height, ticks, Interval);
    PhotoWindow photo(HoleLeft, HoleTop, width, height);
    Run run;
    run.sampleEvery = std::max(1, soak ? 1000 : ticks / 3);
    if (!RunSeries(program, width, height, ticks, folder, run))
        return 1;
    ReportTicks(run, ticks);
    if (!soak)
        CompareWithFfmpeg(width, height, ticks, folder);
    return run.everyNumberOnce && run.stillRunning ? 0 : 1;
}
