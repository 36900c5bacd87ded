/*
 * Answers screen and pointer queries from Qt: the primary screen's size, each display's bounds or
 * work area as rectangles with exclusive right and bottom edges, and the cursor position. Screen
 * and Mouse point at file-local instances, so all callers share the same two objects.
 */
#include "Screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace {
TScreen theScreen;
TMouse theMouse;
} // namespace

TScreen* Screen = &theScreen;
TMouse* Mouse = &theMouse;

int TScreen::Width() const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // A null primary screen gives 0 here instead of a dereference.
    return screen ? screen->geometry().width() : 0;
}

int TScreen::Height() const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

namespace {
// One rectangle of every display, as `of` takes it from the display.
std::vector<TRect> EachDisplay(QRect (QScreen::*of)() const)
{
    std::vector<TRect> rects;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = (screen->*of)();
        // QRect's right() and bottom() are inclusive, so the edges are built from width and
        // height: a display at x 1920 that is 1280 wide gives left 1920 and right 3200.
        rects.push_back(TRect{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    }
    return rects;
}
} // namespace

std::vector<TRect> TScreen::MonitorBounds() const
{
    return EachDisplay(&QScreen::geometry);
}

std::vector<TRect> TScreen::MonitorWorkAreas() const
{
    return EachDisplay(&QScreen::availableGeometry);
}

TPoint TMouse::CursorPos() const
{
    QPoint pos = QCursor::pos();
    return TPoint{pos.x(), pos.y()};
}
