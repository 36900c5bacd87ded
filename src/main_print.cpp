// The capture window: printing the capture on one page between margins.
#include "main.h"

#include "FloatConv.h"
#include "PageSetup.h"
#include "Dib.h"
#include "Printers.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {
// Centimetres to inches: the reciprocal of the double 2.54, held extended.
const long double InchesPerCentimetre = 1.0L / static_cast<long double>(2.54);

// Truncation toward zero. A value beyond the 32-bit range (or no number)
// gives the processor's "integer indefinite", the lowest 32-bit value.
int32_t Truncate(long double value)
{
    if (!(value > -2147483649.0L && value < 2147483648.0L))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// A margin text in device pixels at the given resolution, held single.
float MarginPixels(const String& text, uint32_t resolution)
{
    return static_cast<float>(StrToFloat(text) * InchesPerCentimetre * static_cast<long double>(resolution));
}

// Centimetres of a device length, for the margin edits.
String Centimetres(long double pixels, uint32_t resolution)
{
    return FormatFloat("%0.2f", static_cast<double>(pixels / resolution * static_cast<long double>(2.54)));
}

using TBlock = std::unique_ptr<void, decltype(&std::free)>;
} // namespace

TRect TMainForm::PrintDestination(const String& leftMargin, const String& topMargin, const String& rightMargin,
                                  uint32_t resolutionX, uint32_t resolutionY, int32_t printableWidth,
                                  int32_t captureWidth, int32_t captureHeight)
{
    const float left = MarginPixels(leftMargin, resolutionX);
    const float top = MarginPixels(topMargin, resolutionY);
    const float right = MarginPixels(rightMargin, resolutionX);
    TRect destination;
    destination.left = Truncate(left + 0.5L);
    destination.top = Truncate(top + 0.5L);
    // Worked out wide, then kept to 32 bits: margins wider than the page give a
    // negative width, and absurd ones wrap rather than overflow undefined.
    const int64_t width = int64_t{printableWidth} - Truncate(right + 0.5L) - destination.left;
    destination.right = static_cast<int32_t>(width);
    const long double scale = static_cast<long double>(destination.right) / captureWidth;
    destination.bottom = Truncate(captureHeight * scale + 0.5L);
    return destination;
}

TMainForm::TBorderTexts TMainForm::PrinterBorders(uint32_t resolutionX, uint32_t resolutionY, TPoint printingOffset,
                                                  TPoint paperSize, int32_t printableWidth)
{
    const float offsetX = static_cast<float>(printingOffset.x);
    const float offsetY = static_cast<float>(printingOffset.y);
    const float rightBorder =
        static_cast<float>(static_cast<long double>(paperSize.x - printableWidth) - offsetX);
    return TBorderTexts{Centimetres(offsetX, resolutionX), Centimetres(rightBorder, resolutionX),
                        Centimetres(offsetY, resolutionY)};
}

void TMainForm::PrintBtnClick(TObject*)
{
    CaptureScreen();
    if (!ExecuteHoldingCapture(PrintDialog1, CaptureBitmap))
        return;
    const HDC printer = Printer()->Handle();
    const auto resolutionX = static_cast<uint32_t>(GetDeviceCaps(printer, LOGPIXELSX));
    const auto resolutionY = static_cast<uint32_t>(GetDeviceCaps(printer, LOGPIXELSY));
    const TRect destination =
        PrintDestination(SetupForm->LeftMargin->Text(), SetupForm->TopMargin->Text(), SetupForm->RightMargin->Text(),
                         resolutionX, resolutionY, Printer()->PageWidth(), CaptureBitmap->Width(),
                         CaptureBitmap->Height());
    PrintBitmap(destination, CaptureBitmap);
}

void TMainForm::PrintBitmap(const TRect& destination, TBitmap* bitmap)
{
    unsigned headerSize = 0, imageSize = 0;
    GetDIBSizes(*bitmap, headerSize, imageSize);
    TBlock header(std::malloc(headerSize), &std::free);
    if (!header)
        return;
    TBlock pixels(std::malloc(imageSize), &std::free);
    if (!pixels)
        return;
    GetDIB(*bitmap, header.get(), pixels.get());
    const auto* info = static_cast<const BITMAPINFO*>(header.get());
    const int sourceWidth = info->bmiHeader.biWidth;
    const int sourceHeight = info->bmiHeader.biHeight;

    Printer()->BeginDoc();
    StretchDIBits(Printer()->Handle(), destination.left, destination.top, destination.right, destination.bottom, 0, 0,
                  sourceWidth, sourceHeight, pixels.get(), info, DIB_RGB_COLORS, SRCCOPY);
    Printer()->EndDoc();
    // The blocks go pixels first, then the header.
    pixels.reset();
    header.reset();
}

void TMainForm::SpeedButton1Click(TObject*)
{
    const HDC printer = Printer()->Handle();
    const auto resolutionX = static_cast<uint32_t>(GetDeviceCaps(printer, LOGPIXELSX));
    const auto resolutionY = static_cast<uint32_t>(GetDeviceCaps(printer, LOGPIXELSY));
    TPoint offset, paper;
    Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset);
    Escape(printer, GETPHYSPAGESIZE, 0, nullptr, &paper);
    const TBorderTexts borders = PrinterBorders(resolutionX, resolutionY, offset, paper, Printer()->PageWidth());
    SetupForm->LeftMargin->SetText(borders.left);
    SetupForm->RightMargin->SetText(borders.right);
    SetupForm->TopMargin->SetText(borders.top);
    SetupForm->ShowModal();
}
