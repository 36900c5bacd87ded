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
    try {
        SaveCapture();
    } catch (const Exception& error) {
        // OK on the box tries the same file at the next tick; Esc or the
        // close box stops the run, as Esc stops it everywhere else. Ticks
        // falling due while the box is up are dropped, not queued (the
        // timer skips a tick while its handler runs): one box at a time,
        // and the next try waits for the first tick after the box closes.
        if (Application->ShowException(error.Message) != mrOk)
            Timer->SetEnabled(false);
    }
}
