#include "DiskRoom.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace replace_file {

bool NoRoom(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// Whether the disk has the room for size bytes over a file that holds
// allocated bytes already, as far as its free blocks tell (on a file
// system that cannot reserve). Beside the data blocks an old-style file
// system needs one block of block numbers for every block-full of them.
static bool HasRoomFor(int fd, size_t size, off_t allocated)
{
    struct statvfs disk {};
    if (::fstatvfs(fd, &disk) != 0 || disk.f_frsize == 0)
        return true;
    const uint64_t block = disk.f_frsize;
    const uint64_t dataBlocks = (size + block - 1) / block;
    const uint64_t needed = (dataBlocks + dataBlocks / (block / 4) + 2) * block;
    const uint64_t free = (::geteuid() == 0 ? disk.f_bfree : disk.f_bavail) * block;
    return needed <= static_cast<uint64_t>(allocated) || needed - static_cast<uint64_t>(allocated) <= free;
}

bool Reserve(int fd, size_t size)
{
    struct stat info {};
    if (size == 0 || ::fstat(fd, &info) != 0)
        return true;
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0)
        return true;
    if (NoRoom(errno)) {
        ::ftruncate(fd, info.st_size);
        return false;
    }
    return HasRoomFor(fd, size, info.st_blocks * 512);
}

} // namespace replace_file
