// Speed buttons (flat tool buttons with a glyph or a caption) and the
// bitmap buttons that end a dialog.
#pragma once

#include "Controls.h"

class QPushButton;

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

enum TBitBtnKind { bkCustom, bkOK, bkCancel };

// A push button whose kind gives its caption, glyph, role and modal
// result: OK is the default button with the result 1, Cancel the cancel
// button with the result 2. A click sets the result on its form.
class TBitBtn : public TWinControl {
public:
    explicit TBitBtn(TComponent* owner);
    TBitBtnKind Kind() const { return kind_; }
    void SetKind(TBitBtnKind kind);
    String Caption() const;
    bool Default = false;
    bool Cancel = false;
    int ModalResult = mrNone;

    bool IsDefaultButton() const override { return Default; }
    bool IsCancelButton() const override { return Cancel; }
    void Click() override;
    bool SetProperty(const String& name, const TResourceValue& value) override;

private:
    friend QPushButton* ButtonOf(const TBitBtn* button);
    TBitBtnKind kind_ = bkCustom;
    QPushButton* button_;
};
