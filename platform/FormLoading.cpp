// A form as its resource describes it: the resource read, the properties
// and events it names, and the native window's style once it is loaded.
#include "Forms.h"

#include "FormResource.h"

#include <QFile>
#include <QWidget>
#include <algorithm>

void TForm::LoadFromResource(const String& path)
{
    QFile file(QString::fromStdString(":/" + path));
    if (!file.open(QIODevice::ReadOnly))
        throw EResourceError("Form resource " + path + " is missing");
    LoadFormResource(this, file.readAll().toStdString());
}

const TEventHandler* TForm::FindHandler(const String& name) const
{
    auto found = handlers_.find(name);
    return found == handlers_.end() ? nullptr : &found->second;
}

void TForm::Loaded()
{
    TWinControl::Loaded();
    if (BorderStyle == bsNone) {
        // The main window is the first form. A borderless window after it
        // (the magnifier) is a tool window of it: transient for the main
        // window, it is the main window's own, which metacity does not move
        // out of the way of the focused window as it moves an unrelated
        // one; and unlike a dialog, window managers let it reach past the
        // screen's edges where the program puts it.
        const bool secondary = Application && Application->MainForm();
        widget_->setWindowFlags((secondary ? Qt::Tool : Qt::Window) | Qt::FramelessWindowHint);
    } else if (BorderStyle == bsDialog) {
        widget_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
        widget_->setFixedSize(std::max(1, width_), std::max(1, height_));
    }
    if (formStyle_ == fsStayOnTop)
        widget_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    widget_->setAutoFillBackground(false);
    SetCaption(caption_);
}

bool TForm::SetProperty(const String& name, const TResourceValue& value)
{
    if (name == "Caption")
        caption_ = value.AsText(name);
    else if (name == "ClientWidth")
        width_ = value.AsInt(name);
    else if (name == "ClientHeight")
        height_ = value.AsInt(name);
    else if (name == "KeyPreview")
        KeyPreview = value.AsBool(name);
    else if (name == "BorderStyle")
        BorderStyle = value.AsNamed<TBorderStyle>(name, {{"bsNone", bsNone}, {"bsSingle", bsSingle},
                                                         {"bsSizeable", bsSizeable}, {"bsDialog", bsDialog}});
    else if (name == "FormStyle")
        formStyle_ = value.AsNamed<TFormStyle>(name, {{"fsNormal", fsNormal}, {"fsStayOnTop", fsStayOnTop}});
    else if (name == "Position")
        Position = value.AsNamed<TPosition>(name, {{"poDesigned", poDesigned}, {"poDefault", poDefault},
                                                   {"poDefaultPosOnly", poDefaultPosOnly},
                                                   {"poScreenCenter", poScreenCenter},
                                                   {"poMainFormCenter", poMainFormCenter},
                                                   {"poOwnerFormCenter", poOwnerFormCenter}});
    else if (name == "Scaled" || name == "OldCreateOrder" || name == "PixelsPerInch" ||
               name == "TextHeight" || name == "Icon")
        return true;
    else
        return TWinControl::SetProperty(name, value);
    return true;
}

bool TForm::SetEvent(const String& name, const TEventHandler& handler)
{
    if (name == "OnCreate")
        AssignEvent(OnCreate, name, handler);
    else if (name == "OnDestroy")
        AssignEvent(OnDestroy, name, handler);
    else if (name == "OnActivate")
        AssignEvent(OnActivate, name, handler);
    else if (name == "OnPaint")
        AssignEvent(OnPaint, name, handler);
    else if (name == "OnResize")
        AssignEvent(OnResize, name, handler);
    else if (name == "OnShow")
        AssignEvent(OnShow, name, handler);
    else if (name == "OnClose")
        AssignEvent(OnClose, name, handler);
    else if (name == "OnMouseWheelUp")
        AssignEvent(OnMouseWheelUp, name, handler);
    else if (name == "OnMouseWheelDown")
        AssignEvent(OnMouseWheelDown, name, handler);
    else
        return TWinControl::SetEvent(name, handler);
    return true;
}
