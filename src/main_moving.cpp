// The capture window: moving and sizing by the skin, and the one-pixel steps.
#include "main.h"

void TMainForm::CaptionImageMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
}

void TMainForm::LeftImage1MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
}

void TMainForm::RightImage1MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
}

void TMainForm::Image2MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
}

void TMainForm::Image3MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
}

void TMainForm::BottomImageMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
}

void TMainForm::LeftBottomImageMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
}

void TMainForm::HttpImageMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
}

void TMainForm::PanelMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
}

void TMainForm::UpArrowButtonClick(TObject*)
{
}

void TMainForm::DownArrowButtonClick(TObject*)
{
}

void TMainForm::LeftArrowButtonClick(TObject*)
{
}

void TMainForm::RightArrowButtonClick(TObject*)
{
}

void TMainForm::UpSizeButtonClick(TObject*)
{
}

void TMainForm::DownSizeButtonClick(TObject*)
{
}

void TMainForm::LeftSizeButtonClick(TObject*)
{
}

void TMainForm::RightSizeButtonClick(TObject*)
{
}
