/*
 * Splits file names at the last '/', and takes the extension from the last '.' after it, all by
 * byte offsets from AfterLastSeparator. OpenRegularFile checks the kind of file both before and
 * after the open.
 */
#include "SysUtils.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
size_t AfterLastSeparator(const String& fileName)
{
    const size_t slash = fileName.rfind('/');
    // The offset of the first byte after the last '/', or 0 without one: "a/b.txt" gives 2.
    return slash == String::npos ? 0 : slash + 1;
}
} // namespace

String ExtractFilePath(const String& fileName)
{
    return fileName.substr(0, AfterLastSeparator(fileName));
}

String ExtractFileName(const String& fileName)
{
    return fileName.substr(AfterLastSeparator(fileName));
}

String ExtractFileExt(const String& fileName)
{
    const size_t dot = fileName.rfind('.');
    // A dot in a folder name does not count: in "dir.d/file" the dot at 3 lies before 6, so there
    // is no extension.
    if (dot == String::npos || dot < AfterLastSeparator(fileName))
        return String();
    return fileName.substr(dot);
}

String ChangeFileExt(const String& fileName, const String& extension)
{
    return fileName.substr(0, fileName.size() - ExtractFileExt(fileName).size()) + extension;
}

int OpenRegularFile(const String& fileName, int flags, unsigned mode)
{
    struct stat info {};
    // A failed stat, for example for a missing file, goes on to the open, so O_CREAT can still
    // make the file.
    if (::stat(fileName.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::open(fileName.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    // fstat checks the object actually opened, in case the name changed kind after the stat.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
