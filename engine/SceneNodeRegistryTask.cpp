/*
 * Turns each walk kind into its registry call through one switch, shared by the immediate path of
 * Request and the queued PerformTask, so the two differ only in thread and mark.
 */
#include "engine/SceneNodeRegistryTask.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/SceneNodeRegistry.h"

#include <new>

namespace
{
// The dump ignores mark and lists whatever is registered by the time it runs.
void RunWalk(CSceneNodeRegistryTask::EWalk walk, uint64_t mark)
{
    switch (walk) {
    case CSceneNodeRegistryTask::WALK_COLLECT_UNUSED:
        CollectUnusedSceneNodes(0, mark);
        break;
    case CSceneNodeRegistryTask::WALK_COLLECT_ALL:
        CollectUnusedSceneNodes(1, mark);
        break;
    case CSceneNodeRegistryTask::WALK_RELEASE_ALL:
        ReleaseSceneNodeRegistry(mark);
        break;
    case CSceneNodeRegistryTask::WALK_DUMP:
        EchoDebugMessage("--- SCENE NODE UTIL ---");
        DumpSceneNodes();
        break;
    }
}
} // namespace

bool CSceneNodeRegistryTask::PerformTask()
{
    RunWalk(m_Walk, m_Mark);
    return true;
}

void CSceneNodeRegistryTask::Request(EWalk walk)
{
    CDrawManager* drawManager = GetDrawManager();
    // Without the graphics thread AddTask would perform it at once as well;
    // doing it here spares the task.
    if (drawManager == nullptr || !drawManager->IsGraphicsThreadEnabled() || IsGraphicsThread()) {
        RunWalk(walk, UINT64_MAX);
        return;
    }
    // The mark is read here, before queueing; read in PerformTask it would also cover nodes
    // registered while the task waited.
    SmartPtr<CSceneNodeRegistryTask> task(new (std::nothrow)
                                              CSceneNodeRegistryTask(walk, GetSceneNodeRegistrationMark()));
    if (!task) {
        // The request is dropped, not run here: this point is reached only off the graphics
        // thread.
        EchoDebugMessage("ERROR: SceneNodeRegistryTask: no memory, the scene nodes stay registered");
        return;
    }
    drawManager->AddTask(task.Get());
}
