// Stretched copies by pixel replication: StretchBlt from a bitmap into a
// bitmap or onto a painting window, StretchDIBits from a device-independent
// image onto a page.
#include "GdiStretch.h"

#include "Bitmap.h"
#include "Dib.h"
#include "Gdi.h"
#include "Handles.h"
#include "qt/BgrImage.h"

#include <QImage>
#include <QPainter>
#include <QPaintDevice>
#include <algorithm>
#include <cstdlib>
#include <vector>

int64_t TStretchAxis::SourceOf(int64_t d) const
{
    const int64_t step = extent > 0 ? d - origin : origin - d;
    const int64_t offset = step * (sourceExtent > 0 ? sourceExtent : -sourceExtent) / (extent > 0 ? extent : -extent);
    return sourceExtent > 0 ? sourceOrigin + offset : sourceOrigin - offset;
}

namespace {
constexpr BOOL Done = 1;
constexpr BOOL Failed = 0;

// The part of an axis that lands inside [0, limit): its destination range
// and, for each coordinate in it, the source coordinate or -1 where that
// lies outside [0, sourceLimit).
struct AxisPlan {
    int begin = 0;
    std::vector<int> source;
};

AxisPlan PlanAxis(const TStretchAxis& axis, int limit, int sourceLimit)
{
    AxisPlan plan;
    const int64_t begin = std::max<int64_t>(axis.Begin(), 0);
    const int64_t end = std::min<int64_t>(axis.End(), limit);
    plan.begin = static_cast<int>(begin);
    for (int64_t d = begin; d < end; ++d) {
        const int64_t s = axis.SourceOf(d);
        plan.source.push_back(s >= 0 && s < sourceLimit ? static_cast<int>(s) : -1);
    }
    return plan;
}

// Destination pixels whose source lies outside the bitmap stay as they are.
void StretchIntoBitmap(TBitmap& target, const TBitmap& source, const AxisPlan& columns, const AxisPlan& rows)
{
    for (size_t r = 0; r < rows.source.size(); ++r) {
        if (rows.source[r] < 0)
            continue;
        const uint8_t* from = source.ScanLine(rows.source[r]);
        uint8_t* to = target.ScanLine(rows.begin + static_cast<int>(r)) + static_cast<size_t>(columns.begin) * 3;
        for (size_t c = 0; c < columns.source.size(); ++c, to += 3)
            if (columns.source[c] >= 0)
                std::copy_n(from + static_cast<size_t>(columns.source[c]) * 3, 3, to);
    }
}

// The stretched pixels as an image laid over the window; pixels without a
// source are transparent, so the window keeps what it had there.
void StretchOntoPainter(QPainter& painter, const TBitmap& source, const AxisPlan& columns, const AxisPlan& rows)
{
    std::vector<const uint8_t*> lines;
    for (int row : rows.source)
        lines.push_back(row < 0 ? nullptr : source.ScanLine(row));
    const QImage image = ImageOfRows(lines, columns.source);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(columns.begin, rows.begin, image);
    painter.restore();
}
} // namespace

BOOL StretchBlt(HDC destination, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh,
                uint32_t rop)
{
    TDeviceContext* to = DCOf(destination);
    TDeviceContext* from = DCOf(source);
    if (!to || !from || from->kind != TDeviceContext::Bitmap || !from->bitmap || rop != SRCCOPY)
        return Failed;
    const TStretchAxis horizontal{x, w, sx, sw};
    const TStretchAxis vertical{y, h, sy, sh};
    if (horizontal.Empty() || vertical.Empty())
        return Done;
    const TBitmap& bitmap = *from->bitmap;
    if (to->kind == TDeviceContext::Bitmap && to->bitmap) {
        TBitmap& target = *to->bitmap;
        StretchIntoBitmap(target, bitmap, PlanAxis(horizontal, target.Width(), bitmap.Width()),
                          PlanAxis(vertical, target.Height(), bitmap.Height()));
        return Done;
    }
    if (to->kind == TDeviceContext::Painter && to->painter && to->painter->device()) {
        QPaintDevice* device = to->painter->device();
        StretchOntoPainter(*to->painter, bitmap, PlanAxis(horizontal, device->width(), bitmap.Width()),
                           PlanAxis(vertical, device->height(), bitmap.Height()));
        return Done;
    }
    return Failed;
}

// --- device-independent images -----------------------------------------------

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
