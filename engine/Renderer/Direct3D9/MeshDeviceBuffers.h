#pragma once

#include "engine/Renderer/Direct3D9/GfxHolder.h"
#include "platform/gfx/IGfxResources.h"
#include "platform/os/HResult.h"

#include <cstdint>

class CMesh;

namespace platform
{
class IGfxDevice;
}

// A CPU mesh's copy on the device: a vertex buffer, an index buffer and the
// vertex declaration, remade from the mesh when its bytes changed (its
// change counts moved), when another mesh or device is drawn, or after a device
// loss. Managed-pool buffers keep their memory copy through a loss, so a
// reset alone costs no upload.
//
// Threads: the graphics thread.
class CMeshDeviceBuffers
{
public:
    // Draws the faces of one attribute range of the mesh's attribute table;
    // a mesh without a table draws all its faces for attribute 0. S_FALSE
    // (nothing drawn) for an attribute no range names.
    HRESULT DrawSubset(platform::IGfxDevice* device, CMesh& mesh, uint32_t attributeId);

    void Release();

private:
    HRESULT Upload(platform::IGfxDevice* device, CMesh& mesh);

    // Identities only, compared and never called through: the device the
    // copy lives on and the mesh it was made from (a wrapper's mesh can be
    // replaced by a cleaned or converted one).
    platform::IGfxDevice* m_Device = nullptr;
    const CMesh* m_Source = nullptr;
    CGfxHolder<platform::IGfxVertexBuffer> m_Vertices;
    CGfxHolder<platform::IGfxIndexBuffer> m_Indices;
    CGfxHolder<platform::IGfxVertexDeclaration> m_Declaration;
    uint32_t m_VertexChanges = 0;
    uint32_t m_IndexChanges = 0;
    uint32_t m_Stride = 0;
};
