// The magnifier window.
#pragma once

#include "Forms.h"

class TZoomForm : public TForm {
public:
    explicit TZoomForm(TComponent* owner);
};

extern TZoomForm* ZoomForm;
