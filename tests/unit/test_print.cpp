// Printing: the page geometry, the printer's borders as margin texts, the
// print-margin dialog, and the print commands when no printer is installed.
#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "PageSetup.h"
#include "main.h"
#include "test_printer_fixture.h"
#include "qt/QtGlue.h"

namespace {

// One PrintDestination case: margin texts in centimetres, horizontal and vertical resolutions in
// dots per inch, and the printable width and capture size in pixels.
struct Geometry {
    const char* what;
    const char *left, *top, *right;
    uint32_t rx, ry;
    int32_t printableWidth, captureWidth, captureHeight;
    TRect expected;  // left, top, width, height
};

TEST(PrintDestination, FollowsTheMarginsResolutionsAndAspectRatio)
{
    // One centimetre at 600 dpi is 600 / 2.54 = 236.2 pixels, so the width is 4800 − 236 − 236 =
    // 4328 and the height follows the capture's shape, 4328 × 480 / 640 = 3246. 2.5 cm is 590.55
    // pixels and is expected as 591. Margins of 10.16 cm are exactly 2400 pixels each, which
    // leaves a width and height of 0. 15 cm margins give a negative width, which is returned as it
    // is.
    const Geometry cases[] = {
        {"1 cm margins at 600 dpi", "1.0", "1.0", "1.0", 600, 600, 4800, 640, 480, {236, 236, 4328, 3246}},
        {"300 dpi", "1.0", "1.0", "1.0", 300, 300, 2400, 640, 480, {118, 118, 2164, 1623}},
        {"left 2.5 cm", "2.5", "1.0", "1.0", 600, 600, 4800, 640, 480, {591, 236, 3973, 2980}},
        {"spaces around the numbers", "  1.0", "1.0  ", " 1.0 ", 600, 600, 4800, 640, 480, {236, 236, 4328, 3246}},
        // -0.2833 cm is -66.92 pixels: toward zero gives -66, not -67.
        {"negative left margin", "-0.2833", "1.0", "1.0", 600, 600, 4800, 640, 480, {-66, 236, 4630, 3473}},
        {"top uses the vertical resolution", "1.0", "1.0", "1.0", 600, 300, 4800, 640, 480, {236, 118, 4328, 3246}},
        {"margins fill the page", "10.16", "0", "10.16", 600, 600, 4800, 640, 480, {2400, 0, 0, 0}},
        {"margins wider than the page", "15", "0", "15", 600, 600, 4800, 640, 480, {3543, 0, -2286, -1714}},
        {"tall capture is not limited", "1.0", "1.0", "1.0", 600, 600, 4800, 100, 2000, {236, 236, 4328, 86560}},
    };
    for (const Geometry& c : cases) {
        const TRect got = TMainForm::PrintDestination(c.left, c.top, c.right, c.rx, c.ry, c.printableWidth,
                                                      c.captureWidth, c.captureHeight);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << got.left << ", " << got.top << ", " << got.right
                                   << " x " << got.bottom;
    }
}

TEST(PrintDestination, TheFirstBadTextInTheOrderLeftTopRightEndsIt)
{
    const struct {
        const char *left, *top, *right, *named;
    } cases[] = {
        {"x", "y", "z", "x"},
        {"1.0", "1,0", "z", "1,0"},
        {"1.0", "1.0", "", ""},
        {"1,5", "1.0", "1.0", "1,5"},
    };
    for (const auto& c : cases) {
        try {
            // The texts are read left, then top, then right. In the second case the top "1,0" is
            // reported although the right "z" is bad too, and an empty text is itself an error.
            TMainForm::PrintDestination(c.left, c.top, c.right, 600, 600, 4800, 640, 480);
            ADD_FAILURE() << "no error for " << c.named;
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message, "'" + String(c.named) + "' is not a valid floating point value");
        }
    }
}

TEST(PrinterBorders, AreTheUnprintableBordersInCentimetres)
{
    const struct {
        uint32_t rx, ry;
        TPoint offset, paper;
        int32_t printableWidth;
        const char *left, *right, *top;
    } cases[] = {
        {600, 600, {120, 90}, {5100, 6600}, 4860, "0.51", "0.51", "0.38"},
        // Qt's high-resolution A4 page with its 10 pt margins.
        {1200, 1200, {167, 167}, {9917, 14033}, 9583, "0.35", "0.35", "0.35"},
        {600, 300, {0, 150}, {5100, 3300}, 4800, "0.00", "1.27", "1.27"},
    };
    // The right border is what the paper width leaves after the offset and the printable width:
    // 5100 − 120 − 4860 = 120 pixels at 600 dpi, which is 0.508 cm and is shown as "0.51". The top
    // uses the vertical resolution, 90 / 600 × 2.54 = 0.381, shown as "0.38". An offset of 0 gives
    // "0.00".
    for (const auto& c : cases) {
        const TMainForm::TBorderTexts texts =
            TMainForm::PrinterBorders(c.rx, c.ry, c.offset, c.paper, c.printableWidth);
        EXPECT_EQ(texts.left, c.left);
        EXPECT_EQ(texts.right, c.right);
        EXPECT_EQ(texts.top, c.top);
    }
}

// --- the print-margin dialog ------------------------------------------------

class SetupFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The dialog is owned by Application and freed after each test.
        form = new TSetupForm(Application);
        form->DoCreate();
        form->CreateHandle();
    }
    void TearDown() override { Free(form); }
    TSetupForm* form = nullptr;
};

TEST_F(SetupFormTest, StartsWithOneCentimetreEverywhereAndTopFirstInTabOrder)
{
    EXPECT_EQ(form->Caption(), "환경설정");
    EXPECT_EQ(form->TopMargin->Text(), "1.0");
    EXPECT_EQ(form->LeftMargin->Text(), "1.0");
    EXPECT_EQ(form->RightMargin->Text(), "1.0");
    EXPECT_EQ(form->SpeedButton1->Caption, "프린터 및 용지 선택");
    EXPECT_EQ(form->GroupBox1->Caption, " 인쇄설정 ");
    QWidget* top = EditorOf(form->TopMargin);
    QWidget* left = EditorOf(form->LeftMargin);
    QWidget* right = EditorOf(form->RightMargin);
    // Follows Qt's focus chain from one editor and skips every widget that is not one of the three
    // margin editors, so labels and buttons between them do not affect the order checked.
    auto nextEdit = [&](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        while (next != top && next != left && next != right)
            next = next->nextInFocusChain();
        return next;
    };
    EXPECT_EQ(nextEdit(top), left);
    EXPECT_EQ(nextEdit(left), right);
}

TEST_F(SetupFormTest, KeepsAnyTextAsTyped)
{
    // The dialog does not validate what is typed: "abc" and an empty top both stay, and bad text
    // is left for PrintDestination to reject, as tested above.
    form->LeftMargin->SetText("abc");
    form->TopMargin->SetText("");
    EXPECT_EQ(form->LeftMargin->Text(), "abc");
    EXPECT_EQ(form->TopMargin->Text(), "");
}

// --- no printer installed ------------------------------------------------------

class NoPrinterCommandTest : public NoPrinterTest {};

TEST_F(NoPrinterCommandTest, TheSetupButtonShowsTheErrorAndTheMarginDialogStays)
{
    auto* form = new TSetupForm(Application);
    form->DoCreate();
    form->CreateHandle();
    // With no printer installed, the click shows one message box with this text, collected in the
    // fixture's boxes, and the margins keep their defaults.
    form->SpeedButton1->Click();
    EXPECT_EQ(boxes, std::vector<String>{"There is no default printer currently selected."});
    EXPECT_EQ(form->LeftMargin->Text(), "1.0");
    Free(form);
}

TEST_F(NoPrinterCommandTest, SpeedButton1ClickRaisesAndLeavesTheMarginsAlone)
{
    auto* main = new TMainForm(Application);
    main->DoCreate();
    main->CreateHandle();
    // The main form's handler is checked against the global SetupForm, so it is created here
    // before the call. Afterwards its margins still read "1.0" and it is not shown.
    SetupForm = new TSetupForm(Application);
    SetupForm->DoCreate();
    SetupForm->CreateHandle();
    ExpectNoPrinter([&] { main->SpeedButton1Click(main->SpeedButton1); }, "SpeedButton1Click");
    EXPECT_EQ(SetupForm->LeftMargin->Text(), "1.0");
    EXPECT_EQ(SetupForm->TopMargin->Text(), "1.0");
    EXPECT_EQ(SetupForm->RightMargin->Text(), "1.0");
    EXPECT_FALSE(SetupForm->Visible());
    Free(SetupForm);
    // Reset after freeing, so no later test finds the global pointing at a destroyed form.
    SetupForm = nullptr;
    Free(main);
}

} // namespace
