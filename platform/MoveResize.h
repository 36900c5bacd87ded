// Interactive moving and sizing of a window by a hit code.
#pragma once

#include "Types.h"

// The _NET_WM_MOVERESIZE direction of a hit code; -1 for a code that
// starts nothing.
int MoveResizeDirection(int hitCode);
// The window's bounds while the layer tracks the pointer itself: the
// bounds at the press, moved or sized by the pointer's travel from the
// press. Sizing keeps the opposite edges; sizes never go below 1.
TRect TrackedBounds(int hitCode, const TRect& startBounds, TPoint startPointer, TPoint pointer);
// Whether the pointer has travelled far enough from the press for a drag.
bool PastDragDistance(TPoint press, TPoint pointer, int distance);
