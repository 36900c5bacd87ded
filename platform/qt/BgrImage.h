// 24-bit B, G, R pixel rows as a Qt image: the one conversion the block
// copies, the printed images and the clipboard share. For the layer's own
// files.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

// Pixel (c, r) of the image shows pixel columns[c] of rows[r]; where the row
// is null or the column negative the image stays transparent.
QImage ImageOfRows(const std::vector<const uint8_t*>& rows, const std::vector<int>& columns);
