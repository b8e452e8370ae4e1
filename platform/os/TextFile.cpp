/*
 * Reads a whole regular file into a string under a size limit, and replaces a file by filling a
 * temporary one next to it and renaming that over the old path. The read collects into a local
 * string and hands it over at the end; the replacement writes through WriteAllToDescriptor and
 * removes its temporary file on failure.
 */
#include "platform/os/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace platform
{
bool WriteAllToDescriptor(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        // A write may take fewer bytes than asked: of 10000 bytes, 4096 taken leave 5904 for the
        // next round.
        size -= size_t(written);
    }
    return true;
}

ETextFileRead ReadTextFile(const std::string& path, std::string& contents, size_t maxBytes)
{
    contents.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is no folder, so the file cannot exist either.
        return errno == ENOENT || errno == ENOTDIR ? TEXT_FILE_MISSING : TEXT_FILE_UNREADABLE;
    }
    struct stat info = {};
    // These checks go through the open descriptor, so they concern the very file that is read,
    // even if the path is renamed meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || uint64_t(info.st_size) > maxBytes) {
        ::close(fd);
        return TEXT_FILE_UNREADABLE;
    }
    std::string data;
    data.reserve(size_t(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            return TEXT_FILE_UNREADABLE;
        }
        if (got == 0) {
            break;
        }
        // The file may grow while it is read; the limit holds all the same.
        if (data.size() + size_t(got) > maxBytes) {
            ::close(fd);
            return TEXT_FILE_UNREADABLE;
        }
        data.append(buffer, size_t(got));
    }
    ::close(fd);
    contents.swap(data);
    return TEXT_FILE_READ_OK;
}

bool ReplaceTextFile(const std::string& path, const std::string& contents, bool syncToDisk)
{
    if (path.empty()) {
        return false;
    }
    std::vector<char> tempName(path.begin(), path.end());
    const char suffix[] = ".tmpXXXXXX";
    tempName.insert(tempName.end(), suffix, suffix + sizeof(suffix));   // with its terminator
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        return false;
    }
    // mkstemp makes the file private; keep the mode of the file being replaced.
    mode_t mode = 0644;
    struct stat old = {};
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    }
    // A mode that cannot be set is no reason to lose the data.
    (void)::fchmod(fd, mode);
    // The sync must precede the rename, or the path could name data that has not reached the disk.
    bool ok = WriteAllToDescriptor(fd, contents.data(), contents.size()) && (!syncToDisk || ::fsync(fd) == 0);
    if (::close(fd) != 0) {
        ok = false;
    }
    if (ok && ::rename(tempName.data(), path.c_str()) != 0) {
        ok = false;
    }
    if (!ok) {
        ::unlink(tempName.data());
    }
    return ok;
}
} // namespace platform
