/*
 * Translates the engine's access types into the usage bits and pool a resource is created with,
 * one switch for textures and surfaces and one for buffers. Both report an unknown access by
 * returning false and leave the caller's placement as it was, so the result may be used only after
 * true.
 */
#include "engine/Renderer/Direct3D9/D3D9ResourceAccess.h"

#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/GFXResourceTypes.h"

bool GetTexturePlacement(uint32_t access, SResourcePlacement& placement)
{
    switch (access) {
    case GFXACCESS_MANAGED:
        placement = SResourcePlacement{0, platform::D3DPOOL_MANAGED};
        return true;
    case GFXACCESS_DYNAMIC:
        placement = SResourcePlacement{platform::D3DUSAGE_DYNAMIC, platform::D3DPOOL_DEFAULT};
        return true;
    case GFXACCESS_SYSTEMMEM:
        placement = SResourcePlacement{0, platform::D3DPOOL_SYSTEMMEM};
        return true;
    case GFXACCESS_RENDERTARGET:
        placement = SResourcePlacement{platform::D3DUSAGE_RENDERTARGET, platform::D3DPOOL_DEFAULT};
        return true;
    default:
        return false;
    }
}

bool GetBufferPlacement(uint32_t access, uint32_t usage, uint32_t createFlags, SResourcePlacement& placement)
{
    // Built in a local and copied out at the end, so the default branch can return with placement
    // untouched. MANAGED stands only for static buffers; Direct3D 9 refuses DYNAMIC in the managed
    // pool, so both dynamic cases change usage and pool together.
    SResourcePlacement made{GetD3DUsage(usage), platform::D3DPOOL_MANAGED};
    switch (access) {
    case GFXBUFFERACCESS_STATIC:
        break;
    case GFXBUFFERACCESS_DYNAMIC:
        made.usage |= platform::D3DUSAGE_DYNAMIC;
        made.pool = platform::D3DPOOL_DEFAULT;
        break;
    case GFXBUFFERACCESS_DYNAMIC_WRITEONLY:
        made.usage |= platform::D3DUSAGE_DYNAMIC | platform::D3DUSAGE_WRITEONLY;
        made.pool = platform::D3DPOOL_DEFAULT;
        break;
    default:
        return false;
    }
    if ((createFlags & platform::D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0) {
        made.usage |= platform::D3DUSAGE_SOFTWAREPROCESSING;
    }
    placement = made;
    return true;
}
