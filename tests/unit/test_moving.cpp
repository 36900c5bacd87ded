// One-pixel steps, the keyboard's arrow table and the pointer arithmetic.
#include "MoveResize.h"
#include "PointerMath.h"
#include "main.h"

#include <gtest/gtest.h>

namespace {

// Fixture that gives each test a fresh main form owned by Application, created, given a native
// handle and placed at left 100, top 50, 640 by 480, so its bounds read Rect(100, 50, 740, 530).
class Steps : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = new TMainForm(Application);
        form->DoCreate();
        form->CreateHandle();
        form->SetBounds(100, 50, 640, 480);
    }
    // Freed after each test, so a step taken in one test cannot shift the window seen by the next.
    void TearDown() override { Free(form); }
    TMainForm* form = nullptr;
};

TEST_F(Steps, EachStepChangesOneEdgeByOnePixel)
{
    // Each case pairs a button handler, called through a member pointer with no sender, with the
    // bounds after one click. Arrow buttons shift both edges of an axis, and size buttons shift
    // only the right or bottom edge.
    struct Case {
        void (TMainForm::*step)(TObject*);
        TRect bounds;
    } cases[] = {
        {&TMainForm::UpArrowButtonClick, Rect(100, 49, 740, 529)},
        {&TMainForm::DownArrowButtonClick, Rect(100, 51, 740, 531)},
        {&TMainForm::LeftArrowButtonClick, Rect(99, 50, 739, 530)},
        {&TMainForm::RightArrowButtonClick, Rect(101, 50, 741, 530)},
        {&TMainForm::UpSizeButtonClick, Rect(100, 50, 740, 529)},
        {&TMainForm::DownSizeButtonClick, Rect(100, 50, 740, 531)},
        {&TMainForm::LeftSizeButtonClick, Rect(100, 50, 739, 530)},
        {&TMainForm::RightSizeButtonClick, Rect(100, 50, 741, 530)},
    };
    for (const auto& c : cases) {
        // Reset before every case, so each expectation is one step from Rect(100, 50, 740, 530)
        // and never the sum of earlier steps.
        form->SetBounds(100, 50, 640, 480);
        (form->*c.step)(nullptr);
        EXPECT_EQ(form->BoundsRect(), c.bounds);
        // The capture hole is inset 18 on the left, 95 on top, 17 on the right and 20 at the
        // bottom. After the up arrow, Rect(100, 49, 740, 529) gives a hole of Rect(118, 144, 723,
        // 509).
        const TRect hole = form->CurrentCaptureRect();
        EXPECT_EQ(hole, Rect(c.bounds.left + 18, c.bounds.top + 95, c.bounds.right - 17, c.bounds.bottom - 20));
    }
}

TEST_F(Steps, SizeStepsStopAtTheSmallestHoleAndHaveNoUpperBound)
{
    // At 37 by 117 the hole is 37 − 18 − 17 = 2 wide and 117 − 95 − 20 = 2 tall. The two shrinking
    // steps then change nothing, so the bounds stay Rect(100, 50, 137, 167).
    form->SetBounds(100, 50, 37, 117);
    form->LeftSizeButtonClick(nullptr);
    form->UpSizeButtonClick(nullptr);
    EXPECT_EQ(form->BoundsRect(), Rect(100, 50, 137, 167));
    // A width of 5000, wider than the screens in the tests below, still grows by one pixel.
    form->SetBounds(100, 50, 5000, 117);
    form->RightSizeButtonClick(nullptr);
    EXPECT_EQ(form->Width(), 5001);
}

// The key handler's arrow table: Shift sizes, Ctrl and Alt play no part;
// every other key leaves the window alone and the key unchanged.
TEST_F(Steps, ArrowKeysMoveAndShiftArrowsSize)
{
    struct Case {
        uint16_t key;
        uint8_t shift;
        TRect bounds;
    } cases[] = {
        {VK_UP, ssShift, Rect(100, 50, 740, 529)},
        {VK_DOWN, ssShift, Rect(100, 50, 740, 531)},
        {VK_LEFT, ssShift, Rect(100, 50, 739, 530)},
        {VK_RIGHT, ssShift, Rect(100, 50, 741, 530)},
        {VK_UP, 0, Rect(100, 49, 740, 529)},
        {VK_DOWN, 0, Rect(100, 51, 740, 531)},
        {VK_LEFT, 0, Rect(99, 50, 739, 530)},
        {VK_RIGHT, 0, Rect(101, 50, 741, 530)},
        {VK_RIGHT, ssShift | ssCtrl, Rect(100, 50, 741, 530)},
        {VK_RIGHT, ssCtrl, Rect(101, 50, 741, 530)},
        {VK_RIGHT, ssAlt, Rect(101, 50, 741, 530)},
        {VK_DOWN, ssAlt | ssShift, Rect(100, 50, 740, 531)},
        {'C', 0, Rect(100, 50, 740, 530)},
        {'C', ssShift, Rect(100, 50, 740, 530)},
        {VK_F1, 0, Rect(100, 50, 740, 530)},
        {VK_F12, 0, Rect(100, 50, 740, 530)},
        {'A', 0, Rect(100, 50, 740, 530)},
        {'7', 0, Rect(100, 50, 740, 530)},
        {VK_RETURN, 0, Rect(100, 50, 740, 530)},
        {VK_TAB, 0, Rect(100, 50, 740, 530)},
        {VK_ESCAPE, 0, Rect(100, 50, 740, 530)},
    };
    for (const auto& c : cases) {
        form->SetBounds(100, 50, 640, 480);
        // The key is passed by reference, and the check below shows the handler hands back the key
        // it got, arrows included, rather than clearing it.
        uint16_t key = c.key;
        form->FormKeyDown(nullptr, key, TShiftState(c.shift));
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(form->BoundsRect(), c.bounds) << "key " << c.key << " shift " << int(c.shift);
        // No key in the table, arrow or not, may start the form's timer.
        EXPECT_FALSE(form->Timer->Enabled());
    }
}

TEST(PointerMath, NormalisationTruncatesAfterExtendedRounding)
{
    struct Case {
        int pixel, extent, normalised;
    } cases[] = {
        {183, 1920, 6246}, {443, 1080, 26881}, {45, 1440, 2047}, {720, 1440, 32767},
        {1919, 1920, 65501}, {-1, 1920, -34}, {0, 1920, 0},
    };
    // -1 of 1920 must give -34, the value toward zero, not -35. Every normalised value must also
    // map back through PixelFromNormalized to the pixel it came from.
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizedCoordinate(c.pixel, c.extent), c.normalised) << c.pixel << "/" << c.extent;
        // Mapped back, the pointer lands on the pixel aimed at.
        EXPECT_EQ(PixelFromNormalized(c.normalised, c.extent), c.pixel) << c.pixel << "/" << c.extent;
    }
}

TEST(PointerMath, ButtonCentreIsTakenFromTheHolesBottomLeftCorner)
{
    // RightSizeButton (76, 32, 15 x 22) and the hole (100, 200, 500, 400):
    // halves truncate, 15 gives 7 and 22 gives 11.
    const int x = 100 + 76 + 15 / 2;
    // The vertical offset counts from the hole's bottom, 400, not its top, 200: 400 + 32 + 11 =
    // 443. With 183, this is the first pair of the normalisation table above.
    const int y = 400 + 32 + 22 / 2;
    EXPECT_EQ(x, 183);
    EXPECT_EQ(y, 443);
}

TEST(MoveResize, TrackedBoundsFollowThePointerFromTheRightEdges)
{
    const TRect start = Rect(100, 100, 740, 580);
    const TPoint from{300, 300};
    const TPoint to{280, 330};
    // The pointer moves by −20 across and +30 down. A caption drag moves the whole rectangle by
    // that amount, and each border code moves only its own edges: HTTOPRIGHT takes the top to 130
    // and the right to 720.
    EXPECT_EQ(TrackedBounds(HTCAPTION, start, from, to), Rect(80, 130, 720, 610));
    EXPECT_EQ(TrackedBounds(HTLEFT, start, from, to), Rect(80, 100, 740, 580));
    EXPECT_EQ(TrackedBounds(HTRIGHT, start, from, to), Rect(100, 100, 720, 580));
    EXPECT_EQ(TrackedBounds(HTTOPLEFT, start, from, to), Rect(80, 130, 740, 580));
    EXPECT_EQ(TrackedBounds(HTTOPRIGHT, start, from, to), Rect(100, 130, 720, 580));
    EXPECT_EQ(TrackedBounds(HTBOTTOM, start, from, to), Rect(100, 100, 740, 610));
    EXPECT_EQ(TrackedBounds(HTBOTTOMLEFT, start, from, to), Rect(80, 100, 740, 610));
    EXPECT_EQ(TrackedBounds(HTBOTTOMRIGHT, start, from, to), Rect(100, 100, 720, 610));
    // Only these two results are pinned: 1 for HTTOP and -1 for 0.
    EXPECT_EQ(MoveResizeDirection(HTTOP), 1);
    EXPECT_EQ(MoveResizeDirection(0), -1);
}

TEST(MoveResize, AGrowthPastTheScreenFromAStandingEdgeStandsOnePixelBackFirst)
{
    const std::vector<TRect> screen{Rect(0, 0, 1280, 1024)};
    const TRect past = Rect(820, 100, 1460, 580);
    // The right edge grows past the screen, the left stands: one back to the left.
    EXPECT_EQ(PlaceBeforeGrowing(past, Rect(820, 100, 1461, 580), screen), (TPoint{819, 100}));
    // The bottom grows past it, the top stands: one back up.
    const TRect low = Rect(100, 600, 740, 1080);
    EXPECT_EQ(PlaceBeforeGrowing(low, Rect(100, 600, 740, 1081), screen), (TPoint{100, 599}));
    // The left edge grows from a standing right edge: one back to the right.
    const TRect west = Rect(-100, 100, 540, 580);
    // The left edge at -100 is already off screen. Growing it to -101 while the right stands
    // returns -99, one pixel toward the right.
    EXPECT_EQ(PlaceBeforeGrowing(west, Rect(-101, 100, 540, 580), screen), (TPoint{-99, 100}));
    // Within the screen, shrinking, or moving: the step needs nothing first.
    EXPECT_EQ(PlaceBeforeGrowing(Rect(100, 100, 740, 580), Rect(100, 100, 741, 580), screen), (TPoint{100, 100}));
    // Shrinking the right edge to 1459, or moving both edges by one, returns the current top-left,
    // 820, 100, unchanged.
    EXPECT_EQ(PlaceBeforeGrowing(past, Rect(820, 100, 1459, 580), screen), (TPoint{820, 100}));
    EXPECT_EQ(PlaceBeforeGrowing(past, Rect(821, 100, 1461, 580), screen), (TPoint{820, 100}));
    // Within another display's work area it needs nothing either.
    const std::vector<TRect> two{Rect(0, 0, 1280, 1024), Rect(1280, 0, 2560, 1024)};
    // The rectangle lies past the first display but inside the second, 1280 to 2560, so every work
    // area in the list counts, not just the first.
    EXPECT_EQ(PlaceBeforeGrowing(Rect(1300, 100, 1940, 580), Rect(1300, 100, 1941, 580), two), (TPoint{1300, 100}));
}

} // namespace
