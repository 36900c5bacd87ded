// How every save and every settings write puts a file in place: the old file
// or the new one, never a part of either; links followed; only regular files.
#include <gtest/gtest.h>

#include "SysUtils.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/mount.h>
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

void WriteAll(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

std::vector<String> Entries(const fs::path& folder)
{
    std::vector<String> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t Mode(const fs::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

mode_t Umask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vistrel-replace-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        for (auto mount = mounts.rbegin(); mount != mounts.rend(); ++mount)
            umount2(mount->c_str(), MNT_DETACH);
        fs::remove_all(dir);
    }

    // Root passes permission bits, so what must refuse root is a mount.
    bool Mount(const fs::path& source, const fs::path& target, const char* type, unsigned long flags,
               const char* options = nullptr)
    {
        if (::mount(source.c_str(), target.c_str(), type, flags, options) != 0)
            return false;
        if (!(flags & MS_REMOUNT))
            mounts.push_back(target);
        return true;
    }
    // A read-only folder holding a writable file, bound there from outside.
    bool WritableFileInReadOnlyFolder(const fs::path& outside, const fs::path& file)
    {
        if (!Mount("none", file.parent_path(), "tmpfs", 0))
            return false;
        std::ofstream{file};
        return Mount("none", file.parent_path(), nullptr, MS_REMOUNT | MS_RDONLY) &&
               Mount(outside, file, nullptr, MS_BIND);
    }
    bool ReadOnlyFile(const fs::path& file)
    {
        return Mount(file, file, nullptr, MS_BIND) && Mount(file, file, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY);
    }

    fs::path dir;
    std::vector<fs::path> mounts;
};

const std::vector<uint8_t> Old(3000, 'o');
const std::vector<uint8_t> New(200000, 'n');

} // namespace

// Each case makes what stands at its name before the replacement; after it
// the file that the bytes are for holds them, or holds the old bytes and
// nothing else in the folder has changed.
TEST_F(ReplaceFileTest, TheFileIsWhollyTheOldOrWhollyTheNew)
{
    const bool root = geteuid() == 0;
    const struct Case {
        const char* what;
        // Makes the folder's contents; returns false when this machine cannot.
        std::function<bool(const fs::path& folder, const fs::path& name)> make;
        const char* landing;  // the file the bytes are for, in the folder
        TReplaceResult result;
    } cases[] = {
        {"a new name", [](auto&, auto&) { return true; }, "x.jpg", TReplaceResult::Replaced},
        {"an existing file",
         [](auto&, auto& name) { WriteAll(name, Old); return ::chmod(name.c_str(), 0640) == 0; }, "x.jpg",
         TReplaceResult::Replaced},
        {"a link to a file",
         [](auto& folder, auto& name) {
             WriteAll(folder / "real.jpg", Old);
             fs::create_symlink("real.jpg", name);
             return true;
         },
         "real.jpg", TReplaceResult::Replaced},
        {"a writable file in a folder closed to new files",
         [&](auto& folder, auto& name) {
             if (!root) {
                 WriteAll(name, Old);
                 return ::chmod(folder.c_str(), 0555) == 0;
             }
             WriteAll(dir / "outside.jpg", Old);
             return WritableFileInReadOnlyFolder(dir / "outside.jpg", name);
         },
         "x.jpg", TReplaceResult::Replaced},
        {"a read-only file",
         [&](auto&, auto& name) {
             WriteAll(name, Old);
             return root ? ReadOnlyFile(name) : ::chmod(name.c_str(), 0444) == 0;
         },
         "x.jpg", TReplaceResult::NotCreated},
        {"a missing folder", [](auto& folder, auto&) { return fs::remove(folder); }, "x.jpg",
         TReplaceResult::NotCreated},
        {"a full disk",
         [&](auto& folder, auto& name) {
             if (!root || !Mount("none", folder, "tmpfs", 0, "size=64k"))
                 return false;
             WriteAll(name, Old);
             // Fills what is left but a little, less than the new bytes need.
             const int filler = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
             const std::vector<char> block(4096, 'f');
             while (::write(filler, block.data(), block.size()) > 0) {
             }
             ::ftruncate(filler, ::lseek(filler, 0, SEEK_CUR) - 8192);
             ::close(filler);
             return true;
         },
         "x.jpg", TReplaceResult::NotWritten},
    };
    for (const Case& c : cases) {
        const fs::path folder = dir / "case", name = folder / "x.jpg", landing = folder / c.landing;
        for (auto mount = mounts.rbegin(); mount != mounts.rend(); ++mount)
            umount2(mount->c_str(), MNT_DETACH);
        mounts.clear();
        ::chmod(folder.c_str(), 0755);
        fs::remove_all(dir);
        fs::create_directories(folder);
        if (!c.make(folder, name)) {
            std::printf("skipped on this machine: %s\n", c.what);
            continue;
        }
        const bool existed = fs::exists(landing);
        const mode_t mode = Mode(landing);
        const std::vector<String> entries = fs::exists(folder) ? Entries(folder) : std::vector<String>{};
        const fs::file_type kind = fs::symlink_status(name).type();

        EXPECT_EQ(TryReplaceFile(name.string(), New.data(), New.size()), c.result) << c.what;

        if (c.result == TReplaceResult::Replaced) {
            EXPECT_EQ(ReadAll(landing), New) << c.what;
            EXPECT_EQ(Mode(landing), existed ? mode : 0666 & ~Umask()) << c.what;
            EXPECT_EQ(fs::symlink_status(name).type(), existed ? kind : fs::file_type::regular) << c.what;
            EXPECT_EQ(Entries(folder), existed ? entries : std::vector<String>{"x.jpg"}) << c.what;
        } else {
            EXPECT_EQ(fs::exists(landing), existed) << c.what;
            EXPECT_EQ(existed ? ReadAll(landing) : Old, Old) << c.what;
            EXPECT_EQ(fs::exists(folder) ? Entries(folder) : entries, entries) << c.what;
        }
        ::chmod(folder.c_str(), 0755);
    }
}

// Only a regular file is replaced or a new one made: a FIFO (which would
// block an open until it had a reader), a device or a folder standing at
// the name is refused at once, gets not a byte and stays what it was.
TEST_F(ReplaceFileTest, OnlyARegularFileIsCreatedOrReplaced)
{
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
            ReplaceFile(name.string(), "data", 4);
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
}
