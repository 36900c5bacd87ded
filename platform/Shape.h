// Shapes: a rectangle drawn with a one-pixel black pen over a white brush.
#pragma once

#include "Controls.h"

class TShape : public TControl {
public:
    explicit TShape(TComponent* owner);
    void Paint(QPainter& painter) override;
};
