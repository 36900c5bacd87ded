// The area dialog: the hole's position and size typed in.
#pragma once

#include "Forms.h"

class TSetAreaForm : public TForm {
public:
    explicit TSetAreaForm(TComponent* owner);
};

extern TSetAreaForm* SetAreaForm;
