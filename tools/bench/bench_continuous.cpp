// Continuous-capture benchmark: the capture window's own timer and tick
// handler at the shortest interval (30 ms) on a 1920 x 1080 hole, for a fixed
// number of ticks: achieved ticks per second, CPU per tick and late ticks,
// beside ffmpeg's x11grab writing the same rectangle as JPEG files.
//
//   bench_continuous [ticks] [folder]                  1920 x 1080 benchmark
//   bench_continuous --soak [ticks] [folder]           640 x 480 soak run:
//       memory and open descriptors sampled, every number checked once
#include "BenchUtil.h"
#include "PhotoWindow.h"

#include "About.h"
#include "Forms.h"
#include "main.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr int Interval = 30;
constexpr int HoleLeft = 100, HoleTop = 100; // the frame's left and top edges are 18 and 95 pixels

struct Run {
    std::vector<double> tickTimes;
    double cpuMs = 0;
    std::vector<long> residentKb, descriptors;
};

long ResidentKb()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long OpenDescriptors()
{
    long count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// The window placed so its hole is width x height at (HoleLeft, HoleTop);
// the series is started as ContBtnClick does after both dialogs said OK.
Run RunTicks(int width, int height, int ticks, const String& folder, bool sample)
{
    Run run;
    auto* form = new TMainForm(Application);
    form->DoCreate();
    form->CreateHandle();
    form->Show();
    form->SetBounds(HoleLeft - 18, HoleTop - 95, width + 18 + 17, height + 95 + 20);
    PhotoWindow photo(HoleLeft, HoleTop, width, height);
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
    photo.Paint();

    form->SaveDialog->FileName = folder + "/run";
    form->SaveDialog->FilterIndex = 1;
    QEventLoop loop;
    form->Timer->OnTimer = [&](TObject* sender) {
        run.tickTimes.push_back(NowMs());
        form->TimerTimer(sender);
        if (sample && run.tickTimes.size() % 1000 == 0) {
            run.residentKb.push_back(ResidentKb());
            run.descriptors.push_back(OpenDescriptors());
        }
        if (static_cast<int>(run.tickTimes.size()) == ticks) {
            form->Timer->SetEnabled(false);
            loop.quit();
        }
    };
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    form->Timer->SetInterval(Interval);
    form->Timer->SetEnabled(true);
    loop.exec();
    getrusage(RUSAGE_SELF, &after);
    run.cpuMs = CpuMs(after) - CpuMs(before);
    Free(form);
    return run;
}

void ReportTicks(const Run& run, int ticks)
{
    int late = 0;
    double worst = 0;
    for (size_t i = 1; i < run.tickTimes.size(); ++i) {
        const double lateness = run.tickTimes[i] - run.tickTimes[i - 1] - Interval;
        worst = std::max(worst, lateness);
        if (lateness > Interval)
            ++late;
    }
    const double seconds = (run.tickTimes.back() - run.tickTimes.front()) / 1000;
    std::printf("  vistrel: %.1f ticks/s, CPU %.2f ms per tick, %d ticks late by more than one interval "
                "(worst %.1f ms late)\n",
                (ticks - 1) / seconds, run.cpuMs / ticks, late, worst);
}

void CompareWithFfmpeg(int width, int height, int frames, const String& folder)
{
    if (!HaveProgram("ffmpeg")) {
        std::printf("  ffmpeg: not installed\n");
        return;
    }
    const String out = folder + "/ffmpeg";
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

// Every number of the series exactly once: run.jpg, run_00000.jpg ...
bool EveryNumberOnce(const String& folder, int ticks)
{
    std::set<String> expected{"run.jpg"};
    for (int n = 0; n < ticks - 1; ++n)
        expected.insert(Format("run_%05d.jpg", n));
    std::set<String> found;
    for (const auto& entry : fs::directory_iterator(folder))
        found.insert(entry.path().filename().string());
    return found == expected;
}

} // namespace

int main(int argc, char** argv)
{
    const bool soak = argc > 1 && std::strcmp(argv[1], "--soak") == 0;
    const int first = soak ? 2 : 1;
    const int ticks = argc > first ? std::atoi(argv[first]) : (soak ? 10000 : 300);
    const String folder = argc > first + 1 ? argv[first + 1] : "/tmp";
    TApplication application;
    application.Initialize(argc, argv);
    Application->Title = "Vistrel3";
    Application->ExceptionBoxOverride = [](const String& text) { std::fprintf(stderr, "error: %s\n", text.c_str()); };
    AboutForm = new TAboutForm(Application);

    const int width = soak ? 640 : 1920, height = soak ? 480 : 1080;
    const String series = folder + "/series";
    fs::remove_all(series);
    fs::create_directories(series);
    std::printf("\ncontinuous capture, %d x %d, %d ticks at %d ms\n", width, height, ticks, Interval);
    const Run run = RunTicks(width, height, ticks, series, soak);
    ReportTicks(run, ticks);
    if (soak) {
        std::printf("  resident memory (kB) every 1000 ticks:");
        for (long kb : run.residentKb)
            std::printf(" %ld", kb);
        std::printf("\n  open descriptors every 1000 ticks:");
        for (long fds : run.descriptors)
            std::printf(" %ld", fds);
        std::printf("\n  every number present once: %s\n", EveryNumberOnce(series, ticks) ? "yes" : "NO");
    } else {
        PhotoWindow photo(HoleLeft, HoleTop, width, height);
        CompareWithFfmpeg(width, height, ticks, folder);
    }
    fs::remove_all(series);
    return 0;
}
