// Labels and list boxes.
#pragma once

#include "Controls.h"

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    String Caption() const { return caption_; }
    void SetCaption(const String& caption);
    bool AutoSize = true;
    bool Transparent = true;
    bool SetProperty(const String& name, const TResourceValue& value) override;
    void Loaded() override;
    void Paint(QPainter& painter) override;

private:
    void AdjustSize();
    String caption_;
};

class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* owner);
    TStrings Items;
    bool SetProperty(const String& name, const TResourceValue& value) override;
    void Paint(QPainter& painter) override;
};
