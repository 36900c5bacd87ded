// The magnifier window: its frame, the wheel steps, the enlarged picture and
// what closes it.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <gtest/gtest.h>

#include "ZoomUnit.h"
#include "qt/QtGlue.h"

namespace {

class ZoomFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The form has no owner and is freed in TearDown.
        form = new TZoomForm(nullptr);
        form->DoCreate();
        form->CreateHandle();
        // Count the paints without changing what they do.
        TNotifyEvent paint = form->OnPaint;
        // The earlier handler is captured by value and called after counting, so painting itself
        // is unchanged.
        form->OnPaint = [this, paint](TObject* sender) {
            ++paints;
            paint(sender);
        };
    }
    void TearDown() override { Free(form); }

    // Blue holds x + 100, green y + 100 and red 50. Values 100 to 199 never wrap, so the paint
    // test subtracts 100 to get the source coordinates back.
    void Grab()
    {
        TBitmap* bitmap = form->Bitmap();
        bitmap->SetWidth(100);
        bitmap->SetHeight(100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                uint8_t* bgr = bitmap->ScanLine(y) + x * 3;
                bgr[0] = static_cast<uint8_t>(x + 100);
                bgr[1] = static_cast<uint8_t>(y + 100);
                bgr[2] = 50;
            }
    }
    void ShowAndSettle()
    {
        form->Show();
        // Handling the show and its first paints before zeroing the counter leaves later counts
        // with only the step under test.
        QApplication::processEvents();
        paints = 0;
    }
    // One wheel message as the window receives it: positive away from the user.
    void Wheel(int angleDelta) { form->NativeWheel(angleDelta, TShiftState(), TPoint{0, 0}); }
    void Press(QWidget* widget, QPoint at, Qt::MouseButton button)
    {
        // The pressed button is also given as the only held button, with local and global
        // positions of the same point.
        QMouseEvent event(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    void Key(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The text carries the key's character; an empty text stands for a key that produces none.
        QKeyEvent event(QEvent::KeyPress, qtKey, modifiers, text);
        QApplication::sendEvent(WidgetOf(form), &event);
    }

    TZoomForm* form = nullptr;
    int paints = 0;
};

TRect Bounds(const TControl* control)
{
    return control->BoundsRect();
}

} // namespace

TEST_F(ZoomFormTest, StartsHiddenAsABorderlessOnTopSquareOf200)
{
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->BorderStyle, bsNone);
    EXPECT_EQ(form->FormStyle(), fsStayOnTop);
    EXPECT_EQ(form->Caption(), "ZoomForm");
    // Rect takes left, top, right and bottom, so this is a 200 by 200 square with its top-left
    // corner at (357, 107).
    EXPECT_EQ(Bounds(form), Rect(357, 107, 557, 307));
    ASSERT_NE(form->Bitmap(), nullptr);
    // The picture stays empty until something fills it.
    EXPECT_EQ(form->Bitmap()->Width(), 0);
    EXPECT_EQ(form->Bitmap()->Height(), 0);
}

TEST_F(ZoomFormTest, FrameLinesFollowEverySize)
{
    // Each shape is a one-pixel line: top and bottom across the full width, left and right between
    // them.
    for (int n : {200, 350, 600}) {
        form->SetBounds(0, 0, n, n);
        EXPECT_EQ(Bounds(form->Shape1), Rect(0, 0, n, 1)) << n;
        EXPECT_EQ(Bounds(form->Shape2), Rect(0, 1, 1, n - 1)) << n;
        EXPECT_EQ(Bounds(form->Shape3), Rect(0, n - 1, n, n)) << n;
        EXPECT_EQ(Bounds(form->Shape4), Rect(n - 1, 1, n, n - 1)) << n;
    }
}

TEST_F(ZoomFormTest, EachNotchTowardTheUserGrowsAboutTheCentreUpTo600)
{
    ShowAndSettle();
    form->SetBounds(1000, 800, 200, 200);
    // Each notch of -120 grows the side by 10 and moves the corner back 5, keeping the centre. For
    // example, n = 40 gives a 600 square at (800, 600), the largest size.
    for (int n = 1; n <= 40; ++n) {
        Wheel(-120);
        ASSERT_EQ(Bounds(form), Rect(1000 - 5 * n, 800 - 5 * n, 1000 - 5 * n + 200 + 10 * n,
                                     800 - 5 * n + 200 + 10 * n)) << n;
        ASSERT_EQ(paints, n) << "repainted at once";
    }
    // The 41st notch would pass 600, so the bounds stay put.
    Wheel(-120);
    EXPECT_EQ(Bounds(form), Rect(800, 600, 1400, 1200));
    EXPECT_EQ(paints, 40) << "a refused step does not repaint";
}

TEST_F(ZoomFormTest, WheelStepsStopAtBothBoundsInclusive)
{
    struct Case {
        int size, angleDelta, expectedSize, expectedPaints;
    } cases[] = {
        {200, 120, 200, 0},  // away from the user at the smallest size
        {210, 120, 200, 1},
        {600, -120, 600, 0}, // toward the user at the largest size
        {590, -240, 600, 1}, // two notches in one message: the second refused
        {600, 360, 570, 3},
        {300, 60, 300, 0},   // half a notch is not a step yet...
    };
    ShowAndSettle();
    for (const Case& c : cases) {
        form->SetBounds(500, 400, c.size, c.size);
        paints = 0;
        Wheel(c.angleDelta);
        // The corner moves by half the size change. For example, 600 with 360 is three notches
        // down to 570, giving a shift of 15 and 3 paints. With 590 and -240, the first notch
        // reaches 600 and the second is refused, so there is 1 paint.
        const int shift = (c.size - c.expectedSize) / 2;
        EXPECT_EQ(Bounds(form), Rect(500 + shift, 400 + shift, 500 + shift + c.expectedSize,
                                     400 + shift + c.expectedSize)) << c.size << " " << c.angleDelta;
        EXPECT_EQ(paints, c.expectedPaints) << c.size << " " << c.angleDelta;
    }
    // The half notch of 60 left from the last case adds to this 60 to make 120, a full notch. That
    // turns 300 into 290, even though SetBounds came in between.
    Wheel(60); // ...and the other half makes one
    EXPECT_EQ(form->Width(), 290);
}

TEST_F(ZoomFormTest, PaintsTheBitmapReplicatedInsideABlackFrame)
{
    Grab();
    for (int n : {200, 600}) {
        form->SetBounds(0, 0, n, n);
        // grab renders the widget into a pixmap, so it need not be shown.
        const QImage image = WidgetOf(form)->grab().toImage();
        ASSERT_EQ(image.size(), QSize(n, n));
        for (int i = 0; i < n; ++i)
            for (QPoint edge : {QPoint(i, 0), QPoint(i, n - 1), QPoint(0, i), QPoint(n - 1, i)})
                ASSERT_EQ(image.pixel(edge), qRgb(0, 0, 0)) << n << " " << edge.x() << "," << edge.y();
        // Inside: every pixel is a source pixel, the source coordinates never
        // go back, and each source pixel's block is as wide as the others or
        // one wider.
        std::vector<int> runs;
        int previousX = -1;
        // This scans the middle row, counting runs of equal source x from the blue channel.
        for (int x = 1; x <= n - 2; ++x) {
            const QRgb pixel = image.pixel(x, n / 2);
            ASSERT_EQ(qRed(pixel), 50);
            const int sourceX = qBlue(pixel) - 100;
            ASSERT_GE(sourceX, previousX);
            if (sourceX != previousX)
                runs.push_back(0);
            ++runs.back();
            previousX = sourceX;
        }
        // 100 runs means every source column appears.
        ASSERT_EQ(runs.size(), 100u);
        EXPECT_LE(*std::max_element(runs.begin(), runs.end()) - *std::min_element(runs.begin(), runs.end()), 1);
        for (int y = 1; y <= n - 2; ++y)
            for (int x = 1; x <= n - 2; ++x) {
                const QRgb pixel = image.pixel(x, y);
                ASSERT_EQ(qRed(pixel), 50) << x << "," << y;
                // The interior spans n - 2 pixels. For example, n = 200 and y = 198 give 197 * 100
                // / 198 = 99, the last source row.
                ASSERT_EQ(qGreen(pixel) - 100, (y - 1) * 100 / (n - 2)) << x << "," << y;
                ASSERT_EQ(qBlue(pixel) - 100, (x - 1) * 100 / (n - 2)) << x << "," << y;
            }
    }
}

TEST_F(ZoomFormTest, AnyButtonInsideTheFrameClosesButAPressOnTheFrameDoesNot)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        ShowAndSettle();
        for (QPoint onFrame : {QPoint(100, 0), QPoint(0, 100), QPoint(100, 199), QPoint(199, 100)}) {
            // The frame lines are child widgets, so the press goes to the line under the point, in
            // that line's own coordinates.
            QWidget* line = WidgetOf(form)->childAt(onFrame);
            ASSERT_NE(line, nullptr);
            Press(line, line->mapFrom(WidgetOf(form), onFrame), button);
            ASSERT_TRUE(form->Visible()) << button << " on the frame at " << onFrame.x() << "," << onFrame.y();
        }
        // (1, 198) lies just inside the bottom-left corner of the frame.
        Press(WidgetOf(form), QPoint(1, 198), button);
        EXPECT_FALSE(form->Visible()) << button;
    }
}

TEST_F(ZoomFormTest, CharacterKeysCloseButKeysWithoutACharacterDoNot)
{
    struct Case {
        int key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    } cases[] = {
        {Qt::Key_Escape, "\x1b", Qt::NoModifier, true},
        {Qt::Key_Return, "\r", Qt::NoModifier, true},
        {Qt::Key_Space, " ", Qt::NoModifier, true},
        {Qt::Key_A, "a", Qt::NoModifier, true},
        {Qt::Key_7, "7", Qt::NoModifier, true},
        {Qt::Key_F5, "", Qt::NoModifier, false},
        {Qt::Key_Up, "", Qt::NoModifier, false},
        {Qt::Key_Left, "", Qt::NoModifier, false},
        {Qt::Key_Shift, "", Qt::ShiftModifier, false},
    };
    // Keys whose text is not empty close the form; function, arrow and modifier keys do not.
    for (const Case& c : cases) {
        ShowAndSettle();
        Key(c.key, c.text, c.modifiers);
        EXPECT_EQ(form->Visible(), !c.closes) << c.key;
    }
}

TEST_F(ZoomFormTest, ClosingEndsTheModalShowingAndKeepsSizeAndPicture)
{
    Grab();
    form->SetBounds(100, 100, 350, 350);
    int visibleWhileModal = 0;
    // A zero-delay single shot runs inside ShowModal's event loop, while the form is shown
    // modally.
    QTimer::singleShot(0, [&] {
        visibleWhileModal = WidgetOf(form)->isVisible();
        Key(Qt::Key_Escape, "\x1b");
    });
    // Escape ends the modal showing with mrCancel.
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(visibleWhileModal);
    EXPECT_FALSE(form->Visible());
    // The 350 square at (100, 100) is kept.
    EXPECT_EQ(Bounds(form), Rect(100, 100, 450, 450));
    EXPECT_EQ(form->Bitmap()->Width(), 100);
    // Byte 0 of pixel 99 in row 99 was written as 99 + 100 = 199.
    EXPECT_EQ(form->Bitmap()->ScanLine(99)[99 * 3], 199);
}
