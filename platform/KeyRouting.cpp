// Key routing: every key press goes to the forms' handlers first, in the
// order the forms expect, then to the dialog buttons.
#include "Forms.h"
#include "qt/QtGlue.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// A form's default or cancel button, or null.
TControl* FindDialogButton(TWinControl* parent, bool wantDefault)
{
    for (TControl* control : parent->Controls()) {
        if (!control->Visible() || !control->Enabled)
            continue;
        if (wantDefault ? control->IsDefaultButton() : control->IsCancelButton())
            return control;
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            if (TControl* found = FindDialogButton(windowed, wantDefault))
                return found;
    }
    return nullptr;
}

// Enter presses the focused dialog button, else the default button; Esc
// presses the cancel button. Returns true when a button took the key.
bool DialogKey(TForm* form, TControl* focused, uint16_t key)
{
    if (key == VK_RETURN) {
        if (focused && (focused->IsDefaultButton() || focused->IsCancelButton())) {
            focused->Click();
            return true;
        }
        if (TControl* button = FindDialogButton(form, true)) {
            button->Click();
            return true;
        }
    } else if (key == VK_ESCAPE) {
        if (TControl* button = FindDialogButton(form, false)) {
            button->Click();
            return true;
        }
    }
    return false;
}

// Routes a key press the way the forms expect: the form's OnKeyDown first
// when it previews keys, then the focused control's; then the character to
// OnKeyPress the same way. A handler that clears the key or the character
// consumes it; otherwise the key goes on to the widget's own processing.
bool RouteKeyPress(QWidget* target, QKeyEvent* event)
{
    TControl* control = ControlOfWidget(target);
    TForm* form = control ? control->ParentForm() : nullptr;
    if (!form)
        return false;
    auto* focused = dynamic_cast<TWinControl*>(control);
    if (focused == form)
        focused = nullptr;
    uint16_t key = VirtualKeyFromQt(event->key());
    const TShiftState shift = ShiftFromQt(event->modifiers(), Qt::NoButton);
    if (form->KeyPreview && form->OnKeyDown)
        SafeCall([&] { form->OnKeyDown(form, key, shift); });
    if (key && focused && focused->OnKeyDown)
        SafeCall([&] { focused->OnKeyDown(focused, key, shift); });
    if (key == 0)
        return true;
    char character = CharFromQtText(event->text());
    if (character) {
        if ((form->KeyPreview || !focused) && form->OnKeyPress)
            SafeCall([&] { form->OnKeyPress(form, character); });
        if (character && focused && focused->OnKeyPress)
            SafeCall([&] { focused->OnKeyPress(focused, character); });
        if (character == 0)
            return true;
    }
    return DialogKey(form, control, key);
}

// Sees every key press of the application before its widget does.
class KeyRouter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        // The filter sees the event again for each parent it propagates to:
        // route it once, at its first receiver (the focus widget, or the
        // window itself when nothing in it has the focus).
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : widget->window();
        if (widget != first)
            return false;
        return RouteKeyPress(widget, static_cast<QKeyEvent*>(event));
    }
};
} // namespace

void RouteKeysThroughForms()
{
    qApp->installEventFilter(new KeyRouter(qApp));
}
