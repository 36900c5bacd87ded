// The options dialog and the settings of the capture window: restoring at
// the first activation, storing at close and on OK, stay-on-top.
#include "test_settings_fixture.h"
#include "qt/QtGlue.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using settings_test::CaptureWindow;
using settings_test::PressKey;
using settings_test::TabChain;
using settings_test::WhenShown;

// The offscreen test screen is 800 x 800 pixels.
class Settings : public CaptureWindow {
protected:
    // Several expected rectangles below are worked out for this screen, e.g. the default 640 x 480
    // frame centred at left (800 - 640) / 2 = 80 and top (800 - 480) / 2 = 160, so a different
    // screen size is stopped here instead of failing those tests for the wrong reason.
    void SetUp() override
    {
        CaptureWindow::SetUp();
        ASSERT_EQ(Screen->Width(), 800);
        ASSERT_EQ(Screen->Height(), 800);
    }
};

// Each listed control's bounds are given as left, top, width and height, and compared with the
// rectangle whose right is left + width and whose bottom is top + height; Panel1 must sit directly
// on the dialog and every other listed control on Panel1.
TEST_F(Settings, TheOptionsDialogIsLaidOutAsDesigned)
{
    TAboutForm* about = AboutForm;
    EXPECT_EQ(about->Caption(), "Option");
    EXPECT_EQ(about->BorderStyle, bsDialog);
    EXPECT_EQ(about->ClientWidth(), 355);
    EXPECT_EQ(about->ClientHeight(), 139);
    struct Place {
        TControl* control;
        int left, top, width, height;
    };
    const Place places[] = {
        {about->Panel1, 0, 0, 355, 139},        {about->MemoryCheck, 16, 8, 97, 17},
        {about->AlwaysTop, 184, 8, 97, 17},     {about->Bevel1, 8, 40, 337, 49},
        {about->Label1, 16, 61, 52, 12},        {about->ContinueTime, 72, 56, 65, 21},
        {about->Label3, 184, 60, 134, 13},      {about->BitBtn1, 194, 104, 75, 25},
        {about->BitBtn2, 270, 104, 75, 25},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.control->BoundsRect(), Rect(p.left, p.top, p.left + p.width, p.top + p.height))
            << p.control->Name;
        // The dialog is cast to TWinControl* so that both branches of the conditional have one
        // type.
        EXPECT_EQ(p.control->Parent(), p.control == about->Panel1 ? static_cast<TWinControl*>(about) : about->Panel1)
            << p.control->Name;
    }
    // Label2 is checked by its position only, so its size is not fixed by this test.
    EXPECT_EQ(about->Label2->Left(), 142);
    EXPECT_EQ(about->Label2->Top(), 61);
    EXPECT_EQ(about->MemoryCheck->Caption(), "좌표 자동기억");
    EXPECT_EQ(about->AlwaysTop->Caption(), "항상 위 유지");
    EXPECT_EQ(about->Label1->Caption(), "캡쳐 간격");
    EXPECT_EQ(about->Label2->Caption(), "msec");
    EXPECT_EQ(about->Label3->Caption(), "연속 캡쳐 멈춤키 = ESC");
    EXPECT_EQ(about->Bevel1->Shape, bsFrame);
    EXPECT_EQ(about->Bevel1->Style, bsLowered);
    EXPECT_EQ(about->Panel1->BevelOuter, bvNone);
    EXPECT_EQ(about->Font.Name, "MS Sans Serif");
    EXPECT_EQ(about->Font.Height, -11);
    // MemoryCheck carries a font of its own, unlike Label3, which keeps the dialog's font name but
    // is drawn in red.
    EXPECT_EQ(about->MemoryCheck->EffectiveFont().Name, "돋움");
    EXPECT_EQ(about->MemoryCheck->EffectiveFont().Height, -12);
    EXPECT_EQ(about->MemoryCheck->EffectiveFont().Charset, HANGEUL_CHARSET);
    EXPECT_EQ(about->Label3->EffectiveFont().Name, "MS Sans Serif");
    EXPECT_EQ(about->Label3->EffectiveFont().Color, clRed);
    // Designed values, in force until the capture window loads the options.
    EXPECT_TRUE(about->MemoryCheck->Checked());
    EXPECT_TRUE(about->AlwaysTop->Checked());
    EXPECT_EQ(about->ContinueTime->Text(), "0");
    // Both bounds are still 0 here; the capture window sets the 30..60000 range when it loads the
    // options at its first activation.
    EXPECT_EQ(about->ContinueTime->MinValue, 0);
    EXPECT_EQ(about->ContinueTime->MaxValue, 0);
    EXPECT_EQ(about->BitBtn1->Caption(), "OK");
    EXPECT_TRUE(about->BitBtn1->IsDefaultButton());
    EXPECT_EQ(about->BitBtn1->ModalResult, mrOk);
    EXPECT_EQ(about->BitBtn2->Caption(), "Cancel");
    EXPECT_TRUE(about->BitBtn2->IsCancelButton());
    EXPECT_EQ(about->BitBtn2->ModalResult, mrCancel);
    // Both dialog buttons must show an icon as well as their caption.
    EXPECT_FALSE(ButtonOf(about->BitBtn1)->icon().isNull());
    EXPECT_FALSE(ButtonOf(about->BitBtn2)->icon().isNull());
    // The interval edit comes last although it stands between.
    const std::vector<QWidget*> order{BoxOf(about->MemoryCheck), BoxOf(about->AlwaysTop), ButtonOf(about->BitBtn1),
                                      ButtonOf(about->BitBtn2), EditorOf(about->ContinueTime)};
    // TabChain starts at MemoryCheck and follows the focus chain, keeping only widgets that take
    // Tab focus.
    EXPECT_EQ(TabChain(BoxOf(about->MemoryCheck)), order);
}

// The handler is called directly first: carriage return (13) is turned into 0 so the edit drops
// it, while a digit, line feed (10), Escape (27) and minus pass unchanged.
TEST_F(Settings, TheIntervalEditDiscardsOnlyTheCarriageReturn)
{
    const std::pair<char, char> cases[] = {{13, 0}, {'5', '5'}, {10, 10}, {27, 27}, {'-', '-'}};
    for (auto [typed, passed] : cases) {
        char key = typed;
        AboutForm->ContinueTimeKeyPress(nullptr, key);
        EXPECT_EQ(key, passed) << int(typed);
    }
    bool stillOpen = false;
    // Then the same key goes through the shown dialog: Return on the edit must not end the modal
    // loop, although OK is the default button.
    WhenShown(AboutForm, [&] {
        AboutForm->ContinueTime->SetText("123");
        PressKey(EditorOf(AboutForm->ContinueTime), Qt::Key_Return, "\r");
        // Read inside the modal loop right after the key; had Return closed the dialog, Modal()
        // would already be false.
        stillOpen = AboutForm->Modal();
        ButtonOf(AboutForm->BitBtn2)->click();
    });
    // ShowModal returns only once the action clicks Cancel, so mrCancel shows that Cancel, not
    // Return, ended the dialog.
    EXPECT_EQ(AboutForm->ShowModal(), mrCancel);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(AboutForm->ContinueTime->Text(), "123");
}

// Without a settings file, FormActivate discards the bounds set just before it and centres the
// default 640 x 480 frame. It sets the option defaults and the 30..60000 interval range, and it
// writes no file.
TEST_F(Settings, FirstActivationWithoutAFileUsesTheDefaults)
{
    // SetBounds takes left, top, width and height, as the expected rectangles in these tests show.
    form->SetBounds(268, 186, 643, 480);
    form->FormActivate(nullptr);
    EXPECT_EQ(form->BoundsRect(), Rect(80, 160, 720, 640));
    EXPECT_EQ(form->WindowState(), wsNormal);
    EXPECT_EQ(form->NextTip(), 0);
    EXPECT_EQ(form->TipLabel->Caption(), "");
    EXPECT_TRUE(AboutForm->MemoryCheck->Checked());
    EXPECT_TRUE(AboutForm->AlwaysTop->Checked());
    EXPECT_EQ(AboutForm->ContinueTime->Text(), "1000");
    EXPECT_EQ(AboutForm->ContinueTime->MinValue, 30);
    EXPECT_EQ(AboutForm->ContinueTime->MaxValue, 60000);
    EXPECT_FALSE(IniExists());
}

TEST_F(Settings, FirstActivationRestoresWhatTheFileHolds)
{
    struct Case {
        const char* file;
        TRect bounds;
    };
    // Worked examples: WIDTH=1001 with the default height 480 gives left (800 - 1001) / 2 =
    // -100.5, shown as -100, and right -100 + 1001 = 901. 0x320 and $258 read as 800 and 600,
    // centred at 0, 100. Text such as 640px and an empty value fall back to the defaults. Top 772
    // leaves a 28-pixel strip on the 800-pixel screen. Sizes stop at 1600, twice the screen.
    // Negative and tiny sizes give the 37 x 117 frame, centred at (800 - 37) / 2 and (800 - 117) /
    // 2.
    const Case cases[] = {
        {"[POSITION]\r\nWIDTH=1001\r\n", Rect(-100, 160, 901, 640)},
        {"[POSITION]\r\nWIDTH=0x320\r\nHEIGHT=$258\r\n", Rect(0, 100, 800, 700)},
        {"[POSITION]\r\nWIDTH=640px\r\nHEIGHT=\r\n", Rect(80, 160, 720, 640)},
        {"[POSITION]\r\nWIDTH=641\r\nHEIGHT=481\r\n", Rect(80, 160, 721, 641)},
        // Partly off the screen: applied as stored, the caption off it too.
        {"[POSITION]\r\nLEFT=-550\r\nTOP=-10\r\n", Rect(-550, -10, 90, 470)},
        {"[POSITION]\r\nLEFT=760\r\nTOP=790\r\n", Rect(760, 790, 1400, 1270)},
        {"[POSITION]\r\nLEFT=-639\r\nTOP=-95\r\n", Rect(-639, -95, 1, 385)},
        // Wholly off: brought back with the whole caption on the screen.
        {"[POSITION]\r\nLEFT=-50\r\nTOP=5000\r\n", Rect(0, 772, 640, 1252)},
        {"[POSITION]\r\nLEFT=-640\r\nTOP=0\r\n", Rect(0, 0, 640, 480)},
        // Larger than the screen stands, up to twice what the desktop spans.
        {"[POSITION]\r\nWIDTH=1600\r\nHEIGHT=1599\r\nLEFT=0\r\nTOP=0\r\n", Rect(0, 0, 1600, 1599)},
        {"[POSITION]\r\nWIDTH=2147483647\r\nHEIGHT=2147483647\r\nLEFT=2147483647\r\nTOP=2147483647\r\n",
         Rect(0, 772, 1600, 2372)},
        // Centred by the default place, which puts the caption above the screen.
        {"[POSITION]\r\nWIDTH=2147483647\r\nHEIGHT=2147483647\r\n", Rect(-400, -400, 1200, 1200)},
        {"[POSITION]\r\nLEFT=-2147483648\r\nTOP=-2147483648\r\n", Rect(0, 0, 640, 480)},
        {"[POSITION]\r\nWIDTH=-2147483648\r\nHEIGHT=-1\r\n", Rect(382, 342, 419, 459)},
        // Below the smallest frame: raised first, then centred as raised.
        {"[POSITION]\r\nWIDTH=10\r\nHEIGHT=10\r\n", Rect(382, 342, 419, 459)},
    };
    for (const Case& c : cases) {
        WriteIni(c.file);
        // With OnActivate wired to FormActivate, the false-then-true activation change drives the
        // restore through the native activation path, not through a direct call.
        form->OnActivate = [this](TObject* sender) { form->FormActivate(sender); };
        form->SetBounds(268, 186, 643, 480);
        form->NativeActivationChanged(false);
        form->NativeActivationChanged(true);
        // The case's file text is streamed with a failing check, so a mismatch names the case.
        EXPECT_EQ(form->BoundsRect(), c.bounds) << c.file;
    }
}

// Several displays side by side: a place that leaves any pixel of the frame
// on any of them stands as stored; a frame off them all comes back to the
// nearest, with its caption strip wholly on it.
TEST(RestoredPlace, StandsAsStoredWhileAnyOfTheFrameIsOnADisplay)
{
    // Two displays: the first is 1280 x 1024 at the origin; the second spans x 1280..2560 with its
    // top at 200 and its bottom at 968, shorter than the first.
    const std::vector<TRect> two = {{0, 0, 1280, 1024}, {1280, 200, 2560, 968}};
    const TPoint frame{640, 480};
    const struct {
        const char* what;
        TPoint stored;
        TPoint size;
        std::vector<TRect> monitors;
        TPoint placed;
    } cases[] = {
        {"on the first display", {100, 100}, frame, two, {100, 100}},
        {"on the second display", {1500, 300}, frame, two, {1500, 300}},
        {"across both", {1000, 500}, frame, two, {1000, 500}},
        {"the caption above the screen, the hole at its top row", {100, -95}, frame, two, {100, -95}},
        {"one column on the left edge", {-639, 0}, frame, two, {-639, 0}},
        {"one row at the bottom", {0, 1023}, frame, two, {0, 1023}},
        {"only the lower part beside the short second display", {1500, -270}, frame, two, {1500, -270}},
        {"wider than the display, left edge off it", {-100, 60}, {1001, 480}, {{0, 0, 800, 600}}, {-100, 60}},
        {"wholly left of the first display", {-640, 0}, frame, two, {0, 0}},
        {"wholly below the first display", {0, 1024}, frame, two, {0, 996}},
        {"wholly above the short second display", {1500, -280}, frame, two, {1500, 200}},
        {"beside the second display", {5000, 500}, frame, two, {1920, 500}},
        {"far off an 800 x 600 screen", {5000, 4000}, frame, {{0, 0, 800, 600}}, {160, 572}},
        {"beyond every display", {2147483647, 2147483647}, {2147483647, 2147483647}, two, {1280, 940}},
        {"before every display", {-2147483647 - 1, -2147483647 - 1}, frame, two, {0, 0}},
        {"no display known", {99999, 99999}, frame, {}, {99999, 99999}},
    };
    // ReachablePlace takes the stored top-left, the frame size, a caption height of 28 and the
    // display rectangles. Worked examples: wholly below gives top 1024 - 28 = 996. Beside the
    // second display gives left 2560 - 640 = 1920. Far off 800 x 600 gives 800 - 640 = 160 and 600
    // - 28 = 572. At -280 the bottom is -280 + 480 = 200, just missing the second display, so it
    // comes down to 200, while -270 overlaps by ten rows and stands.
    for (const auto& c : cases)
        EXPECT_EQ(TMainForm::ReachablePlace(c.stored, c.size, 28, c.monitors), c.placed) << c.what;
    // RestorableSize caps a stored size at twice the desktop span, here 2 x 2560 = 5120. A span of
    // 0 sets no such cap, and 32767 bounds every result, even when twice the span (40000) is
    // larger. Negative sizes become 0.
    EXPECT_EQ(TMainForm::RestorableSize(2147483647, 2560), 5120);
    EXPECT_EQ(TMainForm::RestorableSize(5120, 2560), 5120);
    EXPECT_EQ(TMainForm::RestorableSize(2561, 2560), 2561);
    EXPECT_EQ(TMainForm::RestorableSize(-5, 2560), 0); // the smallest frame raises it
    EXPECT_EQ(TMainForm::RestorableSize(-2147483647 - 1, 2560), 0);
    EXPECT_EQ(TMainForm::RestorableSize(5000, 0), 5000);
    EXPECT_EQ(TMainForm::RestorableSize(2147483647, 0), 32767);
    EXPECT_EQ(TMainForm::RestorableSize(2147483647, 20000), 32767);
}

// CONTINUE_TIME is brought into 30..60000 (10 gives 30, 100000 gives 60000), and a non-number
// gives the default 1000. A 0 unchecks the boxes, while 2 and true leave them checked. The TIP
// COUNT is taken as written, even when negative.
TEST_F(Settings, LoadedOptionsAndTipIndex)
{
    struct Case {
        const char* file;
        bool memory, top;
        const char* interval;
        int tip;
    };
    const Case cases[] = {
        {"[OPTION]\r\nCONTINUE_TIME=10\r\n", true, true, "30", 0},
        {"[OPTION]\r\nCONTINUE_TIME=100000\r\n", true, true, "60000", 0},
        {"[OPTION]\r\nCONTINUE_TIME=abc\r\n", true, true, "1000", 0},
        {"[OPTION]\r\nMEMORY_CHECK=0\r\nALWAYS_TOP=0\r\nCONTINUE_TIME=5000\r\n[TIP]\r\nCOUNT=7\r\n", false, false,
         "5000", 7},
        {"[OPTION]\r\nMEMORY_CHECK=2\r\nALWAYS_TOP=true\r\n[TIP]\r\nCOUNT=-3\r\n", true, true, "1000", -3},
    };
    for (const Case& c : cases) {
        WriteIni(c.file);
        form->FormActivate(nullptr);
        EXPECT_EQ(AboutForm->MemoryCheck->Checked(), c.memory) << c.file;
        EXPECT_EQ(AboutForm->AlwaysTop->Checked(), c.top) << c.file;
        EXPECT_EQ(AboutForm->ContinueTime->Text(), c.interval) << c.file;
        EXPECT_EQ(form->NextTip(), c.tip) << c.file;
    }
}

// The first activation restores from a missing file. The bounds and tip caption set afterwards
// must survive a second activation, even though a file now exists.
TEST_F(Settings, OnlyTheFirstActivationRestores)
{
    form->OnActivate = [this](TObject* sender) { form->FormActivate(sender); };
    form->NativeActivationChanged(false);
    form->NativeActivationChanged(true);
    form->SetBounds(10, 20, 300, 200);
    form->TipLabel->SetCaption("a tip");
    WriteIni("[POSITION]\r\nWIDTH=500\r\n");
    form->NativeActivationChanged(false);
    form->NativeActivationChanged(true);
    EXPECT_EQ(form->BoundsRect(), Rect(10, 20, 310, 220));
    EXPECT_EQ(form->TipLabel->Caption(), "a tip");
}

// The application activates its main window at the first showing, so a
// window manager that gives the frame no focus does not hold the settings
// back; the window manager's activation that may follow restores nothing.
TEST_F(Settings, TheFirstShowingRestoresOnceWithOrWithoutTheFocus)
{
    // Activate() on its own restores at the first showing. A native activation and another
    // Activate afterwards leave the bounds set in between.
    form->OnActivate = [this](TObject* sender) { form->FormActivate(sender); };
    WriteIni("[POSITION]\r\nWIDTH=500\r\nHEIGHT=300\r\nLEFT=10\r\nTOP=20\r\n");
    form->Activate();
    EXPECT_EQ(form->BoundsRect(), Rect(10, 20, 510, 320));
    form->SetBounds(30, 40, 600, 400);
    form->NativeActivationChanged(true);
    form->Activate();
    EXPECT_EQ(form->BoundsRect(), Rect(30, 40, 630, 440));
}

// The maximised state is applied over the stored 800 x 600 bounds, so leaving it with the max
// button shows those bounds centred: top (800 - 600) / 2 = 100.
TEST_F(Settings, AStoredMaximisedStateMaximisesOverTheStoredBounds)
{
    WriteIni("[POSITION]\r\nWIDTH=800\r\nHEIGHT=600\r\n[STATE]\r\nMAXIMIZED=1\r\n");
    form->FormActivate(nullptr);
    EXPECT_EQ(form->WindowState(), wsMaximized);
    form->MaxButtonClick(nullptr);
    EXPECT_EQ(form->WindowState(), wsNormal);
    EXPECT_EQ(form->BoundsRect(), Rect(0, 100, 800, 700));
}

// Every case writes MAXIMIZED. POSITION is rewritten only with MemoryCheck checked, and then from
// the normal bounds even when maximised; without it, the earlier POSITION values 1, 2, 3, 4 are
// kept.
TEST_F(Settings, ClosingStoresTheStateAndWithMemoryTheNormalBounds)
{
    struct Case {
        const char* name;
        bool memory, maximised;
        const char* after;
    };
    const String before = "[POSITION]\r\nWIDTH=1\r\nHEIGHT=2\r\nLEFT=3\r\nTOP=4\r\n";
    const Case cases[] = {
        {"normal", true, false,
         "[POSITION]\r\nWIDTH=300\r\nHEIGHT=200\r\nLEFT=10\r\nTOP=20\r\n[STATE]\r\nMAXIMIZED=0\r\n"},
        {"no memory", false, false, "[POSITION]\r\nWIDTH=1\r\nHEIGHT=2\r\nLEFT=3\r\nTOP=4\r\n[STATE]\r\nMAXIMIZED=0\r\n"},
        {"maximised", true, true,
         "[POSITION]\r\nWIDTH=300\r\nHEIGHT=200\r\nLEFT=10\r\nTOP=20\r\n[STATE]\r\nMAXIMIZED=1\r\n"},
        {"maximised, no memory", false, true,
         "[POSITION]\r\nWIDTH=1\r\nHEIGHT=2\r\nLEFT=3\r\nTOP=4\r\n[STATE]\r\nMAXIMIZED=1\r\n"},
    };
    for (const Case& c : cases) {
        WriteIni(before);
        form->SetBounds(10, 20, 300, 200);
        // The bounds are set before maximising, so 10, 20, 300, 200 are the normal bounds that
        // closing stores and returns to.
        if (c.maximised)
            form->SetWindowState(wsMaximized);
        AboutForm->MemoryCheck->SetChecked(c.memory);
        TCloseAction action = caFree;
        form->FormClose(nullptr, action);
        // FormClose leaves the close action as the caller passed it.
        EXPECT_EQ(action, caFree) << c.name;
        EXPECT_EQ(ReadIni(), c.after) << c.name;
        // After closing, the window is back to normal with its normal bounds, whether or not it
        // was maximised.
        EXPECT_EQ(form->WindowState(), wsNormal) << c.name;
        EXPECT_EQ(form->BoundsRect(), Rect(10, 20, 310, 220)) << c.name;
    }
}

TEST_F(Settings, AFailedWriteAtCloseAbandonsTheClose)
{
    // A folder where the file should be: it can be neither read nor replaced.
    ASSERT_EQ(mkdir(IniPath().c_str(), 0755), 0);
    // Maximised beforehand, so the unchanged state afterwards shows that the close stopped before
    // the window was touched.
    form->SetWindowState(wsMaximized);
    try {
        form->Close();
        ADD_FAILURE() << "the close went on";
    } catch (const EIniFileException& error) {
        // The exception escapes Close itself, carrying the path in its message without a trailing
        // period.
        EXPECT_EQ(error.Message, "Unable to write to " + IniPath());
    }
    // The application must not be terminated when the write fails.
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(form->WindowState(), wsMaximized);
}

// FormPaint reads AlwaysTop afresh at each call and sets the form style from it.
TEST_F(Settings, StayOnTopFollowsTheBoxAtEveryPaint)
{
    AboutForm->AlwaysTop->SetChecked(false);
    form->FormPaint(nullptr);
    EXPECT_EQ(form->FormStyle(), fsNormal);
    AboutForm->AlwaysTop->SetChecked(true);
    form->FormPaint(nullptr);
    EXPECT_EQ(form->FormStyle(), fsStayOnTop);
}

// --- the options dialog, shown by the Option button -------------------------

struct Outcome {
    // Left and top of the dialog while it was shown, compared with the capture window's own place.
    int left = 0, top = 0;
    bool memoryShown = false, topShown = false;
    String intervalShown;
};

// Clicks the Option button; while the dialog is shown, notes what it shows
// and lets act close it.
Outcome OpenOptions(TMainForm* form, std::function<void(TAboutForm*)> act)
{
    // WhenShown is set up before the click because Click runs the modal loop and returns only
    // after act has closed the dialog.
    Outcome seen;
    WhenShown(AboutForm, [&] {
        seen.left = AboutForm->Left();
        seen.top = AboutForm->Top();
        seen.memoryShown = AboutForm->MemoryCheck->Checked();
        seen.topShown = AboutForm->AlwaysTop->Checked();
        seen.intervalShown = AboutForm->ContinueTime->Text();
        act(AboutForm);
    });
    form->OptionBtn->Click();
    return seen;
}

// After FormActivate without a file, only OK writes, so the file holds the OPTION section alone.
// Stay-on-top is dropped at once, with no paint needed.
TEST_F(Settings, OkStoresTheOptionsAndAppliesStayOnTop)
{
    form->FormActivate(nullptr);
    form->SetBounds(120, 70, 640, 480);
    const Outcome seen = OpenOptions(form, [](TAboutForm* about) {
        BoxOf(about->AlwaysTop)->click();
        about->ContinueTime->SetText("5000");
        ButtonOf(about->BitBtn1)->click();
    });
    EXPECT_EQ(seen.left, 120);
    EXPECT_EQ(seen.top, 70);
    EXPECT_TRUE(seen.memoryShown);
    EXPECT_TRUE(seen.topShown);
    EXPECT_EQ(seen.intervalShown, "1000");
    // The dialog is hidden after OK.
    EXPECT_FALSE(WidgetOf(AboutForm)->isVisible());
    EXPECT_EQ(ReadIni(), "[OPTION]\r\nMEMORY_CHECK=1\r\nALWAYS_TOP=0\r\nCONTINUE_TIME=5000\r\n");
    EXPECT_EQ(form->FormStyle(), fsNormal);
}

// The controls changed after activation are replaced at the opening by the stored values; the
// stored 10 shows as 30, brought into range.
TEST_F(Settings, EveryOpeningShowsTheStoredOptions)
{
    WriteIni("[OPTION]\r\nMEMORY_CHECK=0\r\nALWAYS_TOP=1\r\nCONTINUE_TIME=10\r\n");
    form->FormActivate(nullptr);
    AboutForm->MemoryCheck->SetChecked(true);
    AboutForm->AlwaysTop->SetChecked(false);
    AboutForm->ContinueTime->SetText("777");
    const Outcome seen = OpenOptions(form, [](TAboutForm* about) { ButtonOf(about->BitBtn2)->click(); });
    EXPECT_FALSE(seen.memoryShown);
    EXPECT_TRUE(seen.topShown);
    EXPECT_EQ(seen.intervalShown, "30");
}

// The same outcome is checked twice, once through Cancel and once through the window's close box.
TEST_F(Settings, CancelAndTheCloseBoxKeepTheChangesInForceButStoreNothing)
{
    for (bool closeBox : {false, true}) {
        WriteIni("[OPTION]\r\nALWAYS_TOP=1\r\n");
        form->FormActivate(nullptr);
        OpenOptions(form, [closeBox](TAboutForm* about) {
            BoxOf(about->AlwaysTop)->click();
            BoxOf(about->MemoryCheck)->click();
            about->ContinueTime->SetText("5000");
            if (closeBox)
                WidgetOf(about)->close();
            else
                ButtonOf(about->BitBtn2)->click();
        });
        EXPECT_EQ(ReadIni(), "[OPTION]\r\nALWAYS_TOP=1\r\n");
        EXPECT_FALSE(AboutForm->AlwaysTop->Checked());
        EXPECT_FALSE(AboutForm->MemoryCheck->Checked());
        // Value() reads 5000 inside the range, so the typed interval stays in force.
        EXPECT_EQ(AboutForm->ContinueTime->Value(), 5000);
        // From the next paint on the window no longer stays on top.
        form->FormPaint(nullptr);
        EXPECT_EQ(form->FormStyle(), fsNormal);
    }
}

// Worked examples: $1F is read as hex 31 and stored as it stands. 70000 left first is clamped to
// 60000 and 5 is raised to 30, and abc reads as the minimum 30 without leaving.
TEST_F(Settings, OkStoresTheIntervalInRange)
{
    struct Case {
        const char* typed;
        bool leaveFirst;
        const char* stored;
    };
    // Leaving the edit (a mouse click on OK moves the focus) applies the
    // range; a bad text reads as the minimum whatever happens.
    const Case cases[] = {{"abc", false, "30"}, {"", true, "30"}, {"70000", true, "60000"}, {"5", true, "30"},
                          {"$1F", false, "31"}};
    for (const Case& c : cases) {
        // The file is removed so that each round's file shows only what its OK wrote.
        std::remove(IniPath().c_str());
        form->FormActivate(nullptr);
        OpenOptions(form, [&c](TAboutForm* about) {
            about->ContinueTime->SetText(c.typed);
            if (c.leaveFirst)
                about->ContinueTime->FocusLeft();
            ButtonOf(about->BitBtn1)->click();
        });
        EXPECT_EQ(ReadIni(), String("[OPTION]\r\nMEMORY_CHECK=1\r\nALWAYS_TOP=1\r\nCONTINUE_TIME=") + c.stored +
                                 "\r\n")
            << c.typed;
    }
}

// Enter on a check box presses the default OK and stores. Esc on any control, including OK,
// cancels, and Enter on Cancel presses Cancel; neither of these writes the file.
TEST_F(Settings, EnterAndEscOnTheDialogsControls)
{
    struct Case {
        const char* name;
        std::function<QWidget*(TAboutForm*)> focused;
        int key;
        bool stored;
    };
    const Case cases[] = {
        {"Enter on a check box", [](TAboutForm* a) { return BoxOf(a->MemoryCheck); }, Qt::Key_Return, true},
        {"Esc on a check box", [](TAboutForm* a) { return BoxOf(a->AlwaysTop); }, Qt::Key_Escape, false},
        {"Enter on Cancel", [](TAboutForm* a) { return ButtonOf(a->BitBtn2); }, Qt::Key_Return, false},
        {"Enter on OK", [](TAboutForm* a) { return ButtonOf(a->BitBtn1); }, Qt::Key_Return, true},
        {"Esc on OK", [](TAboutForm* a) { return ButtonOf(a->BitBtn1); }, Qt::Key_Escape, false},
    };
    for (const Case& c : cases) {
        // Without the file, IniExists tells whether OK wrote.
        std::remove(IniPath().c_str());
        OpenOptions(form, [&c](TAboutForm* about) {
            PressKey(c.focused(about), c.key, c.key == Qt::Key_Return ? "\r" : "\x1b");
        });
        EXPECT_EQ(IniExists(), c.stored) << c.name;
    }
}

// A folder at the file's path makes the write fail. The error is shown through the application's
// exception box, with a trailing period, and the dialog is hidden all the same.
TEST_F(Settings, AFailedWriteOnOkLeavesTheDialogClosed)
{
    ASSERT_EQ(mkdir(IniPath().c_str(), 0755), 0);
    std::vector<String> boxes;
    // The earlier handler is put back after the dialog has closed, so later tests get their
    // exception boxes as before.
    auto saved = Application->ExceptionBoxOverride;
    Application->ExceptionBoxOverride = [&](const String& text) { boxes.push_back(text); };
    OpenOptions(form, [](TAboutForm* about) { ButtonOf(about->BitBtn1)->click(); });
    Application->ExceptionBoxOverride = saved;
    EXPECT_EQ(boxes, std::vector<String>{"Unable to write to " + IniPath() + "."});
    EXPECT_FALSE(WidgetOf(AboutForm)->isVisible());
}

} // namespace
