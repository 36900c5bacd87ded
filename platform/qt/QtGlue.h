// The Qt side of the layer's classes. Only the layer's own files include
// this header; the program sees the classes alone.
#pragma once

class QWidget;

// The window a dialog opens over: the active window, else the main form's.
QWidget* DialogParent();
