// Windows bitmap files written by TBitmap, and the file rules every image
// save shares: what a failed create or a failed write leaves on disk.
#include <gtest/gtest.h>

#include "Bitmap.h"
#include "SysUtils.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The test name and process id keep concurrent runs apart. Removing first keeps files left by an
// earlier run from affecting the existence and size checks.
fs::path TempDir(const char* name)
{
    fs::path dir = fs::temp_directory_path() / (String("vistrel-bmp-") + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Writes 24-bit pixels as blue, green, red at 3 bytes each. The values depend on x and y, so a
// swapped row or channel changes the bytes. For example, pixel (1,0) is 10, 101, 200, the second
// triple of the top row below. The casts wrap values past 255.
void Paint(TBitmap& bitmap, int width, int height)
{
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = bitmap.ScanLine(y) + x * 3;
            p[0] = static_cast<uint8_t>(10 * x + y);       // blue
            p[1] = static_cast<uint8_t>(100 + x);          // green
            p[2] = static_cast<uint8_t>(200 + y);          // red
        }
}

} // namespace

TEST(BmpFile, SmallOddWidthBitmapIsWrittenByteForByte)
{
    TBitmap bitmap;
    Paint(bitmap, 3, 2);
    const fs::path file = TempDir("exact") / "small.bmp";
    bitmap.SaveToFile(file.string());
    // Each row holds 3 x 3 = 9 bytes, padded to 12; two rows make 24 bytes of data, and 54 + 24
    // gives the file size of 78.
    const std::vector<uint8_t> expected = {
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,           // file header: size 78, data at 54
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,       // info header: 3 x 2, 1 plane, 24 bits
        0, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,        // uncompressed, 24 bytes of rows
        0, 0, 0, 0, 0, 0, 0, 0,                                 // no colour table
        1, 100, 201, 11, 101, 201, 21, 102, 201, 0, 0, 0,       // bottom row first, padded to 12
        0, 100, 200, 10, 101, 200, 20, 102, 200, 0, 0, 0,       // then the top row
    };
    EXPECT_EQ(ReadAll(file), expected);
}

TEST(BmpFile, RowsArePaddedToFourBytesForEveryWidth)
{
    const fs::path dir = TempDir("padding");
    for (int width : {1, 2, 3, 4, 5, 7, 8}) {
        TBitmap bitmap;
        Paint(bitmap, width, 3);
        const fs::path file = dir / ("w" + std::to_string(width) + ".bmp");
        bitmap.SaveToFile(file.string());
        const std::vector<uint8_t> data = ReadAll(file);
        // This rounds the row length up to a multiple of four. For example, width 5 gives 15
        // bytes, then (15 + 3) / 4 * 4 = 16.
        const size_t stride = (width * 3 + 3) / 4 * 4;
        ASSERT_EQ(data.size(), 54 + stride * 3) << "width " << width;
        for (int row = 0; row < 3; ++row) {
            // Rows are stored bottom-up, so in-memory row r sits at stored index 2 - r.
            const uint8_t* stored = data.data() + 54 + (2 - row) * stride;
            EXPECT_EQ(0, std::memcmp(stored, bitmap.ScanLine(row), width * 3)) << "width " << width;
            for (size_t pad = width * 3; pad < stride; ++pad)
                EXPECT_EQ(stored[pad], 0) << "width " << width;
        }
    }
}

TEST(BmpFile, AnExistingFileIsReplaced)
{
    const fs::path file = TempDir("replace") / "shot.bmp";
    std::ofstream(file) << std::string(10000, 'x');
    TBitmap bitmap;
    Paint(bitmap, 4, 4);
    bitmap.SaveToFile(file.string());
    // 54 + 48 = 102 bytes: the earlier 10000 bytes must be cut away, not partly overwritten. Width
    // 4 needs no padding, since 12 bytes is already a multiple of four.
    EXPECT_EQ(fs::file_size(file), 54u + 12 * 4);
}

TEST(BmpFile, AFileThatCannotBeCreatedRaisesCannotCreateFile)
{
    const fs::path dir = TempDir("create");
    TBitmap bitmap;
    Paint(bitmap, 2, 2);
    // One path lies in a folder that does not exist, and one is an existing directory. Both must
    // raise the create error that names the path.
    for (const fs::path& path : {dir / "missing" / "x.bmp", dir}) {
        try {
            bitmap.SaveToFile(path.string());
            ADD_FAILURE() << "no error for " << path;
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.Message, "Cannot create file " + path.string());
        }
    }
    // A failed save must not create the missing folder on its way.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// A write that fails part-way (here: the file-size limit) must not leave a
// truncated file that looks like a picture.
TEST(BmpFile, AWriteFailingPartWayRaisesStreamWriteErrorAndLeavesNoFile)
{
    const fs::path file = TempDir("partial") / "big.bmp";
    TBitmap bitmap;
    Paint(bitmap, 200, 200);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 4096 bytes is far below the 54 + 120000 bytes that the 200 x 200 picture needs, so the write
    // fails partway.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    String message;
    try {
        bitmap.SaveToFile(file.string());
    } catch (const EWriteError& error) {
        message = error.Message;
    }
    // The limit and the signal handler are restored right after the save, before any check, so the
    // rest of the run writes without the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(message, "Stream write error");
    EXPECT_FALSE(fs::exists(file));
}

TEST(BmpFile, AFullDeviceIsRefusedAndStaysInPlace)
{
    TBitmap bitmap;
    Paint(bitmap, 8, 8);
    try {
        bitmap.SaveToFile("/dev/full");
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Message, "Cannot create file /dev/full");
    }
    // Here the expected error is the create error, not the write error, and the device node must
    // remain a character device afterwards. The save must not remove or replace it.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}
