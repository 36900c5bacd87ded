// Speed buttons: flat tool buttons with a glyph or a caption.
#pragma once

#include "Controls.h"

class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TComponent* owner);
    String Caption;
    bool Flat = false;
    TPicture Glyph;
    bool SetProperty(const String& name, const TResourceValue& value) override;
    void Paint(QPainter& painter) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y, bool isDouble) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;

private:
    bool hot_ = false;
    bool down_ = false;
};
