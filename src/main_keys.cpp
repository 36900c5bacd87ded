// The capture window: keyboard shortcuts.
#include "main.h"

// Shift with an arrow resizes by one pixel, and an arrow alone moves the window. Every call passes
// a null Sender, so MoveCursorToButton leaves the pointer where it is. The function keys and
// Ctrl+C run the button commands.
void TMainForm::FormKeyDown(TObject*, uint16_t& Key, TShiftState Shift)
{
    if (Shift.Contains(ssShift)) {
        if (Key == VK_UP)
            UpSizeButtonClick(nullptr);
        else if (Key == VK_DOWN)
            DownSizeButtonClick(nullptr);
        else if (Key == VK_LEFT)
            LeftSizeButtonClick(nullptr);
        else if (Key == VK_RIGHT)
            RightSizeButtonClick(nullptr);
    } else {
        if (Key == VK_UP)
            UpArrowButtonClick(nullptr);
        else if (Key == VK_DOWN)
            DownArrowButtonClick(nullptr);
        else if (Key == VK_LEFT)
            LeftArrowButtonClick(nullptr);
        else if (Key == VK_RIGHT)
            RightArrowButtonClick(nullptr);
    }
    if (Shift.Contains(ssCtrl) && Key == 'C')
        ClipBtnClick(nullptr);
    if (Key == VK_F2)
        FileBtnClick(nullptr);
    if (Key == VK_F3)
        ContBtnClick(nullptr);
    if (Key == VK_F4)
        PrintBtnClick(nullptr);
    if (Key == VK_F5)
        ZoomBtnClick(nullptr);
    // Esc goes through ContBtnClick only while the timer runs, and there it disables the timer.
    if (Timer->Enabled() && Key == VK_ESCAPE)
        ContBtnClick(nullptr);
}
