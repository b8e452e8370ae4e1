#include "game/Tasks/RenderInfoCardTextureTask.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"

CRenderInfoCardTextureTask::CRenderInfoCardTextureTask(MWin* window, const char* saveFileName,
                                                       uint32_t screenOffset)
    : CRenderMWinTextureTask(window, saveFileName, screenOffset)
{
}

CRenderInfoCardTextureTask::CRenderInfoCardTextureTask(MWin* window, const char* textureName,
                                                       const char* saveFileName, uint32_t screenOffset)
    : CRenderMWinTextureTask(window, textureName, saveFileName, screenOffset)
{
}

bool CRenderInfoCardTextureTask::PerformTask()
{
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(GetTexture());
    // The texture is made at the window's size with the task: none means
    // there was no window to render.
    if (drawManager == nullptr || !texture) {
        return true;
    }
    GFXViewport saved;
    const bool haveSaved = SUCCEEDED(drawManager->GetViewport(&saved));
    GFXViewport own = saved;
    own.x = 0;
    own.y = 0;
    own.width = texture->GetDescription().width;
    own.height = texture->GetDescription().height;
    drawManager->SetViewport(own);
    m_CardViewport = own;
    m_HaveCardViewport = true;
    // Waits for: CCutSceneViewWindow
    // (a cut-scene window's DXSAS engine is given the same viewport here and
    // its own back afterwards.)
    // The card's drawing of the 3D scene must not use up the decals queued
    // for the map's frame.
    SetDecalBatchConsume(false);
    // Waits for: CInfoCardWnd
    // (with option 17 off and the main map view shown, the view's post
    // effects swap in their alternate state while the card draws.)
    const bool done = CRenderMWinTextureTask::PerformTask();
    SetDecalBatchConsume(true);
    m_HaveCardViewport = false;
    if (haveSaved) {
        drawManager->SetViewport(saved);
    }
    return done;
}

HRESULT CRenderInfoCardTextureTask::RestoreRenderTarget(uint32_t index, IGFXSurface* surface)
{
    // Waits for: CCutSceneViewWindow
    // (a cut-scene window's DXSAS engine is given no render target first.)
    return CRenderMWinTextureTask::RestoreRenderTarget(index, surface);
}

HRESULT CRenderInfoCardTextureTask::SetRenderTarget(uint32_t index, CRenderTargetSurfaceWrapper* surface)
{
    // Waits for: CCutSceneViewWindow
    // (a cut-scene window's DXSAS engine is given the same texture as its
    // render target first.)
    const HRESULT hr = CRenderMWinTextureTask::SetRenderTarget(index, surface);
    // A new render target takes the whole target as its viewport: the card's
    // own, with the depth range it had, goes back on top.
    if (SUCCEEDED(hr) && m_HaveCardViewport) {
        if (CDrawManager* drawManager = GetDrawManager()) {
            drawManager->SetViewport(m_CardViewport);
        }
    }
    return hr;
}
