#include "SysUtils.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
size_t AfterLastSeparator(const String& fileName)
{
    const size_t slash = fileName.rfind('/');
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
    if (::stat(fileName.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::open(fileName.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

namespace {

bool WriteAll(int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t count = ::write(fd, bytes, size);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

// The file that a replacement replaces: a link's target, through any number
// of links. A link that cannot be read is left to the replacement to fail on.
String LinkTarget(const String& fileName)
{
    String path = fileName;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        String target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size())
            return path;
        target.resize(static_cast<size_t>(length));
        if (target[0] != '/')
            target = ExtractFilePath(path) + target;
        path = target;
    }
    return path;
}

// Creates the folders leading to a file that are missing (a fresh account
// may have no ~/.config yet), private to the user as config folders are.
void CreateFolders(const String& fileName)
{
    for (size_t slash = fileName.find('/', 1); slash != String::npos; slash = fileName.find('/', slash + 1))
        ::mkdir(fileName.substr(0, slash).c_str(), 0700);
}

// Whether a failure to make a new file says the folder is closed to new
// files (rather than full, or the name too long): then an existing file in
// it may still be written where it stands.
bool FolderIsClosed(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

TReplaceResult OverwriteInPlace(const String& fileName, const void* data, size_t size, bool flushToDisk)
{
    const int fd = OpenRegularFile(fileName, O_WRONLY);
    if (fd < 0)
        return TReplaceResult::NotCreated;
    const bool written = WriteAll(fd, data, size) && ::ftruncate(fd, static_cast<off_t>(size)) == 0 &&
                         (!flushToDisk || ::fsync(fd) == 0);
    const bool closed = ::close(fd) == 0;
    return written && closed ? TReplaceResult::Replaced : TReplaceResult::NotWritten;
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

TReplaceResult TryReplaceFile(const String& linkOrFile, const void* data, size_t size, TReplaceOptions options)
{
    const String fileName = LinkTarget(linkOrFile);
    struct stat old {};
    const bool exists = ::stat(fileName.c_str(), &old) == 0;
    // A device, a FIFO or a folder there is not ours to rename over, and
    // the rename would get past a write-protected file.
    if (exists ? !S_ISREG(old.st_mode) || ::access(fileName.c_str(), W_OK) != 0 : errno != ENOENT)
        return TReplaceResult::NotCreated;
    if (!exists && options.createFolders)
        CreateFolders(fileName);
    // Hidden, as a file on its way, and named after the file it is for; cut
    // short so that a name near the file system's limit of 255 still gets one.
    String tempName = ExtractFilePath(fileName) + "." + ExtractFileName(fileName).substr(0, 200) + ".XXXXXX";
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        if (exists && FolderIsClosed(errno))
            return OverwriteInPlace(fileName, data, size, options.flushToDisk);
        return exists && errno == ENOSPC ? TReplaceResult::NotWritten : TReplaceResult::NotCreated;
    }
    const bool written = ::fchmod(fd, exists ? old.st_mode & 07777 : NewFileMode()) == 0 &&
                         WriteAll(fd, data, size) && (!options.flushToDisk || ::fsync(fd) == 0);
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::rename(tempName.c_str(), fileName.c_str()) == 0)
        return TReplaceResult::Replaced;
    ::unlink(tempName.c_str());
    return TReplaceResult::NotWritten;
}

void ReplaceFile(const String& fileName, const void* data, size_t size)
{
    switch (TryReplaceFile(fileName, data, size)) {
    case TReplaceResult::Replaced:
        return;
    case TReplaceResult::NotCreated:
        throw EFCreateError("Cannot create file " + fileName);
    case TReplaceResult::NotWritten:
        throw EWriteError("Stream write error");
    }
}
