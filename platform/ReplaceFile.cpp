#include "ReplaceFile.h"

#include "SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// A descriptor that closes itself.
class TDescriptor {
public:
    explicit TDescriptor(int fd) : fd_(fd) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor() { Reset(-1); }
    int Get() const { return fd_; }
    void Reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // False when the close reports a write that failed late (NFS, a quota).
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t count = ::write(fd, bytes, size);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsLink(const String& fileName)
{
    struct stat info {};
    return ::lstat(fileName.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// What a symbolic link holds; false when it cannot be read.
bool ReadLink(const String& link, String& target)
{
    target.assign(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<size_t>(length) >= target.size())
        return false;
    target.resize(static_cast<size_t>(length));
    return true;
}

// The path by which the kernel reached an open file, its links resolved as
// the kernel resolved them for this user. False without /proc.
bool RealName(int fd, String& name)
{
    return ReadLink("/proc/self/fd/" + std::to_string(fd), name) && name[0] == '/';
}

// Writes all the bytes to a new file and closes it; false when they did not
// all reach it.
bool WriteAndClose(TDescriptor& fd, const void* data, size_t size, bool flushToDisk)
{
    const bool written = WriteAll(fd.Get(), data, size) && (!flushToDisk || ::fsync(fd.Get()) == 0);
    const bool closed = fd.Close();
    return written && closed;
}

// Creates the folders leading to a file that are missing (a fresh account
// may have no ~/.config yet), private to the user as config folders are.
void CreateFolders(const String& fileName)
{
    for (size_t slash = fileName.find('/', 1); slash != String::npos; slash = fileName.find('/', slash + 1))
        ::mkdir(fileName.substr(0, slash).c_str(), 0700);
}

int OpenFolder(const String& path)
{
    return ::open(path.empty() ? "." : path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Whether a failure to make a new file says the folder is closed to new
// files (rather than full): then the old file may still be written in place.
bool FolderIsClosed(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// ".<name>.XXXXXX": hidden, as a file on its way, and named after the file
// it is for. The name is cut short, at a character's boundary, so that one
// near the file system's limit of 255 bytes still gets a hidden file, and
// one that takes only whole UTF-8 characters takes it.
String HiddenName(const String& name)
{
    size_t length = std::min<size_t>(name.size(), 200);
    while (length > 0 && length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        --length;
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    String hidden = "." + name.substr(0, length) + ".";
    for (int i = 0; i < 6; ++i)
        hidden += letters[::arc4random_uniform(sizeof letters - 1)];
    return hidden;
}

// A new hidden file in folder for name, its permission bits mode less the
// umask; -1 with errno when none can be made.
int CreateHidden(int folder, const String& name, mode_t mode, String& hidden)
{
    for (int tries = 0; tries < 100; ++tries) {
        hidden = HiddenName(name);
        const int fd = ::openat(folder, hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The names of a file's extended attributes, its ACL among them; false when
// they cannot be read. A file system without them has none.
bool AttributeNames(int fd, std::vector<String>& names)
{
    names.clear();
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size <= 0)
        return size == 0 || errno == ENOTSUP;
    String list(static_cast<size_t>(size), '\0');
    const ssize_t listed = ::flistxattr(fd, list.data(), list.size());
    if (listed < 0)
        return false;
    for (size_t at = 0; at < static_cast<size_t>(listed); at += names.back().size() + 1)
        names.emplace_back(list.c_str() + at);
    return true;
}

bool ReadAttribute(int fd, const String& name, String& value)
{
    const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0)
        return false;
    value.assign(static_cast<size_t>(size), '\0');
    const ssize_t read = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
    value.resize(read < 0 ? 0 : static_cast<size_t>(read));
    return read >= 0;
}

// Gives the file `to` the extended attributes of `from`, and only those (a
// new file may have taken an ACL from its folder); false where it cannot.
bool CopyAttributes(int from, int to)
{
    std::vector<String> wanted, present;
    if (!AttributeNames(from, wanted) || !AttributeNames(to, present))
        return false;
    for (const String& name : present)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() && ::fremovexattr(to, name.c_str()) != 0)
            return false;
    String value;
    for (const String& name : wanted)
        if (!ReadAttribute(from, name, value) || ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    return true;
}

// Makes the new file the old one in all but its bytes: owner, group,
// extended attributes and permission bits. False where it cannot be (another
// user's file, a group this user is not in, an attribute it may not set).
bool TakeEverythingButTheBytes(int fd, int oldFd, const struct stat& old)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    if ((info.st_uid != old.st_uid || info.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // The ACL is set before the mode, which then sets the ACL's mask to the
    // old group bits, as they were.
    if (!CopyAttributes(oldFd, fd) || ::fchmod(fd, old.st_mode & 07777) != 0 || ::fstat(fd, &info) != 0)
        return false;
    return info.st_uid == old.st_uid && info.st_gid == old.st_gid && (info.st_mode & 07777) == (old.st_mode & 07777);
}

// Writes the bytes to a hidden file beside the old one, makes it the old one
// in all but its bytes and renames it over the old one. Nothing where it
// cannot be the old one or the rename is refused: then the old file is to be
// written where it stands.
std::optional<TReplaceResult> ReplaceBeside(int oldFd, const struct stat& old, const void* data, size_t size,
                                            bool flushToDisk)
{
    // A rename would cut the file off from its other names.
    if (old.st_nlink != 1)
        return std::nullopt;
    String realName;
    if (!RealName(oldFd, realName))
        return std::nullopt;
    // The folder that holds the very file opened, whatever moves meanwhile.
    const TDescriptor folder(OpenFolder(ExtractFilePath(realName)));
    const String name = ExtractFileName(realName);
    struct stat there {};
    if (folder.Get() < 0 || ::fstatat(folder.Get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
        !SameFile(there, old))
        return std::nullopt;
    String hidden;
    TDescriptor fd(CreateHidden(folder.Get(), name, 0600, hidden));
    if (fd.Get() < 0) {
        if (FolderIsClosed(errno))
            return std::nullopt;
        return errno == ENOSPC || errno == EDQUOT ? TReplaceResult::NotWritten : TReplaceResult::NotCreated;
    }
    const auto removeHidden = [&] { ::unlinkat(folder.Get(), hidden.c_str(), 0); };
    if (!TakeEverythingButTheBytes(fd.Get(), oldFd, old)) {
        removeHidden();
        return std::nullopt;
    }
    if (!WriteAndClose(fd, data, size, flushToDisk)) {
        removeHidden();
        return TReplaceResult::NotWritten;
    }
    if (::renameat(folder.Get(), hidden.c_str(), folder.Get(), name.c_str()) == 0)
        return TReplaceResult::Replaced;
    const int error = errno;
    removeHidden();
    // A sticky folder, a file mounted there, another file system.
    if (error == EPERM || error == EBUSY || error == EXDEV || error == EACCES)
        return std::nullopt;
    return TReplaceResult::NotWritten;
}

// Writes the bytes over the file where it stands, once the room for them is
// reserved: a disk without that room gets not a byte. Where the file system
// cannot reserve, the bytes are written all the same.
TReplaceResult WriteInPlace(TDescriptor& fd, const void* data, size_t size, bool flushToDisk)
{
    if (size > 0 && ::fallocate(fd.Get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
        (errno == ENOSPC || errno == EDQUOT))
        return TReplaceResult::NotWritten;
    const bool written = WriteAll(fd.Get(), data, size) && ::ftruncate(fd.Get(), static_cast<off_t>(size)) == 0 &&
                         (!flushToDisk || ::fsync(fd.Get()) == 0);
    const bool closed = fd.Close();
    return written && closed ? TReplaceResult::Replaced : TReplaceResult::NotWritten;
}

// A new file where nothing is: written hidden beside its name and renamed
// into place once complete, so that nobody sees it part-written.
TReplaceResult CreateNew(const String& fileName, const void* data, size_t size, TReplaceOptions options)
{
    if (options.createFolders)
        CreateFolders(fileName);
    const TDescriptor folder(OpenFolder(ExtractFilePath(fileName)));
    if (folder.Get() < 0)
        return TReplaceResult::NotCreated;
    const String name = ExtractFileName(fileName);
    String hidden;
    TDescriptor fd(CreateHidden(folder.Get(), name, 0666, hidden));
    if (fd.Get() < 0)
        return TReplaceResult::NotCreated;
    if (WriteAndClose(fd, data, size, options.flushToDisk) && ::renameat(folder.Get(), hidden.c_str(), folder.Get(), name.c_str()) == 0)
        return TReplaceResult::Replaced;
    ::unlinkat(folder.Get(), hidden.c_str(), 0);
    return TReplaceResult::NotWritten;
}

// Where a link to nothing points, through any number of links: only to know
// which folders to make, once the kernel has followed the link itself.
String LinkTarget(const String& link)
{
    String path = link;
    String target;
    for (int hops = 0; hops < 40 && IsLink(path) && ReadLink(path, target); ++hops)
        path = target[0] == '/' ? target : ExtractFilePath(path) + target;
    return path;
}

// A link to nothing: the kernel makes its target, where it lets this user
// follow the link, and the bytes are written there; a failure removes it.
TReplaceResult CreateThroughLink(const String& link, const void* data, size_t size, TReplaceOptions options)
{
    TDescriptor fd(OpenRegularFile(link, O_WRONLY | O_CREAT, 0666));
    if (fd.Get() < 0 && errno == ENOENT && options.createFolders) {
        CreateFolders(LinkTarget(link));
        fd.Reset(OpenRegularFile(link, O_WRONLY | O_CREAT, 0666));
    }
    String realName;
    if (fd.Get() < 0)
        return TReplaceResult::NotCreated;
    const bool named = RealName(fd.Get(), realName);
    const TReplaceResult result = WriteInPlace(fd, data, size, options.flushToDisk);
    if (result != TReplaceResult::Replaced && named)
        ::unlink(realName.c_str());
    return result;
}

} // namespace

TReplaceResult TryReplaceFile(const String& fileName, const void* data, size_t size, TReplaceOptions options)
{
    // Opened for writing, through any links, before anything is made: the
    // open is where the kernel says whether this user may write the file
    // and follow the links to it.
    TDescriptor fd(OpenRegularFile(fileName, O_WRONLY));
    if (fd.Get() < 0) {
        if (errno != ENOENT)
            return TReplaceResult::NotCreated;
        if (IsLink(fileName))
            return CreateThroughLink(fileName, data, size, options);
        return CreateNew(fileName, data, size, options);
    }
    struct stat old {};
    if (::fstat(fd.Get(), &old) != 0)
        return TReplaceResult::NotCreated;
    if (const auto result = ReplaceBeside(fd.Get(), old, data, size, options.flushToDisk))
        return *result;
    return WriteInPlace(fd, data, size, options.flushToDisk);
}

void ReplaceFile(const String& fileName, const void* data, size_t size)
{
    switch (TryReplaceFile(fileName, data, size)) {
    case TReplaceResult::Replaced:
        return;
    case TReplaceResult::NotCreated:
        throw EFCreateError("Cannot create file " + fileName);
    case TReplaceResult::NotWritten:
        throw EWriteError("Stream write error");
    }
}
