// Moving and sizing a top-level window: putting a framed window by its
// outer corner, and interactive moves and sizes by a hit code.
#pragma once

#include "Types.h"

#include <functional>
#include <vector>

class QWidget;

// The _NET_WM_MOVERESIZE direction of a hit code; -1 for a code that
// starts nothing.
int MoveResizeDirection(int hitCode);
// The window's bounds while the layer tracks the pointer itself: the
// bounds at the press, moved or sized by the pointer's travel from the
// press. Sizing keeps the opposite edges; sizes never go below 1.
TRect TrackedBounds(int hitCode, const TRect& startBounds, TPoint startPointer, TPoint pointer);
// Whether the pointer has travelled far enough from the press for a drag.
bool PastDragDistance(TPoint press, TPoint pointer, int distance);

// Runs an interactive move or size of a window from its bounds `start` and
// the pointer's place at the last button press, until the pointer's buttons
// are all up; `setBounds` places the window where the layer follows the
// pointer itself.
void TrackMoveResize(QWidget* window, int hitCode, const TRect& start,
                     const std::function<void(const TRect& bounds)>& setBounds);

// Where a frameless window stands before it takes the bounds `to` from
// `from`. A window manager may push a window wholly onto the screen when it
// grows past the screen's edge while the opposite edge stands (openbox): the
// window then first stands one pixel back from its growth, so that the step
// to `to` moves both edges. `from`'s own place when `to` lies within one of
// the work `areas`, or no edge grows from a standing one.
TPoint PlaceBeforeGrowing(const TRect& from, const TRect& to, const std::vector<TRect>& areas);

// Puts a framed window's outer top-left corner at a place. Returns false
// when the frame is not known yet: the place then stands for the client's
// until the window manager has framed the window.
bool MoveFramedWindow(QWidget* window, int left, int top);
// A framed window's outer size, frame included, from the size the layer
// holds for it: before its first mapping the window's size is its client
// size, so the frame the window manager will add is asked for then.
TPoint FramedOuterSize(QWidget* window, TPoint size);
// A window manager that tells no frame before mapping (fluxbox) frames the
// window as it maps it: the shown window's outer corner is put at `place`
// then, as it stands at that time.
void PlaceByFrameWhenFramed(QWidget* window, const std::function<TPoint()>& place, int attempt = 0);
