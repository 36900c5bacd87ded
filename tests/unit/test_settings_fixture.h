// Shared by the settings and area tests: a capture window with the options
// and area dialogs beside it, a settings folder of its own, and a way to act
// in a dialog while it is shown modally.
#pragma once

#include "About.h"
#include "SetAreaUnit.h"
#include "main.h"
#include "qt/QtGlue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace settings_test {

class CaptureWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vistrel-settings-XXXXXX";
        folder = mkdtemp(pattern);
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        AboutForm = new TAboutForm(Application);
        SetAreaForm = new TSetAreaForm(Application);
        form = new TMainForm(Application);
        form->DoCreate();
        form->CreateHandle();
    }
    void TearDown() override
    {
        Free(form);
        Free(SetAreaForm);
        SetAreaForm = nullptr;
        Free(AboutForm);
        AboutForm = nullptr;
        unsetenv("XDG_CONFIG_HOME");
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    String IniPath() const { return folder + "/Vistrel.ini"; }
    bool IniExists() const { return std::ifstream(IniPath()).good(); }
    void WriteIni(const String& text) { std::ofstream(IniPath(), std::ios::binary) << text; }
    String ReadIni() const
    {
        std::ifstream in(IniPath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    String folder;
    TMainForm* form = nullptr;
};

// Runs action once the dialog is shown modally and active (from inside its
// loop).
inline void WhenShown(TForm* dialog, std::function<void()> action)
{
    auto* poll = new QTimer;
    poll->setInterval(2);
    QObject::connect(poll, &QTimer::timeout, [poll, dialog, action] {
        if (!dialog->Modal() || !WidgetOf(dialog)->isVisible())
            return;
        // The offscreen platform activates a window at its first showing
        // only; the window system would activate it at every one.
        if (!WidgetOf(dialog)->isActiveWindow())
            QApplication::setActiveWindow(WidgetOf(dialog));
        poll->stop();
        poll->deleteLater();
        action();
    });
    poll->start();
}

// A key as the keyboard delivers it, with the focus on target.
inline void PressKey(QWidget* target, int key, const QString& text = QString())
{
    target->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), target) << "the focus did not go to the widget";
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// The widgets that take the focus, in the order Tab visits them from first.
inline std::vector<QWidget*> TabChain(QWidget* first)
{
    std::vector<QWidget*> chain{first};
    for (QWidget* w = first->nextInFocusChain(); w && w != first; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            chain.push_back(w);
    return chain;
}

} // namespace settings_test
