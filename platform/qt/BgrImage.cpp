/*
 * Builds a Qt image from rows of 3-byte B, G, R pixels, taking one chosen source column for each
 * image column.
 */
#include "qt/BgrImage.h"

QImage ImageOfRows(const std::vector<const uint8_t*>& rows, const std::vector<int>& columns)
{
    QImage image(static_cast<int>(columns.size()), static_cast<int>(rows.size()), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r])
            continue;
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(r)));
        for (size_t c = 0; c < columns.size(); ++c) {
            if (columns[c] < 0)
                continue;
            // Column 2 of a row starts at byte 6; its bytes are reordered into qRgb's red, green,
            // blue.
            const uint8_t* bgr = rows[r] + static_cast<size_t>(columns[c]) * 3;
            to[c] = qRgb(bgr[2], bgr[1], bgr[0]);
        }
    }
    return image;
}
