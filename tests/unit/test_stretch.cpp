// Stretched block copies: the pixel mapping, and copies into bitmaps and
// onto a painter.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "Bitmap.h"
#include "Gdi.h"
#include "GdiStretch.h"

namespace {

// Every pixel of a different colour, so a copy shows where it came from.
void FillDistinct(TBitmap& bitmap)
{
    // Byte 0 of each 3-byte pixel gets x, byte 1 gets y and byte 2 the marker 77 that Origin
    // checks; x and y wrap past 255, so the bitmaps used here stay at most 100 wide and high.
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            uint8_t* bgr = bitmap.ScanLine(y) + x * 3;
            bgr[0] = static_cast<uint8_t>(x);
            bgr[1] = static_cast<uint8_t>(y);
            bgr[2] = 77;
        }
}

// The caller owns the returned bitmap. Every byte of each row up to RowBytes is set to grey, so
// with any grey other than 77 Origin reads the pixel as uncopied.
TBitmap* NewBitmap(int w, int h, uint8_t grey)
{
    auto* bitmap = new TBitmap();
    bitmap->SetWidth(w);
    bitmap->SetHeight(h);
    for (int y = 0; y < h; ++y)
        std::fill_n(bitmap->ScanLine(y), bitmap->RowBytes(), grey);
    return bitmap;
}

// (source x, source y) of a pixel copied from a FillDistinct bitmap, or
// (-1, -1) for a pixel of another colour.
std::pair<int, int> Origin(const TBitmap& bitmap, int x, int y)
{
    // Only the marker byte decides; a target grey of 77 would be taken for copied pixels.
    const uint8_t* bgr = bitmap.ScanLine(y) + x * 3;
    if (bgr[2] != 77)
        return {-1, -1};
    return {bgr[0], bgr[1]};
}

// Lengths of the runs of equal source coordinates along one axis.
std::vector<int> RunLengths(const TStretchAxis& axis)
{
    std::vector<int> runs;
    // Starting at -1 makes the first destination pixel open a run unless its source coordinate is
    // itself -1.
    int64_t previous = -1;
    for (int64_t d = axis.Begin(); d < axis.End(); ++d) {
        const int64_t s = axis.SourceOf(d);
        // A change of source coordinate opens a new run, so runs.back() always exists when the
        // pixel is counted.
        if (s != previous)
            runs.push_back(0);
        ++runs.back();
        previous = s;
    }
    return runs;
}

} // namespace

// Begin and End form a half-open destination span. A positive extent gives [origin, origin +
// extent), and a negative one gives [origin + extent + 1, origin + 1), so 99 with -100 gives [0,
// 100). A zero extent gives an empty span at origin.
TEST(StretchAxis, CoversTheSpanInTheExtentsDirection)
{
    struct Case {
        int64_t origin, extent, begin, end;
    } cases[] = {
        {1, 198, 1, 199},
        {10, 1, 10, 11},
        {99, -100, 0, 100},  // mirrored: 99 down to 0
        {5, 0, 5, 5},
    };
    for (const Case& c : cases) {
        const TStretchAxis axis{c.origin, c.extent, 0, 100};
        EXPECT_EQ(axis.Begin(), c.begin) << c.origin << " " << c.extent;
        EXPECT_EQ(axis.End(), c.end) << c.origin << " " << c.extent;
    }
    // A zero extent on either side makes the axis empty, while -1 still covers one pixel.
    EXPECT_TRUE((TStretchAxis{0, 0, 0, 100}.Empty()));
    EXPECT_TRUE((TStretchAxis{0, 100, 0, 0}.Empty()));
    EXPECT_FALSE((TStretchAxis{0, -1, 0, 1}.Empty()));
}

TEST(StretchAxis, EnlargementReplicatesEverySourcePixelInRunsDifferingByOne)
{
    // Each extent spreads 100 source pixels. For example, 198 gives runs of 1 or 2, and 100 gives
    // runs of exactly 1. A count of 100 runs means no source pixel is skipped. With origin 1 the
    // last destination pixel is extent itself, and it must take source 99.
    for (int extent : {198, 208, 398, 598, 100, 101, 250}) {
        const TStretchAxis axis{1, extent, 0, 100};
        std::vector<int> runs = RunLengths(axis);
        ASSERT_EQ(runs.size(), 100u) << extent;
        const auto [shortest, longest] = std::minmax_element(runs.begin(), runs.end());
        EXPECT_LE(*longest - *shortest, 1) << extent;
        EXPECT_EQ(axis.SourceOf(1), 0);
        EXPECT_EQ(axis.SourceOf(extent), 99) << extent;
    }
}

TEST(StretchAxis, ShrinkingSkipsEvenly)
{
    // 100 onto 25 is an exact ratio of 4, so destination d takes 4d with no rounding.
    const TStretchAxis axis{0, 25, 0, 100};
    for (int d = 0; d < 25; ++d)
        EXPECT_EQ(axis.SourceOf(d), d * 4);
}

TEST(StretchAxis, OppositeSignsMirrorAndEqualSignsDoNot)
{
    // mirroredSource starts at source 4 and runs 5 pixels down to 0. In bothNegative the two flips
    // cancel.
    const TStretchAxis forward{0, 10, 0, 5};
    const TStretchAxis mirroredDestination{9, -10, 0, 5};
    const TStretchAxis mirroredSource{0, 10, 4, -5};
    const TStretchAxis bothNegative{9, -10, 4, -5};
    for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(mirroredDestination.SourceOf(d), forward.SourceOf(9 - d));
        EXPECT_EQ(mirroredSource.SourceOf(d), 4 - forward.SourceOf(d));
        EXPECT_EQ(bothNegative.SourceOf(d), forward.SourceOf(d));
    }
}

TEST(StretchBlt, IntoABitmapReplicatesWithoutSmoothing)
{
    // Target pixels keep grey 255 wherever nothing is copied, which Origin reports as (-1, -1).
    std::unique_ptr<TBitmap> source(NewBitmap(100, 100, 0));
    FillDistinct(*source);
    std::unique_ptr<TBitmap> target(NewBitmap(200, 200, 255));
    // Placing 198 by 198 at (1, 1) leaves a one-pixel untouched border on every side of the 200 by
    // 200 target.
    ASSERT_TRUE(StretchBlt(target->Canvas()->Handle(), 1, 1, 198, 198, source->Canvas()->Handle(), 0, 0, 100,
                           100, SRCCOPY));
    const TStretchAxis axis{1, 198, 0, 100};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool inside = x >= 1 && x <= 198 && y >= 1 && y <= 198;
            const auto expected = inside ? std::pair<int, int>(axis.SourceOf(x), axis.SourceOf(y))
                                         : std::pair<int, int>(-1, -1);
            ASSERT_EQ(Origin(*target, x, y), expected) << x << "," << y;
        }
}

TEST(StretchBlt, ZeroExtentsDrawNothing)
{
    std::unique_ptr<TBitmap> source(NewBitmap(4, 4, 9));
    // Each case zeroes one of the four extents. Every target byte must keep 200, and none may take
    // the source's 9.
    for (auto [w, h, sw, sh] : {std::array<int, 4>{0, 8, 4, 4}, {8, 0, 4, 4}, {8, 8, 0, 4}, {8, 8, 4, 0}}) {
        std::unique_ptr<TBitmap> target(NewBitmap(8, 8, 200));
        StretchBlt(target->Canvas()->Handle(), 0, 0, w, h, source->Canvas()->Handle(), 0, 0, sw, sh, SRCCOPY);
        // Rows are checked byte by byte, 3 bytes per pixel.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8 * 3; ++x)
                ASSERT_EQ(target->ScanLine(y)[x], 200);
    }
}

TEST(StretchBlt, NegativeDestinationWidthMirrors)
{
    std::unique_ptr<TBitmap> source(NewBitmap(3, 1, 0));
    FillDistinct(*source);
    std::unique_ptr<TBitmap> target(NewBitmap(6, 1, 255));
    // Origin 5 with extent -6 covers x 0 to 5 running leftwards. Each of the 3 source pixels fills
    // 2 destination pixels, so x 5 and 4 take source 0, and x 0 and 1 take source 2.
    StretchBlt(target->Canvas()->Handle(), 5, 0, -6, 1, source->Canvas()->Handle(), 0, 0, 3, 1, SRCCOPY);
    const int expected[] = {2, 2, 1, 1, 0, 0};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(Origin(*target, x, 0).first, expected[x]) << x;
}

TEST(StretchBlt, ClipsToTheTargetAndLeavesPixelsWithoutSourceAlone)
{
    std::unique_ptr<TBitmap> source(NewBitmap(2, 2, 0));
    FillDistinct(*source);
    std::unique_ptr<TBitmap> target(NewBitmap(4, 4, 255));
    // Reaches past every edge of the target, and its source past the bitmap.
    ASSERT_TRUE(StretchBlt(target->Canvas()->Handle(), -2, -2, 8, 8, source->Canvas()->Handle(), -1, -1, 4, 4,
                           SRCCOPY));
    // Destination d takes source d / 2 - 1 along each axis.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // For example, x from 0 to 3 gives (x + 2) / 2 - 1 as 0, 0, 1, 1.
            const int sx = (x + 2) / 2 - 1, sy = (y + 2) / 2 - 1;
            const bool sourced = sx >= 0 && sx < 2 && sy >= 0 && sy < 2;
            EXPECT_EQ(Origin(*target, x, y), sourced ? std::pair(sx, sy) : std::pair(-1, -1)) << x << "," << y;
        }
}

TEST(StretchBlt, RefusesOtherRasterOperationsAndUnknownContexts)
{
    std::unique_ptr<TBitmap> source(NewBitmap(2, 2, 0));
    std::unique_ptr<TBitmap> target(NewBitmap(2, 2, 255));
    // Any raster operation other than SRCCOPY is refused with false.
    EXPECT_FALSE(StretchBlt(target->Canvas()->Handle(), 0, 0, 2, 2, source->Canvas()->Handle(), 0, 0, 2, 2,
                            0x00EE0086 /* SRCPAINT */));
    // 0xDEAD is not the handle of any canvas, on either the source or the target side.
    EXPECT_FALSE(StretchBlt(target->Canvas()->Handle(), 0, 0, 2, 2, 0xDEAD, 0, 0, 2, 2, SRCCOPY));
    EXPECT_FALSE(StretchBlt(0xDEAD, 0, 0, 2, 2, source->Canvas()->Handle(), 0, 0, 2, 2, SRCCOPY));
    // The target's first byte still holds its 255 after all three refusals.
    EXPECT_EQ(target->ScanLine(0)[0], 255);
}

TEST(StretchBlt, OntoAPainterDrawsTheSameReplicatedPixels)
{
    std::unique_ptr<TBitmap> source(NewBitmap(100, 100, 0));
    FillDistinct(*source);
    QImage window(600, 600, QImage::Format_RGB32);
    // The fill (1, 2, 3) marks window pixels the copy must not touch.
    window.fill(qRgb(1, 2, 3));
    {
        // The painter lives only inside the braces; QPainter ends on destruction, so the drawing
        // is finished before the pixels are read.
        QPainter painter(&window);
        TCanvas canvas(&painter);
        ASSERT_TRUE(StretchBlt(canvas.Handle(), 1, 1, 598, 598, source->Canvas()->Handle(), 0, 0, 100, 100,
                               SRCCOPY));
    }
    const TStretchAxis axis{1, 598, 0, 100};
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x) {
            const bool inside = x >= 1 && x <= 598 && y >= 1 && y <= 598;
            // Bitmap byte 0 comes out as blue and byte 2 as red. So red is the marker 77, green is
            // source y and blue is source x.
            const QRgb expected = inside ? qRgb(77, static_cast<int>(axis.SourceOf(y)), static_cast<int>(axis.SourceOf(x)))
                                         : qRgb(1, 2, 3);
            ASSERT_EQ(window.pixel(x, y), expected) << x << "," << y;
        }
}
