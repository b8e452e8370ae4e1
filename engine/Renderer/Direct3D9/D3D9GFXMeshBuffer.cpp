/*
 * Hands out a shared byte block as a pointer and a size, both read from the block at each call, so
 * a block set later changes the answers.
 */
#include "engine/Renderer/Direct3D9/D3D9GFXMeshBuffer.h"

#include "engine/Renderer/GFXInterfaceIds.h"

CGFXMeshBuffer9::CGFXMeshBuffer9(CMeshByteBlock* block) : m_Block(block) {}

CGFXMeshBuffer9::~CGFXMeshBuffer9() = default;

bool CGFXMeshBuffer9::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != GFXIID_MESH_BUFFER9) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<IGFXMeshBuffer9*>(this);
    // The caller gets a reference of its own.
    AddRef();
    return true;
}

void* CGFXMeshBuffer9::GetBufferPointer()
{
    return m_Block ? m_Block->GetData() : nullptr;
}

uint32_t CGFXMeshBuffer9::GetBufferSize() const
{
    return m_Block ? uint32_t(m_Block->GetSize()) : 0;
}
