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

fs::path TempDir(const char* name)
{
    fs::path dir = fs::temp_directory_path() / (String("vistrel-bmp-") + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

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
        const size_t stride = (width * 3 + 3) / 4 * 4;
        ASSERT_EQ(data.size(), 54 + stride * 3) << "width " << width;
        for (int row = 0; row < 3; ++row) {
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
    EXPECT_EQ(fs::file_size(file), 54u + 12 * 4);
}

TEST(BmpFile, AFileThatCannotBeCreatedRaisesCannotCreateFile)
{
    const fs::path dir = TempDir("create");
    TBitmap bitmap;
    Paint(bitmap, 2, 2);
    for (const fs::path& path : {dir / "missing" / "x.bmp", dir}) {
        try {
            bitmap.SaveToFile(path.string());
            ADD_FAILURE() << "no error for " << path;
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.Message, "Cannot create file " + path.string());
        }
    }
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
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    String message;
    try {
        bitmap.SaveToFile(file.string());
    } catch (const EWriteError& error) {
        message = error.Message;
    }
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
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// Only a regular file is replaced or a new one made: a FIFO (which would
// block the open until it had a reader), a device or a folder standing at
// the name is refused at once, gets not a byte and stays what it was.
TEST(FileStream, OnlyARegularFileIsCreatedOrReplaced)
{
    const fs::path dir = TempDir("kinds");
    const fs::path name = dir / "x.jpg", target = dir / "target";
    int reader = -1;
    auto node = [](const fs::path& at, unsigned minorNumber) {
        ASSERT_EQ(mknod(at.c_str(), S_IFCHR | 0666, makedev(1, minorNumber)), 0) << at;
    };
    auto fifo = [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0666), 0) << at; };
    auto link = [&] { fs::create_symlink(target, name); };
    const struct {
        const char* name;
        std::function<void()> make;
        bool created;
    } cases[] = {
        {"regular file", [&] { std::ofstream(name) << std::string(10000, 'x'); }, true},
        {"missing", [] {}, true},
        {"link to a regular file", [&] { std::ofstream(target) << "old"; link(); }, true},
        {"FIFO", [&] { fifo(name); }, false},
        {"FIFO with a reader", [&] { fifo(name); reader = open(name.c_str(), O_RDONLY | O_NONBLOCK); }, false},
        {"link to a FIFO", [&] { fifo(target); link(); }, false},
        {"null device", [&] { node(name, 3); }, false},
        {"full device", [&] { node(name, 7); }, false},
        {"link to a zero device", [&] { node(target, 5); link(); }, false},
        {"folder", [&] { fs::create_directory(name); }, false},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make();
        const fs::file_type kind = fs::status(name).type(), linkKind = fs::symlink_status(name).type();
        alarm(10);  // a blocking open fails the test instead of holding it
        try {
            TFileStream stream(name.string());
            stream.WriteBuffer("data", 4);
            stream.Close();
            EXPECT_TRUE(c.created) << c.name;
            EXPECT_EQ(ReadAll(name), std::vector<uint8_t>({'d', 'a', 't', 'a'})) << c.name;
        } catch (const EFCreateError& error) {
            EXPECT_FALSE(c.created) << c.name;
            EXPECT_EQ(error.Message, "Cannot create file " + name.string()) << c.name;
            EXPECT_EQ(fs::status(name).type(), kind) << c.name;
        }
        alarm(0);
        const bool made = c.created && linkKind == fs::file_type::not_found;
        EXPECT_EQ(fs::symlink_status(name).type(), made ? fs::file_type::regular : linkKind) << c.name;
        if (reader >= 0) {
            char byte;
            EXPECT_LE(read(reader, &byte, 1), 0) << c.name;
            close(reader);
            reader = -1;
        }
    }
    fs::remove_all(dir);
}
