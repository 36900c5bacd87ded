#include "ZoomUnit.h"

TZoomForm* ZoomForm = nullptr;

TZoomForm::TZoomForm(TComponent* owner) : TForm(owner)
{
    LoadFromResource("forms/ZoomUnit.dfm");
}
