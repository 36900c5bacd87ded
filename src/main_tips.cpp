// The capture window: the tip line and the help and about pages.
#include "main.h"

#include "HelpUnit.h"
#include "WebAddress.h"

void TMainForm::TipTimerTimer(TObject*)
{
    const int count = HelpListBox->Items.Count();
    if (TipIndex < 0 || TipIndex >= count)
        TipIndex = 0;
    TipLabel->SetCaption("Tip. " + HelpListBox->Items[TipIndex]);
    ++TipIndex;
    if (TipIndex == count)
        TipIndex = 0;
    // Written after the line has changed: a failed write leaves the new tip
    // shown, and the next tick tries again.
    IniFile->WriteInteger("TIP", "COUNT", TipIndex);
}

void TMainForm::TipLabelClick(TObject*)
{
    TipLabel->SetVisible(false);
    TipTimer->SetEnabled(false);
}

void TMainForm::HelpButtonClick(TObject*)
{
    ShowWebPage("/help.htm");
    TipLabel->SetVisible(true);
    TipTimer->SetEnabled(true);
    TipTimerTimer(nullptr);
}

void TMainForm::SpeedButton3Click(TObject*)
{
    ShowWebPage("/about.htm");
}

// Loads a page of the product's web site into the web-page window and shows
// it until the user closes it; the page goes on loading meanwhile.
void TMainForm::ShowWebPage(const String& path)
{
    HelpForm->CppWebBrowser->Navigate(ProductWebAddress() + path);
    HelpForm->ShowModal();
}
