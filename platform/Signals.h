// The signals that ask a program to end: SIGTERM (the session or a service
// manager), SIGHUP (the terminal or the session went away) and SIGINT (Ctrl+C).
#pragma once

#include <functional>

// From now on each of those signals calls handler on the GUI thread, from
// the event loop, once the event being handled has finished; the signal no
// longer ends the process by itself. Set once; later calls do nothing.
void CallOnCloseSignals(std::function<void()> handler);
