// The capture window: keyboard shortcuts.
#include "main.h"

void TMainForm::FormKeyDown(TObject*, uint16_t&, TShiftState)
{
}
