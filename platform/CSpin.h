// The integer spin edit: an edit with a pair of small up and down buttons.
#pragma once

#include "Controls.h"

class QLineEdit;
class SpinLineEdit;

class TCSpinEdit : public TWinControl {
public:
    explicit TCSpinEdit(TComponent* owner);

    // Writing a bound stores it only; the shown number stays as it is.
    int MinValue = 0;
    int MaxValue = 0;
    int Increment = 1;

    // The text as a whole number (TryStrToInt). Any other text gives
    // MinValue and is reset to it; no range applies to the read.
    int Value();
    // Shows the number in decimal, brought into MinValue..MaxValue when
    // the two differ.
    void SetValue(int value);
    String Text() const;
    void SetText(const String& text);

    // The up and down buttons and arrow keys: Value plus or minus Increment.
    void StepBy(int direction);
    // Leaving the edit reads it and writes a number outside the range back.
    void FocusLeft();

private:
    friend QLineEdit* EditorOf(const TCSpinEdit* edit);
    SpinLineEdit* editor_;
};
