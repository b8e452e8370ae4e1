#pragma once

#include "platform/os/HResult.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes of one vertex or index buffer of a CPU-side mesh part, read
// through locks as a device buffer is. The contents are fixed when the part
// is built; read locks only count, so that an unbalanced unlock shows.
//
// Threads: any number of threads may lock for reading at once.
class CMeshBuffer
{
public:
    explicit CMeshBuffer(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}

    // In bytes.
    size_t GetSize() const { return m_Bytes.size(); }
    // S_OK with data pointing at the first byte until the matching Unlock;
    // E_INVALIDARG without a place for it, E_FAIL for an empty buffer.
    HRESULT LockForReading(const void** data);
    // E_FAIL when the buffer is not locked.
    HRESULT Unlock();
    int32_t GetLockCount() const { return m_Locks.load(); }

private:
    std::vector<uint8_t> m_Bytes;
    std::atomic<int32_t> m_Locks{0};
};
