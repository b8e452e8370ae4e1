#include "game/Tasks/RenderInfoCardTextureTask.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/DepthStencilSurfaceWrapper.h"
#include "engine/Renderer/Handles/RenderTargetSurfaceWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/Screens/CutSceneViewWindow.h"
#include "game/Shell/WorldMapViewServices.h"

CRenderInfoCardTextureTask::CRenderInfoCardTextureTask(MWin* window, const char* saveFileName,
                                                       uint32_t screenOffset)
    : CRenderMWinTextureTask(window, saveFileName, screenOffset), m_View(window)
{
    TakeViewEngine();
}

CRenderInfoCardTextureTask::CRenderInfoCardTextureTask(MWin* window, const char* textureName,
                                                       const char* saveFileName, uint32_t screenOffset)
    : CRenderMWinTextureTask(window, textureName, saveFileName, screenOffset), m_View(window)
{
    TakeViewEngine();
}

CRenderInfoCardTextureTask::~CRenderInfoCardTextureTask() = default;

void CRenderInfoCardTextureTask::TakeViewEngine()
{
    auto* view = dynamic_cast<CCutSceneViewWindow*>(m_View.Get());
    if (view == nullptr || view->GetDXSASEngine() == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> hold(m_EngineLock);
    m_ViewEngine.Reset(view->GetDXSASEngine());
}

CDXSASEngine* CRenderInfoCardTextureTask::GetViewEngine() const
{
    std::lock_guard<std::mutex> hold(m_EngineLock);
    CDXSASEngine* engine = m_ViewEngine.Get();
    if (engine != nullptr) {
        engine->AddRef();
    }
    return engine;
}

void CRenderInfoCardTextureTask::ReleaseViewEngine()
{
    std::lock_guard<std::mutex> hold(m_EngineLock);
    m_ViewEngine.Reset();
}

bool CRenderInfoCardTextureTask::PrepareWindow()
{
    // A view first initialised by the task's own node walk has made its
    // engine since; the engine it has now is the one that draws.
    TakeViewEngine();
    return CRenderMWinTextureTask::PrepareWindow();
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
    // The view's post effects size their targets by the engine's viewport
    // and draw their result into it: the texture's, while the card draws.
    SmartPtr<CDXSASEngine> engine;
    engine.Attach(GetViewEngine());
    GFXViewport engineSaved;
    const bool haveEngineSaved = engine && SUCCEEDED(engine->GetViewport(&engineSaved));
    if (engine) {
        engine->SetViewport(own);
        // Transparent where the scene drew nothing, as a texture shown over
        // something else must be; the view on the screen stays opaque.
        CCutSceneViewWindow::SetSceneAlphaKept(*engine, 1);
    }
    // The card's drawing of the 3D scene must not use up the decals queued
    // for the map's frame.
    SetDecalBatchConsume(false);
    const bool keptTransition = KeepWorldViewTransition();
    const bool done = CRenderMWinTextureTask::PerformTask();
    if (keptTransition) {
        RestoreWorldViewTransition();
    }
    SetDecalBatchConsume(true);
    if (engine) {
        CCutSceneViewWindow::SetSceneAlphaKept(*engine, 0);
    }
    if (haveEngineSaved) {
        engine->SetViewport(engineSaved);
    }
    m_HaveCardViewport = false;
    if (haveSaved) {
        drawManager->SetViewport(saved);
    }
    if (done) {
        ReleaseViewEngine();
    }
    return done;
}

HRESULT CRenderInfoCardTextureTask::RestoreRenderTarget(uint32_t index, IGFXSurface* surface)
{
    // The view's effects end in the device's back buffer again.
    if (index == 0) {
        SmartPtr<CDXSASEngine> engine;
        engine.Attach(GetViewEngine());
        if (engine) {
            engine->SetBackBuffer(nullptr);
        }
    }
    return CRenderMWinTextureTask::RestoreRenderTarget(index, surface);
}

HRESULT CRenderInfoCardTextureTask::SetRenderTarget(uint32_t index, CRenderTargetSurfaceWrapper* surface)
{
    // The view's effects end where the card is drawn: in the texture's surface.
    if (index == 0 && surface != nullptr) {
        SmartPtr<CDXSASEngine> engine;
        engine.Attach(GetViewEngine());
        if (engine) {
            engine->SetBackBuffer(surface);
        }
    }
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

HRESULT CRenderInfoCardTextureTask::RestoreDepthStencil(IGFXSurface* surface)
{
    SmartPtr<CDXSASEngine> engine;
    engine.Attach(GetViewEngine());
    if (engine) {
        engine->SetDepthBuffer(nullptr);
    }
    return CRenderMWinTextureTask::RestoreDepthStencil(surface);
}

HRESULT CRenderInfoCardTextureTask::SetDepthStencil(CDepthStencilSurfaceWrapper* surface)
{
    if (surface != nullptr) {
        SmartPtr<CDXSASEngine> engine;
        engine.Attach(GetViewEngine());
        if (engine) {
            engine->SetDepthBuffer(surface);
        }
    }
    return CRenderMWinTextureTask::SetDepthStencil(surface);
}
