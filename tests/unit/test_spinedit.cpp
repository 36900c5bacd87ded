// The integer spin edit: ranges, text reads, steps, leaving, cut and paste.
#include "CSpin.h"
#include "qt/QtGlue.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Owns a fresh spin edit with the given range and frees it at the end of the scope.
struct Spin {
    Spin(int min, int max)
    {
        edit->MinValue = min;
        edit->MaxValue = max;
    }
    ~Spin() { Free(edit); }
    TCSpinEdit* edit = new TCSpinEdit(nullptr);

    // Sends only a key press, straight to the editor widget, without moving the focus.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(EditorOf(edit), &press);
    }
    // Sends a focus-out with the given reason; Tab is the default, and the edit treats it as
    // leaving.
    void Leave(Qt::FocusReason reason = Qt::TabFocusReason)
    {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(EditorOf(edit), &out);
    }
    QToolButton* Button(Qt::ArrowType arrow)
    {
        // The step buttons are told apart by their arrow type; nullptr if none is found.
        for (QToolButton* button : EditorOf(edit)->findChildren<QToolButton*>())
            if (button->arrowType() == arrow)
                return button;
        return nullptr;
    }
};

TEST(SpinEdit, StartsWithTheDefaults)
{
    Spin spin(0, 0);
    TCSpinEdit fresh(nullptr);
    EXPECT_EQ(fresh.MinValue, 0);
    EXPECT_EQ(fresh.MaxValue, 0);
    EXPECT_EQ(fresh.Increment, 1);
    EXPECT_EQ(fresh.Text(), "0");
    EXPECT_EQ(fresh.Value(), 0);
}

// SetValue clamps only when the bounds differ: 0..0 and 7..7 show the written number as it is,
// while 30..60000 gives 10 as 30.
TEST(SpinEdit, WritesApplyTheRangeOnlyWhenTheBoundsDiffer)
{
    struct Case {
        int min, max, written;
        const char* shown;
    };
    const Case cases[] = {
        {0, 0, -5, "-5"},         {0, 0, 70000, "70000"},   {7, 7, 3, "3"},
        {30, 60000, 10, "30"},    {30, 60000, 100000, "60000"}, {30, 60000, 500, "500"},
        {0, 800, -5, "0"},        {0, 800, 900, "800"},
    };
    for (const Case& c : cases) {
        Spin spin(c.min, c.max);
        spin.edit->SetValue(c.written);
        EXPECT_EQ(spin.edit->Text(), c.shown) << c.min << ".." << c.max << " <- " << c.written;
    }
}

// Setting the bounds afterwards does not clamp the number already shown.
TEST(SpinEdit, WritingABoundLeavesTheShownNumber)
{
    Spin spin(0, 0);
    spin.edit->SetValue(5);
    spin.edit->MinValue = 30;
    spin.edit->MaxValue = 60000;
    EXPECT_EQ(spin.edit->Text(), "5");
    EXPECT_EQ(spin.edit->Value(), 5);
}

// A bad text reads as the minimum and is rewritten: a bare sign, trailing characters, a fraction,
// a trailing space or an overflowing number. $1F, 0x10 and a leading space parse with the text
// kept. 5 and 70000 read as written, since reading does not clamp.
TEST(SpinEdit, ReadsParseTheTextAndResetABadOneToTheMinimum)
{
    struct Case {
        const char* text;
        int value;
        const char* textAfter;
    };
    const Case cases[] = {
        {"", 30, "30"},        {"-", 30, "30"},        {"+", 30, "30"},      {"12abc", 30, "30"},
        {"1.5", 30, "30"},     {"42 ", 30, "30"},      {"99999999999", 30, "30"},
        {"$1F", 31, "$1F"},    {"0x10", 16, "0x10"},   {" 42", 42, " 42"},   {"-12", -12, "-12"},
        {"5", 5, "5"},         {"70000", 70000, "70000"},
    };
    for (const Case& c : cases) {
        Spin spin(30, 60000);
        spin.edit->SetText(c.text);
        EXPECT_EQ(spin.edit->Value(), c.value) << "'" << c.text << "'";
        EXPECT_EQ(spin.edit->Text(), c.textAfter) << "'" << c.text << "'";
    }
}

// Leaving clamps and rewrites the text. $1F (31) is in range and keeps its text. With 0..0 there
// is no range, but a bad text still becomes the minimum 0.
TEST(SpinEdit, LeavingTheEditBringsTheNumberIntoRange)
{
    struct Case {
        int min, max;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {30, 60000, "5", "30"},     {30, 60000, "70000", "60000"}, {30, 60000, "", "30"},
        {30, 60000, "abc", "30"},   {30, 60000, "$1F", "$1F"},     {30, 60000, "1000", "1000"},
        {0, 800, "900", "800"},     {0, 800, "-5", "0"},           {0, 0, "-5", "-5"},
        {0, 0, "x", "0"},
    };
    for (const Case& c : cases) {
        Spin spin(c.min, c.max);
        spin.edit->SetText(c.typed);
        spin.Leave();
        EXPECT_EQ(spin.edit->Text(), c.shown) << c.min << ".." << c.max << " '" << c.typed << "'";
    }
}

// A focus-out because the window lost activation does not count as leaving, so 900 stays above the
// maximum 800.
TEST(SpinEdit, TheWindowLosingActivationIsNoLeaving)
{
    Spin spin(0, 800);
    spin.edit->SetText("900");
    spin.Leave(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(spin.edit->Text(), "900");
}

// Steps stop at the bounds. Under 0..0, 0 steps down to -1. abc reads as the minimum 30 and steps
// to 31. The largest int does not wrap when stepped up.
TEST(SpinEdit, ButtonsAndArrowKeysStepWithinTheRange)
{
    struct Case {
        int min, max;
        const char* start;
        bool up;
        bool byKey;
        const char* shown;
    };
    const Case cases[] = {
        {30, 60000, "60000", true, false, "60000"}, {30, 60000, "30", false, false, "30"},
        {30, 60000, "100", true, false, "101"},     {30, 60000, "100", false, true, "99"},
        {0, 800, "800", true, true, "800"},         {0, 800, "0", false, true, "0"},
        {0, 0, "0", false, false, "-1"},            {30, 60000, "abc", true, true, "31"},
        {0, 0, "2147483647", true, true, "2147483647"},
    };
    for (const Case& c : cases) {
        Spin spin(c.min, c.max);
        spin.edit->SetText(c.start);
        if (c.byKey)
            spin.Key(c.up ? Qt::Key_Up : Qt::Key_Down);
        else
            spin.Button(c.up ? Qt::UpArrow : Qt::DownArrow)->click();
        EXPECT_EQ(spin.edit->Text(), c.shown) << c.start << (c.up ? " up" : " down") << (c.byKey ? " key" : "");
    }
}

// Two up keys from 0 with an increment of 10 give 0 + 10 + 10 = 20.
TEST(SpinEdit, TheIncrementSetsTheStep)
{
    Spin spin(0, 0);
    spin.edit->Increment = 10;
    spin.Key(Qt::Key_Up);
    spin.Key(Qt::Key_Up);
    EXPECT_EQ(spin.edit->Text(), "20");
}

// Cut, paste and their Shift+Delete and Shift+Insert forms leave both the text and the clipboard
// unchanged, and the edit offers no context menu.
TEST(SpinEdit, CutAndPasteDoNothing)
{
    Spin spin(0, 0);
    QApplication::clipboard()->setText("777");
    spin.edit->SetText("123");
    EditorOf(spin.edit)->selectAll();
    spin.Key(Qt::Key_X, Qt::ControlModifier);
    spin.Key(Qt::Key_V, Qt::ControlModifier);
    spin.Key(Qt::Key_Delete, Qt::ShiftModifier);
    spin.Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(spin.edit->Text(), "123");
    EXPECT_EQ(QApplication::clipboard()->text(), "777");
    EXPECT_EQ(EditorOf(spin.edit)->contextMenuPolicy(), Qt::NoContextMenu);
}

} // namespace
