#include "engine/Renderer/Direct3D9/D3D9Renderer.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"

// Resource creation, image files, meshes and animation objects.
//
// TODO: these are built with the resource loaders over the image and mesh
// modules; until then each refuses with E_NOTIMPL and says so, so no caller
// takes a missing object for a made one.

namespace
{
HRESULT RefuseNotBuilt(const char* operation)
{
    EchoDebugMessage("ERROR: (CD3D9Renderer) ::%s is not available in this build of the renderer.", operation);
    return E_NOTIMPL;
}
} // namespace

HRESULT CD3D9Renderer::CheckDeviceFormat(uint32_t, uint32_t, uint32_t)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CheckDeviceFormat");
}

HRESULT CD3D9Renderer::CreateInputLayout(IGFXInputLayout**, const GFXInputElement*, int32_t)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateInputLayout");
}

HRESULT CD3D9Renderer::CreateVertexBuffer(IGFXBuffer**, uint32_t, uint32_t, uint32_t)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateVertexBuffer");
}

HRESULT CD3D9Renderer::CreateIndexBuffer(IGFXBuffer**, uint32_t, bool, uint32_t, uint32_t)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateIndexBuffer");
}

HRESULT CD3D9Renderer::CreateEffectFromFile(IGFXEffect**, const char*, IGFXEffectInclude*, uint32_t)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateEffectFromFile");
}

HRESULT CD3D9Renderer::CreateTexture(IGFXTexture**, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateTexture");
}

HRESULT CD3D9Renderer::CreateVolumeTexture(IGFXTexture**, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateVolumeTexture");
}

HRESULT CD3D9Renderer::CreateCubeTexture(IGFXTexture**, uint32_t, uint32_t, uint32_t, uint32_t)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateCubeTexture");
}

HRESULT CD3D9Renderer::CreateTextureFromFile(IGFXTexture**, const char*, int32_t, uint32_t, GFXImageInfo*, uint32_t)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateTextureFromFile");
}

HRESULT CD3D9Renderer::CreateTextureFromResource(IGFXTexture**, const void*, const char*, int32_t, uint32_t, GFXImageInfo*, uint32_t)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateTextureFromResource");
}

HRESULT CD3D9Renderer::CreateTextureFromFileInMemory(IGFXTexture**, const void*, uint32_t, int32_t, uint32_t, GFXImageInfo*, uint32_t)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateTextureFromFileInMemory");
}

HRESULT CD3D9Renderer::CreateRenderTarget(IGFXSurface**, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, bool)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateRenderTarget");
}

HRESULT CD3D9Renderer::CreateRenderToSurface(IGFXRenderToSurface**, uint32_t, uint32_t, uint32_t, bool, uint32_t)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateRenderToSurface");
}

HRESULT CD3D9Renderer::CreateOffscreenPlainSurface(IGFXSurface**, uint32_t, uint32_t, uint32_t, uint32_t)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateOffscreenPlainSurface");
}

HRESULT CD3D9Renderer::CreateDepthStencilSurface(IGFXSurface**, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, bool)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateDepthStencilSurface");
}

HRESULT CD3D9Renderer::LoadSurfaceFromFile(IGFXSurface*, const char*, GFXImageInfo*)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("LoadSurfaceFromFile");
}

HRESULT CD3D9Renderer::LoadSurfaceFromFileInMemory(IGFXSurface*, const void*, uint32_t, GFXImageInfo*)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("LoadSurfaceFromFileInMemory");
}

HRESULT CD3D9Renderer::LoadSurfaceFromSurface(IGFXSurface*, const GFXRect*, IGFXSurface*, const GFXRect*, uint32_t)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("LoadSurfaceFromSurface");
}

HRESULT CD3D9Renderer::FilterTexture(IGFXTexture*, uint32_t, uint32_t)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("FilterTexture");
}

HRESULT CD3D9Renderer::FillTexture(IGFXTexture*, const GFXTextureFill&)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("FillTexture");
}

HRESULT CD3D9Renderer::GetImageInfoFromFile(const char*, GFXImageInfo*)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("GetImageInfoFromFile");
}

HRESULT CD3D9Renderer::GetImageInfoFromFileInMemory(const void*, uint32_t, GFXImageInfo*)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("GetImageInfoFromFileInMemory");
}

HRESULT CD3D9Renderer::SaveSurfaceToFile(const char*, IGFXSurface*, uint32_t)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("SaveSurfaceToFile");
}

HRESULT CD3D9Renderer::SaveTextureToFile(const char*, IGFXTexture*, uint32_t)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("SaveTextureToFile");
}
