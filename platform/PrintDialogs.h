// The printer setup dialog. The print dialog, TPrintDialog, is declared
// with the other common dialogs; both are run here, on the printer object.
#pragma once

#include "Dialogs.h"

class TPrinterSetupDialog : public TComponent {
public:
    using TComponent::TComponent;
    // Modal choice of the printer, its paper and orientation; on OK they
    // become the printer object's current ones. Raises when there is no
    // printer. Returns true on OK.
    bool Execute();
};
