// The Qt side of the layer's classes: the widgets behind the controls and
// the conversions between Qt's types and the layer's. Only the layer's own files (and its tests) include this header;
// the program sees the classes alone.
#pragma once

#include "Types.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class TBitBtn;
class TCSpinEdit;
class TCheckBox;
class TControl;
class TEdit;
class TFont;
class TPicture;
class TPrinter;

// --- the widgets behind the controls ---------------------------------------

// The widget a control draws on; a form's is its native top-level window.
QWidget* WidgetOf(const TControl* control);
QLineEdit* EditorOf(const TEdit* edit);
QLineEdit* EditorOf(const TCSpinEdit* edit);
QCheckBox* BoxOf(const TCheckBox* box);
QPushButton* ButtonOf(const TBitBtn* button);
// The printer's QPrinter, made at first use; raises EPrinter when there is
// no printer at all.
QPrinter* DeviceOf(TPrinter* printer);
// The layer's control that owns a widget in the same window, or null: the
// widgets of a common dialog over a form are none of the form's.
TControl* ControlOfWidget(QWidget* widget);
// Puts a Qt widget into a control's widget so that it fills it; the
// windowed controls are such hosts around a real Qt widget.
void HostWidget(QWidget* host, QWidget* hosted);

// The window a dialog opens over: the active window, else the main form's.
QWidget* DialogParent();
// Sends every key press of the application through the forms' key handlers.
void RouteKeysThroughForms();
// Where on the screen the last mouse button went down. The event is handled
// after the pointer may have moved on, so a drag starts from here.
TPoint LastButtonPress();

// The widget every control draws on: forwards painting and the mouse.
class ControlWidget : public QWidget {
public:
    explicit ControlWidget(TControl* control, QWidget* parent = nullptr);
    void Detach() { control_ = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TControl* control_;
};

// --- conversions -------------------------------------------------------------

// Qt key events to virtual-key codes and 8-bit characters. Keys without a
// code of their own map to VK_UNKNOWN, so that 0 always means "consumed".
constexpr uint16_t VK_UNKNOWN = 0xFF;
uint16_t VirtualKeyFromQt(int qtKey);
// The character a key press yields, or 0 for none (function keys, arrows,
// modifiers alone). Characters beyond 8 bits are passed as '?'.
char CharFromQtText(const QString& text);

// Qt mouse state to the layer's types.
TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
TMouseButton ButtonFromQt(Qt::MouseButton button);
Qt::CursorShape CursorShape(TCursor cursor);

// 0x00BBGGRR colours and the system colours the forms use.
QColor ToQColor(TColor color);
// The font with its Debian stand-in family.
QFont ToQFont(const TFont& font);

// --- pictures ------------------------------------------------------------------

// A picture's pixels; a null image while nothing is loaded.
const QImage& ImageOf(const TPicture& picture);
