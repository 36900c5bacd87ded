// Key routing: every key press goes to the forms' handlers first, in the
// order the forms expect, then to the dialog buttons. While a modal window
// is open, keys and mouse presses on the windows it blocks go nowhere.
#include "Forms.h"
#include "qt/QtGlue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace {

TPoint lastButtonPress{};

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
// Whether the modal window open now blocks a widget's window: the window
// is neither the modal one nor one of its own (a list it drops down, a
// completion popup).
bool BlockedByModalWindow(QWidget* widget)
{
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal)
        return false;
    for (QWidget* up = widget; up; up = up->parentWidget())
        for (QWindow* window = up->window()->windowHandle(); window; window = window->transientParent())
            if (window == modal)
                return false;
    return true;
}

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

class KeyRouter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType() || !IsUserInput(event->type()))
            return false;
        // The forms' own routing runs before Qt's modal blocking would; a
        // form's window that a modal window blocks takes no input at all.
        auto* target = static_cast<QWidget*>(watched);
        if (ControlOfWidget(target) && BlockedByModalWindow(target))
            return true;
        if (event->type() == QEvent::MouseButtonPress) {
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            lastButtonPress = TPoint{global.x(), global.y()};
        }
        if (event->type() != QEvent::KeyPress)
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

TPoint LastButtonPress()
{
    return lastButtonPress;
}

void RouteKeysThroughForms()
{
    qApp->installEventFilter(new KeyRouter(qApp));
}
