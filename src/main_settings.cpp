// The capture window: the settings file, the options and stay-on-top.
#include "main.h"

#include "About.h"

void TMainForm::FormActivate(TObject*)
{
    // Only the first activation restores the settings; coming back from a
    // dialog or another program activates the window again.
    OnActivate = nullptr;
    AboutForm->ContinueTime->MinValue = 30;
    AboutForm->ContinueTime->MaxValue = 60000;
    LoadOptions();
    SetWidth(IniFile->ReadInteger("POSITION", "WIDTH", 640));
    SetHeight(IniFile->ReadInteger("POSITION", "HEIGHT", 480));
    // Each default is worked out after the size, as the window took it.
    SetLeft(IniFile->ReadInteger("POSITION", "LEFT", Screen->Width() / 2 - Width() / 2));
    SetTop(IniFile->ReadInteger("POSITION", "TOP", Screen->Height() / 2 - Height() / 2));
    TipIndex = IniFile->ReadInteger("TIP", "COUNT", 0);
    TipLabel->SetCaption("");
    if (IniFile->ReadBool("STATE", "MAXIMIZED", false))
        SetWindowState(wsMaximized);
    RealignPanels();
}

void TMainForm::FormPaint(TObject*)
{
    ApplyAlwaysOnTop();
}

void TMainForm::ApplyAlwaysOnTop()
{
    SetFormStyle(AboutForm->AlwaysTop->Checked() ? fsStayOnTop : fsNormal);
}

void TMainForm::LoadOptions()
{
    AboutForm->MemoryCheck->SetChecked(IniFile->ReadBool("OPTION", "MEMORY_CHECK", true));
    AboutForm->AlwaysTop->SetChecked(IniFile->ReadBool("OPTION", "ALWAYS_TOP", true));
    AboutForm->ContinueTime->SetValue(IniFile->ReadInteger("OPTION", "CONTINUE_TIME", 1000));
}

void TMainForm::OptionBtnClick(TObject*)
{
    LoadOptions();
    AboutForm->SetLeft(Left());
    AboutForm->SetTop(Top());
    if (AboutForm->ShowModal() != mrOk)
        return;
    IniFile->WriteBool("OPTION", "MEMORY_CHECK", AboutForm->MemoryCheck->Checked());
    IniFile->WriteBool("OPTION", "ALWAYS_TOP", AboutForm->AlwaysTop->Checked());
    IniFile->WriteInteger("OPTION", "CONTINUE_TIME", AboutForm->ContinueTime->Value());
    ApplyAlwaysOnTop();
}

// A failed write raises out of here: the close is then abandoned.
void TMainForm::FormClose(TObject*, TCloseAction&)
{
    if (WindowState() == wsMaximized) {
        IniFile->WriteBool("STATE", "MAXIMIZED", true);
        SetWindowState(wsNormal);
    } else {
        IniFile->WriteBool("STATE", "MAXIMIZED", false);
    }
    if (!AboutForm->MemoryCheck->Checked())
        return;
    IniFile->WriteInteger("POSITION", "WIDTH", Width());
    IniFile->WriteInteger("POSITION", "HEIGHT", Height());
    IniFile->WriteInteger("POSITION", "LEFT", Left());
    IniFile->WriteInteger("POSITION", "TOP", Top());
}
