// The print-margin dialog: the three margins in centimetres as text, and a
// button to the printer setup.
#pragma once

#include "Buttons.h"
#include "Forms.h"
#include "PrintDialogs.h"
#include "StdCtrls.h"

class TSetupForm : public TForm {
public:
    explicit TSetupForm(TComponent* owner);

    // Controls of the form resource.
    TPrinterSetupDialog* PrinterSetupDialog1;
    TGroupBox* GroupBox1;
    TSpeedButton* SpeedButton1;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TEdit* TopMargin;
    TEdit* LeftMargin;
    TEdit* RightMargin;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;

    void SpeedButton1Click(TObject* Sender);
};

extern TSetupForm* SetupForm;
