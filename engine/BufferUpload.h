#pragma once

#include <cstdint>

class CBufferWrapper;

// How an upload into a vertex or index buffer ended.
enum class EBufferUpload
{
    Copied,
    NoBuffer,     // the handle holds no buffer object (not loaded, or lost)
    LockFailed,
    DoesNotFit,   // offset + length beyond the buffer's end: nothing copied, logged
};

// The upload step the buffer tasks share: loads the handle when it is not
// loaded, sets its count in use when elementCount is above 0, locks the
// buffer with lockFlags (D3DLOCK_DISCARD, D3DLOCK_NOOVERWRITE or 0 for a
// plain write) and copies length bytes to lockOffset. taskName names the
// caller in the log. Graphics thread only.
EBufferUpload UploadToBuffer(CBufferWrapper& buffer, const void* bytes, uint32_t length, uint32_t lockOffset,
                             uint32_t lockFlags, uint32_t elementCount, const char* taskName);
