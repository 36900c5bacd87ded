#include "SysUtils.h"

#include <cerrno>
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

TFileStream::TFileStream(const String& fileName) : fileName_(fileName)
{
    fd_ = OpenRegularFile(fileName, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd_ < 0)
        throw EFCreateError("Cannot create file " + fileName);
}

TFileStream::~TFileStream()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void TFileStream::WriteBuffer(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd_, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            FailWrite();
        bytes += written;
        size -= static_cast<size_t>(written);
    }
}

void TFileStream::Close()
{
    if (fd_ < 0)
        return;
    const int fd = fd_;
    fd_ = -1;
    // Some file systems report a failed write only here.
    if (::close(fd) != 0)
        RemoveAndFail();
}

void TFileStream::FailWrite()
{
    ::close(fd_);
    fd_ = -1;
    RemoveAndFail();
}

// The stream only ever opens a regular file, so what fails is one of ours.
void TFileStream::RemoveAndFail()
{
    ::unlink(fileName_.c_str());
    throw EWriteError("Stream write error");
}
