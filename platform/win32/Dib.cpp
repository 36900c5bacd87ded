#include "Dib.h"

#include "GdiStretch.h"
#include "Handles.h"
#include "qt/BgrImage.h"

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <cstring>
#include <vector>

size_t DIBRowBytes(int width)
{
    return (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
}

BITMAPINFOHEADER DIBHeader(int width, int height)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<uint32_t>(DIBRowBytes(width) * height);
    return header;
}

void StoreDIBRows(const uint8_t* topDownRows, int width, int height, uint8_t* bits)
{
    if (width <= 0)
        return;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    const size_t stride = DIBRowBytes(width);
    for (int row = 0; row < height; ++row) {
        uint8_t* line = bits + stride * static_cast<size_t>(height - 1 - row);
        std::memcpy(line, topDownRows + rowBytes * row, rowBytes);
        std::memset(line + rowBytes, 0, stride - rowBytes);
    }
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
    // The k-th pixel along an axis's way; the way runs backwards when the
    // destination extent is negative, so the strip is laid out reversed.
    auto sourceAt = [](const TStretchAxis& axis, int shown, int count) {
        const int64_t step = axis.extent > 0 ? shown : count - 1 - shown;
        return axis.sourceExtent > 0 ? axis.sourceOrigin + step : axis.sourceOrigin - step;
    };
    std::vector<const uint8_t*> lines(static_cast<size_t>(height), nullptr);
    for (int r = 0; r < height; ++r) {
        const int64_t y = sourceAt(rows, r, height);
        if (y >= 0 && y < imageHeight)
            lines[r] = bits + rowBytes * static_cast<size_t>(header.biHeight > 0 ? imageHeight - 1 - y : y);
    }
    std::vector<int> picked(static_cast<size_t>(width), -1);
    for (int c = 0; c < width; ++c) {
        const int64_t x = sourceAt(columns, c, width);
        if (x >= 0 && x < header.biWidth)
            picked[c] = static_cast<int>(x);
    }
    return ImageOfRows(lines, picked);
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
