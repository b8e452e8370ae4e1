#include "engine/Core/FileFunctions.h"

#include "platform/os/FileSearch.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/TimeStamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

namespace
{
// A data name mapped onto the disk; empty for a null or empty path.
std::string ResolvePath(const char* path)
{
    if (!path || path[0] == '\0') {
        return std::string();
    }
    return platform::ResolvePathCase(path);
}

void ToLocalDateTime(const struct timespec& when, SDateTime& time)
{
    const std::time_t seconds = when.tv_sec;
    std::tm local{};
    if (!localtime_r(&seconds, &local)) {
        return;
    }
    time.year = uint16_t(local.tm_year + 1900);
    time.month = uint16_t(local.tm_mon + 1);
    time.dayOfWeek = uint16_t(local.tm_wday);
    time.day = uint16_t(local.tm_mday);
    time.hour = uint16_t(local.tm_hour);
    time.minute = uint16_t(local.tm_min);
    time.second = uint16_t(local.tm_sec);
    time.milliseconds = uint16_t(when.tv_nsec / 1000000);
}

// Closes the descriptor it was given, when valid.
struct SWholeFileDescriptor
{
    explicit SWholeFileDescriptor(int opened) : descriptor(opened) {}
    ~SWholeFileDescriptor()
    {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
    SWholeFileDescriptor(const SWholeFileDescriptor&) = delete;
    SWholeFileDescriptor& operator=(const SWholeFileDescriptor&) = delete;

    const int descriptor;
};

// Regular files and other non-folders only, as a handle without backup semantics would open.
bool StatFile(const std::string& path, struct stat& info)
{
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}
} // namespace

HRESULT ReadWholeFile(const char* path, std::unique_ptr<char[]>& buffer, size_t& length)
{
    buffer.reset();
    length = 0;
    if (!path || path[0] == '\0') {
        return E_FAIL;
    }
    // Plain descriptor calls: loaders read a thousand files at a start, and
    // the buffered stream's seeks to learn the size cost calls of their own.
    // Most names are written as they are on disk, so a name without a
    // backslash is opened as given first: resolving it first would look the
    // whole path up twice more.
    int opened = std::strchr(path, '\\') == nullptr ? ::open(path, O_RDONLY | O_CLOEXEC) : -1;
    std::string resolved = path;
    if (opened < 0) {
        resolved = ResolvePath(path);
        opened = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
    }
    const SWholeFileDescriptor file(opened);
    if (file.descriptor < 0) {
        return E_FAIL;
    }
    // A folder opens for reading here and reports a bogus size, so only regular files pass.
    struct stat info = {};
    if (::fstat(file.descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        return E_FAIL;
    }
    const size_t size = size_t(info.st_size);
    std::unique_ptr<char[]> data(new (std::nothrow) char[size + 1]);
    if (!data) {
        EchoDebugMessage("ERROR: ReadWholeFile: no memory for %zu bytes of %s", size, resolved.c_str());
        return E_FAIL;
    }
    size_t read = 0;
    while (read < size) {
        const ssize_t got = ::read(file.descriptor, data.get() + read, size - read);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            EchoDebugMessage("ERROR: ReadWholeFile: %s could not be read", resolved.c_str());
            return E_FAIL;
        }
        if (got == 0) {
            break;
        }
        read += size_t(got);
    }
    if (read == 0) {
        EchoDebugMessage("ERROR: ReadWholeFile: %s could not be read", resolved.c_str());
        return E_FAIL;
    }
    // A file that shrank while it was read ends at what was read, not in stale bytes.
    data[read] = '\0';
    buffer = std::move(data);
    length = read;
    return S_OK;
}

HRESULT WriteWholeFile(const char* path, const void* data, size_t size)
{
    const std::string resolved = ResolvePath(path);
    if (resolved.empty() || (!data && size > 0)) {
        return E_FAIL;
    }
    FILE* file = std::fopen(resolved.c_str(), "wb");
    if (!file) {
        return E_FAIL;
    }
    const size_t written = size > 0 ? std::fwrite(data, 1, size, file) : 0;
    // A full disk often shows only when the buffer is flushed at closing.
    const bool closed = std::fclose(file) == 0;
    if (written != size || !closed) {
        EchoDebugMessage("ERROR: WriteWholeFile: %s was not written completely (%zu of %zu bytes)",
                         resolved.c_str(), written, size);
        return E_FAIL;
    }
    return S_OK;
}

int GetFileLastWriteTime(const char* path, SDateTime& time)
{
    struct stat info = {};
    if (!StatFile(ResolvePath(path), info)) {
        return 0;
    }
    ToLocalDateTime(info.st_mtim, time);
    return 1;
}

int GetFileCreationTime(const char* path, SDateTime& time)
{
    const std::string resolved = ResolvePath(path);
    struct stat info = {};
    if (!StatFile(resolved, info)) {
        return 0;
    }
    struct statx extended = {};
    if (::statx(AT_FDCWD, resolved.c_str(), 0, STATX_BTIME, &extended) == 0 &&
        (extended.stx_mask & STATX_BTIME) != 0) {
        struct timespec birth = {};
        birth.tv_sec = time_t(extended.stx_btime.tv_sec);
        birth.tv_nsec = long(extended.stx_btime.tv_nsec);
        ToLocalDateTime(birth, time);
        return 1;
    }
    ToLocalDateTime(info.st_mtim, time);
    return 1;
}
