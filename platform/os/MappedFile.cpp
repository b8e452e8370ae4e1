#include "platform/os/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
CMappedFile::~CMappedFile()
{
    Close();
}

bool CMappedFile::Open(const std::string& path)
{
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status = {};
    void* mapped = MAP_FAILED;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        // Populated at once: the reader walks every page, and one call that
        // maps them all costs less than a fault for each.
        mapped = ::mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    }
    // The mapping keeps the file's pages without the descriptor.
    ::close(fd);
    if (mapped == MAP_FAILED) {
        return false;
    }
    m_Bytes = static_cast<const uint8_t*>(mapped);
    m_Length = size_t(status.st_size);
    return true;
}

void CMappedFile::Close()
{
    if (m_Bytes != nullptr) {
        ::munmap(const_cast<uint8_t*>(m_Bytes), m_Length);
    }
    m_Bytes = nullptr;
    m_Length = 0;
}
} // namespace platform
