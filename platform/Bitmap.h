// Device-independent bitmaps: the capture and the magnifier's picture.
#pragma once

#include "Classes.h"
#include "Graphics.h"

#include <vector>

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// Pixels are kept 24 bits deep, rows top-down, each row B, G, R per pixel
// with no padding.
class TBitmap : public TObject {
public:
    TBitmap() : canvas_(this) {}
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    // The bitmap's canvas; its Handle() is a device context on the pixels.
    TCanvas* Canvas() { return &canvas_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int width);
    void SetHeight(int height);
    TPixelFormat PixelFormat() const { return pixelFormat_; }
    void SetPixelFormat(TPixelFormat format) { pixelFormat_ = format; }

    uint8_t* ScanLine(int row) { return pixels_.data() + static_cast<size_t>(row) * RowBytes(); }
    const uint8_t* ScanLine(int row) const { return pixels_.data() + static_cast<size_t>(row) * RowBytes(); }
    size_t RowBytes() const { return static_cast<size_t>(width_) * 3; }

    // Writes an uncompressed Windows bitmap file, rows bottom-up, in the
    // file's place (ReplaceFile). Raises EFCreateError or EWriteError, or
    // EOutOfMemory "Out of memory" when there is no memory for the file's
    // bytes; SafeCall shows any other std::bad_alloc with that text too.
    void SaveToFile(const String& fileName) const;

private:
    void Resize(int width, int height);
    int width_ = 0;
    int height_ = 0;
    TPixelFormat pixelFormat_ = pf24bit;
    std::vector<uint8_t> pixels_;
    TCanvas canvas_;
};

// The byte sizes of the two blocks of the bitmap's image.
void GetDIBSizes(const TBitmap& bitmap, unsigned& infoHeaderSize, unsigned& imageSize);
// Fills blocks of at least those sizes with the whole bitmap, 24 bits per
// pixel, bottom-up.
bool GetDIB(const TBitmap& bitmap, void* bitmapInfo, void* bits);
