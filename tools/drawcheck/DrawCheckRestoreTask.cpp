/*
 * Restores the cached device resources first and the scene nodes second, then returns true in
 * every case.
 */
#include "tools/drawcheck/DrawCheckRestoreTask.h"

#include "engine/Core/DebugLog.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"

bool CRestoreResourcesTask::PerformTask()
{
    RestoreResources();
    RestoreSceneNodes();
    DebugMessage("RestoreResourcesTask: the device's resources are back");
    return true;
}
