// The web-page window: the help and about pages.
#pragma once

#include "Forms.h"
#include "WebBrowser.h"

class THelpForm : public TForm {
public:
    explicit THelpForm(TComponent* owner);

    TCppWebBrowser* CppWebBrowser;
};

extern THelpForm* HelpForm;
