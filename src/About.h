// The options dialog.
#pragma once

#include "Forms.h"

class TAboutForm : public TForm {
public:
    explicit TAboutForm(TComponent* owner);
};

extern TAboutForm* AboutForm;
