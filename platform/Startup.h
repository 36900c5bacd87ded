// Process set-up before the application object starts Qt.
#pragma once

// Selects X11 for Qt, switches high-DPI scaling off (every size the program
// sees is in device pixels), keeps OpenGL from loading (everything draws in
// software) and, when running as root, the web engine's sandbox, which
// refuses to start otherwise. Returns false when no X display can be opened.
bool PrepareDisplay();
