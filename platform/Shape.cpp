#include "Shape.h"

#include "qt/QtGlue.h"

#include <QPainter>

TShape::TShape(TComponent* owner) : TControl(owner) {}

// The pen covers the outermost ring of pixels and the brush the rest, so a
// shape one pixel thick is a solid black line.
void TShape::Paint(QPainter& painter)
{
    if (width_ <= 0 || height_ <= 0)
        return;
    painter.fillRect(0, 0, width_, height_, Qt::white);
    painter.fillRect(0, 0, width_, 1, Qt::black);
    painter.fillRect(0, height_ - 1, width_, 1, Qt::black);
    painter.fillRect(0, 0, 1, height_, Qt::black);
    painter.fillRect(width_ - 1, 0, 1, height_, Qt::black);
}
