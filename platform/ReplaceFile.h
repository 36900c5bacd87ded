// Every save and every settings write puts its bytes in a file's place
// through this one helper.
#pragma once

#include "System.h"

#include <cstddef>

// What became of a file's replacement.
enum class TReplaceResult {
    Replaced,
    NotCreated,  // nothing was touched: no such folder, no right, a read-only
                 // file or one of another kind there, a link the kernel does
                 // not let this user follow, a name the file system refuses
    NotWritten,  // the bytes did not all reach the disk (a full disk)
};

struct TReplaceOptions {
    bool createFolders = false;  // make the missing folders leading to a new file
    bool flushToDisk = false;    // the new bytes are on the disk before the call returns
};

// Puts the bytes in the place of fileName so that the file changes in its
// bytes and in nothing else: its owner, group, permission bits, ACL and
// extended attributes, its other hard links and a mount on it stay as they
// were. A symbolic link is followed as the kernel follows it for this user
// (a link that the kernel refuses, as in a sticky folder, is refused), so
// the link stays a link and its target gets the bytes; a link to nothing
// gets its target made where the kernel allows it.
//
// The bytes go to a hidden file beside the old one, which is renamed over it
// once complete, wherever that new file can be the old one in all the ways
// above; the old file is then, at every moment, wholly the old or wholly the
// new one. Otherwise (another user's file, another hard link, attributes
// that cannot be copied, a rename refused) the file is written where it
// stands, once the room for the bytes is reserved. A new name is written
// hidden and renamed into place, with the umask's permission bits.
//
// Only a regular file is replaced or made: a FIFO, a device or a folder is
// refused untouched, and so is an existing file this user cannot write.
// A failure for want of room, rights or memory leaves an old file byte for
// byte and nothing beside it; only a fault of the disk itself while a file
// is written where it stands can leave it part-written.
TReplaceResult TryReplaceFile(const String& fileName, const void* data, size_t size, TReplaceOptions options = {});

// TryReplaceFile for a saved picture. Raises EFCreateError "Cannot create
// file <fileName>" when nothing could be made, EWriteError "Stream write
// error" when the bytes did not all reach the file.
void ReplaceFile(const String& fileName, const void* data, size_t size);
