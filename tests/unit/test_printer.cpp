// The printer object and the printer's device-independent images: the
// image of a bitmap in two blocks, its stretched copy, and what the printer
// object and its dialogs do when no printer is installed.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "Bitmap.h"
#include "Forms.h"
#include "PrintDialogs.h"
#include "Dib.h"
#include "Printers.h"
#include "test_printer_fixture.h"

namespace {

// --- the device-independent image and its stretched copy -------------------

// A bitmap whose pixel (x, y) has red 10 + x, green 100 + y, blue 200.
void Fill(TBitmap& bitmap, int width, int height)
{
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* bgr = bitmap.ScanLine(y) + x * 3;
            bgr[0] = 200;
            bgr[1] = static_cast<uint8_t>(100 + y);
            bgr[2] = static_cast<uint8_t>(10 + x);
        }
}

QRgb Source(int x, int y)
{
    return qRgb(10 + x, 100 + y, 200);
}

struct DIB {
    std::vector<uint8_t> header, bits;
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(header.data()); }
};

DIB ImageOf(const TBitmap& bitmap)
{
    unsigned headerSize = 0, imageSize = 0;
    GetDIBSizes(bitmap, headerSize, imageSize);
    DIB dib{std::vector<uint8_t>(headerSize, 0xEE), std::vector<uint8_t>(imageSize, 0xEE)};
    EXPECT_TRUE(GetDIB(bitmap, dib.header.data(), dib.bits.data()));
    return dib;
}

TEST(DeviceIndependentImage, IsA24BitBottomUpImageInTwoBlocks)
{
    TBitmap bitmap;
    Fill(bitmap, 3, 2);
    unsigned headerSize = 0, imageSize = 0;
    GetDIBSizes(bitmap, headerSize, imageSize);
    EXPECT_EQ(headerSize, 40u);
    EXPECT_EQ(imageSize, 2u * 12u);  // 9 bytes a row, padded to 12
    const DIB dib = ImageOf(bitmap);
    const BITMAPINFOHEADER& header = dib.Info()->bmiHeader;
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 3);
    EXPECT_EQ(header.biHeight, 2);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biCompression, BI_RGB);
    EXPECT_EQ(header.biClrUsed, 0u);
    // The first stored row is the bottom one; each ends in zero padding.
    const std::vector<uint8_t> expected = {200, 101, 10, 200, 101, 11, 200, 101, 12, 0, 0, 0,
                                           200, 100, 10, 200, 100, 11, 200, 100, 12, 0, 0, 0};
    EXPECT_EQ(dib.bits, expected);
}

class StretchDIBitsTest : public testing::Test {
protected:
    static constexpr QRgb Paper = 0xFFFFFFFF;
    void SetUp() override
    {
        Fill(bitmap, 3, 2);
        dib = ImageOf(bitmap);
        page = QImage(16, 12, QImage::Format_RGB32);
        page.fill(Paper);
    }
    int Stretch(int x, int y, int w, int h, int sx, int sy, int sw, int sh)
    {
        QPainter painter(&page);
        TCanvas canvas(&painter);
        return StretchDIBits(canvas.Handle(), x, y, w, h, sx, sy, sw, sh, dib.bits.data(), dib.Info(),
                             DIB_RGB_COLORS, SRCCOPY);
    }
    // Every page pixel: `at` gives the source pixel shown there, or false
    // where the paper must stay blank.
    void ExpectPage(const std::function<bool(int px, int py, int& sx, int& sy)>& at)
    {
        for (int py = 0; py < page.height(); ++py)
            for (int px = 0; px < page.width(); ++px) {
                int sx = 0, sy = 0;
                const QRgb expected = at(px, py, sx, sy) ? Source(sx, sy) : Paper;
                ASSERT_EQ(page.pixel(px, py), expected) << "at " << px << ", " << py;
            }
    }
    TBitmap bitmap;
    DIB dib;
    QImage page;
};

TEST_F(StretchDIBitsTest, ReplicatesEachPixelIntoABlock)
{
    EXPECT_EQ(Stretch(2, 3, 9, 4, 0, 0, 3, 2), 2);
    ExpectPage([](int px, int py, int& sx, int& sy) {
        if (px < 2 || px >= 11 || py < 3 || py >= 7)
            return false;
        sx = (px - 2) / 3;
        sy = (py - 3) / 2;
        return true;
    });
}

TEST_F(StretchDIBitsTest, NegativeExtentsMirrorFromTheOriginBackwards)
{
    // Width -6 from x = 8 covers 3..8; height -4 from y = 9 covers 6..9.
    Stretch(8, 9, -6, -4, 0, 0, 3, 2);
    ExpectPage([](int px, int py, int& sx, int& sy) {
        if (px < 3 || px > 8 || py < 6 || py > 9)
            return false;
        sx = 2 - (px - 3) / 2;
        sy = 1 - (py - 6) / 2;
        return true;
    });
}

TEST_F(StretchDIBitsTest, NegativeSourceExtentMirrorsToo)
{
    // The source runs from column 2 back to column 0.
    Stretch(0, 0, 3, 2, 2, 0, -3, 2);
    ExpectPage([](int px, int py, int& sx, int& sy) {
        if (px >= 3 || py >= 2)
            return false;
        sx = 2 - px;
        sy = py;
        return true;
    });
}

TEST_F(StretchDIBitsTest, ZeroExtentsDrawNothing)
{
    for (const auto& extent : {std::pair{0, 4}, std::pair{6, 0}}) {
        EXPECT_EQ(Stretch(1, 1, extent.first, extent.second, 0, 0, 3, 2), 0);
        ExpectPage([](int, int, int&, int&) { return false; });
    }
}

TEST_F(StretchDIBitsTest, PixelsOutsideTheImageLeaveThePageAsItWas)
{
    // Columns 2..3 of the source; column 3 lies outside the 3-wide image.
    Stretch(0, 0, 4, 2, 2, 0, 2, 2);
    ExpectPage([](int px, int py, int& sx, int& sy) {
        if (px >= 2 || py >= 2)
            return false;
        sx = 2;
        sy = py;
        return true;
    });
}

// --- no printer installed ------------------------------------------------------


TEST_F(NoPrinterTest, ThePrinterObjectAndBothDialogsRaiseBeforeShowingAnything)
{
    ExpectNoPrinter([] { Printer()->Handle(); }, "Handle");
    ExpectNoPrinter([] { Printer()->BeginDoc(); }, "BeginDoc");
    EXPECT_FALSE(Printer()->Printing());
    TPrintDialog printDialog(nullptr);
    ExpectNoPrinter([&] { printDialog.Execute(); }, "the print dialog");
    TPrinterSetupDialog setupDialog(nullptr);
    ExpectNoPrinter([&] { setupDialog.Execute(); }, "the printer setup dialog");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
