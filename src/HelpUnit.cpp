#include "HelpUnit.h"

THelpForm* HelpForm = nullptr;

THelpForm::THelpForm(TComponent* owner) : TForm(owner)
{
    LoadFromResource("forms/HelpUnit.dfm");
}
