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
    return screen ? screen->geometry().width() : 0;
}

int TScreen::Height() const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

std::vector<TRect> TScreen::MonitorBounds() const
{
    std::vector<TRect> bounds;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        bounds.push_back(TRect{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    }
    return bounds;
}

TPoint TMouse::CursorPos() const
{
    QPoint pos = QCursor::pos();
    return TPoint{pos.x(), pos.y()};
}
