#include "game/Shell/SceneGraphicsCleanups.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerTask.h"
#include "engine/SceneNodeRegistryTask.h"
#include "game/Graphics/TileDesignCharacters.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/SceneNodes/DecalGraphic.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/SceneNodes/FOWMaskCells.h"
#include "game/SceneNodes/PortraitGenerator.h"
#include "game/World/IWorldClearListener.h"
#include "game/hud/HUDManager.h"

#include <new>

namespace
{
// The decal batches, the decals' shared index buffers and the tile designs'
// cached characters hold textures and device buffers, and the drawing reads
// them: they are emptied where the frames are drawn. The characters the
// next map made before the clear was performed (mark) stay.
void ClearMapGraphicCaches(uint64_t characterMark)
{
    ClearDecalBatches();
    ReleaseDecalIndexBuffers();
    ReleaseTileDesignCharactersBefore(characterMark);
}

class CClearDecalBatchesTask : public CDrawManagerTask
{
public:
    explicit CClearDecalBatchesTask(uint64_t characterMark) : m_CharacterMark(characterMark) {}
    const char* GetTaskName() const override { return "ClearDecalBatchesTask"; }
    bool PerformTask() override
    {
        ClearMapGraphicCaches(m_CharacterMark);
        return true;
    }

private:
    uint64_t m_CharacterMark;
};

// Without a draw manager nothing draws: the clear runs at once. AddTask
// performs it at once where no graphics thread runs.
void RequestDecalBatchesClear()
{
    const uint64_t characterMark = BeginTileDesignCharactersRelease();
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        ClearMapGraphicCaches(characterMark);
        return;
    }
    SmartPtr<CClearDecalBatchesTask> task(new (std::nothrow) CClearDecalBatchesTask(characterMark));
    if (!task) {
        EchoDebugMessage("ERROR: SceneGraphicsCleanups: no memory, the decal batches stay");
        return;
    }
    drawManager->AddTask(task.Get());
}

class CSceneGraphicsClearListener : public IWorldClearListener
{
public:
    // The game objects are gone: whatever scene node they made goes with
    // them, held or not.
    void OnReleaseUnusedGraphics() override
    {
        CSceneNodeRegistryTask::Request(CSceneNodeRegistryTask::WALK_COLLECT_ALL);
    }

    // The next game starts from an empty registry, no lights, no decal
    // batches and no HUD textures of this one.
    void OnResetPerGameCaches() override
    {
        if (CDrawManager* drawManager = GetDrawManager()) {
            drawManager->ResetPerGameData();
        }
        RequestDecalBatchesClear();
        ResetFOWMaskCells();
        CHUDManager::Uninitialize();
        // The portraits of this game's units and its hidden window go; the
        // next game's set-up makes the window again.
        ShutdownPortraitGenerator();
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
    // The cloth map's icon sets of textures no icon uses any more let go
    // of their batches, which the collection then finds unused.
    PruneClothMapIconSets();
    CSceneNodeRegistryTask::Request(CSceneNodeRegistryTask::WALK_COLLECT_UNUSED);
}
