#pragma once

#include "engine/DrawManagerTask.h"

#include <cstdint>
#include <vector>

class CIndexBufferWrapper;

// Copies indices into an index buffer on the graphics thread, as
// CUpdateVertexBufferTask does for vertices, but tries again in the next
// pass while the buffer's object is missing or cannot be locked: indices
// drawn from an unfilled buffer would draw garbage.
//
// Threads: built on any thread; performed on the graphics thread.
class CUpdateIndexBufferTask : public CDrawManagerTask
{
public:
    using ReleaseBytesFunction = void (*)(const void* bytes);

    // Without a release function the task keeps its own copy of indexCount
    // indices: 16-bit ones when length / indexCount is 2, else 32-bit ones
    // (what length does not hold is 0). With one it uses the caller's
    // length bytes and hands them to it at the end. lockOffset and
    // lockFlags as CUpdateVertexBufferTask's. The buffer gets one reference.
    CUpdateIndexBufferTask(const void* indices, uint32_t length, ReleaseBytesFunction releaseBytes,
                           uint32_t indexCount, CIndexBufferWrapper* buffer, uint32_t lockOffset,
                           uint32_t lockFlags);
    // Fills a buffer of its own with 0, 1, ..., indexCount - 1.
    CUpdateIndexBufferTask(CIndexBufferWrapper* buffer, uint32_t indexCount, bool use32Bit, uint32_t lockOffset);
    ~CUpdateIndexBufferTask() override;

    const char* GetTaskName() const override { return "UpdateIndexBufferTask"; }
    bool PerformTask() override;

    // 2 or 4 for a copy of the task's own, 0 for the caller's bytes.
    uint32_t GetIndexSize() const { return m_IndexSize; }
    uint32_t GetLength() const { return m_Length; }
    // The bytes the task copies: its own or the caller's.
    const void* GetBytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Copy;
    const void* m_Bytes = nullptr;
    uint32_t m_Length = 0;
    ReleaseBytesFunction m_ReleaseBytes = nullptr;
    uint32_t m_IndexCount = 0;
    uint32_t m_IndexSize = 0;
    CIndexBufferWrapper* m_Buffer;                // one reference
    uint32_t m_LockOffset = 0;
    uint32_t m_LockFlags = 0;
};
