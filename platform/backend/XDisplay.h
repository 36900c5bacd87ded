// Qt's own connection to the X server, shared by the backend's files.
#pragma once

struct _XDisplay;

namespace x11 {
// Null when the program does not run on X11 (Qt's offscreen platform, say).
_XDisplay* QtDisplay();
} // namespace x11
