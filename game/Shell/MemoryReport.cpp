/*
 * Writes the memory report by asking each owner of game or engine objects in turn to log its own
 * figures. Unused tile graphics are freed before the resource manager reports, so they are not
 * counted as in use.
 */
#include "game/Shell/MemoryReport.h"

#include "engine/Animation/IAnimationCore.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistryTask.h"
#include "game/Objects/GameObjectManager.h"
#include "game/TileDesigns/TileDesignManager.h"

void WriteMemoryReport()
{
    // Held for the whole report, made first when there is none.
    CResourceManagerRef resources;
    CTileDesignManager::FreeUnusedGraphics();
    CSceneNodeRegistryTask::Request(CSceneNodeRegistryTask::WALK_COLLECT_UNUSED);
    if (resources.Get() != nullptr) {
        resources.Get()->ReportMemoryUsage(0);
    }
    EchoDebugMessage("--- GAME OBJECT MANAGER ---");
    DumpGameObjectManagerSummary();
    CSceneNodeRegistryTask::Request(CSceneNodeRegistryTask::WALK_DUMP);
    EchoDebugMessage("--- ANIMATION CORE ---");
    SmartPtr<IAnimationCore> core;
    if (CDrawManager* drawManager = GetDrawManager()) {
        core.Attach(drawManager->GetAnimationCore());
    }
    // Without a draw manager or animation core the heading above still appears, with no statistics
    // under it.
    if (core) {
        core->ReportStatistics();
    }
}
