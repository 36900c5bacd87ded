/*
 * Builds the print-margin dialog. It publishes the button handler by name, loads the form
 * resource, then binds each named control, the printer setup dialog included, to its field.
 */
#include "PageSetup.h"

// Null until something assigns it; the constructor does not set it.
TSetupForm* SetupForm = nullptr;

TSetupForm::TSetupForm(TComponent* owner) : TForm(owner)
{
    Publish("SpeedButton1Click", &TSetupForm::SpeedButton1Click);
    LoadFromResource("forms/PageSetup.dfm");
    PrinterSetupDialog1 = Bind<TPrinterSetupDialog>("PrinterSetupDialog1");
    GroupBox1 = Bind<TGroupBox>("GroupBox1");
    SpeedButton1 = Bind<TSpeedButton>("SpeedButton1");
    Label1 = Bind<TLabel>("Label1");
    Label2 = Bind<TLabel>("Label2");
    Label3 = Bind<TLabel>("Label3");
    TopMargin = Bind<TEdit>("TopMargin");
    LeftMargin = Bind<TEdit>("LeftMargin");
    RightMargin = Bind<TEdit>("RightMargin");
    Label5 = Bind<TLabel>("Label5");
    Label6 = Bind<TLabel>("Label6");
    Label7 = Bind<TLabel>("Label7");
}

// The result is not needed: a confirmed choice is already the printer's.
void TSetupForm::SpeedButton1Click(TObject*)
{
    // The button only runs the printer setup dialog; the margins in the edits stay as typed.
    PrinterSetupDialog1->Execute();
}
