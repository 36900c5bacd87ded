#include "MoveResize.h"

#include "qt/QtGlue.h"
#include "backend/X11.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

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

// By the window manager where it offers one, else by following the pointer.
// The window manager is handed the operation once the pointer has moved a
// drag's distance, from the point of the press so that the window keeps up
// with the pointer: a click, or a double click, never starts one, and no
// press of a double click is lost to a window manager's pointer grab.
void TrackMoveResize(QWidget* window, int hitCode, const TRect& start,
                     const std::function<void(const TRect& bounds)>& setBounds)
{
    const int direction = MoveResizeDirection(hitCode);
    int x = 0, y = 0;
    unsigned buttons = 0;
    if (direction < 0 || !x11::QueryPointer(x, y, buttons) || buttons == 0)
        return;
    const int button = (buttons & 1) ? 1 : (buttons & 4) ? 3 : 2;
    const bool byWindowManager = x11::CanMoveResize();
    bool handedOver = false;
    // From the press itself: under load the pointer is well on its way by now.
    const TPoint startPointer = LastButtonPress();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        int px = 0, py = 0;
        unsigned held = 0;
        if (!x11::QueryPointer(px, py, held) || held == 0) {
            loop.quit();
            return;
        }
        if (!byWindowManager) {
            setBounds(TrackedBounds(hitCode, start, startPointer, TPoint{px, py}));
        } else if (!handedOver &&
                   PastDragDistance(startPointer, TPoint{px, py}, QGuiApplication::styleHints()->startDragDistance())) {
            handedOver = x11::StartMoveResize(window, direction, button, startPointer.x, startPointer.y);
        }
    });
    poll.start(10);
    loop.exec();
    if (handedOver)
        x11::EndMoveResize(window);
}

namespace {
// -1 when the far edge grows while the near one stands, +1 when the near
// edge grows while the far one stands, else 0: the step back along one axis.
int StepBack(int nearEdge, int farEdge, int newNear, int newFar)
{
    if (newNear == nearEdge && newFar > farEdge)
        return -1;
    if (newFar == farEdge && newNear < nearEdge)
        return 1;
    return 0;
}

bool Contains(const TRect& area, const TRect& bounds)
{
    return bounds.left >= area.left && bounds.top >= area.top && bounds.right <= area.right &&
           bounds.bottom <= area.bottom;
}
} // namespace

TPoint PlaceBeforeGrowing(const TRect& from, const TRect& to, const std::vector<TRect>& areas)
{
    const TPoint place{from.left, from.top};
    if (std::any_of(areas.begin(), areas.end(), [&](const TRect& area) { return Contains(area, to); }))
        return place;
    return TPoint{place.x + StepBack(from.left, from.right, to.left, to.right),
                  place.y + StepBack(from.top, from.bottom, to.top, to.bottom)};
}

// Qt places a window by its frame once it knows the frame; before the first
// mapping it takes the place as the client's, so the frame to come is added
// here.
bool MoveFramedWindow(QWidget* window, int left, int top)
{
    int frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;
    bool placedByFrame = window->frameGeometry() != window->geometry();
    if (!placedByFrame && x11::FrameExtents(window, frameLeft, frameRight, frameTop, frameBottom)) {
        left += frameLeft;
        top += frameTop;
        placedByFrame = true;
    }
    window->move(left, top);
    // A hidden window's place reaches the native window (and the window
    // manager's placement hints) only when Qt sees it change; set it there
    // so the window manager never chooses a place of its own.
    if (!window->isVisible() && window->windowHandle())
        window->windowHandle()->setPosition(left, top);
    return placedByFrame;
}

TPoint FramedOuterSize(QWidget* window, TPoint size)
{
    int frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;
    if (!window->isVisible() && x11::FrameExtents(window, frameLeft, frameRight, frameTop, frameBottom))
        return TPoint{size.x + frameLeft + frameRight, size.y + frameTop + frameBottom};
    return size;
}

void PlaceByFrameWhenFramed(QWidget* window, const std::function<TPoint()>& place, int attempt)
{
    QWindow* native = window->windowHandle();
    if (!window->isVisible() || !native)
        return;
    const QMargins frame = native->frameMargins();
    if (frame.isNull()) {
        if (attempt < 20)
            QTimer::singleShot(50, window, [window, place, attempt] { PlaceByFrameWhenFramed(window, place, attempt + 1); });
        return;
    }
    const TPoint corner = place();
    if (native->framePosition() != QPoint(corner.x, corner.y))
        native->setFramePosition(QPoint(corner.x, corner.y));
}
