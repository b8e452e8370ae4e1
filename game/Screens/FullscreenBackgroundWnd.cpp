#include "game/Screens/FullscreenBackgroundWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXSamplerStates.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/DepthStencilSurfaceWrapper.h"
#include "engine/Renderer/Handles/RenderTargetSurfaceWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXSurface.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Screens/DiplomacyWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Screens/TutorialPopupWnd.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/Shell/WorldMapViewServices.h"

#include <atomic>
#include <string>

namespace
{
const char* const TASK_NAME = "CUpdateFullscreenBackgroundBackgroundTask";
const char* const TEXTURE_NAME = "OrvaneFullscreenBackgroundTexture";
const char* const DEPTH_NAME = "OrvaneFullscreenBackgroundDepthTexture";

// One reference for the rest of the run once made. Game thread.
CTextureWrapper* g_BackgroundTexture = nullptr;
// Read while characters draw, on the graphics thread.
std::atomic<uint32_t> g_OpenPopups{0};

// Captures that keep the HUD hidden until they are over, and whether the
// first of them found it shown (then the last one shows it again). Game
// thread: the tasks hand their release back to it.
uint32_t g_HUDHolds = 0;
bool g_HUDHiddenByCaptures = false;

void HoldHUD()
{
    if (g_HUDHolds++ != 0) {
        return;
    }
    CMainGameWnd* screen = GetMainGameWnd();
    g_HUDHiddenByCaptures = screen != nullptr && !screen->IsHUDHidden();
    if (!g_HUDHiddenByCaptures) {
        // A HUD hidden before (the player's choice, a camera tour) is no
        // business of the capture: it stays as it is, during and after.
        return;
    }
    {
        // Hidden for the picture alone: the pointer stays on the HUD it is
        // over, as the player sees it.
        const MWin::CHoverRefreshHold hover;
        screen->SetHUDHidden(1);
    }
    // The tutorial hint floats over the map as part of the HUD.
    if (CTutorialPopupWnd* tutorial = GetTutorialPopupWnd()) {
        tutorial->SetCaptureHidden(1);
    }
    // The capture draws the tree built now, the HUD left out.
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        shell->CreateDrawManagerRoot();
    }
}

void ReleaseHUD()
{
    if (g_HUDHolds == 0 || --g_HUDHolds != 0) {
        return;
    }
    if (!g_HUDHiddenByCaptures) {
        return;
    }
    g_HUDHiddenByCaptures = false;
    if (CMainGameWnd* screen = GetMainGameWnd()) {
        screen->SetHUDHidden(0);
    }
    if (CTutorialPopupWnd* tutorial = GetTutorialPopupWnd()) {
        tutorial->SetCaptureHidden(0);
    }
}

bool IsWindowShown(const MWin* window)
{
    return window != nullptr && !window->IsHidden(true);
}

// The game views shown now, whose post effects the capture redirects.
uint32_t FindShownViews()
{
    uint32_t views = 0;
    if (IsWindowShown(GetMainGameWnd())) {
        views |= CUpdateFullscreenBackgroundTask::VIEW_MAIN_MAP;
    }
    if (const CDiplomacyWnd* diplomacy = GetDiplomacyWnd(); diplomacy != nullptr && diplomacy->IsShownNow()) {
        views |= CUpdateFullscreenBackgroundTask::VIEW_DIPLOMACY;
    }
    if (IsWindowShown(GetTacticalScreen())) {
        views |= CUpdateFullscreenBackgroundTask::VIEW_TACTICAL;
    }
    return views;
}

// The views' final output into the capture's surfaces, or back (null).
// Graphics thread.
void PointViewsAt(uint32_t views, CSurfaceWrapper* target, CDepthStencilSurfaceWrapper* depth)
{
    if ((views & CUpdateFullscreenBackgroundTask::VIEW_MAIN_MAP) != 0) {
        if (CMainGameWnd* screen = GetMainGameWnd()) {
            screen->SetMapRenderTarget(target);
            screen->SetMapDepthSurface(depth);
        }
    }
    if ((views & CUpdateFullscreenBackgroundTask::VIEW_DIPLOMACY) != 0) {
        if (CDiplomacyWnd* diplomacy = GetDiplomacyWnd()) {
            diplomacy->SetBackgroundColorSurface(target);
            diplomacy->SetBackgroundDepthSurface(depth);
        }
    }
    if ((views & CUpdateFullscreenBackgroundTask::VIEW_TACTICAL) != 0) {
        if (CTacticalWnd* battle = GetTacticalScreen()) {
            battle->SetMapRenderTarget(target);
            battle->SetMapDepthSurface(depth);
        }
    }
}

// The surfaces are cached by name at their first size and samples: both are
// in the name, so a capture after a change of mode gets surfaces that fit
// the device, and the copy scales into the texture, which keeps its size.
std::string SurfaceName(const char* base, int32_t width, int32_t height, uint32_t samples)
{
    return std::string(base) + "_" + std::to_string(width) + "x" + std::to_string(height) + "_" +
           std::to_string(samples);
}
} // namespace

COrvaneFullscreenBackgroundWnd::COrvaneFullscreenBackgroundWnd(MWin* parent, const char* backgroundControlName,
                                                               int32_t hideHUD)
    : classEditFieldWin(parent),
      m_BackgroundControlName(backgroundControlName != nullptr ? backgroundControlName : ""), m_HideHUD(hideHUD)
{
}

COrvaneFullscreenBackgroundWnd::~COrvaneFullscreenBackgroundWnd()
{
    if (m_Counted) {
        m_Counted = false;
        DecrementOpenFullscreenPopups();
    }
}

void COrvaneFullscreenBackgroundWnd::Hide(bool /*notifyParent*/)
{
    classEditFieldWin::Hide(true);
    if (m_Counted && IsHidden(false)) {
        m_Counted = false;
        DecrementOpenFullscreenPopups();
    }
}

void COrvaneFullscreenBackgroundWnd::Show()
{
    if (!IsHidden(false)) {
        classEditFieldWin::Show();
        return;
    }
    if (!IsInitialized()) {
        Initialize();
    }
    // Counted before the capture: characters that hide behind a full-screen
    // view are already left out of its picture.
    if (!m_Counted) {
        m_Counted = true;
        g_OpenPopups.fetch_add(1);
    }
    StartFullscreenBackgroundUpdate(m_HideHUD);
    classEditFieldWin::Show();
    // A window the base could not show (no layout, no controls) is not up.
    if (IsHidden(false) && m_Counted) {
        m_Counted = false;
        DecrementOpenFullscreenPopups();
    }
}

void COrvaneFullscreenBackgroundWnd::Refresh()
{
    classEditFieldWin::Refresh();
    // A name the layout does not hold is no fault of the player's: no
    // picture, and none of the typed members' warnings either.
    const auto found = m_ControlNames.find(m_BackgroundControlName);
    if (found == m_ControlNames.end() || GetControl(found->second) == nullptr) {
        return;
    }
    HideControl(found->second, false, false);
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(GetFullscreenBackgroundTexture());
    SetPictureFrameTexture(found->second, texture.Get(), false);
}

CUpdateFullscreenBackgroundTask::CUpdateFullscreenBackgroundTask(uint32_t views, bool holdsHUD)
    : m_Views(views), m_HoldsHUD(holdsHUD)
{
}

CUpdateFullscreenBackgroundTask::~CUpdateFullscreenBackgroundTask()
{
    ReleaseHUDHold();
}

const char* CUpdateFullscreenBackgroundTask::GetTaskName() const
{
    return TASK_NAME;
}

void CUpdateFullscreenBackgroundTask::OnComplete()
{
    ReleaseHUDHold();
}

void CUpdateFullscreenBackgroundTask::ReleaseHUDHold()
{
    if (!m_HoldsHUD) {
        return;
    }
    m_HoldsHUD = false;
    // The HUD is the GUI's: shown again on the game thread (at once when
    // the task runs there).
    RunOnGameThread([]() { ReleaseHUD(); });
}

bool CUpdateFullscreenBackgroundTask::PerformTask()
{
    CDrawManager* drawManager = GetDrawManager();
    CTextureWrapper* texture = g_BackgroundTexture;
    if (drawManager == nullptr || texture == nullptr) {
        return true;
    }
    int32_t width = 0;
    int32_t height = 0;
    drawManager->GetScreenSize(width, height);
    if (!texture->IsLoaded()) {
        return false;
    }
    SmartPtr<IRenderer> renderer;
    renderer.Attach(drawManager->GetRenderer());
    if (!renderer || width <= 0 || height <= 0) {
        return true;
    }
    CResourceManagerRef resources;
    if (resources.Get() == nullptr) {
        return false;
    }
    const uint32_t samples = uint32_t(renderer->GetMultisampleType());
    const uint32_t quality = renderer->GetMultisampleQuality();
    const std::string targetName = SurfaceName(TEXTURE_NAME, width, height, samples);
    const std::string depthName = SurfaceName(DEPTH_NAME, width, height, samples);
    SmartPtr<CRenderTargetSurfaceWrapper> target;
    target.Attach(resources.Get()->GetRenderTargetSurface(targetName.c_str(), uint32_t(width), uint32_t(height),
                                                          GFXFMT_A8R8G8B8, samples, quality, true, false));
    SmartPtr<CDepthStencilSurfaceWrapper> depth;
    depth.Attach(resources.Get()->GetDepthStencilSurface(depthName.c_str(), float(width), float(height),
                                                         renderer->GetDepthStencilFormat(), samples, quality,
                                                         false, true));
    SmartPtr<IGFXSurface> targetSurface;
    SmartPtr<IGFXSurface> depthSurface;
    if (target) {
        targetSurface.Attach(target->GetSurface());
    }
    if (depth) {
        depthSurface.Attach(depth->GetSurface());
    }
    // Not made yet (or lost with the device): the next pass tries again.
    if (!targetSurface || !depthSurface) {
        return false;
    }

    IGFXSurface* surface = nullptr;
    SmartPtr<IGFXSurface> savedTarget;
    if (SUCCEEDED(renderer->GetRenderTarget(0, &surface))) {
        savedTarget.Attach(surface);
    }
    surface = nullptr;
    SmartPtr<IGFXSurface> savedDepth;
    if (SUCCEEDED(renderer->GetDepthStencilSurface(&surface))) {
        savedDepth.Attach(surface);
    }
    drawManager->SetRenderTarget(0, targetSurface.Get());
    drawManager->SetDepthStencilSurface(depthSurface.Get());
    PointViewsAt(m_Views, target.Get(), depth.Get());
    if (SUCCEEDED(renderer->BeginScene())) {
        drawManager->Render(true);
        renderer->EndScene();
    }
    // The tree drawn here may lack the HUD: it is not shown on the screen.
    drawManager->SetRenderedToTexture(true);
    PointViewsAt(m_Views, nullptr, nullptr);
    if (savedTarget) {
        drawManager->SetRenderTarget(0, savedTarget.Get());
    }
    if (savedDepth) {
        drawManager->SetDepthStencilSurface(savedDepth.Get());
    }

    SmartPtr<IGFXTexture> deviceTexture;
    deviceTexture.Attach(texture->GetTexture());
    SmartPtr<IGFXSurface> level;
    if (deviceTexture) {
        level.Attach(deviceTexture->GetTextureSurfaceLevel(0));
    }
    if (level) {
        const STextureDescription& description = texture->GetDescription();
        const GFXRect source{0, 0, width, height};
        const GFXRect destination{0, 0, int32_t(description.width), int32_t(description.height)};
        const HRESULT hr =
            renderer->StretchRect(targetSurface.Get(), &source, level.Get(), &destination, GFXTEXF_LINEAR);
        if (FAILED(hr)) {
            DebugMessage("WARNING: CUpdateFullscreenBackgroundTask: the capture could not be copied into %s "
                         "(0x%08X); the last picture stays",
                         TEXTURE_NAME, uint32_t(hr));
        }
    }
    return true;
}

void StartFullscreenBackgroundUpdate(int32_t hideHUD)
{
    CDrawManager* drawManager = GetDrawManager();
    if (GetMainGameWnd() == nullptr || drawManager == nullptr) {
        return;
    }
    CResourceManagerRef resources;
    if (resources.Get() == nullptr) {
        return;
    }
    int32_t width = 0;
    int32_t height = 0;
    drawManager->GetScreenSize(width, height);
    if (g_BackgroundTexture == nullptr) {
        // A render target, so that the capture can be copied into it; made
        // by a reload task where the device work runs.
        g_BackgroundTexture =
            resources.Get()->GetUnmanagedTexture(TEXTURE_NAME, uint32_t(width > 0 ? width : 0),
                                                 uint32_t(height > 0 ? height : 0), 1, GFXFMT_A8R8G8B8,
                                                 GFXACCESS_RENDERTARGET, true, true);
        if (g_BackgroundTexture == nullptr) {
            EchoDebugMessage("COrvaneFullscreenBackgroundWnd FAILED to get generated texture");
            return;
        }
    }
    // The view's state is the GUI's: a fade under way ends here, on this
    // thread; the effect parameters it sends are queued ahead of the capture.
    ResetWorldMapScreenFade();
    const bool holdsHUD = hideHUD != 0;
    if (holdsHUD) {
        HoldHUD();
    }
    SmartPtr<CUpdateFullscreenBackgroundTask> task(
        new (std::nothrow) CUpdateFullscreenBackgroundTask(FindShownViews(), holdsHUD));
    if (!task) {
        if (holdsHUD) {
            ReleaseHUD();
        }
        return;
    }
    drawManager->AddTask(task.Get());
}

CTextureWrapper* GetFullscreenBackgroundTexture()
{
    if (g_BackgroundTexture != nullptr) {
        g_BackgroundTexture->AddRef();
    }
    return g_BackgroundTexture;
}

void ReleaseFullscreenBackgroundTexture()
{
    if (g_BackgroundTexture != nullptr) {
        g_BackgroundTexture->Release();
        g_BackgroundTexture = nullptr;
    }
}

uint32_t GetOpenFullscreenPopupCount()
{
    return g_OpenPopups.load();
}

void DecrementOpenFullscreenPopups()
{
    uint32_t count = g_OpenPopups.load();
    while (count != 0 && !g_OpenPopups.compare_exchange_weak(count, count - 1)) {
    }
}

uint32_t GetFullscreenBackgroundHUDHolds()
{
    return g_HUDHolds;
}
