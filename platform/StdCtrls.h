// Labels, list boxes, edits, check boxes and group boxes.
#pragma once

#include "Controls.h"

class QCheckBox;
class QLineEdit;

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

// Puts a Qt widget into a control's widget so that it fills it; the
// windowed controls below are such hosts around a real Qt widget.
void HostWidget(QWidget* host, QWidget* hosted);

// A single-line edit that takes any text.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    String Text() const;
    void SetText(const String& text);
    QLineEdit* Editor() const { return editor_; }
    bool SetProperty(const String& name, const TResourceValue& value) override;

private:
    QLineEdit* editor_;
};

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* owner);
    String Caption() const;
    void SetCaption(const String& caption);
    bool Checked() const;
    void SetChecked(bool checked);
    QCheckBox* Box() const { return box_; }
    bool SetProperty(const String& name, const TResourceValue& value) override;

private:
    QCheckBox* box_;
};

// A captioned frame around other controls.
class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);
    String Caption;
    bool SetProperty(const String& name, const TResourceValue& value) override;
    void Paint(QPainter& painter) override;
};
