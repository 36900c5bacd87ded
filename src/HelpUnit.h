// The web-page window: the help and about pages.
#pragma once

#include "Forms.h"

class THelpForm : public TForm {
public:
    explicit THelpForm(TComponent* owner);
};

extern THelpForm* HelpForm;
