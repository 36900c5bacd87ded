/*
 * Pairs each TControl with a QWidget and forwards its stored bounds, visibility, cursor, hint and
 * font to that widget. TWinControl keeps the list of child controls; it lays out the aligned ones
 * in its client area, stacks them and links their tab order. ControlWidget passes Qt paint and
 * mouse events back to its control. Resource loading goes through SetProperty, which only writes
 * fields, so Loaded must run afterwards to push them to the widget.
 */
#include "Controls.h"

#include "qt/QtGlue.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

// Without a given widget a ControlWidget pointing back at this control is made; either way the
// widget gets this control's address under "layerControl", which the destructor clears.
TControl::TControl(TComponent* owner, QWidget* widget)
    : TComponent(owner), widget_(widget ? widget : new ControlWidget(this))
{
    widget_->setProperty("layerControl", QVariant::fromValue(static_cast<void*>(this)));
}

TControl::~TControl()
{
    // Only a plain ControlWidget is detached; a widget passed in by a subclass is only deleted.
    if (auto* plain = dynamic_cast<ControlWidget*>(widget_))
        plain->Detach();
    // Leaving the parent's list keeps Realign, RestackChildren and ApplyTabOrder from reaching a
    // destroyed control.
    if (parent_)
        parent_->RemoveControl(this);
    widget_->setProperty("layerControl", QVariant());
    // The control owns its widget, whether it made it or was given it.
    delete widget_;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    ApplyBounds();
}

void TControl::ApplyBounds()
{
    // Negative sizes reach the widget as 0 while the fields keep them; a width of -5 stays -5 in
    // width_.
    widget_->setGeometry(left_, top_, std::max(0, width_), std::max(0, height_));
}

void TControl::SetVisible(bool value)
{
    if (visible_ == value)
        return;
    visible_ = value;
    // Without a parent only the flag changes; SetParent applies it later. Realign skips invisible
    // controls, so an aligned one reshapes its siblings.
    if (parent_) {
        widget_->setVisible(value);
        if (Align != alNone)
            parent_->Realign();
    }
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent_ == parent)
        return;
    // Qt hides a widget whose parent changes, so geometry and visibility are applied again after
    // reparenting.
    if (parent_)
        parent_->RemoveControl(this);
    parent_ = parent;
    if (parent_) {
        parent_->AddControl(this);
        widget_->setParent(WidgetOf(parent_));
        ApplyBounds();
        widget_->setVisible(visible_);
    }
}

TForm* TControl::ParentForm() const
{
    const TControl* control = this;
    // Climbs to the topmost control; the result is null unless that control is a form.
    while (control->parent_)
        control = control->parent_;
    return const_cast<TControl*>(control)->AsForm();
}

const TFont& TControl::EffectiveFont() const
{
    // Recurses upward until a control with ParentFont off or with no parent.
    if (ParentFont && parent_)
        return parent_->EffectiveFont();
    return Font;
}

void TControl::Invalidate()
{
    widget_->update();
}

void TControl::Repaint()
{
    widget_->repaint();
}

void TControl::ApplyAppearance()
{
    widget_->setCursor(CursorShape(Cursor));
    widget_->setToolTip(ShowHint ? QString::fromStdString(Hint) : QString());
    widget_->setFont(ToQFont(EffectiveFont()));
}

// Fields written by SetProperty reach the widget only here.
void TControl::Loaded()
{
    ApplyBounds();
    if (parent_)
        widget_->setVisible(visible_);
    ApplyAppearance();
}

bool TControl::SetProperty(const String& name, const TResourceValue& value)
{
    // Bounds and visibility go into the fields without touching the widget or the parent's layout.
    // The names listed further down are accepted and ignored; anything unknown goes to TComponent.
    if (name == "Left")
        left_ = value.AsInt(name);
    else if (name == "Top")
        top_ = value.AsInt(name);
    else if (name == "Width")
        width_ = value.AsInt(name);
    else if (name == "Height")
        height_ = value.AsInt(name);
    else if (name == "Visible")
        visible_ = value.AsBool(name);
    else if (name == "Enabled")
        Enabled = value.AsBool(name);
    else if (name == "Hint")
        Hint = value.AsText(name);
    else if (name == "ShowHint")
        ShowHint = value.AsBool(name);
    else if (name == "ParentFont")
        ParentFont = value.AsBool(name);
    else if (name == "ParentShowHint" || name == "ParentColor" || name == "Ctl3D" ||
             name == "ParentCtl3D" || name == "ImeName")
        return true;
    else if (name == "Color")
        Color = ColorFromValue(value, name);
    else if (name.rfind("Font.", 0) == 0) {
        // Any Font. property turns ParentFont off; "Font.Size" hands "Size" to the font.
        ParentFont = false;
        return Font.SetProperty(name.substr(5), value);
    } else if (name == "Align")
        Align = value.AsNamed<TAlign>(name, {{"alNone", alNone}, {"alTop", alTop}, {"alBottom", alBottom},
                                             {"alLeft", alLeft}, {"alRight", alRight}, {"alClient", alClient}});
    else if (name == "Cursor")
        Cursor = value.AsNamed<TCursor>(name, {{"crDefault", crDefault}, {"crSizeNESW", crSizeNESW},
                                               {"crSizeNS", crSizeNS}, {"crSizeNWSE", crSizeNWSE},
                                               {"crSizeWE", crSizeWE}});
    else
        return TComponent::SetProperty(name, value);
    return true;
}

bool TControl::SetEvent(const String& name, const TEventHandler& handler)
{
    if (name == "OnClick")
        AssignEvent(OnClick, name, handler);
    else if (name == "OnDblClick")
        AssignEvent(OnDblClick, name, handler);
    else if (name == "OnMouseDown")
        AssignEvent(OnMouseDown, name, handler);
    else if (name == "OnMouseUp")
        AssignEvent(OnMouseUp, name, handler);
    else
        return TComponent::SetEvent(name, handler);
    return true;
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y, bool isDouble)
{
    // A disabled control ignores presses entirely, so pressed_ is left as it was.
    if (!Enabled)
        return;
    if (button == mbLeft)
        pressed_ = true;
    // On a double click OnDblClick runs before OnMouseDown, which then sees ssDouble in its shift.
    // A left double click also sets pressed_, so its release can raise Click.
    if (isDouble && OnDblClick)
        SafeCall([&] { OnDblClick(this); });
    if (OnMouseDown) {
        if (isDouble)
            shift << ssDouble;
        SafeCall([&] { OnMouseDown(this, button, shift, x, y); });
    }
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (!Enabled)
        return;
    const bool wasPressed = pressed_ && button == mbLeft;
    if (button == mbLeft)
        pressed_ = false;
    if (OnMouseUp)
        SafeCall([&] { OnMouseUp(this, button, shift, x, y); });
    // Click needs a left press seen here and a release inside the control, after OnMouseUp has
    // run: with width 80 a release at x 80 gives none.
    if (wasPressed && x >= 0 && y >= 0 && x < width_ && y < height_)
        Click();
}

void TControl::Click()
{
    if (OnClick)
        SafeCall([&] { OnClick(this); });
}

// --- TWinControl ---------------------------------------------------------

void TWinControl::AddControl(TControl* control)
{
    controls_.push_back(control);
}

void TWinControl::RemoveControl(TControl* control)
{
    // Erase-remove drops every occurrence of the control.
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    // Measured before the base call overwrites width_ and height_; a move alone does not realign
    // the children.
    const bool resized = width != width_ || height != height_;
    TControl::SetBounds(left, top, width, height);
    if (resized)
        Realign();
}

// Top controls take strips off the client area first, then bottom, left and right from what
// remains, and alClient controls fill the rest. Client 200x100, one alTop of height 20 and one
// alLeft of width 50: the top one gets (0,0,200,20), the left one (0,20,50,80) and a client one
// (50,20,150,80).
void TWinControl::Realign()
{
    TRect area = ClientRect();
    auto aligned = [&](TAlign align) {
        std::vector<TControl*> list;
        for (TControl* control : controls_)
            if (control->Align == align && control->Visible())
                list.push_back(control);
        // Within one alignment the current places decide the order.
        auto key = [align](const TControl* c) {
            // Bottom and right keys are negated outer edges, so the control lying lowest or
            // furthest right is placed first, against the edge; stable_sort keeps the controls_
            // order on ties.
            switch (align) {
            case alTop: return c->Top();
            case alBottom: return -(c->Top() + c->Height());
            case alLeft: return c->Left();
            case alRight: return -(c->Left() + c->Width());
            default: return 0;
            }
        };
        std::stable_sort(list.begin(), list.end(),
                         [&](const TControl* a, const TControl* b) { return key(a) < key(b); });
        return list;
    };
    for (TControl* c : aligned(alTop)) {
        // Once the area has shrunk below nothing, widths and heights are held at 0. A windowed
        // child whose size changes here realigns its own children.
        c->SetBounds(area.left, area.top, std::max(0, area.Width()), c->Height());
        area.top += c->Height();
    }
    for (TControl* c : aligned(alBottom)) {
        c->SetBounds(area.left, area.bottom - c->Height(), std::max(0, area.Width()), c->Height());
        area.bottom -= c->Height();
    }
    for (TControl* c : aligned(alLeft)) {
        c->SetBounds(area.left, area.top, c->Width(), std::max(0, area.Height()));
        area.left += c->Width();
    }
    for (TControl* c : aligned(alRight)) {
        c->SetBounds(area.right - c->Width(), area.top, c->Width(), std::max(0, area.Height()));
        area.right -= c->Width();
    }
    for (TControl* c : aligned(alClient))
        c->SetBounds(area.left, area.top, std::max(0, area.Width()), std::max(0, area.Height()));
}

void TWinControl::RestackChildren()
{
    // Graphic controls are raised first and windowed ones after, so the windowed ones end on top,
    // each group in controls_ order.
    for (TControl* control : controls_)
        if (!control->IsWindowed())
            WidgetOf(control)->raise();
    for (TControl* control : controls_)
        if (control->IsWindowed())
            WidgetOf(control)->raise();
}

void TWinControl::Loaded()
{
    // Own bounds and appearance come first, then layout by ClientRect, stacking and tab order.
    TControl::Loaded();
    Realign();
    RestackChildren();
    ApplyTabOrder();
}

namespace {
// The widget that takes the focus for a control: the control's own widget
// or the first focusable widget inside it.
QWidget* FocusTarget(QWidget* widget)
{
    if (widget->focusPolicy() != Qt::NoFocus)
        return widget;
    for (QWidget* child : widget->findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus)
            return child;
    return nullptr;
}
} // namespace

void TWinControl::ApplyTabOrder()
{
    std::vector<TControl*> ordered;
    // Only windowed controls with TabOrder of 0 or more take part; -1 leaves a control out, and
    // equal values keep controls_ order.
    for (TControl* control : controls_)
        if (auto* windowed = dynamic_cast<TWinControl*>(control); windowed && windowed->TabOrder >= 0)
            ordered.push_back(control);
    std::stable_sort(ordered.begin(), ordered.end(), [](TControl* a, TControl* b) {
        return static_cast<TWinControl*>(a)->TabOrder < static_cast<TWinControl*>(b)->TabOrder;
    });
    QWidget* previous = nullptr;
    for (TControl* control : ordered) {
        QWidget* target = FocusTarget(WidgetOf(control));
        // A control with nothing focusable is skipped; the next focusable one links to the
        // previous target.
        if (!target)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, target);
        previous = target;
    }
}

bool TWinControl::SetProperty(const String& name, const TResourceValue& value)
{
    if (name == "TabOrder")
        TabOrder = value.AsInt(name);
    else if (name == "TabStop")
        TabStop = value.AsBool(name);
    else
        return TControl::SetProperty(name, value);
    return true;
}

bool TWinControl::SetEvent(const String& name, const TEventHandler& handler)
{
    if (name == "OnKeyDown")
        AssignEvent(OnKeyDown, name, handler);
    else if (name == "OnKeyPress")
        AssignEvent(OnKeyPress, name, handler);
    else
        return TControl::SetEvent(name, handler);
    return true;
}

QWidget* WidgetOf(const TControl* control)
{
    return control->widget_;
}

// --- ControlWidget -----------------------------------------------------------

ControlWidget::ControlWidget(TControl* control, QWidget* parent) : QWidget(parent), control_(control)
{
    // With tracking off Qt sends move events only while a button is held.
    setMouseTracking(false);
}

void ControlWidget::paintEvent(QPaintEvent*)
{
    if (!control_)
        return;
    QPainter painter(this);
    control_->Paint(painter);
}

void ControlWidget::mousePressEvent(QMouseEvent* event)
{
    // The event is accepted even with no control, so it does not travel on to the parent widget.
    event->accept();
    if (control_)
        control_->MouseDown(ButtonFromQt(event->button()), ShiftFromQt(event->modifiers(), event->buttons()),
                            event->position().toPoint().x(), event->position().toPoint().y(), false);
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers a double click as press, release, double-click, release; the double-click event
    // counts as the second press, with isDouble set.
    event->accept();
    if (control_)
        control_->MouseDown(ButtonFromQt(event->button()), ShiftFromQt(event->modifiers(), event->buttons()),
                            event->position().toPoint().x(), event->position().toPoint().y(), true);
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (control_)
        control_->MouseUp(ButtonFromQt(event->button()), ShiftFromQt(event->modifiers(), event->buttons()),
                          event->position().toPoint().x(), event->position().toPoint().y());
}

void ControlWidget::enterEvent(QEnterEvent*)
{
    if (control_)
        control_->MouseEnter();
}

void ControlWidget::leaveEvent(QEvent*)
{
    if (control_)
        control_->MouseLeave();
}
