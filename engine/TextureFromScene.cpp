/*
 * Draws a scene into the top level of a texture and then has the renderer filter the texture's
 * other levels from it. The single function reuses the caller's texture or makes an unmanaged one,
 * wraps its surface in a temporary render target, renders, and filters last, since the lower
 * levels depend on the finished picture.
 */
#include "engine/TextureFromScene.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXRenderToSurface.h"
#include "engine/Renderer/IGFXSurface.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"

#include <string>

namespace
{
constexpr uint32_t TEXTURE_FORMAT = 21;       // A8R8G8B8
constexpr uint32_t DEPTH_FORMAT = 80;         // D16
constexpr uint32_t TEXTURE_POOL = 1;
constexpr uint32_t NO_FILTER = 1;
constexpr uint32_t LINEAR_FILTER = 4;
constexpr uint32_t FROM_TOP_LEVEL = uint32_t(-1);
}

// texture is in and out: a wrapper passed in is reused at its own size, with width and height
// ignored, while a null one is replaced by a new wrapper. That wrapper stays in *texture even when
// a later step fails.
HRESULT CreateTextureFromScene(CTextureWrapper** texture, CScene* scene, int width, int height)
{
    if (texture == nullptr || scene == nullptr) {
        return E_INVALIDARG;
    }
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IRenderer> renderer;
    if (drawManager != nullptr) {
        renderer.Attach(drawManager->GetRenderer());
    }
    if (!renderer) {
        EchoDebugMessage("ERROR: CreateTextureFromScene FAILED - no renderer");
        return E_FAIL;
    }
    const CResourceManagerRef resources;
    if (*texture == nullptr) {
        std::string name("TextureFromScene");
        // Gives each texture made here a name of its own.
        AppendUniqueSuffix(name);
        CTextureWrapper* made =
            resources.Get() != nullptr && width > 0 && height > 0
                ? resources.Get()->GetUnmanagedTexture(name.c_str(), uint32_t(width), uint32_t(height), 1,
                                                       TEXTURE_FORMAT, TEXTURE_POOL, true, false)
                : nullptr;
        // Reached without a resource manager, with a width or height of 0 or below, or when
        // creation failed.
        if (made == nullptr) {
            EchoDebugMessage("ERROR: CreateTextureFromScene FAILED - could not create texture wrapper");
            return E_FAIL;
        }
        *texture = made;
    }
    SmartPtr<IGFXTexture> object;
    object.Attach((*texture)->GetTexture());
    // A wrapper without a texture object counts as success, with nothing drawn.
    if (!object) {
        return S_OK;
    }
    {
        // The inner scope releases the surface and the render target before the texture is
        // filtered.
        SmartPtr<IGFXSurface> surface;
        surface.Attach(object->GetTextureSurfaceLevel(0));
        GFXSurfaceDesc description;
        if (!surface || FAILED(surface->GetDesc(&description))) {
            return E_FAIL;
        }
        // Starts as null, so a failed call that leaves it alone gives an empty target below.
        IGFXRenderToSurface* made = nullptr;
        const HRESULT hr = renderer->CreateRenderToSurface(&made, description.width, description.height,
                                                           description.format, true, DEPTH_FORMAT);
        SmartPtr<IGFXRenderToSurface> target;
        target.Attach(made);
        if (!target) {
            // A device that answers success without an object has still made nothing.
            return FAILED(hr) ? hr : E_FAIL;
        }
        // Sized from the surface, not the arguments, so the scene fills a reused texture as well.
        GFXViewport viewport;
        viewport.width = description.width;
        viewport.height = description.height;
        // The picture is whatever the scene drew; a failing node is the
        // scene's own to report.
        (void)target->BeginScene(surface.Get(), &viewport);
        (void)scene->Render();
        (void)target->EndScene(NO_FILTER);
    }
    // Decides the final result, because the results of the drawing calls are discarded.
    return renderer->FilterTexture(object.Get(), FROM_TOP_LEVEL, LINEAR_FILTER);
}
