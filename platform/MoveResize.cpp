#include "MoveResize.h"

#include <algorithm>
#include <cstdlib>

int MoveResizeDirection(int hitCode)
{
    switch (hitCode) {
    case HTTOPLEFT: return 0;
    case HTTOP: return 1;
    case HTTOPRIGHT: return 2;
    case HTRIGHT: return 3;
    case HTBOTTOMRIGHT: return 4;
    case HTBOTTOM: return 5;
    case HTBOTTOMLEFT: return 6;
    case HTLEFT: return 7;
    case HTCAPTION: return 8;
    default: return -1;
    }
}

TRect TrackedBounds(int hitCode, const TRect& start, TPoint startPointer, TPoint pointer)
{
    const int dx = pointer.x - startPointer.x;
    const int dy = pointer.y - startPointer.y;
    TRect bounds = start;
    if (hitCode == HTCAPTION) {
        bounds.left += dx;
        bounds.right += dx;
        bounds.top += dy;
        bounds.bottom += dy;
        return bounds;
    }
    const bool left = hitCode == HTLEFT || hitCode == HTTOPLEFT || hitCode == HTBOTTOMLEFT;
    const bool right = hitCode == HTRIGHT || hitCode == HTTOPRIGHT || hitCode == HTBOTTOMRIGHT;
    const bool top = hitCode == HTTOP || hitCode == HTTOPLEFT || hitCode == HTTOPRIGHT;
    const bool bottom = hitCode == HTBOTTOM || hitCode == HTBOTTOMLEFT || hitCode == HTBOTTOMRIGHT;
    if (left)
        bounds.left = std::min(start.left + dx, start.right - 1);
    if (right)
        bounds.right = std::max(start.right + dx, start.left + 1);
    if (top)
        bounds.top = std::min(start.top + dy, start.bottom - 1);
    if (bottom)
        bounds.bottom = std::max(start.bottom + dy, start.top + 1);
    return bounds;
}

bool PastDragDistance(TPoint press, TPoint pointer, int distance)
{
    return std::abs(pointer.x - press.x) + std::abs(pointer.y - press.y) >= distance;
}
