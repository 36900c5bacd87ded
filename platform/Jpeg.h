// JPEG image object: encodes a bitmap through libjpeg.
#pragma once

#include "Bitmap.h"

#include <vector>

class TJPEGImage : public TObject {
public:
    int CompressionQuality = 75;

    // Takes a copy of the bitmap's pixels.
    void Assign(const TBitmap* bitmap);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Encodes the copied pixels afresh: baseline JFIF, YCbCr 4:2:0, the
    // floating-point DCT, standard Huffman tables. Raises EJPEG
    // "JPEG error #<library message number>", or EOutOfMemory when memory
    // for the encoding runs out.
    void Compress();
    // The data of the last Compress.
    const uint8_t* Data() const { return encoded_.data(); }
    size_t DataSize() const { return encodedSize_; }

    // Encodes, then puts the bytes in the file's place (ReplaceFile): a
    // failed encoding leaves an existing file as it was, and so does a write
    // that finds no room or no right; ReplaceFile says what else it keeps.
    void SaveToFile(const String& fileName);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;   // B, G, R, rows top-down, no padding
    std::vector<uint8_t> encoded_;  // grows, never shrinks: reused by every save
    size_t encodedSize_ = 0;
};
