/*
 * Copies bytes into a vertex or index buffer in a fixed order: load the handle if needed, set its
 * count in use, take the buffer object, check the range, map, copy, unmap. A failing step returns
 * its own result before anything is copied.
 */
#include "engine/BufferUpload.h"

#include "platform/gfx/GfxTypes.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/BufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"

#include <cstring>

namespace
{
// Discard is tested first, so it wins when both flags are set.
GFXLOCKTYPE LockTypeOf(uint32_t lockFlags)
{
    if ((lockFlags & platform::D3DLOCK_DISCARD) != 0) {
        return GFXLOCK_WRITE_DISCARD;
    }
    if ((lockFlags & platform::D3DLOCK_NOOVERWRITE) != 0) {
        return GFXLOCK_WRITE_NOOVERWRITE;
    }
    // An upload writes: a read-only lock would drop what it copies.
    return GFXLOCK_WRITE;
}
} // namespace

EBufferUpload UploadToBuffer(CBufferWrapper& buffer, const void* bytes, uint32_t length, uint32_t lockOffset,
                             uint32_t lockFlags, uint32_t elementCount, const char* taskName)
{
    if (!buffer.IsLoaded()) {
        buffer.CreateResource();
    }
    if (elementCount > 0) {
        buffer.SetUsedCount(elementCount);
    }
    SmartPtr<IGFXBuffer> object;
    object.Attach(buffer.GetBuffer());
    if (!object) {
        return EBufferUpload::NoBuffer;
    }
    // The sum is made in 64 bits because 32 bits could wrap: offset 0xFFFFFFF0 plus length 0x20
    // would become 0x10 and pass the check below.
    const uint64_t end = uint64_t(lockOffset) + length;
    if (end > object->GetSize()) {
        EchoDebugMessage("ERROR: %s: %u bytes at offset %u do not fit the %u-byte buffer %s", taskName, length,
                         lockOffset, object->GetSize(), buffer.GetName().c_str());
        return EBufferUpload::DoesNotFit;
    }
    void* data = nullptr;
    if (FAILED(object->Map(LockTypeOf(lockFlags), &data)) || data == nullptr) {
        return EBufferUpload::LockFailed;
    }
    // The offset is added here because Map is not given one.
    std::memcpy(static_cast<uint8_t*>(data) + lockOffset, bytes, length);
    object->Unmap();
    return EBufferUpload::Copied;
}
