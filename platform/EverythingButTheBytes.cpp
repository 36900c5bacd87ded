#include "EverythingButTheBytes.h"

#include "System.h"

#include <algorithm>
#include <cerrno>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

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

// The inode flags that chattr sets on a file and a user expects a save to
// keep: no access times, no dump, synchronous writes, journalled data,
// compression or none, no copy on write, no tail merging, secure deletion,
// undeletion, direct access.
constexpr int KeptInodeFlags = FS_NOATIME_FL | FS_NODUMP_FL | FS_SYNC_FL | FS_JOURNAL_DATA_FL | FS_COMPR_FL |
                               FS_NOCOMP_FL | FS_NOCOW_FL | FS_NOTAIL_FL | FS_SECRM_FL | FS_UNRM_FL | FS_DAX_FL;

// A file's inode flags; 0 on a file system that keeps none. False when they
// cannot be read.
bool InodeFlags(int fd, int& flags)
{
    flags = 0;
    return ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 || errno == ENOTTY || errno == EOPNOTSUPP ||
           errno == EINVAL;
}

// Gives the file `to` the kept inode flags of `from`; false where it cannot.
bool CopyInodeFlags(int from, int to)
{
    int wanted = 0, present = 0;
    if (!InodeFlags(from, wanted) || !InodeFlags(to, present))
        return false;
    if ((wanted & KeptInodeFlags) == (present & KeptInodeFlags))
        return true;
    int flags = (present & ~KeptInodeFlags) | (wanted & KeptInodeFlags);
    return ::ioctl(to, FS_IOC_SETFLAGS, &flags) == 0 && InodeFlags(to, present) &&
           (present & KeptInodeFlags) == (wanted & KeptInodeFlags);
}

} // namespace

namespace replace_file {

// Makes the new file the old one in all but its bytes, which it already
// holds: a write would strip the set-ID bits and a file capability again.
// Owner and group come first, since a change of them strips those too; the
// ACL comes before the mode, which then sets the ACL's mask to the old
// group bits. False where it cannot be (another user's file, a group this
// user is not in, an attribute or a flag it may not set).
bool TakeEverythingButTheBytes(int fd, int oldFd, const struct stat& old)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    if ((info.st_uid != old.st_uid || info.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    if (!CopyAttributes(oldFd, fd) || !CopyInodeFlags(oldFd, fd) || ::fchmod(fd, old.st_mode & 07777) != 0 ||
        ::fstat(fd, &info) != 0)
        return false;
    return info.st_uid == old.st_uid && info.st_gid == old.st_gid && (info.st_mode & 07777) == (old.st_mode & 07777);
}

} // namespace replace_file
