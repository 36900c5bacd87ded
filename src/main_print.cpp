// The capture window: printing the capture.
#include "main.h"

void TMainForm::PrintBtnClick(TObject*)
{
}

void TMainForm::SpeedButton1Click(TObject*)
{
}
