#include "Bitmap.h"

#include "SysUtils.h"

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
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == width_ && height == height_)
        return;
    std::vector<uint8_t> resized(static_cast<size_t>(width) * height * 3, 0);
    const size_t keep = static_cast<size_t>(std::min(width, width_)) * 3;
    for (int row = 0; row < std::min(height, height_); ++row)
        std::memcpy(resized.data() + static_cast<size_t>(row) * width * 3, ScanLine(row), keep);
    pixels_.swap(resized);
    width_ = width;
    height_ = height;
}

namespace {
constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 40;

void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
} // namespace

void TBitmap::SaveToFile(const String& fileName) const
{
    const size_t stride = (RowBytes() + 3) & ~size_t(3);
    const uint32_t imageSize = static_cast<uint32_t>(stride * height_);
    const uint32_t offset = FileHeaderSize + InfoHeaderSize;
    std::vector<uint8_t> file;
    file.reserve(offset + imageSize);
    file.push_back('B');
    file.push_back('M');
    PutLE(file, offset + imageSize, 4);
    PutLE(file, 0, 2);                // reserved
    PutLE(file, 0, 2);                // reserved
    PutLE(file, offset, 4);
    PutLE(file, InfoHeaderSize, 4);
    PutLE(file, static_cast<uint32_t>(width_), 4);
    PutLE(file, static_cast<uint32_t>(height_), 4); // positive: bottom-up rows
    PutLE(file, 1, 2);                // planes
    PutLE(file, 24, 2);               // bits per pixel
    PutLE(file, 0, 4);                // BI_RGB, uncompressed
    PutLE(file, imageSize, 4);
    PutLE(file, 0, 4);                // horizontal resolution
    PutLE(file, 0, 4);                // vertical resolution
    PutLE(file, 0, 4);                // colours used: no table
    PutLE(file, 0, 4);                // important colours
    file.resize(offset + imageSize, 0); // padding bytes stay zero
    for (int row = 0; row < height_; ++row)
        std::memcpy(file.data() + offset + static_cast<size_t>(height_ - 1 - row) * stride, ScanLine(row),
                    RowBytes());
    TFileStream stream(fileName);
    stream.WriteBuffer(file.data(), file.size());
    stream.Close();
}
