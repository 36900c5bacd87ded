// The real program as the benchmarks start and watch it: started with its
// own environment, its capture window awaited, its process read from /proc.
#pragma once

#include <X11/Xlib.h>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// A connection that sees every new top-level window; open it before the
// program starts so that no map is missed.
Display* WatchNewWindows();

// The program's capture window once it is mapped; 0 when none came within
// 30 s. startMs is when the program was started.
Window WaitForCaptureWindow(Display* display, double startMs);

// Starts the program with the variables set (a null value unsets one), its
// output going to logFile.
pid_t StartProgram(const char* program, const std::vector<std::pair<std::string, const char*>>& environment,
                   const std::string& logFile);

struct ProcessStatus {
    long residentKb = 0;
    int threads = 0;
    double cpuMs = 0; // user and system time so far
    int descriptors = 0;
    bool openGL = false; // an OpenGL renderer mapped
};

ProcessStatus ReadProcessStatus(pid_t pid);
