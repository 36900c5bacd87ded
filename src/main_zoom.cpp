// The capture window: the magnifier's screen grab.
#include "main.h"

void TMainForm::ZoomBtnClick(TObject*)
{
}
