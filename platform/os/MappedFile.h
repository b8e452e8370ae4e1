#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A whole file mapped read-only into memory, for large files read once from
// end to end (the definition image): the bytes are read where the system's
// file cache holds them, with no copy into memory of our own. The mapping
// lasts as long as the object. A file that changes while mapped is the
// caller's risk: readers check what they read as they would any file.
//
// Threads: one owner; the bytes may be read by any thread while it lives.
namespace platform
{
class CMappedFile
{
public:
    CMappedFile() = default;
    ~CMappedFile();
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // false when the file cannot be opened, is no regular file, is empty or
    // cannot be mapped; the object then holds nothing. Unmaps what it held.
    bool Open(const std::string& path);
    void Close();

    // Null and 0 while nothing is mapped.
    const uint8_t* GetBytes() const { return m_Bytes; }
    size_t GetLength() const { return m_Length; }

private:
    const uint8_t* m_Bytes = nullptr;
    size_t m_Length = 0;
};
} // namespace platform
