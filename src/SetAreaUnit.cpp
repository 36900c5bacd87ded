#include "SetAreaUnit.h"

TSetAreaForm* SetAreaForm = nullptr;

TSetAreaForm::TSetAreaForm(TComponent* owner) : TForm(owner)
{
    LoadFromResource("forms/SetAreaUnit.dfm");
}
