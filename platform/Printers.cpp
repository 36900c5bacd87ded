#include "Printers.h"

#include "Bitmap.h"
#include "GdiStretch.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdlib>
#include <cstring>

namespace {
TPrinter* thePrinter = nullptr;

size_t DIBRowBytes(int width)
{
    return (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
}
} // namespace

// --- the printer object ----------------------------------------------------

TPrinter::TPrinter()
{
    TDeviceContext context;
    context.kind = TDeviceContext::Painter;
    handle_ = RegisterDC(context);
}

TPrinter::~TPrinter()
{
    if (painter_)
        EndDoc();
    UnregisterDC(handle_);
    delete printer_;
}

TPrinter* Printer()
{
    // Made once and kept to the very end: the QPrinter must not be torn
    // down after the Qt application by static destruction.
    if (!thePrinter)
        thePrinter = new TPrinter();
    return thePrinter;
}

QPrinter* TPrinter::Device()
{
    if (printer_)
        return printer_;
    QPrinterInfo chosen = QPrinterInfo::defaultPrinter();
    if (chosen.isNull()) {
        const QList<QPrinterInfo> installed = QPrinterInfo::availablePrinters();
        if (installed.isEmpty())
            throw EPrinter("There is no default printer currently selected");
        chosen = installed.front();
    }
    printer_ = new QPrinter(chosen, QPrinter::HighResolution);
    return printer_;
}

HDC TPrinter::Handle()
{
    Device();
    return handle_;
}

int TPrinter::PageWidth()
{
    return GetDeviceCaps(Handle(), HORZRES);
}

void TPrinter::BeginDoc()
{
    if (painter_)
        throw EPrinter("Printing in progress");
    QPrinter* device = Device();
    device->setDocName(QString::fromStdString(Title));
    auto* painter = new QPainter();
    if (!painter->begin(device)) {
        delete painter;
        throw EPrinter("The print job could not be started on " + device->printerName().toStdString());
    }
    painter_ = painter;
    DCOf(handle_)->painter = painter_;
}

void TPrinter::EndDoc()
{
    if (!painter_)
        return;
    // Ending the painter ends the page and hands the job to CUPS.
    painter_->end();
    delete painter_;
    painter_ = nullptr;
    DCOf(handle_)->painter = nullptr;
}

// --- capabilities and escapes ---------------------------------------------

int GetDeviceCaps(HDC dc, int index)
{
    const QPaintDevice* device = nullptr;
    if (thePrinter && dc == thePrinter->handle_)
        device = thePrinter->printer_;
    else if (const TDeviceContext* context = DCOf(dc); context && context->painter)
        device = context->painter->device();
    if (!device)
        return 0;
    switch (index) {
    case LOGPIXELSX:
        return device->logicalDpiX();
    case LOGPIXELSY:
        return device->logicalDpiY();
    case HORZRES:
        return device->width();
    default:
        return 0;
    }
}

int Escape(HDC dc, int escape, int, const void*, void* output)
{
    if (!thePrinter || dc != thePrinter->handle_ || !thePrinter->printer_ || !output)
        return 0;
    const QPrinter& printer = *thePrinter->printer_;
    const QPageLayout layout = printer.pageLayout();
    TPoint answer;
    if (escape == GETPRINTINGOFFSET) {
        const QPoint corner = layout.paintRectPixels(printer.resolution()).topLeft();
        answer = TPoint{corner.x(), corner.y()};
    } else if (escape == GETPHYSPAGESIZE) {
        const QSize paper = layout.fullRectPixels(printer.resolution()).size();
        answer = TPoint{paper.width(), paper.height()};
    } else
        return 0;
    std::memcpy(output, &answer, sizeof answer);
    return 1;
}

// --- device-independent images ---------------------------------------------

void GetDIBSizes(const TBitmap& bitmap, unsigned& infoHeaderSize, unsigned& imageSize)
{
    infoHeaderSize = sizeof(BITMAPINFOHEADER);
    imageSize = static_cast<unsigned>(DIBRowBytes(bitmap.Width()) * bitmap.Height());
}

bool GetDIB(const TBitmap& bitmap, void* bitmapInfo, void* bits)
{
    unsigned infoSize = 0, imageSize = 0;
    GetDIBSizes(bitmap, infoSize, imageSize);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = bitmap.Width();
    header.biHeight = bitmap.Height();
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = imageSize;
    std::memcpy(bitmapInfo, &header, sizeof header);
    const size_t rowBytes = DIBRowBytes(bitmap.Width());
    auto* out = static_cast<uint8_t*>(bits);
    for (int row = 0; row < bitmap.Height(); ++row) {
        uint8_t* line = out + rowBytes * (bitmap.Height() - 1 - row);
        std::memcpy(line, bitmap.ScanLine(row), bitmap.RowBytes());
        std::memset(line + bitmap.RowBytes(), 0, rowBytes - bitmap.RowBytes());
    }
    return true;
}

namespace {
// The source pixels in the order the destination shows them, left to right
// and top down; pixels outside the image are transparent.
QImage SourceStrip(const BITMAPINFOHEADER& header, const uint8_t* bits, const TStretchAxis& columns,
                   const TStretchAxis& rows)
{
    const int width = static_cast<int>(std::abs(columns.sourceExtent));
    const int height = static_cast<int>(std::abs(rows.sourceExtent));
    const int imageHeight = std::abs(header.biHeight);
    const size_t rowBytes = DIBRowBytes(header.biWidth);
    QImage strip(width, height, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    // The k-th pixel along an axis's way; the way runs backwards when the
    // destination extent is negative, so the strip is laid out reversed.
    auto sourceAt = [](const TStretchAxis& axis, int shown, int count) {
        const int64_t step = axis.extent > 0 ? shown : count - 1 - shown;
        return axis.sourceExtent > 0 ? axis.sourceOrigin + step : axis.sourceOrigin - step;
    };
    for (int r = 0; r < height; ++r) {
        const int64_t y = sourceAt(rows, r, height);
        if (y < 0 || y >= imageHeight)
            continue;
        const int64_t stored = header.biHeight > 0 ? imageHeight - 1 - y : y;
        const uint8_t* line = bits + rowBytes * static_cast<size_t>(stored);
        auto* to = reinterpret_cast<QRgb*>(strip.scanLine(r));
        for (int c = 0; c < width; ++c) {
            const int64_t x = sourceAt(columns, c, width);
            if (x < 0 || x >= header.biWidth)
                continue;
            const uint8_t* bgr = line + static_cast<size_t>(x) * 3;
            to[c] = qRgb(bgr[2], bgr[1], bgr[0]);
        }
    }
    return strip;
}
} // namespace

int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, unsigned usage, uint32_t rop)
{
    const TDeviceContext* context = DCOf(dc);
    if (!context || !context->painter || !bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY)
        return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biBitCount != 24 || header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight == 0)
        return 0;
    const TStretchAxis columns{x, width, sourceX, sourceWidth};
    const TStretchAxis rows{y, height, sourceY, sourceHeight};
    if (columns.Empty() || rows.Empty())
        return 0;
    const QImage strip = SourceStrip(header, static_cast<const uint8_t*>(bits), columns, rows);
    // The page gets the source pixels scaled into the rectangle: each one a
    // sharp block, the printer's or viewer's own pixel replication.
    QPainter& painter = *context->painter;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRectF target(static_cast<qreal>(columns.Begin()), static_cast<qreal>(rows.Begin()),
                        static_cast<qreal>(columns.End() - columns.Begin()),
                        static_cast<qreal>(rows.End() - rows.Begin()));
    painter.drawImage(target, strip);
    painter.restore();
    return std::abs(sourceHeight);
}
