// The area dialog: the hole's position and size typed in.
#pragma once

#include "Buttons.h"
#include "CSpin.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

// The fields point at controls created from the form resource, and the constructor binds each one
// by name.
class TSetAreaForm : public TForm {
public:
    explicit TSetAreaForm(TComponent* owner);

    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TCSpinEdit* LeftEdit;
    TCSpinEdit* TopEdit;
    TCSpinEdit* WidthEdit;
    TCSpinEdit* HeightEdit;
    TBevel* Bevel1;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;

    void LeftEditKeyPress(TObject* Sender, char& Key);
};

// The shared instance pointer, null until something assigns it.
extern TSetAreaForm* SetAreaForm;
