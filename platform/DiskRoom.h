// Whether a disk has the room for a file's new bytes before they are written
// where the file stands. For the replace helper alone.
#pragma once

#include <cstddef>

namespace replace_file {

// Whether a failure says the disk has no room or no inode left.
bool NoRoom(int error);

// Reserves the room for size bytes over the open file fd, so that a disk
// without it gets not a byte: a reservation that fails gives back what it
// got. Where the file system cannot reserve, or writes every overwrite to
// new blocks (btrfs), its free blocks are counted; a disk that reports no
// blocks at all cannot be counted and is taken to have the room. False when
// the room is not there.
bool Reserve(int fd, size_t size);

} // namespace replace_file
