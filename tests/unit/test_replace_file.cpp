// How every save and every settings write puts a file in place: the old file
// or the new one, never a part of either, and nothing changed but its bytes;
// links followed as the kernel follows them; only regular files.
#include <gtest/gtest.h>

#include <QString>

#include "ReplaceFile.h"
#include "test_replace_file_fixture.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <linux/fs.h>
#include <map>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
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

mode_t Mode(const fs::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A file's chattr flags; 0 where the file system keeps none.
int InodeFlagsOf(const fs::path& path)
{
    int flags = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        flags = 0;
    ::close(fd);
    return flags;
}

bool SetInodeFlags(const fs::path& path, int flags)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    int all = InodeFlagsOf(path) | flags;
    const bool set = fd >= 0 && ::ioctl(fd, FS_IOC_SETFLAGS, &all) == 0;
    ::close(fd);
    return set;
}

// All that a save must keep of a file besides its bytes.
struct Kept {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    nlink_t links = 0;
    int flags = 0;
    std::map<String, String> attributes;  // its ACL and capability among them
    bool operator==(const Kept&) const = default;
};

Kept KeptOf(const fs::path& path)
{
    Kept kept;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return kept;
    kept = {info.st_uid, info.st_gid, info.st_mode & 07777, info.st_nlink, InodeFlagsOf(path), {}};
    char names[4096];
    const ssize_t size = ::listxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
        char value[4096];
        const ssize_t length = ::getxattr(path.c_str(), names + at, value, sizeof value);
        kept.attributes[names + at] = String(value, length < 0 ? 0 : static_cast<size_t>(length));
    }
    return kept;
}

std::ostream& operator<<(std::ostream& out, const Kept& kept)
{
    out << kept.owner << ":" << kept.group << " " << std::oct << kept.mode << std::dec << " links " << kept.links
        << " flags " << std::hex << kept.flags << std::dec;
    for (const auto& [name, value] : kept.attributes)
        out << " " << name << "(" << value.size() << " bytes)";
    return out;
}

ino_t Inode(const fs::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

blkcnt_t Blocks(const fs::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_blocks : 0;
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
        dir = FreshFolder("vistrel-replace-");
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
    // A small disk of the given kind at folder, made in an image file on a
    // loop device: file systems that a tmpfs does not stand for.
    bool MountImage(const fs::path& folder, const String& type, int kibibytes, const String& options = "")
    {
        // Sparse: the image takes only the room its file system writes.
        const fs::path image = dir / ("disk." + type);
        std::ofstream{image};
        fs::resize_file(image, static_cast<uintmax_t>(kibibytes) * 1024);
        const String force = type == "btrfs" ? " -f " : " -F -m 0 ";
        const String make = "mkfs." + type + " -q" + force + options + " " + image.string() + " >/dev/null 2>&1";
        const String mount = "mount -o loop " + image.string() + " " + folder.string() + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0 || std::system(mount.c_str()) != 0)
            return false;
        mounts.push_back(folder);
        return true;
    }

    fs::path dir;
    std::vector<fs::path> mounts;
};

const std::vector<uint8_t> Old(3000, 'o');
const std::vector<uint8_t> New(200000, 'n');

// Fills a small disk with a file named "filler" until about free bytes are
// left, as its count of free blocks tells; on a full btrfs the filler could
// not be cut shorter again.
void FillCountUpTo(const fs::path& folder, off_t free)
{
    const int filler = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    ::syncfs(filler);  // brings the count up to date
    struct statvfs disk {};
    ::statvfs(folder.c_str(), &disk);
    const std::vector<char> block(65536, 'f');
    for (off_t left = static_cast<off_t>(disk.f_bavail * disk.f_frsize) - free; left > 0;) {
        const ssize_t written = ::write(filler, block.data(), std::min<size_t>(block.size(), left));
        if (written <= 0)
            break;
        left -= written;
    }
    ::syncfs(filler);
    ::close(filler);
}

// Fills a small disk's inodes: no new file can be made there.
void FillInodes(const fs::path& folder)
{
    for (int i = 0; ::open((folder / ("inode" + std::to_string(i))).c_str(), O_WRONLY | O_CREAT, 0644) >= 0; ++i) {
    }
}

// A file capability, as setcap cap_net_raw+ep gives it: revision 2, effective,
// the one permitted bit, nothing inheritable.
bool GiveCapability(const fs::path& path)
{
    const uint32_t capability[5] = {0x02000001, 1u << 13, 0, 0, 0};
    return ::setxattr(path.c_str(), "security.capability", capability, sizeof capability, 0) == 0;
}

// TryReplaceFile as the user uid, in a process of its own; this process's
// own user (0, root, the default) as itself.
TReplaceResult ReplaceAs(uid_t uid, const fs::path& name, const std::vector<uint8_t>& bytes)
{
    if (uid == 0 || uid == ::geteuid())
        return TryReplaceFile(name.string(), bytes.data(), bytes.size());
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0)
            ::_exit(99);
        ::_exit(static_cast<int>(TryReplaceFile(name.string(), bytes.data(), bytes.size())));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<TReplaceResult>(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
}

// An access ACL that gives the user uid read and write, as setfacl -m u:uid:rw
// gives it (the file's group bits become the ACL's mask).
bool GiveUserReadAndWrite(const fs::path& path, uint32_t uid)
{
    struct Entry {
        uint16_t tag, rights;
        uint32_t id;
    };
    const uint32_t none = 0xFFFFFFFF;
    const Entry entries[] = {{0x01, 6, none}, {0x02, 6, uid}, {0x04, 4, none}, {0x10, 6, none}, {0x20, 0, none}};
    String acl(4, '\0');
    acl[0] = 2;  // the format's version, little-endian
    acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
    return ::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
}

} // namespace

// Each case makes what stands at its name before the replacement; after it
// the file that the bytes are for holds them and is in every other way what
// it was (owner, group, mode, links, ACL and attributes), or holds the old
// bytes and nothing else in the folder has changed.
TEST_F(ReplaceFileTest, TheFileIsWhollyTheOldOrWhollyTheNew)
{
    const bool root = geteuid() == 0;
    // A file with another hard link, so written where it stands, on a small
    // disk of the given kind, filled but for free bytes (none: not filled).
    const auto hardLinkedOn = [&](const char* type, const char* options, off_t free) {
        return [=, this](const fs::path& folder, const fs::path& name) {
            if (!root || !MountImage(folder, type, type == String("ext2") ? 1024 : 4096, options))
                return false;
            WriteAll(name, Old);
            fs::create_hard_link(name, folder / "other.jpg");
            if (free >= 0)
                FillUpTo(folder, free);
            return true;
        };
    };
    // The user's own file of oldSize bytes on a small disk of the given kind
    // (btrfs: one that writes every overwrite to new blocks), filled but for
    // free bytes as its free blocks count them; hard-linked or not.
    const auto ownFileOn = [&](const char* type, int kibibytes, const char* options, size_t oldSize, off_t free,
                               bool hardLinked) {
        return [=, this](const fs::path& folder, const fs::path& name) {
            if (!root || !MountImage(folder, type, kibibytes, options))
                return false;
            WriteAll(name, std::vector<uint8_t>(oldSize, 'o'));
            if (hardLinked)
                fs::create_hard_link(name, folder / "other.jpg");
            FillCountUpTo(folder, free);
            return true;
        };
    };
    constexpr size_t MiB = 1024 * 1024;
    const struct Case {
        const char* what;
        // Makes the folder's contents; returns false when this machine cannot.
        std::function<bool(const fs::path& folder, const fs::path& name)> make;
        const char* landing;  // the file the bytes are for, in the folder
        TReplaceResult result;
        bool inPlace = false;  // the old file is written where it stands, else renamed over
        uid_t user = 0;        // who saves: root, or the user of that number
        size_t size = New.size();  // how many new bytes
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
        {"a link to nothing", [](auto&, auto& name) { fs::create_symlink("real.jpg", name); return true; },
         "real.jpg", TReplaceResult::Replaced},
        {"another user's file",
         [&](auto&, auto& name) {
             WriteAll(name, Old);
             return root && ::chown(name.c_str(), 1001, 1500) == 0 && ::chmod(name.c_str(), 0640) == 0;
         },
         "x.jpg", TReplaceResult::Replaced},
        {"a file with another hard link",
         [](auto& folder, auto& name) {
             WriteAll(name, Old);
             fs::create_hard_link(name, folder / "other.jpg");
             return true;
         },
         "x.jpg", TReplaceResult::Replaced, true},
        {"a file with an ACL and an extended attribute",
         [](auto&, auto& name) {
             WriteAll(name, Old);
             return ::chmod(name.c_str(), 0640) == 0 && GiveUserReadAndWrite(name, 1001) &&
                    ::setxattr(name.c_str(), "user.note", "kept", 4, 0) == 0;
         },
         "x.jpg", TReplaceResult::Replaced},
        {"a writable file in a folder closed to new files",
         [&](auto& folder, auto& name) {
             if (!root) {
                 WriteAll(name, Old);
                 return ::chmod(folder.c_str(), 0555) == 0;
             }
             WriteAll(dir / "outside.jpg", Old);
             return WritableFileInReadOnlyFolder(dir / "outside.jpg", name);
         },
         "x.jpg", TReplaceResult::Replaced, true},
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
             FillUpTo(folder, 8192);  // less than the new bytes need
             return true;
         },
         "x.jpg", TReplaceResult::NotWritten},
        {"a full disk under a file written in place",
         [&](auto&, auto& name) {
             const fs::path small = dir / "small";
             fs::create_directories(small);
             if (!root || !Mount("none", small, "tmpfs", 0, "size=64k"))
                 return false;
             WriteAll(small / "outside.jpg", Old);
             FillUpTo(small, 8192);
             return WritableFileInReadOnlyFolder(small / "outside.jpg", name);
         },
         "x.jpg", TReplaceResult::NotWritten},
        {"a set-user-ID file with a file capability",
         [&](auto&, auto& name) {
             WriteAll(name, Old);
             return root && GiveCapability(name) && ::chmod(name.c_str(), 04755) == 0;
         },
         "x.jpg", TReplaceResult::Replaced},
        {"a user's own set-user-ID file",
         [&](auto& folder, auto& name) {
             WriteAll(name, Old);
             return (!root || (::chown(folder.c_str(), 1001, 1001) == 0 && ::chown(name.c_str(), 1001, 1001) == 0)) &&
                    ::chmod(name.c_str(), 04755) == 0;
         },
         "x.jpg", TReplaceResult::Replaced, false, root ? 1001 : geteuid()},
        {"chattr +A +d",
         [&](auto& folder, auto& name) {
             if (!root || !MountImage(folder, "ext4", 4096, "-O ^has_journal"))
                 return false;
             WriteAll(name, Old);
             return SetInodeFlags(name, FS_NOATIME_FL | FS_NODUMP_FL);
         },
         "x.jpg", TReplaceResult::Replaced},
        {"a hard-linked file on a disk that cannot reserve, with room", hardLinkedOn("ext2", "-b 1024", -1), "x.jpg",
         TReplaceResult::Replaced, true},
        {"a hard-linked file on a full disk that cannot reserve", hardLinkedOn("ext2", "-b 1024", 8192), "x.jpg",
         TReplaceResult::NotWritten},
        // Room for half the new bytes.
        {"a hard-linked file where a reservation fails part-way",
         hardLinkedOn("ext4", "-O ^has_journal", 100 * 1024), "x.jpg", TReplaceResult::NotWritten},
        {"a disk with no inode left",
         [&](auto& folder, auto& name) {
             if (!root || !Mount("none", folder, "tmpfs", 0, "size=1m,nr_inodes=16"))
                 return false;
             WriteAll(name, Old);
             FillInodes(folder);
             return true;
         },
         "x.jpg", TReplaceResult::Replaced, true},
        {"a link to nothing on a full disk",
         [&](auto& folder, auto& name) {
             if (!root || !Mount("none", folder, "tmpfs", 0, "size=64k"))
                 return false;
             fs::create_symlink("real.jpg", name);
             FillUpTo(folder, 8192);
             return true;
         },
         "real.jpg", TReplaceResult::NotWritten},
        // btrfs writes an overwrite to new blocks, and says that it reserved
        // room over a file's own blocks when it did not.
        {"a hard-linked 4 MiB file on btrfs with 1 MiB free, replaced by 4 MiB",
         ownFileOn("btrfs", 128 * 1024, "", 4 * MiB, 1 * MiB, true), "x.jpg", TReplaceResult::NotWritten, false, 0,
         4 * MiB},
        {"a hard-linked 4 MiB file on btrfs with 8 MiB free, replaced by 4 MiB",
         ownFileOn("btrfs", 128 * 1024, "", 4 * MiB, 8 * MiB, true), "x.jpg", TReplaceResult::Replaced, true, 0,
         4 * MiB},
        // Mixed block groups: data and file entries share the room, so no
        // hidden file can be made there.
        {"a 4 MiB file on a btrfs too full for a new file, replaced by 4 MiB",
         ownFileOn("btrfs", 32 * 1024, "-M", 4 * MiB, 2 * MiB, false), "x.jpg", TReplaceResult::NotWritten, false, 0,
         4 * MiB},
        {"a 4 MiB file on a btrfs too full for a new file, replaced by 5 MiB",
         ownFileOn("btrfs", 32 * 1024, "-M", 4 * MiB, 2 * MiB, false), "x.jpg", TReplaceResult::NotWritten, false, 0,
         5 * MiB},
        // The hidden file is made but its bytes run out of room; written in
        // place, the file needs only the 100 KiB it grows by.
        {"a 5 MiB file on ext4 with 2 MiB free, replaced by 5 MiB and 100 KiB",
         ownFileOn("ext4", 8 * 1024, "-O ^has_journal", 5 * MiB, 2 * MiB, false), "x.jpg", TReplaceResult::Replaced,
         true, 0, 5 * MiB + 100 * 1024},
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
            std::printf("%s: %s\n", root ? "skipped on this machine" : "needs root (or this machine cannot)", c.what);
            continue;
        }
        const bool existed = fs::exists(landing);
        const std::vector<uint8_t> before = ReadAll(landing), bytes(c.size, 'n');
        const Kept kept = KeptOf(landing);
        const ino_t inode = Inode(landing);
        const blkcnt_t blocks = Blocks(landing);
        std::vector<String> entries = fs::exists(folder) ? Entries(folder) : std::vector<String>{};
        const fs::file_type kind = fs::symlink_status(name).type();

        EXPECT_EQ(ReplaceAs(c.user, name, bytes), c.result) << c.what;

        if (c.result == TReplaceResult::Replaced) {
            EXPECT_EQ(ReadAll(landing), bytes) << c.what;
            if (existed) {
                EXPECT_EQ(KeptOf(landing), kept) << c.what;
            } else {
                EXPECT_EQ(Mode(landing), 0666 & ~Umask()) << c.what;
            }
            if (existed) {
                if (c.inPlace) {
                    EXPECT_EQ(Inode(landing), inode) << c.what << ": written where it stands";
                } else {
                    EXPECT_NE(Inode(landing), inode) << c.what << ": renamed over";
                }
            }
            EXPECT_EQ(fs::symlink_status(name).type(), kind == fs::file_type::not_found ? fs::file_type::regular : kind)
                << c.what;
            if (!existed)
                entries.push_back(c.landing);
            std::sort(entries.begin(), entries.end());
            EXPECT_EQ(Entries(folder), entries) << c.what;
        } else {
            EXPECT_EQ(fs::exists(landing), existed) << c.what;
            if (existed) {
                EXPECT_TRUE(ReadAll(landing) == before) << c.what << ": the old bytes";
                EXPECT_EQ(Inode(landing), inode) << c.what;
                EXPECT_EQ(Blocks(landing), blocks) << c.what << ": no blocks kept from the save";
            }
            EXPECT_EQ(KeptOf(landing), kept) << c.what;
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
    fs::path name, target;
    int reader = -1;
    // A device of major 1 (3 null, 5 zero, 7 full) at `at`. Only root may
    // make one: for anyone else `at` becomes the system's own, which such a
    // user can neither replace nor write a file beside.
    auto node = [](fs::path& at, unsigned minorNumber) {
        if (geteuid() != 0)
            at = minorNumber == 3 ? "/dev/null" : minorNumber == 5 ? "/dev/zero" : "/dev/full";
        else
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
        name = dir / "x.jpg";
        target = dir / "target";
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

// The hidden file beside a long Korean name is cut at a character's
// boundary: a file system that takes only whole UTF-8 characters (a USB
// stick mounted with utf8) would refuse a name with half a character.
TEST_F(ReplaceFileTest, TheHiddenFileOfALongKoreanNameIsValidUtf8)
{
    String name;
    while (name.size() + 3 + 4 <= 255)
        name += "가";
    name += ".jpg";
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir.c_str(), IN_CREATE), 0);

    ASSERT_EQ(TryReplaceFile((dir / name).string(), New.data(), New.size()), TReplaceResult::Replaced);

    std::vector<String> created;
    alignas(inotify_event) char events[8192];
    const ssize_t length = ::read(watch, events, sizeof events);
    for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        created.emplace_back(event->name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    ::close(watch);
    ASSERT_EQ(created.size(), 1u);
    const String hidden = created[0];
    EXPECT_EQ(QString::fromUtf8(hidden).toUtf8().toStdString(), hidden) << "half a character in " << hidden;
    EXPECT_EQ(hidden.substr(0, 4), "." + String("가"));
    EXPECT_LE(hidden.size(), 255u);
    EXPECT_EQ(Entries(dir), std::vector<String>{name});
}

// Root writing settings into a user's home (sudo -E, no ~/.config yet)
// makes the folders and the file the user's, as the user's own run would
// have made them; a picture root saves there stays root's.
TEST_F(ReplaceFileTest, SettingsThatRootMakesInAUsersFolderAreTheUsers)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: makes settings in another user's folder";
    const fs::path home = dir / "home";
    fs::create_directories(home);
    ASSERT_EQ(::chown(home.c_str(), 1001, 1500), 0);
    const auto owner = [](const fs::path& path) {
        struct stat info {};
        ::lstat(path.c_str(), &info);
        return std::tuple(info.st_uid, info.st_gid, info.st_mode & 07777);
    };
    const TReplaceOptions settings{.createFolders = true, .flushToDisk = true, .forFolderOwner = true};

    ASSERT_EQ(TryReplaceFile((home / ".config" / "Vistrel.ini").string(), "[TIP]\r\n", 7, settings),
              TReplaceResult::Replaced);
    ASSERT_EQ(TryReplaceFile((home / "x.jpg").string(), New.data(), New.size()), TReplaceResult::Replaced);

    EXPECT_EQ(owner(home / ".config"), std::tuple(1001u, 1500u, 0700u));
    EXPECT_EQ(owner(home / ".config" / "Vistrel.ini"), std::tuple(1001u, 1500u, 0666u & ~Umask()));
    EXPECT_EQ(std::get<0>(owner(home / "x.jpg")), 0u);

    // In root's own folder nothing changes hands.
    const fs::path own = dir / "root" / ".config" / "Vistrel.ini";
    ASSERT_EQ(TryReplaceFile(own.string(), "[TIP]\r\n", 7, settings), TReplaceResult::Replaced);
    EXPECT_EQ(std::get<0>(owner(own.parent_path())), 0u);
    EXPECT_EQ(std::get<0>(owner(own)), 0u);
}
