// Process set-up before the application object starts Qt.
#pragma once

// The first thing at start. A closed standard error (the reader of a pipe
// gone) must not end the program: SIGPIPE is ignored, so such a write just
// fails. The close signals are noted from here on (see NoteCloseSignals).
void PrepareProcess();

enum TDisplayCheck { dcUsable, dcNoDisplay, dcTooFewColours };

// Selects X11 for Qt, switches high-DPI scaling off (every size the program
// sees is in device pixels), keeps OpenGL from loading (everything draws in
// software) and, when running as root, the web engine's sandbox, which
// refuses to start otherwise. Tells whether the X display opens and whether
// windows can be drawn on it: pixels that hold their colour, 15 bits or more.
TDisplayCheck PrepareDisplay();
