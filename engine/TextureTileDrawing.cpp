/*
 * Draws a tile strip, such as one uploaded by CTextureStateData, as an indexed triangle strip in
 * screen space. It first collects the renderer, the shared input layout and both buffers, and
 * gives up if one is missing. Only then does it change render states, so the early returns have
 * nothing to restore.
 */
#include "engine/TextureTileDrawing.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXInputLayout.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/TextureTileVertex.h"

HRESULT DrawTextureTiles(CVertexBufferWrapper* vertexBuffer, CIndexBufferWrapper* indexBuffer,
                         uint32_t primitiveCount, CTextureWrapper* texture, CTextureWrapper* mask, bool in3D)
{
    GFX_THREAD_ONLY();
    CDrawManager* drawManager = GetDrawManager();
    // CalcPrimitives returns 0 when it built no quads, and such a count ends here as a failure
    // instead of an empty draw.
    if (drawManager == nullptr || vertexBuffer == nullptr || indexBuffer == nullptr || primitiveCount == 0) {
        return E_FAIL;
    }
    SmartPtr<IRenderer> renderer;
    // Attach takes over the reference the getter hands out, so each return path releases it
    // without a further call.
    renderer.Attach(drawManager->GetRenderer());
    SmartPtr<CInputLayoutWrapper> layoutHandle;
    layoutHandle.Attach(GetTextureTileInputLayout());
    if (!renderer || !layoutHandle) {
        return E_FAIL;
    }
    // The shared layout is made deferred: the first window drawn into a
    // texture on the graphics thread can come before the draw manager has
    // made it, and would lose its images. Made here, where the device works.
    if (!layoutHandle->IsLoaded()) {
        layoutHandle->CreateResource();
    }
    SmartPtr<IGFXInputLayout> layout;
    layout.Attach(layoutHandle->GetLayout());
    SmartPtr<IGFXBuffer> vertices;
    vertices.Attach(vertexBuffer->GetBuffer());
    SmartPtr<IGFXBuffer> indices;
    indices.Attach(indexBuffer->GetBuffer());
    if (!layout || !vertices || !indices) {
        return E_FAIL;
    }

    CRenderStateManager* states = GetRenderStateManager();
    // Tiles leave the depth buffer unwritten. The result is remembered because only a successful
    // push may be popped, and a failed one does not stop the draw.
    const bool pushed = states != nullptr && SUCCEEDED(states->PushRenderState(GFXRS_ZWRITEENABLE, 0));
    renderer->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLESTRIP);
    renderer->SetInputLayout(layout.Get());
    renderer->SetVertexBuffer(0, vertices.Get(), 0, TEXTURE_TILE_VERTEX_BYTES);
    renderer->SetIndexBuffer(indices.Get());
    // The used count, not the buffer's capacity, since a reused buffer can be larger than its
    // strip.
    const uint32_t vertexCount = vertexBuffer->GetUsedCount();
    const HRESULT hr =
        in3D ? drawManager->DrawScreenSpaceIndexed3D(0, 0, vertexCount, primitiveCount, texture, mask)
             : drawManager->DrawScreenSpaceIndexed(0, 0, vertexCount, primitiveCount, texture, mask);
    // The state is restored whether or not the draw succeeded, and the draw's own result is what
    // the caller gets.
    if (pushed) {
        states->PopRenderState(GFXRS_ZWRITEENABLE);
    }
    return hr;
}
