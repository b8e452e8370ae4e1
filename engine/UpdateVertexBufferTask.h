#pragma once

#include "engine/DrawManagerTask.h"

#include <cstdint>
#include <vector>

class CVertexBufferWrapper;

// Copies vertices into a vertex buffer on the graphics thread, where the
// buffer may be locked: queued by code that builds geometry elsewhere (the
// debug lines of a box, the tiles of an image). Always completes: a buffer
// that cannot be had or locked is skipped, as its next upload replaces the
// vertices anyway.
//
// Threads: built on any thread; performed on the graphics thread.
class CUpdateVertexBufferTask : public CDrawManagerTask
{
public:
    // Called with the caller's bytes when the task goes.
    using ReleaseBytesFunction = void (*)(const void* bytes);

    // Without a release function the task copies the length bytes now; with
    // one it uses the caller's bytes and hands them to it at the end.
    // elementCount above 0 becomes the buffer's count of vertices in use.
    // lockOffset: bytes into the buffer; lockFlags: D3DLOCK_DISCARD,
    // D3DLOCK_NOOVERWRITE or 0. The buffer gets one reference.
    CUpdateVertexBufferTask(const void* bytes, uint32_t length, ReleaseBytesFunction releaseBytes,
                            uint32_t elementCount, CVertexBufferWrapper* buffer, uint32_t lockOffset,
                            uint32_t lockFlags);
    ~CUpdateVertexBufferTask() override;

    const char* GetTaskName() const override { return "UpdateVertexBufferTask"; }
    bool PerformTask() override;

private:
    std::vector<uint8_t> m_Copy;                  // the bytes when the task owns them
    const void* m_Bytes;                          // m_Copy's, or the caller's
    uint32_t m_Length;
    ReleaseBytesFunction m_ReleaseBytes;
    uint32_t m_ElementCount;
    CVertexBufferWrapper* m_Buffer;               // one reference
    uint32_t m_LockOffset;
    uint32_t m_LockFlags;
};
