// Device-independent images: 24-bit pixel blocks with their header, as the
// BMP writer stores them and as StretchDIBits draws them onto a page.
#pragma once

#include "WinTypes.h"

#include <cstddef>

constexpr uint32_t DIB_RGB_COLORS = 0;

// A device-independent image: the header block is a BITMAPINFOHEADER (then
// the colour table, which 24-bit images have none of), the pixel block the
// rows bottom-up when the height is positive, each padded to 4 bytes.
#pragma pack(push, 1)
struct BITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
struct RGBQUAD {
    uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
#pragma pack(pop)
constexpr uint32_t BI_RGB = 0;

// The pixel block's row stride: 24-bit rows, each padded to 4 bytes.
size_t DIBRowBytes(int width);
// The header of a bottom-up 24-bit image of that size.
BITMAPINFOHEADER DIBHeader(int width, int height);
// Writes height rows of width 24-bit pixels, given top-down and unpadded,
// as the pixel block of that image (DIBRowBytes(width) * height bytes).
void StoreDIBRows(const uint8_t* topDownRows, int width, int height, uint8_t* bits);
