// Labels, list boxes, edits, check boxes and group boxes.
#pragma once

#include "Controls.h"

// Forward declarations keep the Qt widget headers out of this header.
class QCheckBox;
class QLineEdit;

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    String Caption() const { return caption_; }
    void SetCaption(const String& caption);
    // When true, the label's size follows its caption after loading and on each SetCaption.
    bool AutoSize = true;
    // When false, Paint fills the background with Color before drawing the text.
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
    // Filled from the resource's Items.Strings list and drawn by Paint.
    TStrings Items;
    bool SetProperty(const String& name, const TResourceValue& value) override;
    void Paint(QPainter& painter) override;
};

// A single-line edit that takes any text.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    String Text() const;
    void SetText(const String& text);
    bool SetProperty(const String& name, const TResourceValue& value) override;

private:
    // The only way outside the class to reach the hosted line edit.
    friend QLineEdit* EditorOf(const TEdit* edit);
    // Hosted in widget_ through its layout; the text is kept here and not in a field.
    QLineEdit* editor_;
};

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* owner);
    String Caption() const;
    void SetCaption(const String& caption);
    bool Checked() const;
    void SetChecked(bool checked);
    bool SetProperty(const String& name, const TResourceValue& value) override;

private:
    // The only way outside the class to reach the hosted check box.
    friend QCheckBox* BoxOf(const TCheckBox* box);
    QCheckBox* box_;
};

// A captioned frame around other controls.
class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);
    // A plain field: setting it does not repaint.
    String Caption;
    bool SetProperty(const String& name, const TResourceValue& value) override;
    void Paint(QPainter& painter) override;
};
