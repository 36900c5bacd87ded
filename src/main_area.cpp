// The capture window: placing the hole by typed coordinates.
#include "main.h"

#include "SetAreaUnit.h"

void TMainForm::PositionLabelClick(TObject*)
{
    SetAreaForm->LeftEdit->MaxValue = Screen->Width();
    SetAreaForm->TopEdit->MaxValue = Screen->Height();
    SetAreaForm->WidthEdit->MaxValue = Screen->Width();
    SetAreaForm->HeightEdit->MaxValue = Screen->Height();
    SetAreaForm->LeftEdit->SetValue(CaptureRect.left);
    SetAreaForm->TopEdit->SetValue(CaptureRect.top);
    SetAreaForm->WidthEdit->SetValue(CaptureRect.right - CaptureRect.left);
    SetAreaForm->HeightEdit->SetValue(CaptureRect.bottom - CaptureRect.top);
    // Taken once: the writes below must not see each other's effects. A typed
    // number near the integer's limits, confirmed while its edit still had
    // the focus, could carry a sum past them: it stops there.
    const int32_t leftOffset = CaptureRect.left - Left();
    const int32_t topOffset = CaptureRect.top - Top();
    const int32_t widthAllowance = Width() - (CaptureRect.right - CaptureRect.left);
    const int32_t heightAllowance = Height() - (CaptureRect.bottom - CaptureRect.top);
    SetAreaForm->SetLeft(Left());
    SetAreaForm->SetTop(Top());
    if (SetAreaForm->ShowModal() != mrOk)
        return;
    SetLeft(ClampToInt32(int64_t(SetAreaForm->LeftEdit->Value()) - leftOffset));
    SetTop(ClampToInt32(int64_t(SetAreaForm->TopEdit->Value()) - topOffset));
    SetWidth(ClampToInt32(int64_t(SetAreaForm->WidthEdit->Value()) + widthAllowance));
    SetHeight(ClampToInt32(int64_t(SetAreaForm->HeightEdit->Value()) + heightAllowance));
}
