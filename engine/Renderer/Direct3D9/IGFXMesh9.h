#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "platform/os/HResult.h"

#include <cstdint>

class CMesh;

namespace platform
{
class IGfxDevice;
}

// A mesh object's device-side face, answered for GFXIID_MESH9: the CPU mesh
// the renderer uploads when it draws.
class IGFXMesh9 : public ICoreUnknown
{
public:
    // Null when the object holds none.
    virtual SmartPtr<CMesh> GetNativeMesh() = 0;
    // Draws one attribute range on the device, uploading the mesh first when
    // it changed since the last draw. S_FALSE when no range has the id.
    virtual HRESULT DrawSubset(platform::IGfxDevice* device, uint32_t attributeId) = 0;
};
