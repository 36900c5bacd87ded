#include "ReplaceFile.h"

#include "DiskRoom.h"
#include "EverythingButTheBytes.h"
#include "SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using replace_file::NoRoom;
using replace_file::Reserve;
using replace_file::TakeEverythingButTheBytes;

// How many tries a save makes in all, each from the open, while another
// program moves a file to or from the name, before it gives up: it starts
// again up to 3 times.
constexpr int MaxTries = 4;

// Where one try at the name got to: a result, or what comes next.
enum class TOutcome {
    Replaced,
    NotCreated,
    NotWritten,
    WriteInPlace,  // the file is to be written where it stands
    NameMoved,     // the name no longer leads to the file opened: start again
};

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

// Syncs the bytes where asked, then closes; false when either failed.
bool SyncAndClose(TDescriptor& fd, bool flushToDisk)
{
    const bool synced = !flushToDisk || ::fsync(fd.Get()) == 0;
    const bool closed = fd.Close();
    return synced && closed;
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

// Whether fileName, through its links, still leads to the open file fd:
// another program may have renamed a file over it or removed it.
bool StillLeadsTo(const String& fileName, int fd)
{
    struct stat there {}, opened {};
    return ::stat(fileName.c_str(), &there) == 0 && ::fstat(fd, &opened) == 0 && SameFile(there, opened);
}

// Whether name in folder is the file itself, not a link to it.
bool Holds(int folder, const String& name, const struct stat& file)
{
    struct stat there {};
    return ::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(there, file);
}

// What a symbolic link holds; false when it cannot be read. Allocates
// nothing where target has the room for PATH_MAX bytes.
bool ReadLink(const char* link, String& target)
{
    target.assign(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link, target.data(), target.size());
    if (length <= 0 || static_cast<size_t>(length) >= target.size())
        return false;
    target.resize(static_cast<size_t>(length));
    return true;
}

// The path by which the kernel reached an open file, its links resolved as
// the kernel resolved them for this user. False without /proc.
bool RealName(int fd, String& name)
{
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    return ReadLink(link, name) && name[0] == '/';
}

// A folder, opened so that it can be synced; where this user may only pass
// through it (no right to read it), opened for lookups alone.
int OpenFolder(const String& path)
{
    const char* name = path.empty() ? "." : path.c_str();
    const int fd = ::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 || errno != EACCES ? fd : ::open(name, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Puts a folder's new entries on the disk. A folder opened for lookups
// alone, or a file system that cannot sync folders, is left as it is.
bool SyncFolder(int folder)
{
    return ::fsync(folder) == 0 || errno == EBADF || errno == EINVAL;
}

bool SyncFolderAt(const String& path)
{
    const TDescriptor folder(OpenFolder(path));
    return folder.Get() < 0 || SyncFolder(folder.Get());
}

// Root making a file or a folder inside another user's folder (a run with
// the user's HOME) makes it that user's, so their own runs can write it:
// the owner and group it gets; false where nothing changes hands.
bool OwnerToGive(int folder, struct stat& owner)
{
    return ::geteuid() == 0 && ::fstat(folder, &owner) == 0 && owner.st_uid != 0;
}

bool GiveToFolderOwner(int fd, int folder)
{
    struct stat owner {};
    return !OwnerToGive(folder, owner) || ::fchown(fd, owner.st_uid, owner.st_gid) == 0;
}

// Creates the folders leading to a file that are missing (a fresh account
// may have no ~/.config yet), private to the user as config folders are.
// Returns those it made, outermost first.
std::vector<String> CreateFolders(const String& fileName, bool forFolderOwner)
{
    std::vector<String> made;
    for (size_t slash = fileName.find('/', 1); slash != String::npos; slash = fileName.find('/', slash + 1)) {
        const String path = fileName.substr(0, slash);
        if (::mkdir(path.c_str(), 0700) != 0)
            continue;
        made.push_back(path);
        const TDescriptor parent(forFolderOwner ? OpenFolder(ExtractFilePath(path)) : -1);
        struct stat owner {};
        if (parent.Get() >= 0 && OwnerToGive(parent.Get(), owner))
            ::fchownat(parent.Get(), ExtractFileName(path).c_str(), owner.st_uid, owner.st_gid, AT_SYMLINK_NOFOLLOW);
    }
    return made;
}

// Puts the entries of the folders made for a file on the disk; the file's
// own folder is synced with the file.
bool SyncMadeFolders(const std::vector<String>& made)
{
    bool synced = true;
    for (const String& folder : made)
        synced = SyncFolderAt(ExtractFilePath(folder)) && synced;
    return synced;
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

// A hidden file on its way into place: removed on every way out, an
// exception included, until it is renamed into place.
class THiddenFile {
public:
    THiddenFile(int folder, const String& name, mode_t mode) : folder_(folder)
    {
        for (int tries = 0; tries < 100; ++tries) {
            name_ = HiddenName(name);
            fd_.Reset(::openat(folder, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
            if (fd_.Get() >= 0 || errno != EEXIST)
                break;
        }
        if (fd_.Get() < 0)
            name_.clear();
    }
    THiddenFile(const THiddenFile&) = delete;
    THiddenFile& operator=(const THiddenFile&) = delete;
    ~THiddenFile()
    {
        if (!name_.empty())
            ::unlinkat(folder_, name_.c_str(), 0);
    }
    bool Made() const { return !name_.empty(); }
    int Fd() const { return fd_.Get(); }
    // Syncs the bytes where asked and closes; false when either failed.
    bool Finish(bool flushToDisk) { return SyncAndClose(fd_, flushToDisk); }
    // Renames the file over name; false with errno when it is not in place.
    bool RenameOver(const String& name)
    {
        return InPlace(::renameat(folder_, name_.c_str(), folder_, name.c_str()) == 0);
    }
    // Gives the file the name where nothing is there; false with errno, EEXIST
    // where a file is. A file system that cannot rename without replacing
    // (FUSE, NFS) gets the name by a hard link, which refuses a name that is
    // taken, and the hidden name is removed; only one without hard links
    // either gets a plain rename, which replaces a file that appears at the
    // name at that very moment.
    bool MoveTo(const String& name)
    {
        if (::renameat2(folder_, name_.c_str(), folder_, name.c_str(), RENAME_NOREPLACE) == 0)
            return InPlace(true);
        if (errno != EINVAL)
            return false;
        if (::linkat(folder_, name_.c_str(), folder_, name.c_str(), 0) == 0) {
            ::unlinkat(folder_, name_.c_str(), 0);
            return InPlace(true);
        }
        if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP)
            return false;
        return RenameOver(name);
    }

private:
    // Once in place, the file is no longer removed.
    bool InPlace(bool done)
    {
        if (done)
            name_.clear();
        return done;
    }

    int folder_;
    TDescriptor fd_{-1};
    String name_;
};

// Writes the bytes to a hidden file beside the old one, makes it the old one
// in all but its bytes and renames it over the old one, while fileName still
// leads there. WriteInPlace where it cannot be the old one, the folder takes
// no new file or has no room for its bytes, or the rename is refused: the
// hidden file is gone by then, and written in place the file needs only
// the room it grows by.
TOutcome ReplaceBeside(const String& fileName, int oldFd, const struct stat& old, const void* data, size_t size,
                       bool flushToDisk)
{
    // A rename would cut the file off from its other names.
    if (old.st_nlink != 1)
        return TOutcome::WriteInPlace;
    String realName;
    if (!RealName(oldFd, realName))
        return TOutcome::WriteInPlace;
    // The folder that holds the very file opened, whatever moves meanwhile.
    const TDescriptor folder(OpenFolder(ExtractFilePath(realName)));
    const String name = ExtractFileName(realName);
    if (folder.Get() < 0 || !Holds(folder.Get(), name, old))
        return TOutcome::WriteInPlace;
    THiddenFile hidden(folder.Get(), name, 0600);
    if (!hidden.Made())
        return FolderIsClosed(errno) || NoRoom(errno) ? TOutcome::WriteInPlace : TOutcome::NotCreated;
    if (!WriteAll(hidden.Fd(), data, size))
        return NoRoom(errno) ? TOutcome::WriteInPlace : TOutcome::NotWritten;
    if (!TakeEverythingButTheBytes(hidden.Fd(), oldFd, old))
        return TOutcome::WriteInPlace;
    if (!hidden.Finish(flushToDisk))
        return NoRoom(errno) ? TOutcome::WriteInPlace : TOutcome::NotWritten;
    if (!StillLeadsTo(fileName, oldFd) || !Holds(folder.Get(), name, old))
        return TOutcome::NameMoved;
    if (!hidden.RenameOver(name)) {
        // A sticky folder, a file mounted there, another file system.
        const int error = errno;
        return error == EPERM || error == EBUSY || error == EXDEV || error == EACCES ? TOutcome::WriteInPlace
                                                                                      : TOutcome::NotWritten;
    }
    return !flushToDisk || SyncFolder(folder.Get()) ? TOutcome::Replaced : TOutcome::NotWritten;
}

// Writes the bytes over the file where it stands, once the room for them is
// reserved, while fileName still leads there.
TOutcome WriteInPlace(const String& fileName, TDescriptor& fd, const void* data, size_t size, bool flushToDisk)
{
    if (!StillLeadsTo(fileName, fd.Get()))
        return TOutcome::NameMoved;
    if (!Reserve(fd.Get(), size))
        return TOutcome::NotWritten;
    const bool written = WriteAll(fd.Get(), data, size) && ::ftruncate(fd.Get(), static_cast<off_t>(size)) == 0;
    const bool stillThere = StillLeadsTo(fileName, fd.Get());
    if (!SyncAndClose(fd, flushToDisk) || !written)
        return TOutcome::NotWritten;
    return stillThere ? TOutcome::Replaced : TOutcome::NameMoved;
}

// A new file where nothing is: written hidden beside its name and renamed
// into place once complete, so that nobody sees it part-written. A file that
// appears at the name meanwhile is not replaced: NameMoved, so that it is
// saved over as any existing file.
TOutcome CreateNew(const String& fileName, const void* data, size_t size, TReplaceOptions options)
{
    const std::vector<String> made =
        options.createFolders ? CreateFolders(fileName, options.forFolderOwner) : std::vector<String>{};
    const TDescriptor folder(OpenFolder(ExtractFilePath(fileName)));
    if (folder.Get() < 0)
        return TOutcome::NotCreated;
    const String name = ExtractFileName(fileName);
    THiddenFile hidden(folder.Get(), name, 0666);
    if (!hidden.Made())
        return TOutcome::NotCreated;
    if (!WriteAll(hidden.Fd(), data, size) ||
        (options.forFolderOwner && !GiveToFolderOwner(hidden.Fd(), folder.Get())) ||
        !hidden.Finish(options.flushToDisk))
        return TOutcome::NotWritten;
    if (!hidden.MoveTo(name))
        return errno == EEXIST ? TOutcome::NameMoved : TOutcome::NotWritten;
    if (options.flushToDisk && !(SyncFolder(folder.Get()) && SyncMadeFolders(made)))
        return TOutcome::NotWritten;
    return TOutcome::Replaced;
}

// Where a link to nothing points, through any number of links: only to know
// which folders to make, once the kernel has followed the link itself.
String LinkTarget(const String& link)
{
    String path = link;
    String target;
    for (int hops = 0; hops < 40 && IsLink(path) && ReadLink(path.c_str(), target); ++hops)
        path = target[0] == '/' ? target : ExtractFilePath(path) + target;
    return path;
}

// The empty target a save made for a link to nothing, recorded as soon as
// it is made: a save that fails, an exception included, removes it again,
// but only while it is still that empty file.
class TMadeTarget {
public:
    TMadeTarget() = default;
    TMadeTarget(const TMadeTarget&) = delete;
    TMadeTarget& operator=(const TMadeTarget&) = delete;
    ~TMadeTarget()
    {
        struct stat there {};
        if (!name_.empty() && ::lstat(name_.c_str(), &there) == 0 && SameFile(there, file_) && there.st_size == 0)
            ::unlink(name_.c_str());
    }
    // Takes the room for the target's name before the target is made, so
    // that recording it cannot run out of memory.
    void MakeRoom() { name_.reserve(PATH_MAX); }
    // Records the open file as the made target; allocates nothing.
    void Remember(int fd)
    {
        if (::fstat(fd, &file_) == 0 && file_.st_size == 0 && file_.st_nlink == 1 && !RealName(fd, name_))
            name_.clear();
    }
    void Keep() { name_.clear(); }

private:
    struct stat file_ {};
    String name_;
};

// A link to nothing: the kernel makes its target, empty, where it lets this
// user follow the link; the bytes then replace it as any existing file's.
// From the open on, fd holds the target and made records it. False when
// nothing was made.
bool MakeLinkTarget(const String& link, TReplaceOptions options, TMadeTarget& made, TDescriptor& fd)
{
    made.MakeRoom();
    fd.Reset(OpenRegularFile(link, O_WRONLY | O_CREAT, 0666));
    if (fd.Get() < 0 && errno == ENOENT && options.createFolders) {
        CreateFolders(LinkTarget(link), options.forFolderOwner);
        fd.Reset(OpenRegularFile(link, O_WRONLY | O_CREAT, 0666));
    }
    if (fd.Get() < 0)
        return false;
    made.Remember(fd.Get());
    String realName;
    if (options.forFolderOwner && RealName(fd.Get(), realName)) {
        const TDescriptor folder(OpenFolder(ExtractFilePath(realName)));
        if (folder.Get() >= 0)
            GiveToFolderOwner(fd.Get(), folder.Get());
    }
    return true;
}

// One try at the name, from the open on.
TOutcome TryOnce(const String& fileName, const void* data, size_t size, TReplaceOptions options, TMadeTarget& made)
{
    // Opened for writing, through any links, before anything is made: the
    // open is where the kernel says whether this user may write the file
    // and follow the links to it.
    TDescriptor fd(OpenRegularFile(fileName, O_WRONLY));
    if (fd.Get() < 0) {
        if (errno != ENOENT)
            return TOutcome::NotCreated;
        if (!IsLink(fileName))
            return CreateNew(fileName, data, size, options);
        if (!MakeLinkTarget(fileName, options, made, fd))
            return TOutcome::NotCreated;
    }
    struct stat old {};
    if (::fstat(fd.Get(), &old) != 0)
        return TOutcome::NotCreated;
    if (!StillLeadsTo(fileName, fd.Get()))
        return TOutcome::NameMoved;
    const TOutcome beside = ReplaceBeside(fileName, fd.Get(), old, data, size, options.flushToDisk);
    if (beside != TOutcome::WriteInPlace)
        return beside;
    return WriteInPlace(fileName, fd, data, size, options.flushToDisk);
}

} // namespace

TReplaceResult TryReplaceFile(const String& fileName, const void* data, size_t size, TReplaceOptions options)
{
    TMadeTarget made;
    for (int tries = 0; tries < MaxTries; ++tries) {
        switch (TryOnce(fileName, data, size, options, made)) {
        case TOutcome::Replaced:
            made.Keep();
            return TReplaceResult::Replaced;
        case TOutcome::NotCreated:
            return TReplaceResult::NotCreated;
        case TOutcome::NotWritten:
        case TOutcome::WriteInPlace:
            return TReplaceResult::NotWritten;
        case TOutcome::NameMoved:
            break;
        }
    }
    // Never a success for bytes that no name holds.
    return TReplaceResult::NotWritten;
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
