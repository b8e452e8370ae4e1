#pragma once

#include "engine/DrawManagerTask.h"

// The registry's walks that let go of nodes, wherever the game asks for
// them: a node's release frees its device resources, which belong to the
// thread that draws. On that thread (or without a draw manager) the walk
// runs at once; from any other thread it is queued as this task for the
// task pass of the graphics thread.
//
// Threads: built on any thread; performed where the draw tasks run.
class CSceneNodeRegistryTask : public CDrawManagerTask
{
public:
    enum EWalk
    {
        WALK_COLLECT_UNUSED,   // CollectUnusedSceneNodes(0)
        WALK_COLLECT_ALL,      // CollectUnusedSceneNodes(1)
        WALK_RELEASE_ALL,      // ReleaseSceneNodeRegistry
    };

    explicit CSceneNodeRegistryTask(EWalk walk) : m_Walk(walk) {}

    const char* GetTaskName() const override { return "SceneNodeRegistryTask"; }
    // Always done.
    bool PerformTask() override;

    // Runs the walk now on the drawing thread, else queues it.
    static void Request(EWalk walk);

private:
    EWalk m_Walk;
};
