// The capture window: the tip line and the help and about pages.
#include "main.h"

void TMainForm::TipTimerTimer(TObject*)
{
}

void TMainForm::TipLabelClick(TObject*)
{
}

void TMainForm::HelpButtonClick(TObject*)
{
}

void TMainForm::SpeedButton3Click(TObject*)
{
}
