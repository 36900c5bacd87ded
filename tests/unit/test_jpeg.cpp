// JPEG files written by TJPEGImage: their structure marker by marker, and
// their pixels decoded again.
#include <gtest/gtest.h>

#include "Jpeg.h"

#include <QImage>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <filesystem>
#include <fstream>
#include <random>

#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

struct Segment {
    uint8_t marker;
    Bytes body; // without the length field
};

// SOI, the marker segments up to SOS (its header included), the entropy
// coded data and the markers after it.
struct JpegStructure {
    std::vector<Segment> segments;
    Bytes scanData;
    std::vector<uint8_t> markersAfterScan;
};

JpegStructure Parse(const Bytes& data)
{
    JpegStructure result;
    size_t at = 0;
    EXPECT_GE(data.size(), 4u);
    EXPECT_EQ(data[0], 0xFF);
    EXPECT_EQ(data[1], 0xD8);
    result.segments.push_back({0xD8, {}});
    at = 2;
    while (at + 4 <= data.size()) {
        EXPECT_EQ(data[at], 0xFF);
        const uint8_t marker = data[at + 1];
        const size_t length = (data[at + 2] << 8) | data[at + 3];
        result.segments.push_back({marker, Bytes(data.begin() + at + 4, data.begin() + at + 2 + length)});
        at += 2 + length;
        if (marker == 0xDA)
            break;
    }
    // Entropy-coded data: a 0xFF is followed by 0x00 (stuffing) or a marker.
    while (at < data.size()) {
        if (data[at] == 0xFF && at + 1 < data.size() && data[at + 1] != 0x00) {
            result.markersAfterScan.push_back(data[at + 1]);
            at += 2;
            continue;
        }
        if (result.markersAfterScan.empty())
            result.scanData.push_back(data[at]);
        at += data[at] == 0xFF ? 2 : 1;
    }
    return result;
}

Bytes ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

String ReadText(const fs::path& path)
{
    const Bytes bytes = ReadAll(path);
    return String(bytes.begin(), bytes.end());
}

// Allocations of this size fail while it is not 0 (operator new below).
std::atomic<size_t> refusedSize{0};

void RefuseAllocationsOf(size_t size)
{
    refusedSize = size;
}

fs::path TempFile(const char* name)
{
    const fs::path dir = fs::temp_directory_path() / ("vistrel-jpeg-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir / name;
}

// Standard Huffman tables of ITU-T T.81 Annex K.3: code counts for the
// lengths 1..16, then the symbols.
const Bytes dcLuminance = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const Bytes dcChrominance = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const Bytes acLuminance = {
    0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d,
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07,
    0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0,
    0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28,
    0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49,
    0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
    0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
    0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7,
    0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5,
    0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8,
    0xf9, 0xfa};
const Bytes acChrominance = {
    0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77,
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71,
    0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0,
    0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26,
    0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48,
    0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68,
    0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87,
    0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5,
    0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
    0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
    0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8,
    0xf9, 0xfa};

Bytes WithHeader(uint8_t classAndId, const Bytes& table)
{
    Bytes body(table.size() + 1);
    body[0] = classAndId;
    std::copy(table.begin(), table.end(), body.begin() + 1);
    return body;
}

// A grey picture: red = green = blue gives Cb = Cr = 128 everywhere, so the
// 2 x 2 chroma sampling drops nothing.
void PaintGrey(TBitmap& bitmap, int width, int height)
{
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t v = static_cast<uint8_t>((x * 9 + y * 4 + ((x / 5) ^ (y / 3)) * 23) & 255);
            std::fill_n(bitmap.ScanLine(y) + x * 3, 3, v);
        }
}

// Smooth colour with noise on every channel, like a photograph.
void PaintNoisy(TBitmap& bitmap, int width, int height)
{
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-24, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = bitmap.ScanLine(y) + x * 3;
            const int base[3] = {60 + x, 90 + y / 2, 160 + static_cast<int>(40 * std::sin(x * 0.1 + y * 0.07))};
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::clamp(base[c] + noise(random), 0, 255));
        }
}

struct Difference {
    int maximum = 0;
    double mean = 0;
    double maximumLuma = 0; // brightness, 0.299 R + 0.587 G + 0.114 B
};

double Luma(int r, int g, int b)
{
    return 0.299 * r + 0.587 * g + 0.114 * b;
}

Difference Compare(const TBitmap& source, const fs::path& file)
{
    QImage decoded(QString::fromStdString(file.string()), "JPG");
    EXPECT_EQ(decoded.width(), source.Width());
    EXPECT_EQ(decoded.height(), source.Height());
    decoded = decoded.convertToFormat(QImage::Format_RGB888);
    Difference result;
    double sum = 0;
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x) {
            const uint8_t* bgr = source.ScanLine(y) + x * 3;
            const uchar* rgb = decoded.constScanLine(y) + x * 3;
            result.maximumLuma = std::max(result.maximumLuma, std::abs(Luma(bgr[2], bgr[1], bgr[0]) -
                                                                       Luma(rgb[0], rgb[1], rgb[2])));
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(int(bgr[2 - c]) - int(rgb[c]));
                result.maximum = std::max(result.maximum, d);
                sum += d;
            }
        }
    result.mean = sum / (3.0 * source.Width() * source.Height());
    return result;
}

// Encodes a bitmap the way the program saves a capture.
fs::path SaveAtQualityHundred(const TBitmap& bitmap, const char* name)
{
    TJPEGImage jpeg;
    jpeg.CompressionQuality = 100;
    jpeg.Assign(&bitmap);
    const fs::path file = TempFile(name);
    jpeg.SaveToFile(file.string());
    return file;
}

} // namespace

// Every allocation of the test program, through the seam above.
void* operator new(size_t size)
{
    if (size != 0 && size == refusedSize.load(std::memory_order_relaxed))
        throw std::bad_alloc();
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}

TEST(JpegFile, MarkersSettingsAndTablesAreThoseOfBaselineJfifAtQualityHundred)
{
    TBitmap bitmap;
    PaintNoisy(bitmap, 37, 21);
    const fs::path file = SaveAtQualityHundred(bitmap, "structure.jpg");
    const JpegStructure jpg = Parse(ReadAll(file));

    std::vector<uint8_t> markers;
    for (const Segment& segment : jpg.segments)
        markers.push_back(segment.marker);
    // SOI, APP0, DQT, DQT, SOF0, DHT x 4, SOS; then the data and EOI only.
    EXPECT_EQ(markers, (std::vector<uint8_t>{0xD8, 0xE0, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA}));
    EXPECT_EQ(jpg.markersAfterScan, std::vector<uint8_t>{0xD9}); // no restart markers
    ASSERT_EQ(jpg.segments.size(), 10u);

    // JFIF 1.01, density unit 0, density 1 x 1, no thumbnail.
    EXPECT_EQ(jpg.segments[1].body, (Bytes{'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}));
    // Two tables of 8-bit precision, all 64 entries 1.
    Bytes table0(65, 1), table1(65, 1);
    table0[0] = 0x00;
    table1[0] = 0x01;
    EXPECT_EQ(jpg.segments[2].body, table0);
    EXPECT_EQ(jpg.segments[3].body, table1);
    // Precision 8, height 21, width 37; Y 2x2 table 0, Cb and Cr 1x1 table 1.
    EXPECT_EQ(jpg.segments[4].body, (Bytes{8, 0, 21, 0, 37, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}));
    EXPECT_EQ(jpg.segments[5].body, WithHeader(0x00, dcLuminance));
    EXPECT_EQ(jpg.segments[6].body, WithHeader(0x10, acLuminance));
    EXPECT_EQ(jpg.segments[7].body, WithHeader(0x01, dcChrominance));
    EXPECT_EQ(jpg.segments[8].body, WithHeader(0x11, acChrominance));
    // One interleaved scan: Y with tables 0/0, Cb and Cr with 1/1, spectral
    // selection 0..63, no successive approximation.
    EXPECT_EQ(jpg.segments[9].body, (Bytes{3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0}));
    EXPECT_FALSE(jpg.scanData.empty());
}

TEST(JpegFile, GreyPictureDecodesWithinOneLevel)
{
    TBitmap bitmap;
    PaintGrey(bitmap, 64, 48);
    const fs::path file = SaveAtQualityHundred(bitmap, "grey.jpg");
    EXPECT_LE(Compare(bitmap, file).maximum, 1);
}

TEST(JpegFile, NoisyColourPictureDecodesCloseToTheSource)
{
    TBitmap bitmap;
    PaintNoisy(bitmap, 160, 120);
    const fs::path file = SaveAtQualityHundred(bitmap, "noisy.jpg");
    // Chroma at half resolution loses the colour noise, not the brightness.
    const Difference difference = Compare(bitmap, file);
    // Bounds: brightness within 3 levels anywhere; each channel within 10
    // levels on average and 56 at worst (the noise is +-24 per channel).
    EXPECT_LE(difference.maximumLuma, 3.0);
    EXPECT_LE(difference.mean, 10.0);
    EXPECT_LE(difference.maximum, 56);
}

TEST(JpegFile, TheImageIsACopyTakenAtAssign)
{
    TBitmap bitmap;
    PaintGrey(bitmap, 16, 16);
    TJPEGImage jpeg;
    jpeg.CompressionQuality = 100;
    jpeg.Assign(&bitmap);
    PaintNoisy(bitmap, 8, 8);
    jpeg.Compress();
    EXPECT_EQ(jpeg.Width(), 16);
    const fs::path file = TempFile("copy.jpg");
    jpeg.SaveToFile(file.string());
    EXPECT_EQ(QImage(QString::fromStdString(file.string())).width(), 16);
}

// An encoding that fails leaves an existing file as it was. Among the causes:
// the encoder's buffer doubles as the picture grows, and a doubling that
// memory refuses must end the save instead of the encoder waiting for room
// that never comes.
TEST(JpegFile, AFailedEncodingRaisesItsErrorAndLeavesTheFileAsItWas)
{
    const struct {
        const char* what;
        int width, height;
        size_t refused;  // the allocation size memory refuses, 0 for none
        String message;
    } cases[] = {
        {"an empty picture", 0, 0, 0, Format("JPEG error #%d", JERR_EMPTY_IMAGE)},
        {"a buffer that cannot grow", 640, 480, 256 * 1024, "Out of memory"},
    };
    for (const auto& c : cases) {
        TBitmap bitmap;
        PaintNoisy(bitmap, c.width, c.height);
        TJPEGImage jpeg;
        jpeg.CompressionQuality = 100;
        jpeg.Assign(&bitmap);
        const fs::path file = TempFile("failed.jpg");
        std::ofstream(file) << "old contents";
        String message;
        alarm(20);  // an encoder that waits for ever fails the test instead of holding it
        RefuseAllocationsOf(c.refused);
        try {
            jpeg.SaveToFile(file.string());
        } catch (const Exception& error) {
            message = error.Message;
        }
        RefuseAllocationsOf(0);
        alarm(0);
        EXPECT_EQ(message, c.message) << c.what;
        EXPECT_EQ(ReadText(file), "old contents") << c.what;
        if (c.width > 0) {  // with memory back, the same object saves
            jpeg.SaveToFile(file.string());
            EXPECT_EQ(QImage(QString::fromStdString(file.string())).width(), c.width) << c.what;
        }
    }
}

TEST(JpegFile, AFileThatCannotBeCreatedRaisesCannotCreateFile)
{
    TBitmap bitmap;
    PaintGrey(bitmap, 8, 8);
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    const String path = TempFile("no-such-folder").string() + "/x.jpg";
    try {
        jpeg.SaveToFile(path);
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Message, "Cannot create file " + path);
    }
}
