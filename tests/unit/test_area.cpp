// The area dialog: the hole placed by typed coordinates.
#include "test_settings_fixture.h"
#include "qt/QtGlue.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using settings_test::CaptureWindow;
using settings_test::PressKey;
using settings_test::TabChain;
using settings_test::WhenShown;

// The offscreen test screen is 800 x 800 pixels.
class Area : public CaptureWindow {
protected:
    // The clamping cases below rest on these two sizes: the 800 maximum, the hole held at 800,800,
    // and the 1000 x 1000 frame cut down to 800 x 800. A different screen stops here instead of
    // failing in each case.
    void SetUp() override
    {
        CaptureWindow::SetUp();
        ASSERT_EQ(Screen->Width(), 800);
        ASSERT_EQ(Screen->Height(), 800);
    }

    // The four texts are the edits' contents as strings, and the two ints are the dialog's own
    // position. All are read before act runs, so they record what the dialog offered on opening,
    // not what act typed.
    struct Shown {
        String left, top, width, height;
        int dialogLeft = 0, dialogTop = 0;
    };

    // Clicks the position label; while the dialog is shown, notes what it
    // shows and lets act close it.
    Shown OpenArea(std::function<void(TSetAreaForm*)> act)
    {
        Shown seen;
        // The handler is registered before the click that opens the dialog, so it runs while the
        // dialog is shown. seen is captured by reference and is filled by the time the click
        // returns.
        WhenShown(SetAreaForm, [&] {
            seen = {SetAreaForm->LeftEdit->Text(), SetAreaForm->TopEdit->Text(), SetAreaForm->WidthEdit->Text(),
                    SetAreaForm->HeightEdit->Text(), SetAreaForm->Left(), SetAreaForm->Top()};
            act(SetAreaForm);
        });
        form->PositionLabel->Click();
        return seen;
    }

    // Builds an action that types into the four edits in the order left, top, width, height and
    // then presses OK. A null text leaves that edit as the dialog filled it. With leaveEach, focus
    // leaves each edit right after its text is set, which lets the edit's own leave handling act
    // before OK is pressed.
    static std::function<void(TSetAreaForm*)> Type(const char* left, const char* top, const char* width,
                                                   const char* height, bool leaveEach = false)
    {
        return [=](TSetAreaForm* area) {
            TCSpinEdit* edits[] = {area->LeftEdit, area->TopEdit, area->WidthEdit, area->HeightEdit};
            const char* texts[] = {left, top, width, height};
            for (int i = 0; i < 4; ++i) {
                if (!texts[i])
                    continue;
                edits[i]->SetText(texts[i]);
                // Leaving the edit is what brings out-of-range text into MinValue..MaxValue. For
                // example, "900" becomes 800 and "-5" becomes 0. Without the leave, the text
                // reaches OK as typed, as the last case of OkPutsTheHoleAtTheTypedRectangle shows.
                if (leaveEach)
                    edits[i]->FocusLeft();
            }
            // The OK button is clicked through its Qt widget, so its mrOk ModalResult closes the
            // dialog as a user click would.
            ButtonOf(area->BitBtn1)->click();
        };
    }

    TRect Hole() const { return form->CurrentCaptureRect(); }
};

TEST_F(Area, TheDialogIsLaidOutAsDesigned)
{
    TSetAreaForm* area = SetAreaForm;
    EXPECT_EQ(area->Caption(), "영역지정");
    EXPECT_EQ(area->BorderStyle, bsDialog);
    EXPECT_EQ(area->ClientWidth(), 202);
    EXPECT_EQ(area->ClientHeight(), 185);
    EXPECT_TRUE(area->KeyPreview);
    EXPECT_EQ(area->Font.Name, "돋움");
    EXPECT_EQ(area->Font.Height, -12);
    struct Place {
        TControl* control;
        int left, top, width, height;
        const char* caption;
    };
    const Place places[] = {
        {area->Label1, 24, 24, 62, 12, "가로 위치 ="},  {area->Label2, 24, 48, 62, 12, "세로 위치 ="},
        {area->Label3, 24, 80, 62, 12, "가로 크기 ="},  {area->Label4, 24, 104, 62, 12, "세로 크기 ="},
        {area->Bevel1, 8, 8, 185, 129, nullptr},         {area->LeftEdit, 96, 20, 81, 21, nullptr},
        {area->TopEdit, 96, 44, 81, 21, nullptr},        {area->WidthEdit, 96, 76, 81, 21, nullptr},
        {area->HeightEdit, 96, 100, 81, 21, nullptr},    {area->BitBtn1, 24, 152, 75, 25, nullptr},
        {area->BitBtn2, 104, 152, 75, 25, nullptr},
    };
    // Every control's position is checked. Size is checked only for controls that are not labels.
    for (const Place& p : places) {
        EXPECT_EQ(p.control->Left(), p.left) << p.control->Name;
        EXPECT_EQ(p.control->Top(), p.top) << p.control->Name;
        if (auto* label = dynamic_cast<TLabel*>(p.control)) {
            EXPECT_EQ(label->Caption(), p.caption);
            continue;   // labels take the size of their text
        }
        EXPECT_EQ(p.control->Width(), p.width) << p.control->Name;
        EXPECT_EQ(p.control->Height(), p.height) << p.control->Name;
    }
    // In the designed state each edit reads "0" with a range of 0..0. The range is set only when
    // the dialog opens; after opening, MaxValue reads 800.
    for (TCSpinEdit* edit : {area->LeftEdit, area->TopEdit, area->WidthEdit, area->HeightEdit}) {
        EXPECT_EQ(edit->Text(), "0");
        EXPECT_EQ(edit->MinValue, 0);
        EXPECT_EQ(edit->MaxValue, 0);
    }
    EXPECT_EQ(area->BitBtn1->ModalResult, mrOk);
    EXPECT_EQ(area->BitBtn2->ModalResult, mrCancel);
    const std::vector<QWidget*> order{EditorOf(area->LeftEdit), EditorOf(area->TopEdit), EditorOf(area->WidthEdit),
                                      EditorOf(area->HeightEdit), ButtonOf(area->BitBtn1), ButtonOf(area->BitBtn2)};
    // Walking the focus chain from the first edit must visit exactly the four edits and then OK
    // and Cancel, in this order.
    EXPECT_EQ(TabChain(EditorOf(area->LeftEdit)), order);
}

TEST_F(Area, TheDialogShowsTheHoleWithinTheScreenAtTheFramesCorner)
{
    struct Case {
        TRect bounds;
        const char *left, *top, *width, *height;
    };
    // The shown values are the frame's left + 18, top + 95, width - 35 and height - 115, each held
    // within 0..800. For example, bounds (100,50) 640 x 480 give 118, 145, 605, 365. At
    // (-50,-100), the values -32 and -5 become 0. For the 1000 x 1000 frame, 965 x 885 becomes 800
    // x 800.
    const Case cases[] = {
        {Rect(100, 50, 740, 530), "118", "145", "605", "365"},
        {Rect(-50, -100, 590, 380), "0", "0", "605", "365"},     // partly off the screen
        {Rect(900, 900, 1540, 1380), "800", "800", "605", "365"}, // beyond its right and bottom
        {Rect(0, 0, 1000, 1000), "18", "95", "800", "800"},     // larger than the screen
    };
    for (const Case& c : cases) {
        form->SetBounds(c.bounds.left, c.bounds.top, c.bounds.Width(), c.bounds.Height());
        // Cancel is used so that opening the dialog leaves the frame where the next case sets it.
        const Shown seen = OpenArea([](TSetAreaForm* area) { ButtonOf(area->BitBtn2)->click(); });
        EXPECT_EQ(seen.left, c.left);
        EXPECT_EQ(seen.top, c.top);
        EXPECT_EQ(seen.width, c.width);
        EXPECT_EQ(seen.height, c.height);
        // The dialog opens at the frame's top-left corner, even when that corner is off the
        // screen.
        EXPECT_EQ(seen.dialogLeft, c.bounds.left);
        EXPECT_EQ(seen.dialogTop, c.bounds.top);
        // Opening the dialog sets the range to the screen size; only the left and height edits are
        // checked here.
        EXPECT_EQ(SetAreaForm->LeftEdit->MaxValue, 800);
        EXPECT_EQ(SetAreaForm->HeightEdit->MaxValue, 800);
    }
}

TEST_F(Area, OkPutsTheHoleAtTheTypedRectangle)
{
    struct Case {
        const char* name;
        int left, top, width, height;  // the frame's bounds before
        std::function<void(TSetAreaForm*)> act;
        TRect hole;
    };
    // OK applies the shown or typed values. Sizes below 2 become 2; text that is empty or not a
    // number counts as 0; "$10" and "0x20" read as hex 16 and 32. An unchanged dialog still moves
    // the hole when the shown values were clamped: the frame at (-50,-100) ends with the hole at
    // 0,0.
    const Case cases[] = {
        {"no change", 100, 50, 640, 480, Type(nullptr, nullptr, nullptr, nullptr), Rect(118, 145, 723, 510)},
        {"typed", 100, 50, 640, 480, Type("100", "200", "300", "150"), Rect(100, 200, 400, 350)},
        {"width 0, height 1", 100, 50, 640, 480, Type("100", "200", "0", "1"), Rect(100, 200, 102, 202)},
        {"width 1, height 0", 100, 50, 640, 480, Type("100", "200", "1", "0"), Rect(100, 200, 102, 202)},
        {"emptied and lone signs", 100, 50, 640, 480, Type("", "-", "+", "."), Rect(0, 0, 2, 2)},
        {"hex", 100, 50, 640, 480, Type("$10", "0x20", "100", "100"), Rect(16, 32, 116, 132)},
        {"partly off, unchanged", -50, -100, 640, 480, Type(nullptr, nullptr, nullptr, nullptr),
         Rect(0, 0, 605, 365)},
        {"beyond, unchanged", 900, 900, 640, 480, Type(nullptr, nullptr, nullptr, nullptr),
         Rect(800, 800, 1405, 1165)},
        {"larger, unchanged", 0, 0, 1000, 1000, Type(nullptr, nullptr, nullptr, nullptr),
         Rect(18, 95, 818, 895)},
        {"out of range, left", 100, 50, 640, 480, Type("900", "-5", "900", "-5", true),
         Rect(800, 0, 1600, 2)},
        {"out of range, confirmed in the edit", 100, 50, 640, 480, Type("-5", "-7", "900", "850"),
         Rect(-5, -7, 895, 843)},
    };
    for (const Case& c : cases) {
        form->SetBounds(c.left, c.top, c.width, c.height);
        OpenArea(c.act);
        EXPECT_EQ(Hole(), c.hole) << c.name;
        // The frame follows the hole with the same 18 and 95 offsets used for the shown values.
        // For example, a hole at 100,200 puts the frame at 82,105.
        EXPECT_EQ(form->Left(), c.hole.left - 18) << c.name;
        EXPECT_EQ(form->Top(), c.hole.top - 95) << c.name;
    }
}

TEST_F(Area, CancelEscAndTheCloseBoxChangeNothing)
{
    // Cancel, Escape in an edit, Escape on the OK button, and the window's close box must each end
    // the dialog without applying the text typed before it.
    const std::function<void(TSetAreaForm*)> closings[] = {
        [](TSetAreaForm* area) { ButtonOf(area->BitBtn2)->click(); },
        [](TSetAreaForm* area) { PressKey(EditorOf(area->WidthEdit), Qt::Key_Escape, "\x1b"); },
        [](TSetAreaForm* area) { PressKey(ButtonOf(area->BitBtn1), Qt::Key_Escape, "\x1b"); },
        [](TSetAreaForm* area) { WidgetOf(area)->close(); },
    };
    for (const auto& close : closings) {
        form->SetBounds(100, 50, 640, 480);
        OpenArea([&close](TSetAreaForm* area) {
            area->LeftEdit->SetText("300");
            area->WidthEdit->SetText("10");
            close(area);
        });
        // Modal() being false shows that the dialog has actually ended, not just lost focus.
        EXPECT_FALSE(SetAreaForm->Modal());
        EXPECT_EQ(form->BoundsRect(), Rect(100, 50, 740, 530));
        // The texts 300 and 10 typed before closing would have moved and narrowed the hole; it
        // stays at the bounds' default of 118,145 605 x 365.
        EXPECT_EQ(Hole(), Rect(118, 145, 723, 510));
    }
}

TEST_F(Area, EnterInAnEditIsDiscardedAndOnAButtonPressesIt)
{
    form->SetBounds(100, 50, 640, 480);
    bool openAfterEnter = false;
    String textAfterEnter;
    OpenArea([&](TSetAreaForm* area) {
        area->HeightEdit->SetText("40");
        // Enter in an edit must neither close the dialog nor let the edit reset the typed text.
        // That is checked through openAfterEnter and textAfterEnter.
        PressKey(EditorOf(area->HeightEdit), Qt::Key_Return, "\r");
        openAfterEnter = area->Modal();
        textAfterEnter = area->HeightEdit->Text();
        PressKey(ButtonOf(area->BitBtn1), Qt::Key_Return, "\r");
    });
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(textAfterEnter, "40");
    // The Enter on OK applies the height typed earlier: 145 + 40 gives a bottom of 185, while the
    // other values remain as shown.
    EXPECT_EQ(Hole(), Rect(118, 145, 723, 185));
}

} // namespace
