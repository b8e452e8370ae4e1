#pragma once

#include "engine/DrawManagerTask.h"

#include <cstdint>

// The registry's walks that let go of nodes (or list them), wherever the
// game asks for them: a node's release frees its device resources, which
// belong to the thread that draws. On that thread (or without a draw manager) the walk
// runs at once; from any other thread it is queued as this task for the
// task pass of the graphics thread. A queued walk reaches only what was
// registered when it was asked for: the world's clear asks for it before
// the next game's map registers its graphics, and the pass may run after.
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
        // "--- SCENE NODE UTIL ---", then DumpSceneNodes: the header goes
        // with the dump, which may run a task pass after the asking.
        WALK_DUMP,
    };

    // mark as GetSceneNodeRegistrationMark gave it (by default everything).
    explicit CSceneNodeRegistryTask(EWalk walk, uint64_t mark = UINT64_MAX) : m_Walk(walk), m_Mark(mark) {}

    const char* GetTaskName() const override { return "SceneNodeRegistryTask"; }
    // Always done.
    bool PerformTask() override;

    // Runs the walk now on the drawing thread, else queues it.
    static void Request(EWalk walk);

private:
    EWalk m_Walk;
    uint64_t m_Mark;
};
