#include "DiskRoom.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace replace_file {

bool NoRoom(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// Whether the file's overwrites go to new blocks, its old ones given back
// only once the new ones are written: btrfs, but for a file with copy on
// write turned off. A reservation over the file's own blocks then holds
// none of the room the write needs.
static bool WritesOverToNewBlocks(int fd, const struct statfs& disk)
{
    if (disk.f_type != BTRFS_SUPER_MAGIC)
        return false;
    int flags = 0;
    return ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || !(flags & FS_NOCOW_FL);
}

// The bytes that size bytes take on a disk of that block size: whole blocks,
// and beside them an old-style file system's one block of 4-byte block
// numbers for every block-full of them.
static uint64_t BytesTaken(size_t size, uint64_t block)
{
    const uint64_t dataBlocks = (size + block - 1) / block;
    const uint64_t numbersPerBlock = std::max<uint64_t>(block / 4, 1);
    return (dataBlocks + dataBlocks / numbersPerBlock + 2) * block;
}

// Whether freeBlocks of the disk's hold size bytes beyond the allocated
// bytes that a file holds already.
static bool HasRoomFor(uint64_t freeBlocks, uint64_t block, size_t size, uint64_t allocated)
{
    const uint64_t needed = BytesTaken(size, block);
    return needed <= allocated || needed - allocated <= freeBlocks * block;
}

bool Reserve(int fd, size_t size)
{
    struct stat info {};
    if (size == 0 || ::fstat(fd, &info) != 0)
        return true;
    // A disk that reports no blocks at all (FUSE FAT) cannot be counted.
    struct statfs disk {};
    const bool counted = ::fstatfs(fd, &disk) == 0 && disk.f_blocks > 0 && (disk.f_frsize > 0 || disk.f_bsize > 0);
    const uint64_t block = disk.f_frsize > 0 ? disk.f_frsize : disk.f_bsize;
    // Where the write goes to new blocks, the room for all the new bytes
    // must be free, for root too: btrfs's f_bfree counts room that data
    // cannot use.
    if (counted && WritesOverToNewBlocks(fd, disk) && !HasRoomFor(disk.f_bavail, block, size, 0))
        return false;
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0)
        return true;
    if (NoRoom(errno)) {
        ::ftruncate(fd, info.st_size);
        return false;
    }
    const uint64_t freeBlocks = ::geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
    return !counted || HasRoomFor(freeBlocks, block, size, static_cast<uint64_t>(info.st_blocks) * 512);
}

} // namespace replace_file
