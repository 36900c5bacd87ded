// File-name helpers and a file stream for writing whole files.
#pragma once

#include "System.h"

#include <cstddef>

// File names use '/' as their only separator. UTF-8 never puts a '/' or a
// '.' inside a multi-byte character, so the rules work byte by byte.

// From the start up to and including the last '/'; empty when there is none.
String ExtractFilePath(const String& fileName);
// Everything after the last '/'.
String ExtractFileName(const String& fileName);
// From the last '.' after the last '/', the dot included; empty when none.
String ExtractFileExt(const String& fileName);
// The name without its extension, followed by extension (which may be empty).
String ChangeFileExt(const String& fileName, const String& extension);

// Opens fileName with open(2)'s flags only when it is a regular file (or,
// with O_CREAT, creates it where nothing is), never blocking: a FIFO would
// hold the open until someone opened its other end, and a device or a folder
// is nothing to read to its end or to write over. What visibly is of another
// kind is not opened at all; what becomes one just before the open is closed
// again untouched. The descriptor, closed on exec; -1 when not opened, with
// errno EINVAL for a file of another kind.
int OpenRegularFile(const String& fileName, int flags, unsigned mode = 0);

// What became of a file's replacement.
enum class TReplaceResult {
    Replaced,
    NotCreated,  // nothing was made: no such folder, no right, a read-only or
                 // no regular file there, a name the file system refuses
    NotWritten,  // the bytes did not all reach the disk (a full disk)
};

struct TReplaceOptions {
    bool createFolders = false;  // make the missing folders leading to a new file
    bool flushToDisk = false;    // the new bytes are on the disk before the rename
};

// Puts the bytes in the place of the file so that it is, at every moment,
// either wholly the old file or wholly the new one: they are written to a
// new file in the same folder, which is then renamed over the old one, and
// a failure removes that new file and leaves the old one byte for byte.
// A symbolic link is followed and its target replaced, so the link stays a
// link; an existing file keeps its permission bits, a new one takes the
// umask's. Only a regular file is replaced, or a new one made where nothing
// is; an existing file that is not writable is not replaced either. Where
// the folder takes no new file but the file in it is writable, the file is
// written in place, which a failure part-way leaves part-written.
TReplaceResult TryReplaceFile(const String& fileName, const void* data, size_t size, TReplaceOptions options = {});

// TryReplaceFile for a saved picture. Raises EFCreateError "Cannot create
// file <fileName>" when nothing could be made, EWriteError "Stream write
// error" when the bytes did not all reach the file.
void ReplaceFile(const String& fileName, const void* data, size_t size);
