#include "Dialogs.h"

bool TSaveDialog::SetProperty(const String& name, const TResourceValue& value)
{
    if (name == "DefaultExt")
        DefaultExt = value.AsText(name);
    else if (name == "Filter")
        Filter = value.AsText(name);
    else if (name == "FilterIndex")
        FilterIndex = value.AsInt(name);
    else if (name == "Title")
        Title = value.AsText(name);
    else if (name == "Options") {
        if (value.kind != TResourceValue::Set)
            throw EResourceError("Options expects a set");
        Options = 0;
        for (const String& option : value.items) {
            if (option == "ofOverwritePrompt")
                Options |= ofOverwritePrompt;
            else if (option == "ofHideReadOnly")
                Options |= ofHideReadOnly;
            else if (option == "ofEnableSizing")
                Options |= ofEnableSizing;
            else
                throw EResourceError("Unknown save dialog option " + option);
        }
    } else
        return TComponent::SetProperty(name, value);
    return true;
}
