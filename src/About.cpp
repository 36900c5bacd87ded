/*
 * Builds the options dialog. It publishes the key-press handler under its name, loads the form
 * resource, then binds each named control to its field.
 */
#include "About.h"

TAboutForm* AboutForm = nullptr;

TAboutForm::TAboutForm(TComponent* owner) : TForm(owner)
{
    Publish("ContinueTimeKeyPress", &TAboutForm::ContinueTimeKeyPress);
    LoadFromResource("forms/About.dfm");
    Panel1 = Bind<TPanel>("Panel1");
    MemoryCheck = Bind<TCheckBox>("MemoryCheck");
    AlwaysTop = Bind<TCheckBox>("AlwaysTop");
    BitBtn1 = Bind<TBitBtn>("BitBtn1");
    BitBtn2 = Bind<TBitBtn>("BitBtn2");
    Bevel1 = Bind<TBevel>("Bevel1");
    Label1 = Bind<TLabel>("Label1");
    ContinueTime = Bind<TCSpinEdit>("ContinueTime");
    Label2 = Bind<TLabel>("Label2");
    Label3 = Bind<TLabel>("Label3");
}

// Enter never reaches the edit.
void TAboutForm::ContinueTimeKeyPress(TObject*, char& Key)
{
    // 13 is the carriage-return code that Enter produces, and 0 replaces it.
    if (Key == 13)
        Key = 0;
}
