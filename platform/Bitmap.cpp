#include "Bitmap.h"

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
