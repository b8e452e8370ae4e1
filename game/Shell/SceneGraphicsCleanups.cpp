#include "game/Shell/SceneGraphicsCleanups.h"

#include "engine/DrawManager.h"
#include "engine/SceneNodeRegistryTask.h"
#include "game/World/IWorldClearListener.h"
#include "game/hud/HUDManager.h"

namespace
{
class CSceneGraphicsClearListener : public IWorldClearListener
{
public:
    // The game objects are gone: whatever scene node they made goes with
    // them, held or not.
    void OnReleaseUnusedGraphics() override
    {
        CSceneNodeRegistryTask::Request(CSceneNodeRegistryTask::WALK_COLLECT_ALL);
    }

    // The next game starts from an empty registry, no lights and no HUD
    // textures of this one.
    void OnResetPerGameCaches() override
    {
        if (CDrawManager* drawManager = GetDrawManager()) {
            drawManager->ResetPerGameData();
        }
        CHUDManager::Uninitialize();
        CSceneNodeRegistryTask::Request(CSceneNodeRegistryTask::WALK_RELEASE_ALL);
    }
};

CSceneGraphicsClearListener g_ClearListener;
} // namespace

void InstallSceneGraphicsCleanups()
{
    AddWorldClearListener(&g_ClearListener);
}

void RemoveSceneGraphicsCleanups()
{
    RemoveWorldClearListener(&g_ClearListener);
}

void RunSceneGraphicsTurnCleanup()
{
    CSceneNodeRegistryTask::Request(CSceneNodeRegistryTask::WALK_COLLECT_UNUSED);
}
