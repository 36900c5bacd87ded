/*
 * Keeps a TBitmap's pixels as one packed 24-bit block with top-down rows and exports them in two
 * ways. The DIB calls fill memory blocks, and SaveToFile writes a bitmap file. Resize rebuilds
 * that block whenever either dimension changes. Every export builds its header with DIBHeader from
 * the current width and height and hands the row conversion to StoreDIBRows. SaveToFile writes its
 * file header and info header byte by byte in little-endian order, so the file does not depend on
 * the machine's struct layout.
 */
#include "Bitmap.h"

#include "Dib.h"
#include "ReplaceFile.h"

#include <algorithm>
#include <cstring>

void TBitmap::SetWidth(int width)
{
    Resize(width, height_);
}

void TBitmap::SetHeight(int height)
{
    Resize(width_, height);
}

// Keeps the overlapping part of the old picture; new pixels are black.
void TBitmap::Resize(int width, int height)
{
    // Negative sizes become zero, which gives an empty pixel block.
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == width_ && height == height_)
        return;
    // The multiplication is done in size_t, so a large width times height does not overflow int.
    std::vector<uint8_t> resized(static_cast<size_t>(width) * height * 3, 0);
    const size_t keep = static_cast<size_t>(std::min(width, width_)) * 3;
    // ScanLine still uses the old width_ here, so width_ and height_ may change only after the
    // copy. For example, 4x2 resized to 2x3 copies 6 bytes from each of rows 0 and 1 and leaves
    // row 2 black.
    for (int row = 0; row < std::min(height, height_); ++row)
        std::memcpy(resized.data() + static_cast<size_t>(row) * width * 3, ScanLine(row), keep);
    pixels_.swap(resized);
    width_ = width;
    height_ = height;
}

namespace {
constexpr uint32_t FileHeaderSize = 14;

// Writes the lowest byte first: the value 0x0102 with 2 bytes gives 0x02 then 0x01.
void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The header in the file's byte order, whatever the machine's.
void PutInfoHeader(std::vector<uint8_t>& out, const BITMAPINFOHEADER& header)
{
    PutLE(out, header.biSize, 4);
    PutLE(out, static_cast<uint32_t>(header.biWidth), 4);
    PutLE(out, static_cast<uint32_t>(header.biHeight), 4); // positive: bottom-up rows
    PutLE(out, header.biPlanes, 2);
    PutLE(out, header.biBitCount, 2);
    PutLE(out, header.biCompression, 4);
    PutLE(out, header.biSizeImage, 4);
    PutLE(out, static_cast<uint32_t>(header.biXPelsPerMeter), 4);
    PutLE(out, static_cast<uint32_t>(header.biYPelsPerMeter), 4);
    PutLE(out, header.biClrUsed, 4); // no colour table
    PutLE(out, header.biClrImportant, 4);
}
} // namespace

void GetDIBSizes(const TBitmap& bitmap, unsigned& infoHeaderSize, unsigned& imageSize)
{
    // This is the in-memory struct size, because GetDIB copies the struct as the machine lays it
    // out, unlike SaveToFile.
    infoHeaderSize = sizeof(BITMAPINFOHEADER);
    imageSize = DIBHeader(bitmap.Width(), bitmap.Height()).biSizeImage;
}

bool GetDIB(const TBitmap& bitmap, void* bitmapInfo, void* bits)
{
    const BITMAPINFOHEADER header = DIBHeader(bitmap.Width(), bitmap.Height());
    std::memcpy(bitmapInfo, &header, sizeof header);
    StoreDIBRows(bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(), static_cast<uint8_t*>(bits));
    return true;
}

void TBitmap::SaveToFile(const String& fileName) const
{
    const BITMAPINFOHEADER header = DIBHeader(width_, height_);
    // The pixel block starts right after the 14-byte file header and the info header.
    const uint32_t offset = FileHeaderSize + header.biSize;
    std::vector<uint8_t> file;
    // The whole file is reserved up front, so running out of memory raises EOutOfMemory before
    // anything is written.
    RaisingOutOfMemory([&] { file.reserve(offset + header.biSizeImage); });
    file.push_back('B');
    file.push_back('M');
    // The file's total length: both headers plus the image.
    PutLE(file, offset + header.biSizeImage, 4);
    PutLE(file, 0, 2); // reserved
    PutLE(file, 0, 2); // reserved
    PutLE(file, offset, 4);
    PutInfoHeader(file, header);
    // The pixel block is first zero-filled to its full size and then overwritten in place by
    // StoreDIBRows.
    file.resize(offset + header.biSizeImage);
    StoreDIBRows(ScanLine(0), width_, height_, file.data() + offset);
    ReplaceFile(fileName, file.data(), file.size());
}
