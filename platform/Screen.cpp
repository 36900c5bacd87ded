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

TPoint TMouse::CursorPos() const
{
    QPoint pos = QCursor::pos();
    return TPoint{pos.x(), pos.y()};
}
