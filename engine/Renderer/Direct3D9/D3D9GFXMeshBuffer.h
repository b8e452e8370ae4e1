#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/Direct3D9/IGFXMeshBuffer9.h"
#include "engine/Renderer/IGFXMeshBuffer.h"

// A block of bytes a mesh operation hands out, behind the engine's interface.
class CGFXMeshBuffer9 : public CCoreUnknownImpl<IGFXMeshBuffer, IGFXMeshBuffer9>
{
public:
    // block may be null.
    explicit CGFXMeshBuffer9(CMeshByteBlock* block);
    ~CGFXMeshBuffer9() override;
    CGFXMeshBuffer9(const CGFXMeshBuffer9&) = delete;
    CGFXMeshBuffer9& operator=(const CGFXMeshBuffer9&) = delete;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    void* GetBufferPointer() override;
    uint32_t GetBufferSize() const override;
    void SetNativeBuffer(CMeshByteBlock* block) override { m_Block = block; }
    SmartPtr<CMeshByteBlock> GetNativeBuffer() override { return m_Block; }

private:
    SmartPtr<CMeshByteBlock> m_Block;
};
