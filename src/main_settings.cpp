// The capture window: the settings file, the options and stay-on-top.
#include "main.h"

void TMainForm::FormActivate(TObject*)
{
}

void TMainForm::FormClose(TObject*, TCloseAction&)
{
}

void TMainForm::FormPaint(TObject*)
{
}

void TMainForm::OptionBtnClick(TObject*)
{
}
