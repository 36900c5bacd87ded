// The capture window: continuous capture on a timer.
#include "main.h"

void TMainForm::ContBtnClick(TObject*)
{
}

void TMainForm::TimerTimer(TObject*)
{
}
