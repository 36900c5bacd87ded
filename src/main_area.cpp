// The capture window: placing the hole by typed coordinates.
#include "main.h"

void TMainForm::PositionLabelClick(TObject*)
{
}
