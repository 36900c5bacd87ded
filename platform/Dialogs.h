// Common dialogs and message boxes.
#pragma once

#include "Classes.h"

#include <functional>

enum TOpenOption { ofOverwritePrompt = 1 << 0, ofHideReadOnly = 1 << 1, ofEnableSizing = 1 << 2 };

class TSaveDialog : public TComponent {
public:
    using TComponent::TComponent;
    String DefaultExt;
    String Filter;          // "text|patterns|text|patterns"
    int FilterIndex = 1;    // 1-based type shown; 0 shows the first
    unsigned Options = 0;
    String FileName;
    String Title;
    // The name a chosen name and type (1-based) are written under, when the
    // caller changes it: with ofOverwritePrompt an existing file of that name
    // is asked about before the dialog closes, as one of the chosen name is.
    std::function<String(const String& fileName, int filterIndex)> NameToWrite;
    // Modal; true on OK with FileName and FilterIndex updated.
    bool Execute();
    bool SetProperty(const String& name, const TResourceValue& value) override;
};

// Message boxes of the classic kinds. Only the buttons the program uses.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };
enum TMsgDlgBtn : unsigned { mbOK = 1 << 0, mbCancel = 1 << 1 };
using TMsgDlgButtons = unsigned;

// A modal box centred on the screen, titled after its type ("Information"
// ...), with the type's icon. OK is the default button; Cancel answers Esc,
// and closing the box counts as Cancel. Returns mrOk or mrCancel.
int MessageDlg(const String& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);

class TPrintDialog : public TComponent {
public:
    using TComponent::TComponent;
    bool Execute();
};
