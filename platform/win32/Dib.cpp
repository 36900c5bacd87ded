/*
 * Builds headers and pixel blocks of bottom-up 24-bit device-independent images from top-down,
 * unpadded pixel rows.
 */
#include "Dib.h"

#include <cstring>

size_t DIBRowBytes(int width)
{
    // Rounds width times 3 up to a multiple of 4: width 5 gives 15 bytes, padded to 16; width 4
    // gives exactly 12.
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
        // The top row goes last: with height 3, row 0 fills the block's third line.
        uint8_t* line = bits + stride * static_cast<size_t>(height - 1 - row);
        std::memcpy(line, topDownRows + rowBytes * row, rowBytes);
        // The padding bytes are zeroed rather than left as they were.
        std::memset(line + rowBytes, 0, stride - rowBytes);
    }
}
