// Every save and every settings write puts its bytes in a file's place
// through this one helper.
#pragma once

#include "System.h"

#include <cstddef>

// What became of a file's replacement.
enum class TReplaceResult {
    Replaced,
    NotCreated,  // no file was touched: no such folder, no right, a read-only
                 // file or one of another kind there, a link the kernel does
                 // not let this user follow, a name the file system refuses;
                 // missing folders may have been made (createFolders)
    NotWritten,  // the bytes did not all reach the file (a full disk), or
                 // reached it but the sync of its folder failed (flushToDisk),
                 // or other programs kept moving files to and from the name
};

struct TReplaceOptions {
    bool createFolders = false;   // make the missing folders leading to a new file
    bool flushToDisk = false;     // the new bytes, and the name that leads to
                                  // them, are on the disk before the call returns
    bool forFolderOwner = false;  // run as root, a file or folder made inside
                                  // another user's folder becomes that user's
};

// Puts the bytes in the place of fileName so that the file changes in its
// bytes and in nothing else: its owner, group, permission bits, ACL,
// extended attributes and chattr flags, its other hard links and a mount on
// it stay as they were. A symbolic link is followed as the kernel follows it
// for this user (a link that the kernel refuses, as in a sticky folder, is
// refused), so the link stays a link and its target gets the bytes; a link
// to nothing gets its target made, empty, where the kernel allows it, which
// is then replaced as any existing file.
//
// The bytes go to a hidden file beside the old one, which takes the old
// one's owner, attributes, flags and mode once it holds them all and is
// then renamed over it, wherever that new file can be the old one in all
// the ways above; the old file is then, at every moment, wholly the old or
// wholly the new one. Otherwise the file is written where it stands, once
// the room for the bytes is reserved (or, where the file system cannot
// reserve, or writes every overwrite to new blocks as btrfs does, counted
// among its free blocks; one that reports no blocks at all is written):
// another user's file, another hard link, attributes or flags that cannot
// be copied, a folder closed to new files or with no room or inode left for
// one or for its bytes, a rename refused, and any file where /proc is not
// mounted to tell which folder holds it. A new name is written hidden and
// put in place, with the umask's permission bits, without replacing a file
// that appears there meanwhile: by a rename that does not replace, or where
// the file system has none (FUSE, NFS), by a hard link. Only on a file
// system that has neither is it a plain rename, which replaces a file that
// appears at the name at that very moment. Where another program renames a
// file over the name or removes it while the bytes are on their way, the
// save starts again from the open, a few times at most.
//
// What a save cannot keep: written where it stands, the file loses a file
// capability (the kernel drops it on every write, root's too) and its
// set-user-ID and set-group-ID bits where this user may not keep them; on
// ntfs-3g the NTFS attribute bits (hidden, system, archive) and the
// creation time are not listed among the extended attributes, so the
// rename drops them.
//
// Only a regular file is replaced or made: a FIFO, a device or a folder is
// refused untouched, and so is an existing file this user cannot write.
// A failure for want of room, rights or memory leaves an old file byte for
// byte and nothing beside it, a target made for a link to nothing removed;
// only a fault of the disk, or a kill or power loss, while a file is written
// where it stands can leave it part-written.
TReplaceResult TryReplaceFile(const String& fileName, const void* data, size_t size, TReplaceOptions options = {});

// TryReplaceFile for a saved picture. Raises EFCreateError "Cannot create
// file <fileName>" when nothing could be made, EWriteError "Stream write
// error" when the bytes did not all reach the file.
void ReplaceFile(const String& fileName, const void* data, size_t size);
