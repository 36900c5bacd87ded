#include "ProgramRun.h"

#include "BenchUtil.h"

#include <X11/Xutil.h>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>

namespace {

constexpr double GiveUpMs = 30000;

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

// A window can be gone by the time it is watched; that is no failure.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

bool MapsOpenGL(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libLLVM") != std::string::npos || line.find("_dri.so") != std::string::npos ||
            line.find("libGLX_mesa") != std::string::npos)
            return true;
    return false;
}

// utime and stime, the 14th and 15th fields of /proc/PID/stat; the name
// before them can hold spaces, so counting starts after its parenthesis.
double CpuMsOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(nameEnd + 2));
    std::string field;
    for (int i = 3; i <= 13; ++i)
        fields >> field;
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) * 1000.0 / sysconf(_SC_CLK_TCK);
}

} // namespace

Display* WatchNewWindows()
{
    Display* display = XOpenDisplay(nullptr);
    XSetErrorHandler(IgnoreXError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    return display;
}

Window WaitForCaptureWindow(Display* display, double startMs)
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
            return event.xmap.window;
    }
    return 0;
}

pid_t StartProgram(const char* program, const std::vector<std::pair<std::string, const char*>>& environment,
                   const std::string& logFile)
{
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [name, value] : environment) {
            if (value)
                setenv(name.c_str(), value, 1);
            else
                unsetenv(name.c_str());
        }
        const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

ProcessStatus ReadProcessStatus(pid_t pid)
{
    ProcessStatus result;
    const std::string folder = "/proc/" + std::to_string(pid);
    std::ifstream status(folder + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:")
            status >> result.residentKb;
        else if (key == "Threads:")
            status >> result.threads;
    }
    result.cpuMs = CpuMsOf(pid);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder + "/fd", error), end; !error && entry != end;
         entry.increment(error))
        ++result.descriptors;
    result.openGL = MapsOpenGL(pid);
    return result;
}
