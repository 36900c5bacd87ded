// The signals that ask a program to end: SIGTERM (the session or a service
// manager), SIGHUP (the terminal or the session went away) and SIGINT (Ctrl+C).
#pragma once

#include <functional>

// From now on each of those signals is noted and no longer ends the process
// by itself. Asked first thing at start, before the application object
// exists, so that a signal while the windows are being made is kept.
void NoteCloseSignals();
// Whether a signal has been noted that no handler has taken yet.
bool CloseSignalNoted();
// From now on each noted signal, those noted before included, calls handler
// on the GUI thread, from the event loop, once the event being handled has
// finished. Needs the application object. Set once; later calls do nothing.
void CallOnCloseSignals(std::function<void()> handler);
