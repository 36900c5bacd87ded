/*
 * Builds the area dialog. It publishes the key-press handler by name, loads the form resource,
 * then binds each named control to its field.
 */
#include "SetAreaUnit.h"

TSetAreaForm* SetAreaForm = nullptr;

TSetAreaForm::TSetAreaForm(TComponent* owner) : TForm(owner)
{
    Publish("LeftEditKeyPress", &TSetAreaForm::LeftEditKeyPress);
    LoadFromResource("forms/SetAreaUnit.dfm");
    Label1 = Bind<TLabel>("Label1");
    Label2 = Bind<TLabel>("Label2");
    Label3 = Bind<TLabel>("Label3");
    Label4 = Bind<TLabel>("Label4");
    LeftEdit = Bind<TCSpinEdit>("LeftEdit");
    TopEdit = Bind<TCSpinEdit>("TopEdit");
    WidthEdit = Bind<TCSpinEdit>("WidthEdit");
    HeightEdit = Bind<TCSpinEdit>("HeightEdit");
    Bevel1 = Bind<TBevel>("Bevel1");
    BitBtn1 = Bind<TBitBtn>("BitBtn1");
    BitBtn2 = Bind<TBitBtn>("BitBtn2");
}

// Enter never reaches the edits.
void TSetAreaForm::LeftEditKeyPress(TObject*, char& Key)
{
    // 13 is the carriage-return code that Enter produces; setting Key to 0 replaces it.
    if (Key == 13)
        Key = 0;
}
