// File-name helpers, and the open through which the layer reads or writes a
// file by its name. ReplaceFile makes its hidden file new inside the folder
// it holds open, and the built-in resources are read through Qt.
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
