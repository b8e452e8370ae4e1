#include "platform/os/InstanceLock.h"

#include "platform/os/KnownFolders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform
{
namespace
{
std::string MakeSafeLockName(const std::string& name)
{
    std::string safe;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        safe += plain ? c : '_';
    }
    // "." and ".." would name folders, and an empty name no file at all.
    if (safe.empty() || safe == "." || safe == "..") {
        safe = "_" + safe;
    }
    return safe;
}
} // namespace

CInstanceLock::~CInstanceLock()
{
    Release();
}

std::string CInstanceLock::GetLockPath(const std::string& name)
{
    const std::string safe = MakeSafeLockName(name);
    const char* userDir = std::getenv("SUNDERMOOR_USER_DIR");
    if (userDir && userDir[0] != '\0') {
        return GetUserFolder() + "/" + safe + ".lock";
    }
    const std::string folder = GetRuntimeFolder();
    if (folder == "/tmp") {
        return folder + "/" + safe + "-" + std::to_string(unsigned(::getuid())) + ".lock";
    }
    return folder + "/" + safe + ".lock";
}

bool CInstanceLock::Acquire(const std::string& name)
{
    Release();
    const std::string path = GetLockPath(name);
    // No symbolic links: in a shared folder another user could aim one at a file of ours.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && errno == EACCES) {
        // flock needs no write access; a file left by an earlier run may be read-only to us.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) {
        m_LastError = errno;
        return true;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        m_LastError = errno;
        ::close(fd);
        return m_LastError != EWOULDBLOCK;
    }
    m_Fd = fd;
    m_LastError = 0;
    return true;
}

void CInstanceLock::Release()
{
    if (m_Fd < 0) {
        return;
    }
    // The file stays: removing it would let a newcomer lock a fresh file while
    // an older waiter still holds the unlinked one.
    ::flock(m_Fd, LOCK_UN);
    ::close(m_Fd);
    m_Fd = -1;
}
} // namespace platform
