#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "platform/os/HResult.h"

#include <cstdint>

// A vertex or index buffer on the device. The renderer makes it
// (CreateVertexBuffer, CreateIndexBuffer, a mesh's GetVertexBuffer and
// GetIndexBuffer) and hands it out with one reference.
class IGFXBuffer : public ICoreUnknown
{
public:
    virtual GFXBUFFERTYPE GetBufferType() const = 0;
    // Bytes.
    virtual uint32_t GetSize() const = 0;
    // 2 or 4 for an index buffer, 0 for a vertex buffer.
    virtual uint32_t GetIndexSize() const = 0;
    // Locks the whole buffer; *data is valid until Unmap. E_FAIL without a
    // buffer; the device's failure otherwise. Graphics thread.
    virtual HRESULT Map(GFXLOCKTYPE lockType, void** data) = 0;
    // Also refreshes the size from the buffer itself.
    virtual HRESULT Unmap() = 0;
};
