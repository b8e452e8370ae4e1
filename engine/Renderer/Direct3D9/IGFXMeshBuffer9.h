#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <vector>

// The bytes a mesh operation hands out (a remap, a bone-combination table,
// ray hits). Its size is fixed when made, so pointers into it stay valid.
class CMeshByteBlock : public CCoreRefCount
{
public:
    explicit CMeshByteBlock(size_t size) : m_Bytes(size, 0) {}
    uint8_t* GetData() { return m_Bytes.empty() ? nullptr : m_Bytes.data(); }
    size_t GetSize() const { return m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
};

// A mesh buffer object's device-side face, answered for GFXIID_MESH_BUFFER9.
class IGFXMeshBuffer9 : public ICoreUnknown
{
public:
    virtual void SetNativeBuffer(CMeshByteBlock* block) = 0;
    virtual SmartPtr<CMeshByteBlock> GetNativeBuffer() = 0;
};
