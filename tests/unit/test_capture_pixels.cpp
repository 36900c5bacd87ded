// Screen pixels into the capture bitmap: the X server's layouts converted to
// 24-bit BGR, block copies between bitmaps, and the screen's device context.
#include <gtest/gtest.h>

#include "Bitmap.h"
#include "Gdi.h"
#include "ScreenPixels.h"
#include "backend/X11Grab.h"

namespace {

// A 32-bit B, G, R, X image as a 24-bit TrueColor screen holds it.
struct ServerImage {
    std::vector<uint8_t> bytes;
    x11::RootPixels pixels;
};

ServerImage MakeBGRX(int width, int height, int padding)
{
    ServerImage image;
    const int stride = width * 4 + padding;
    image.bytes.resize(static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.bytes.data() + y * stride + x * 4;
            p[0] = static_cast<uint8_t>(x * 3 + y);
            p[1] = static_cast<uint8_t>(x + 7 * y);
            p[2] = static_cast<uint8_t>(255 - x);
            p[3] = 0xEE; // unused byte, never copied
        }
    image.pixels = {image.bytes.data(), width, height, stride, 32, true, 0xFF0000, 0xFF00, 0xFF};
    return image;
}

} // namespace

TEST(ScreenPixels, BGRXRowsOfEveryWidthBecomeBGR)
{
    for (int width = 1; width <= 21; ++width) {
        const ServerImage image = MakeBGRX(width, 3, 8);
        TBitmap bitmap;
        bitmap.SetWidth(width);
        bitmap.SetHeight(3);
        StoreScreenPixels(image.pixels, bitmap, 0, 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* in = image.bytes.data() + y * image.pixels.bytesPerLine + x * 4;
                const uint8_t* out = bitmap.ScanLine(y) + x * 3;
                ASSERT_EQ(std::vector<uint8_t>(out, out + 3), std::vector<uint8_t>(in, in + 3))
                    << "width " << width << " at " << x << "," << y;
            }
    }
}

TEST(ScreenPixels, SixteenBitScreensAreScaledToEightBitsPerChannel)
{
    // 5-6-5: white, pure red, pure green, pure blue, half grey.
    const std::vector<uint16_t> values = {0xFFFF, 0xF800, 0x07E0, 0x001F, 0x8410};
    x11::RootPixels pixels{reinterpret_cast<const uint8_t*>(values.data()), 5, 1, 10, 16, true,
                           0xF800, 0x07E0, 0x001F};
    TBitmap bitmap;
    bitmap.SetWidth(5);
    bitmap.SetHeight(1);
    StoreScreenPixels(pixels, bitmap, 0, 0);
    const uint8_t* p = bitmap.ScanLine(0);
    EXPECT_EQ(std::vector<uint8_t>(p, p + 15),
              (std::vector<uint8_t>{255, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 131, 129, 131}));
}

TEST(ScreenPixels, APlacementPartlyOutsideTheBitmapKeepsTheInsidePart)
{
    const ServerImage image = MakeBGRX(4, 4, 0);
    TBitmap bitmap;
    bitmap.SetWidth(3);
    bitmap.SetHeight(3);
    StoreScreenPixels(image.pixels, bitmap, 1, -2);
    // Bitmap (1, 0) shows image (0, 2); column 0 stays black.
    EXPECT_EQ(bitmap.ScanLine(0)[3], image.bytes[2 * 16 + 0]);
    EXPECT_EQ(bitmap.ScanLine(0)[0], 0);
    EXPECT_EQ(bitmap.ScanLine(1)[6 + 1], image.bytes[3 * 16 + 4 + 1]);
}

TEST(BlockCopy, BitmapToBitmapCopiesTheOverlapOnly)
{
    TBitmap source, target;
    source.SetWidth(4);
    source.SetHeight(4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x)
            source.ScanLine(y)[x] = static_cast<uint8_t>(1 + y * 12 + x);
    target.SetWidth(4);
    target.SetHeight(4);
    // Source rectangle from (2, 1), 3 x 3: only 2 x 3 of it lies in the source.
    EXPECT_TRUE(BitBlt(target.Canvas()->Handle(), 1, 0, 3, 3, source.Canvas()->Handle(), 2, 1, SRCCOPY));
    EXPECT_EQ(target.ScanLine(0)[3], source.ScanLine(1)[6]);  // target (1,0) = source (2,1)
    EXPECT_EQ(target.ScanLine(2)[6 + 2], source.ScanLine(3)[9 + 2]);
    EXPECT_EQ(target.ScanLine(0)[9], 0);                     // target (3,0): source (4,1) is outside
    EXPECT_EQ(target.ScanLine(3)[3], 0);                     // below the copied rows
    EXPECT_FALSE(BitBlt(target.Canvas()->Handle(), 0, 0, 1, 1, source.Canvas()->Handle(), 0, 0, 0x00EE0086));
}

TEST(BlockCopy, WithoutAnXDisplayTheScreenReadsBlackAndItsContextIsGivenBack)
{
    TBitmap bitmap;
    bitmap.SetWidth(5);
    bitmap.SetHeight(5);
    const int before = LiveDCCount();
    HDC screen = GetDC(GetDesktopWindow());
    EXPECT_EQ(LiveDCCount(), before + 1);
    EXPECT_EQ(GetPixelFormat(screen), 0);
    bitmap.ScanLine(2)[4] = 200;
    BitBlt(bitmap.Canvas()->Handle(), 0, 0, 5, 5, screen, -3, -3, SRCCOPY);
    EXPECT_EQ(bitmap.ScanLine(2)[4], 0);
    EXPECT_EQ(ReleaseDC(GetDesktopWindow(), screen), 1);
    EXPECT_EQ(LiveDCCount(), before);
    EXPECT_EQ(ReleaseDC(GetDesktopWindow(), screen), 0);
}

// Regions and device contexts share one handle table: no two live handles
// are equal, a handle of one kind is refused where the other is expected,
// and DeleteObject releases either kind.
TEST(Handles, OneTableForRegionsAndDeviceContexts)
{
    const int regionsBefore = LiveRegionCount(), contextsBefore = LiveDCCount();
    HRGN region = CreateRectRgn(0, 0, 4, 4);
    HDC screen = GetDC(GetDesktopWindow());
    EXPECT_NE(region, screen);
    EXPECT_EQ(CombineRgn(screen, region, region, RGN_OR), RGN_ERROR);
    EXPECT_EQ(ReleaseDC(GetDesktopWindow(), region), 0);
    EXPECT_EQ(LiveRegionCount(), regionsBefore + 1);
    EXPECT_EQ(LiveDCCount(), contextsBefore + 1);
    EXPECT_TRUE(DeleteObject(screen));
    EXPECT_TRUE(DeleteObject(region));
    EXPECT_FALSE(DeleteObject(region));
    EXPECT_EQ(LiveRegionCount(), regionsBefore);
    EXPECT_EQ(LiveDCCount(), contextsBefore);
}
