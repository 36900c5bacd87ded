// What a save does when another program moves files to or from its name
// while it runs, when memory runs out half-way, and on file systems that this
// machine may not have. The other program is played by this test binary's
// own open, rename and link, which stand in front of the C library's: each
// can run an action of the test's right after an open of a given name or
// right before a rename or link, as a program racing the save would. Its own
// fsync records what is synced, and its own malloc can refuse one size. Its
// own rename, link, fallocate and statfs can play a file system that renames
// only by replacing, one without hard links, and one whose disk reports
// other room than the one the test runs on.
#include <gtest/gtest.h>

#include "ReplaceFile.h"
#include "../test_replace_file_fixture.h"

#include <climits>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/magic.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// An action of the other program's, run up to `times` times.
struct Race {
    String path;  // for an open: the name it waits for
    std::function<void()> action;
    int times = 0;
    int ran = 0;
    void Run()
    {
        if (ran < times) {
            ++ran;
            action();
        }
    }
};

Race afterOpen, beforeRename;
size_t refusedAllocation = 0;  // while not 0, a malloc of exactly this size fails
std::vector<String> calls;  // "fsync file", "fsync folder", "rename", "link", in order

// The file system played; each field left as it is is the real one's.
struct PlayedFileSystem {
    bool renamesOnlyByReplacing = false;  // RENAME_NOREPLACE gives EINVAL (FUSE, NFS)
    bool hasNoLinks = false;              // a hard link gives EPERM (FAT)
    bool cannotReserve = false;           // fallocate gives EOPNOTSUPP
    std::function<void(struct statfs&)> reports = nullptr;  // changes what statfs tells
};
PlayedFileSystem played;

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int open(const char* path, int flags, ...)
{
    static const auto next = Next<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    const int fd = next(path, flags, mode);
    const int error = errno;
    if (!afterOpen.path.empty() && afterOpen.path == path)
        afterOpen.Run();
    errno = error;
    return fd;
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
    calls.push_back("rename");
    beforeRename.Run();
    return next(fromFolder, from, toFolder, to);
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags)
{
    static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    if (played.renamesOnlyByReplacing && (flags & RENAME_NOREPLACE)) {
        errno = EINVAL;
        return -1;
    }
    calls.push_back("rename");
    beforeRename.Run();
    return next(fromFolder, from, toFolder, to, flags);
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    static const auto next = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    if (played.hasNoLinks) {
        errno = EPERM;
        return -1;
    }
    calls.push_back("link");
    beforeRename.Run();
    return next(fromFolder, from, toFolder, to, flags);
}

extern "C" int fallocate(int fd, int mode, off_t offset, off_t length)
{
    static const auto next = Next<int (*)(int, int, off_t, off_t)>("fallocate");
    if (played.cannotReserve) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return next(fd, mode, offset, length);
}

extern "C" int fstatfs(int fd, struct statfs* disk)
{
    static const auto next = Next<int (*)(int, struct statfs*)>("fstatfs");
    const int result = next(fd, disk);
    if (result == 0 && played.reports)
        played.reports(*disk);
    return result;
}

extern "C" int fstatvfs(int fd, struct statvfs* disk)
{
    static const auto next = Next<int (*)(int, struct statvfs*)>("fstatvfs");
    struct statfs reported {};
    const int result = fstatfs(fd, &reported) == 0 ? next(fd, disk) : -1;
    if (result == 0 && played.reports) {
        disk->f_bsize = reported.f_bsize;
        disk->f_frsize = reported.f_frsize;
        disk->f_blocks = reported.f_blocks;
        disk->f_bfree = reported.f_bfree;
        disk->f_bavail = reported.f_bavail;
    }
    return result;
}

extern "C" void* __libc_malloc(size_t size);

extern "C" void* malloc(size_t size)
{
    if (refusedAllocation != 0 && size == refusedAllocation) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}

extern "C" int fsync(int fd)
{
    static const auto next = Next<int (*)(int)>("fsync");
    struct stat info {};
    ::fstat(fd, &info);
    calls.push_back(S_ISDIR(info.st_mode) ? "fsync folder" : "fsync file");
    return next(fd);
}

namespace {

String Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return String(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const String& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

const String Old(3000, 'o'), Theirs(3000, 't'), New(200000, 'n');

class ReplaceRaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = FreshFolder("vistrel-races-");
        name = dir / "x.jpg";
    }
    void TearDown() override
    {
        afterOpen = beforeRename = Race{};
        played = PlayedFileSystem{};
        if (mounted)
            ::umount2(dir.c_str(), MNT_DETACH);
        fs::remove_all(dir);
    }
    TReplaceResult Save() { return TryReplaceFile(name.string(), New.data(), New.size()); }
    // Another program's file, put in place of the name by a rename.
    void TheirsRenamedOver()
    {
        Write(dir / "theirs.tmp", Theirs);
        fs::rename(dir / "theirs.tmp", name);
    }

    fs::path dir, name;
    bool mounted = false;
};

} // namespace

// A file renamed over the name, or the file removed, just after the save
// opened it: the save starts again and its bytes land under the name.
TEST_F(ReplaceRaceTest, TheNameMovedAfterTheOpenGetsTheBytes)
{
    const struct {
        const char* what;
        std::function<void()> move;
    } cases[] = {
        {"another file renamed over the name", [&] { TheirsRenamedOver(); }},
        {"the file removed", [&] { fs::remove(name); }},
        {"the file renamed away", [&] { fs::rename(name, dir / "moved.jpg"); }},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write(name, Old);
        afterOpen = {name.string(), c.move, 1};

        EXPECT_EQ(Save(), TReplaceResult::Replaced) << c.what;

        EXPECT_EQ(afterOpen.ran, 1) << c.what;
        EXPECT_EQ(Read(name), New) << c.what;
        for (const String& entry : Entries(dir))
            EXPECT_TRUE(entry == "x.jpg" || entry == "moved.jpg") << c.what << ": " << entry << " left";
        if (fs::exists(dir / "moved.jpg")) {
            EXPECT_EQ(Read(dir / "moved.jpg"), Old) << c.what;
        }
    }
}

// A name that keeps moving under the save fails it, with no success for
// bytes that no name holds: the name keeps the other program's file.
TEST_F(ReplaceRaceTest, ANameThatKeepsMovingFailsTheSave)
{
    Write(name, Old);
    afterOpen = {name.string(), [&] { TheirsRenamedOver(); }, 100};

    EXPECT_EQ(Save(), TReplaceResult::NotWritten);

    EXPECT_GT(afterOpen.ran, 1);
    EXPECT_LT(afterOpen.ran, 10);
    EXPECT_EQ(Read(name), Theirs);
    EXPECT_EQ(Entries(dir), std::vector<String>{"x.jpg"});
}

// A file that another user's program makes at a new name just before the
// save puts its bytes there is not replaced: the save treats it as any
// existing file, which keeps its owner and mode. A file system that renames
// only by replacing gets the new name by a hard link, which refuses a name
// that is taken.
TEST_F(ReplaceRaceTest, AFileThatAppearsAtANewNameIsSavedOverAsAnyFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: makes another user's file";
    const struct {
        const char* what;
        PlayedFileSystem fileSystem;
    } cases[] = {
        {"a rename that does not replace", {}},
        {"a file system that renames only by replacing", {.renamesOnlyByReplacing = true}},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        played = c.fileSystem;
        beforeRename = {"", [&] {
                            Write(name, Theirs);
                            ::chown(name.c_str(), 1001, 1001);
                            ::chmod(name.c_str(), 0600);
                        },
                        1};

        EXPECT_EQ(Save(), TReplaceResult::Replaced) << c.what;

        struct stat info {};
        ASSERT_EQ(::stat(name.c_str(), &info), 0) << c.what;
        EXPECT_EQ(Read(name), New) << c.what;
        EXPECT_EQ(info.st_uid, 1001u) << c.what;
        EXPECT_EQ(info.st_gid, 1001u) << c.what;
        EXPECT_EQ(info.st_mode & 07777, 0600u) << c.what;
        EXPECT_EQ(info.st_nlink, 1u) << c.what;
        EXPECT_EQ(Entries(dir), std::vector<String>{"x.jpg"}) << c.what;
    }
}

// A new name gets the bytes, with the umask's permission bits and nothing
// left beside it, on every file system: by a rename that does not replace,
// by a hard link where the file system renames only by replacing, and by a
// plain rename where it takes no hard links either.
TEST_F(ReplaceRaceTest, ANewNameIsMadeOnEveryFileSystem)
{
    const struct {
        const char* what;
        PlayedFileSystem fileSystem;
        const char* call;  // how the name was put in place
    } cases[] = {
        {"a rename that does not replace", {}, "rename"},
        {"a file system that renames only by replacing", {.renamesOnlyByReplacing = true}, "link"},
        {"one without hard links too", {.renamesOnlyByReplacing = true, .hasNoLinks = true}, "rename"},
    };
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        played = c.fileSystem;
        calls.clear();

        EXPECT_EQ(Save(), TReplaceResult::Replaced) << c.what;

        struct stat info {};
        ASSERT_EQ(::stat(name.c_str(), &info), 0) << c.what;
        EXPECT_EQ(Read(name), New) << c.what;
        EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask) << c.what;
        EXPECT_EQ(info.st_nlink, 1u) << c.what;
        EXPECT_EQ(calls, std::vector<String>{c.call}) << c.what;
        EXPECT_EQ(Entries(dir), std::vector<String>{"x.jpg"}) << c.what;
    }
}

// A link to nothing: its target is made empty and stays so until the whole
// picture is renamed over it, so that nobody ever sees it part-written.
TEST_F(ReplaceRaceTest, ALinksNewTargetIsNeverSeenPartWritten)
{
    fs::create_symlink("real.jpg", name);
    std::vector<uintmax_t> sizesSeen;
    beforeRename = {"", [&] { sizesSeen.push_back(fs::file_size(dir / "real.jpg")); }, 1};

    EXPECT_EQ(Save(), TReplaceResult::Replaced);

    EXPECT_EQ(sizesSeen, std::vector<uintmax_t>{0});
    EXPECT_EQ(Read(dir / "real.jpg"), New);
    EXPECT_TRUE(fs::is_symlink(name));
}

// The target of a link to nothing that another program makes meanwhile is
// its file, not the save's: a save that fails on a full disk leaves it.
TEST_F(ReplaceRaceTest, AFailedSaveLeavesALinksTargetThatAppeared)
{
    if (geteuid() != 0 || ::mount("none", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "needs root: mounts a small disk";
    mounted = true;
    fs::create_symlink("real.jpg", name);
    FillUpTo(dir, 8192);
    afterOpen = {name.string(), [&] { Write(dir / "real.jpg", Theirs); }, 1};

    EXPECT_EQ(Save(), TReplaceResult::NotWritten);

    EXPECT_EQ(Read(dir / "real.jpg"), Theirs);
    EXPECT_EQ(Entries(dir), (std::vector<String>{"filler", "real.jpg", "x.jpg"}));
}

// A write that asks to be on the disk syncs the bytes before the rename,
// then the folder that the rename changed and the folders made for it.
TEST_F(ReplaceRaceTest, ASyncedWriteSyncsTheFolderAfterTheRename)
{
    const fs::path file = dir / "home" / ".config" / "Vistrel.ini";
    fs::create_directories(dir / "home");
    calls.clear();

    const TReplaceOptions options{.createFolders = true, .flushToDisk = true};
    EXPECT_EQ(TryReplaceFile(file.string(), "[TIP]\r\n", 7, options), TReplaceResult::Replaced);

    EXPECT_EQ(calls, (std::vector<String>{"fsync file", "rename", "fsync folder", "fsync folder"}));
    EXPECT_EQ(Read(file), "[TIP]\r\n");

    calls.clear();
    EXPECT_EQ(TryReplaceFile(file.string(), "[TIP]\r\nCOUNT=1\r\n", 16, options), TReplaceResult::Replaced);
    EXPECT_EQ(calls, (std::vector<String>{"fsync file", "rename", "fsync folder"}));
}

// Memory that runs out while the old file's attributes are copied to the
// new one ends the save with its exception, and nothing of it is left: the
// hidden file is removed and the old file keeps its bytes.
TEST_F(ReplaceRaceTest, MemoryRunningOutWhileAttributesAreCopiedLeavesNothingBehind)
{
    Write(name, Old);
    const String note(3333, 'a');  // an attribute value of a size nothing else asks for
    if (::setxattr(name.c_str(), "user.note", note.data(), note.size(), 0) != 0)
        GTEST_SKIP() << "no user attributes on this file system";

    refusedAllocation = note.size() + 1;
    EXPECT_THROW(Save(), std::bad_alloc);
    refusedAllocation = 0;

    EXPECT_EQ(Read(name), Old);
    EXPECT_EQ(Entries(dir), std::vector<String>{"x.jpg"});
}

namespace {

// btrfs, with that many blocks of 4 KiB free to data (its f_bfree counts
// far more).
PlayedFileSystem Btrfs(fsblkcnt_t free)
{
    return {.reports = [free](struct statfs& disk) {
        disk.f_type = BTRFS_SUPER_MAGIC;
        disk.f_bsize = disk.f_frsize = 4096;
        disk.f_bavail = free;
        disk.f_bfree = disk.f_blocks = 1 << 30;
    }};
}

} // namespace

// A file with another hard link is written where it stands, and what its
// disk reports decides whether the room is there: a disk that reports no
// blocks at all (FUSE FAT) cannot be counted and is written; a fragment of
// a few bytes is counted; a disk that writes overwrites to new blocks
// (btrfs) needs free room for all the new bytes, whatever the file holds.
TEST_F(ReplaceRaceTest, WhatADiskReportsDecidesAWriteWhereTheFileStands)
{
    const String bigOld(New.size(), 'o');
    const struct {
        const char* what;
        PlayedFileSystem fileSystem;
        TReplaceResult result;
    } cases[] = {
        {"no blocks reported",
         {.cannotReserve = true, .reports = [](struct statfs& disk) { disk.f_blocks = disk.f_bfree = disk.f_bavail = 0; }},
         TReplaceResult::Replaced},
        {"fragments of 2 bytes",
         {.cannotReserve = true,
          .reports =
              [](struct statfs& disk) {
                  disk.f_bsize = disk.f_frsize = 2;
                  disk.f_blocks = disk.f_bfree = disk.f_bavail = 1 << 30;
              }},
         TReplaceResult::Replaced},
        {"btrfs with less free than the new bytes", Btrfs(10), TReplaceResult::NotWritten},
        {"btrfs with room", Btrfs(1 << 20), TReplaceResult::Replaced},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write(name, bigOld);
        fs::create_hard_link(name, dir / "other.jpg");
        played = c.fileSystem;

        EXPECT_EQ(Save(), c.result) << c.what;

        played = PlayedFileSystem{};
        EXPECT_TRUE(Read(dir / "other.jpg") == (c.result == TReplaceResult::Replaced ? New : bigOld)) << c.what;
        EXPECT_EQ(Entries(dir), (std::vector<String>{"other.jpg", "x.jpg"})) << c.what;
    }
}

// Memory that runs out as the target of a link to nothing is made ends the
// save with its exception, and nothing of it is left: no target, and no
// descriptor kept open.
TEST_F(ReplaceRaceTest, MemoryRunningOutAsALinksTargetIsMadeLeavesNothingBehind)
{
    const auto openDescriptors = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
    };
    fs::create_symlink("real.jpg", name);
    const auto opened = openDescriptors();

    refusedAllocation = PATH_MAX + 1;  // what reading the target's name asks for
    EXPECT_THROW(Save(), std::bad_alloc);
    refusedAllocation = 0;

    EXPECT_EQ(openDescriptors(), opened);
    EXPECT_EQ(Entries(dir), std::vector<String>{"x.jpg"});
}
