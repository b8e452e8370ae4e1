#include "game/Shell/OrvaneShellRestoreResourcesTask.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/IEffectRenderer.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/SceneNodes/PortraitGenerator.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MiniMapWnd.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/World/World.h"
#include "game/hud/HUDManager.h"

#include <atomic>

namespace
{
std::atomic<uint32_t> g_RestoreCount{0};
} // namespace

COrvaneShellRestoreResourcesTask::COrvaneShellRestoreResourcesTask(const platform::SRect& windowRect,
                                                                   bool fullScreen)
    : m_WindowRect(windowRect), m_FullScreen(fullScreen)
{
}

bool COrvaneShellRestoreResourcesTask::PerformTask()
{
    RestoreResources();
    // The live scene nodes made again what they let go of at the loss.
    RestoreSceneNodes();
    // The cursor's surfaces and image come back with them.
    if (CDrawManager* drawManager = GetDrawManager()) {
        drawManager->OnDeviceRestored();
    }
    // A full-screen window loses its cursor clipping with the device; a
    // shell still without its root window has nothing to keep the cursor in.
    const CBasicGameShell* shell = GetBasicGameShell();
    if (m_FullScreen && shell != nullptr && shell->GetRootWindow() != nullptr) {
        platform::ClipCursor(&m_WindowRect);
    }
    // The map's terrain graphics are built again from the map, when a
    // world is loaded.
    if (CWorld* world = GetWorld()) {
        world->RebuildMapGraphicsData(1);
    }
    // The effect buffers' contents went with the device: the pools are made
    // again and the running effects' particles start over.
    if (IEffectRenderer* effects = GetEffectRenderer()) {
        effects->Reset();
    }
    // The cloth-map icon batches are refilled, every set: their dynamic
    // buffers came back blank.
    RebuildClothMapIconBatches(0);
    // The portrait textures came back blank: drawn again, on the game
    // thread where the generator lives.
    RunOnGameThread([] { PortraitGenerator::RegeneratePortraits(); });
    // Every HUD texture is drawn again: their render tasks are queued now.
    CHUDManager::RestoreHUDTextures();
    // The decal effect came back without the fog-of-war mask bound.
    RebindDecalTransparencyMask();
    DebugMessage("COrvaneShellRestoreResourcesTask: the device's resources are back");
    // Completed before the mini-map is asked: its rebuild queues a task of
    // its own that must find this one done.
    Complete();
    g_RestoreCount.fetch_add(1);
    // The mini-map's textures came back blank: shown, it paints them again.
    const CMainGameWnd* mainGame = GetMainGameWnd();
    CMiniMapWnd* miniMap = GetMiniMapWnd();
    if (mainGame != nullptr && !mainGame->IsHidden(false) && miniMap != nullptr && !miniMap->IsHidden(false)) {
        miniMap->RequestUpdate();
    }
    return true;
}

uint32_t GetShellResourceRestoreCount()
{
    return g_RestoreCount.load();
}

int QueueShellRestoreResourcesTask(const platform::SRect& windowRect, bool fullScreen)
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return 0;
    }
    SmartPtr<COrvaneShellRestoreResourcesTask> task(new COrvaneShellRestoreResourcesTask(windowRect, fullScreen));
    drawManager->AddTask(task.Get());
    return 1;
}
