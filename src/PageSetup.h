// The print-margin dialog.
#pragma once

#include "Forms.h"

class TSetupForm : public TForm {
public:
    explicit TSetupForm(TComponent* owner);
};

extern TSetupForm* SetupForm;
