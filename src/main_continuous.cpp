// The capture window: continuous capture on a timer.
#include "main.h"

#include "About.h"

void TMainForm::ContBtnClick(TObject*)
{
    if (Timer->Enabled()) {
        Timer->SetEnabled(false);
        return;
    }
    CaptureScreen(); // never written: the first tick captures afresh
    if (!SaveDialog->Execute())
        return;
    if (MessageDlg("연속 캡쳐를 시작 하시겠습니까?", mtInformation, mbOK | mbCancel, 0) != mrOk)
        return;
    Timer->SetInterval(AboutForm->ContinueTime->Value());
    Timer->SetEnabled(true);
}

void TMainForm::TimerTimer(TObject*)
{
    CaptureScreen();
    SaveCapture();
}
