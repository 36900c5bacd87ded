// The capture window: screen capture, saving to JPEG or BMP with series naming, clipboard.
#include "main.h"

void TMainForm::FileBtnClick(TObject*)
{
}

void TMainForm::ClipBtnClick(TObject*)
{
}
