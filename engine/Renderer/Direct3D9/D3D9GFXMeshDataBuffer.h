#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/IGFXBuffer.h"

class CMesh;

// The vertex or index bytes of a CPU mesh as a buffer object: Map locks the
// mesh's buffer, Unmap unlocks it. A mesh lives in memory until it is drawn,
// so this buffer has no device buffer behind it and answers no interface id.
class CGFXMeshDataBuffer : public CCoreUnknownImpl<IGFXBuffer>
{
public:
    CGFXMeshDataBuffer(CMesh* mesh, GFXBUFFERTYPE type);
    ~CGFXMeshDataBuffer() override;
    CGFXMeshDataBuffer(const CGFXMeshDataBuffer&) = delete;
    CGFXMeshDataBuffer& operator=(const CGFXMeshDataBuffer&) = delete;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    GFXBUFFERTYPE GetBufferType() const override { return m_Type; }
    uint32_t GetSize() const override;
    uint32_t GetIndexSize() const override;
    HRESULT Map(GFXLOCKTYPE lockType, void** data) override;
    HRESULT Unmap() override;

private:
    SmartPtr<CMesh> m_Mesh;
    GFXBUFFERTYPE m_Type = GFXBUFFER_VERTEX;
};
