#include "About.h"

TAboutForm* AboutForm = nullptr;

TAboutForm::TAboutForm(TComponent* owner) : TForm(owner)
{
    LoadFromResource("forms/About.dfm");
}
