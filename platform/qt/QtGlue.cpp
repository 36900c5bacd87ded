/*
 * Converts Qt key, text, modifier, button and cursor values into the layer's codes, and finds the
 * layer control a widget belongs to through its "layerControl" property.
 */
#include "qt/QtGlue.h"

#include <QVariant>

uint16_t VirtualKeyFromQt(int qtKey)
{
    // Qt's codes for A to Z and 0 to 9 equal their ASCII values, which are also the virtual-key
    // codes, so they pass through unchanged.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<uint16_t>(qtKey);
    // Function keys are consecutive in both sets: Qt::Key_F5 maps to VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<uint16_t>(VK_F1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    // Backtab maps to plain VK_TAB; the shift state is reported separately.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return VK_UNKNOWN;
    }
}

char CharFromQtText(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // Only the first UTF-16 unit counts; 0 and 127 yield no character, codes below 256 pass as
    // Latin-1 (é, 0xE9, becomes char 0xE9), and anything higher, such as €, becomes '?'.
    const char16_t code = text.at(0).unicode();
    if (code == 0 || code == 127)
        return 0;
    return code < 256 ? static_cast<char>(code) : '?';
}

TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState shift;
    if (modifiers & Qt::ShiftModifier)
        shift << ssShift;
    if (modifiers & Qt::ControlModifier)
        shift << ssCtrl;
    if (modifiers & Qt::AltModifier)
        shift << ssAlt;
    if (buttons & Qt::LeftButton)
        shift << ssLeft;
    if (buttons & Qt::RightButton)
        shift << ssRight;
    if (buttons & Qt::MiddleButton)
        shift << ssMiddle;
    return shift;
}

TMouseButton ButtonFromQt(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    // Every button other than right and middle, including extra buttons, maps to left.
    default: return mbLeft;
    }
}

TControl* ControlOfWidget(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        QVariant control = widget->property("layerControl");
        // The property holds a void* to the control; the nearest widget up the chain that has one
        // wins.
        if (control.isValid())
            return static_cast<TControl*>(control.value<void*>());
        // A window of its own (a common dialog over a form) is no control.
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

Qt::CursorShape CursorShape(TCursor cursor)
{
    switch (cursor) {
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    // Cursors without a mapping fall back to the arrow.
    default: return Qt::ArrowCursor;
    }
}
