#include "PageSetup.h"

TSetupForm* SetupForm = nullptr;

TSetupForm::TSetupForm(TComponent* owner) : TForm(owner)
{
    LoadFromResource("forms/PageSetup.dfm");
}
