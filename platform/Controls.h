// Controls: bounds, alignment, visibility, cursor, hint, mouse events.
#pragma once

#include "Classes.h"
#include "Graphics.h"

class QPainter;
class QWidget;
class TWinControl;
class TForm;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TControl : public TComponent {
public:
    // widget: the native widget this control draws on; a plain one when
    // none is given.
    TControl(TComponent* owner, QWidget* widget = nullptr);
    ~TControl() override;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Rect(left_, top_, left_ + width_, top_ + height_); }

    TAlign Align = alNone;
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool value);
    bool Enabled = true;
    String Hint;
    bool ShowHint = false;
    TCursor Cursor = crDefault;
    TFont Font;
    bool ParentFont = true;
    TColor Color = clBtnFace;

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);
    TForm* ParentForm() const;
    // Windowed controls (panels, edits, list boxes) lie above the graphic
    // controls of their parent.
    virtual bool IsWindowed() const { return false; }
    // The form's Enter and Esc press these buttons (bitmap buttons say so).
    virtual bool IsDefaultButton() const { return false; }
    virtual bool IsCancelButton() const { return false; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    bool SetProperty(const String& name, const TResourceValue& value) override;
    bool SetEvent(const String& name, const TEventHandler& handler) override;
    void Loaded() override;

    void Invalidate();
    void Repaint();
    // The font in force: the control's own, or the parent's when ParentFont.
    const TFont& EffectiveFont() const;

    // Raised by the widget; public so the widget classes can forward.
    virtual void Paint(QPainter& painter) {}
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y, bool isDouble);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void Click();

protected:
    // Applies the stored bounds to the widget (forms override: native window).
    virtual void ApplyBounds();
    // The form this control is, or null (forms override).
    virtual TForm* AsForm() { return nullptr; }
    void ApplyAppearance();

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool pressed_ = false;
    TWinControl* parent_ = nullptr;
    QWidget* widget_ = nullptr;

private:
    friend QWidget* WidgetOf(const TControl* control);
};

class TWinControl : public TControl {
public:
    using TControl::TControl;
    bool IsWindowed() const override { return true; }

    const std::vector<TControl*>& Controls() const { return controls_; }
    // Lays the aligned children out again in the client area.
    void Realign();
    TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
    virtual int ClientWidth() const { return width_; }
    virtual int ClientHeight() const { return height_; }

    void SetBounds(int left, int top, int width, int height) override;
    void Loaded() override;

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    int TabOrder = -1;
    bool TabStop = false;
    bool SetProperty(const String& name, const TResourceValue& value) override;
    bool SetEvent(const String& name, const TEventHandler& handler) override;

private:
    friend class TControl;
    void AddControl(TControl* control);
    void RemoveControl(TControl* control);
    void RestackChildren();
    void ApplyTabOrder();
    std::vector<TControl*> controls_;
};
