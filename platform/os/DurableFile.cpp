#include "platform/os/DurableFile.h"

#include "platform/os/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform
{
namespace
{
// Opens, retrying after interruptions; -1 with errno set on failure.
int OpenRetrying(const char* path, int flags, mode_t mode = 0)
{
    for (;;) {
        const int fd = ::open(path, flags | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EINTR) {
            return fd;
        }
    }
}

int SyncDescriptor(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// Copies from to a new file to and flushes it; the new file is removed when
// any step fails.
int CopyFileFlushed(const std::string& from, const std::string& to)
{
    const int in = OpenRetrying(from.c_str(), O_RDONLY);
    if (in < 0) {
        return errno;
    }
    struct stat info = {};
    const mode_t mode = ::fstat(in, &info) == 0 ? (info.st_mode & 07777) : 0644;
    const int out = OpenRetrying(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof(buffer));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            break;
        }
        if (got == 0) {
            break;
        }
        if (!WriteAllToDescriptor(out, buffer, size_t(got))) {
            error = errno != 0 ? errno : EIO;
            break;
        }
    }
    if (error == 0) {
        error = SyncDescriptor(out);
    }
    if (::close(out) != 0 && error == 0) {
        error = errno;
    }
    ::close(in);
    if (error != 0) {
        ::unlink(to.c_str());
    }
    return error;
}
} // namespace

int SyncFileToDisk(const std::string& path)
{
    // fsync flushes the file whichever descriptor asks: a read-only one is
    // enough, and it cannot truncate or create anything by mistake.
    const int fd = OpenRetrying(path.c_str(), O_RDONLY);
    if (fd < 0) {
        return errno;
    }
    const int error = SyncDescriptor(fd);
    ::close(fd);
    return error;
}

int SyncFolderToDisk(const std::string& folder)
{
    const int fd = OpenRetrying(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return errno;
    }
    int error = SyncDescriptor(fd);
    ::close(fd);
    if (error == EINVAL || error == ENOTSUP) {
        error = 0;
    }
    return error;
}

int RemoveFileIfPresent(const std::string& path)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return errno;
    }
    return 0;
}

int RenameFileOver(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int LinkOrCopyFile(const std::string& from, const std::string& to)
{
    if (::link(from.c_str(), to.c_str()) == 0) {
        return 0;
    }
    const int error = errno;
    // File systems without hard links (FAT, some network shares) get a copy;
    // every other failure (missing file, existing target) is the answer.
    if (error != EPERM && error != EXDEV && error != ENOTSUP && error != EMLINK && error != ENOSYS) {
        return error;
    }
    return CopyFileFlushed(from, to);
}

int GetReadableFileSize(const std::string& path, uint64_t& size)
{
    size = 0;
    const int fd = OpenRetrying(path.c_str(), O_RDONLY);
    if (fd < 0) {
        return errno;
    }
    struct stat info = {};
    int error = 0;
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        error = EISDIR;
    } else if (!S_ISREG(info.st_mode)) {
        error = EINVAL;
    } else {
        size = uint64_t(info.st_size);
    }
    ::close(fd);
    return error;
}

std::string DescribeFileError(int error)
{
    char buffer[256] = {};
    // The GNU strerror_r answers a pointer that may or may not be the buffer.
    const char* text = ::strerror_r(error, buffer, sizeof(buffer));
    return text != nullptr ? std::string(text) : std::string("error ") + std::to_string(error);
}
} // namespace platform
