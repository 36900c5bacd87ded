// The options dialog: its three controls hold the options in force.
#pragma once

#include "Buttons.h"
#include "CSpin.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

class TAboutForm : public TForm {
public:
    explicit TAboutForm(TComponent* owner);

    TPanel* Panel1;
    TCheckBox* MemoryCheck;
    TCheckBox* AlwaysTop;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    TBevel* Bevel1;
    TLabel* Label1;
    TCSpinEdit* ContinueTime;
    TLabel* Label2;
    TLabel* Label3;

    void ContinueTimeKeyPress(TObject* Sender, char& Key);
};

extern TAboutForm* AboutForm;
