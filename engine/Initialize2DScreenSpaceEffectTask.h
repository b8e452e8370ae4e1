#pragma once

#include "engine/DrawManagerTask.h"

// Takes the screen-space effect's techniques and parameters once the effect
// has loaded: queued by the draw manager's start when the effect is still
// on its way (a deferred load). Retried every task pass until then.
//
// Threads: built on any thread; performed on the graphics thread.
class CInitialize2DScreenSpaceEffectTask : public CDrawManagerTask
{
public:
    const char* GetTaskName() const override { return "Initialize2DScreenSpaceEffectTask"; }
    // Done once CDrawManager::InitScreenSpaceEffect succeeds; false without
    // a draw manager.
    bool PerformTask() override;
};
