#include "game/OrvaneDrawManager.h"

#include "platform/gfx/GfxResult.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Core/TickCounter.h"
#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/DrawManagerNodePool.h"
#include "engine/DrawManagerTask.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Graphics/TileDesignCharacters.h"
#include "game/MapDrawManagerNode.h"
#include "game/OrvaneFrameLimiter.h"
#include "game/Screens/Nodes/MedallionBoxVertex.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace
{
// The file the graphics-thread warning names for the frame.
constexpr const char* RENDER_FILE = "OrvaneDrawManager";
// Task passes the binding waits for an effect that has not loaded before
// it leaves the record empty: the reload of an effect gives up after ten.
constexpr uint32_t BIND_ATTEMPTS = 30;

void ReleaseParameter(IGFXEffectParameter*& parameter)
{
    if (parameter != nullptr) {
        parameter->Release();
        parameter = nullptr;
    }
}

// The draw nodes' chunks go with the draw manager: its roots are back in
// their pools by then, and a later start takes fresh chunks.
void EmptyDrawNodePools()
{
    ReleaseNodePoolChunks();
    ReleaseDXSASNodePoolChunks();
    ReleaseMapDrawManagerNodePools();
}
} // namespace

// Binds the point-light records once their effects have loaded: the
// effects are made on the graphics thread, which alone may touch them.
class CBindPointLightEffectsTask : public CDrawManagerTask
{
public:
    explicit CBindPointLightEffectsTask(COrvaneDrawManager* drawManager) : m_DrawManager(drawManager) {}
    const char* GetTaskName() const override { return "CBindPointLightEffectsTask"; }
    bool PerformTask() override { return m_DrawManager->BindPointLightEffects(GetAttempts() + 1 >= BIND_ATTEMPTS); }

private:
    COrvaneDrawManager* m_DrawManager;   // borrowed: its tasks go before it does
};

const char* const COrvaneDrawManager::POINT_LIGHT_EFFECT_FILES[POINT_LIGHT_EFFECT_COUNT] = {
    "gfx/fx/fxo/OrvaneMergedTileDesign.fxo",
    "gfx/fx/fxo/OrvaneAnimationNode.fxo",
    "gfx/fx/fxo/terrain_shaders_3_0.fxo",
};

void SPointLightEffect::Release()
{
    ReleaseParameter(lightCount);
    for (uint32_t light = 0; light < LIGHTS; ++light) {
        ReleaseParameter(position[light]);
        ReleaseParameter(colour[light]);
        ReleaseParameter(range[light]);
    }
    if (effect != nullptr) {
        effect->Release();
        effect = nullptr;
    }
    bound = false;
}

COrvaneDrawManager::COrvaneDrawManager()
{
    m_FrameTicks.reset(new (std::nothrow) TickCounter(0));
    if (m_FrameTicks) {
        m_FrameTicks->Reset();
        m_FrameTicks->UseEvent(0);
        m_FrameTicks->SetTickRate(COrvaneFrameLimiter::FALLBACK_TICKS_PER_SECOND);
    }
    // After the engine's own: the pools first, then the scene nodes, which
    // let go of their device objects while the device is still there.
    AddShutdownCallback(EmptyDrawNodePools);
    AddShutdownCallback(ShutdownSceneNodeRegistry);
    InitializeSceneNodeRegistry();
}

COrvaneDrawManager::~COrvaneDrawManager()
{
    StopGraphicsThread();
    RecordGraphicsThread();
    Shutdown();
}

void COrvaneDrawManager::Shutdown()
{
    if (m_ShutDown) {
        return;
    }
    m_ShutDown = true;
    // The medallion boxes' shared layout goes with the device.
    ReleaseMedallionBoxInputLayout();
    ReleasePointLightEffects();
    CDrawManager::Uninitialize();
}

void COrvaneDrawManager::Uninitialize()
{
    Shutdown();
}

void COrvaneDrawManager::SetFrameLimiter(std::unique_ptr<COrvaneFrameLimiter> limiter)
{
    m_FrameLimiter = std::move(limiter);
}

HRESULT COrvaneDrawManager::Render(bool toTexture)
{
    IRenderer* renderer = GetFrameRenderer();
    if (!IsDeviceReady() || renderer == nullptr) {
        return E_FAIL;
    }
    ShowPendingCursor();
    // The tile-design characters drawn in this frame are marked afresh.
    ClearTileDesignCharacterUsage();
    if (!m_FrameLimiter) {
        m_FrameLimiter.reset(new (std::nothrow) COrvaneFrameLimiter());
    }
    if (!toTexture) {
        if (m_FrameLimiter && !m_FrameLimiter->WaitForFrame(m_FrameTicks.get())) {
            return S_OK;
        }
    } else if (m_FrameLimiter) {
        m_FrameLimiter->RestartTicks(m_FrameTicks.get());
    }
    CheckGraphicsThread(RENDER_FILE, __LINE__);

    // A tree already drawn into a texture is not a frame for the screen.
    if (!HasNextRootNode() && (GetRootNode() == nullptr || (IsRenderedToTexture() && !toTexture))) {
        return E_FAIL;
    }
    SwapRootNodes();
    // The pre-draw pass: every live scene's batches end their last frame.
    ResetSceneBatches();
    WritePendingPointLights();
    SetDefaultRenderStates();

    bool sceneBegun = false;
    if (!toTexture) {
        renderer->BeginFrame();
        sceneBegun = SUCCEEDED(renderer->BeginScene());
    }
    HRESULT result = S_OK;
    if (toTexture || sceneBegun) {
        renderer->Clear(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, true, true, false);
        result = RenderTreeWithGui(GetRootNode());
        DrawDebugOverlay();
    }
    if (!toTexture) {
        // A failed BeginScene still presents: the present is what reports a
        // lost device.
        if (sceneBegun) {
            renderer->EndScene();
        }
        RollFrameStatistics();
        result = renderer->Present(nullptr, nullptr, nullptr, nullptr);
        NotePresentResult(result);
    }
    if (FAILED(result)) {
        DebugMessage("Error flipping back buffer to primary buffer.");
        DebugMessage("%s", platform::GetGfxResultName(result));
        if (result == platform::D3DERR_DEVICELOST) {
            HandleLostDevice();
            return result;
        }
    }
    CountDrawnFrame();
    return S_OK;
}

void COrvaneDrawManager::ShowCursorAtMouse()
{
    const CBasicGameShell* shell = GetBasicGameShell();
    if (!IsDeviceReady() || shell == nullptr || shell->IsHardwareCursorEnabled() == 0) {
        return;
    }
    // The window system reports positions in the window's own coordinates,
    // windowed or not: the one stored position serves both display modes.
    int32_t x = 0;
    int32_t y = 0;
    shell->GetMousePosition(x, y);
    m_CursorPosition = (uint64_t(uint32_t(y)) << 32) | uint32_t(x);
    m_CursorPending = true;
    if (IsGraphicsThread()) {
        ShowPendingCursor();
    }
}

void COrvaneDrawManager::UpdateCursorPosition()
{
    ShowCursorAtMouse();
}

void COrvaneDrawManager::ShowPendingCursor()
{
    if (!m_CursorPending.exchange(false)) {
        return;
    }
    IRenderer* renderer = GetFrameRenderer();
    if (renderer == nullptr) {
        return;
    }
    const uint64_t packed = m_CursorPosition.load();
    renderer->ShowCursor(true);
    renderer->SetCursorPosition(int32_t(uint32_t(packed)), int32_t(uint32_t(packed >> 32)), 0);
}

void COrvaneDrawManager::LoadPointLightEffects()
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources == nullptr) {
        EchoDebugMessage("ERROR: COrvaneDrawManager::LoadPointLightEffects: no resource manager; no point lights");
        return;
    }
    bool any = false;
    for (uint32_t index = 0; index < POINT_LIGHT_EFFECT_COUNT; ++index) {
        SPointLightEffect& record = m_PointLightEffects[index];
        record.Release();
        // Deferred: the effect is made by the task pass, on the thread that draws.
        record.effect = resources->GetEffect(POINT_LIGHT_EFFECT_FILES[index], true, true);
        any = any || record.effect != nullptr;
    }
    if (!any) {
        return;
    }
    SmartPtr<CBindPointLightEffectsTask> task(new CBindPointLightEffectsTask(this));
    AddTask(task.Get());
}

bool COrvaneDrawManager::BindPointLightEffects(bool giveUp)
{
    bool done = true;
    for (uint32_t index = 0; index < POINT_LIGHT_EFFECT_COUNT; ++index) {
        SPointLightEffect& record = m_PointLightEffects[index];
        if (record.effect == nullptr || record.bound) {
            continue;
        }
        SmartPtr<IGFXEffect> effect;
        if (record.effect->IsLoaded()) {
            effect.Attach(record.effect->GetEffectObject());
        }
        if (!effect) {
            if (giveUp) {
                EchoDebugMessage("WARNING: COrvaneDrawManager: the effect %s did not load; it gets no point lights",
                                 POINT_LIGHT_EFFECT_FILES[index]);
                record.Release();
            } else {
                done = false;
            }
            continue;
        }
        char name[32];
        record.lightCount = effect->GetParameterByName("iNumPointLights");
        for (uint32_t light = 0; light < SPointLightEffect::LIGHTS; ++light) {
            std::snprintf(name, sizeof(name), "colPointLightDiffuse%u", light);
            record.colour[light] = effect->GetParameterByName(name);
            std::snprintf(name, sizeof(name), "vPointLightPosition%u", light);
            record.position[light] = effect->GetParameterByName(name);
            std::snprintf(name, sizeof(name), "fPointLightRange%u", light);
            record.range[light] = effect->GetParameterByName(name);
        }
        record.bound = true;
    }
    return done;
}

void COrvaneDrawManager::ReleasePointLightEffects()
{
    for (SPointLightEffect& record : m_PointLightEffects) {
        record.Release();
    }
}

void COrvaneDrawManager::ApplyPointLights()
{
    SPointLight lights[MAX_POINT_LIGHTS];
    uint32_t count = 0;
    while (count < MAX_POINT_LIGHTS && GetPointLight(count, lights[count])) {
        ++count;
    }
    {
        std::lock_guard<std::mutex> hold(m_LightLock);
        std::copy(lights, lights + count, m_HandedLights);
        m_HandedLightCount = count;
        m_LightsHanded = true;
    }
    // The effects are the drawing thread's: from another thread the copy
    // waits for the next frame. With the graphics thread running it always
    // waits: the main thread stands in as the drawing thread while it resets
    // a lost device, and the graphics thread takes its place back at any
    // moment, even between this check and the writes.
    if (!IsGraphicsThreadRunning() && IsGraphicsThread()) {
        WritePendingPointLights();
    }
}

void COrvaneDrawManager::WritePendingPointLights()
{
    SPointLight lights[MAX_POINT_LIGHTS];
    uint32_t count = 0;
    {
        std::lock_guard<std::mutex> hold(m_LightLock);
        if (!m_LightsHanded) {
            return;
        }
        m_LightsHanded = false;
        count = m_HandedLightCount;
        std::copy(m_HandedLights, m_HandedLights + count, lights);
    }
    for (SPointLightEffect& record : m_PointLightEffects) {
        if (!record.bound) {
            continue;
        }
        if (record.lightCount != nullptr) {
            record.lightCount->SetInt(int32_t(count));
        }
        for (uint32_t index = 0; index < count; ++index) {
            const SPointLight& light = lights[index];
            if (record.colour[index] != nullptr) {
                record.colour[index]->SetFloatArray(light.colour, 3);
            }
            if (record.position[index] != nullptr) {
                record.position[index]->SetFloatArray(light.position, 3);
            }
            if (record.range[index] != nullptr) {
                record.range[index]->SetFloat(light.range);
            }
        }
    }
    m_LightsPassed = count;
}

HRESULT InitializeOrvaneDrawManager(platform::SWindow* window, int32_t width, int32_t height, bool& windowed,
                                    uint32_t& multisampleCount, bool useGraphicsThread,
                                    bool softwareVertexProcessing, int32_t adapter)
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager != nullptr && drawManager->IsDeviceReady()) {
        SetDrawManager(nullptr);
        delete drawManager;
        drawManager = nullptr;
    }
    if (drawManager == nullptr) {
        drawManager = new COrvaneDrawManager();
        SetDrawManager(drawManager);
    }
    drawManager->SetGraphicsThreadEnabled(useGraphicsThread);
    // Before any texture is made: blank textures keep at most this many mip
    // levels (0, the default, keeps them all).
    if (CPrefs* prefs = GetPrefs()) {
        drawManager->SetMipLevelCap(prefs->GetInt("Video", "MaxMipMapLevels", 0));
    }
    drawManager->SetSoftwareVertexProcessing(softwareVertexProcessing);
    drawManager->SetAdapterIndex(adapter);
    // Set before the graphics thread can draw a frame: a lost device runs
    // the shell's frame reset, and every frame ends with its statistics.
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        drawManager->SetDeviceLostHandler([](void* context) { static_cast<CBasicGameShell*>(context)->FrameReset(); },
                                          shell);
        drawManager->SetOverlay(
            [](void* context) { static_cast<CBasicGameShell*>(context)->DrawDebugStatistics(); }, shell);
    }
    RecordGraphicsThread();
    const HRESULT hr = drawManager->Initialize(window, width, height, windowed, multisampleCount);
    if (hr < 0) {
        DebugMessage("InitializeOrvaneDrawManager FAILED to initialize the device.");
        return hr;
    }
    if (!useGraphicsThread) {
        DebugMessage("GFX-THREAD: DISABLED");
        return hr;
    }
    if (FAILED(drawManager->StartGraphicsThread())) {
        // StartGraphicsThread has cleared the flag: the frames run here.
        DebugMessage("Graphics thread was enabled, but the thread failed to allocate. Disabling Gfx Thread");
        return hr;
    }
    DebugMessage("GFX-THREAD: ENABLED");
    return hr;
}
