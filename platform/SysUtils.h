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

// A file created anew (an existing one is truncated) for writing.
class TFileStream {
public:
    // Raises EFCreateError "Cannot create file <fileName>" when it cannot.
    explicit TFileStream(const String& fileName);
    ~TFileStream();
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    // Writes all of it or raises EWriteError "Stream write error". A failed
    // write removes the file, so no truncated file is left that looks whole.
    void WriteBuffer(const void* data, size_t size);
    // Closes the file; a failure to close counts as a failed write.
    void Close();

private:
    bool IsRegularFile() const;
    [[noreturn]] void FailWrite();
    [[noreturn]] void RemoveAndFail(bool regular);
    String fileName_;
    int fd_ = -1;
};
