#include "HelpUnit.h"

#include "WebAddress.h"

THelpForm* HelpForm = nullptr;

THelpForm::THelpForm(TComponent* owner) : TForm(owner)
{
    LoadFromResource("forms/HelpUnit.dfm");
    CppWebBrowser = Bind<TCppWebBrowser>("CppWebBrowser");
    // The caption is the site's address, whichever page is shown.
    SetCaption(ProductWebAddress());
}
