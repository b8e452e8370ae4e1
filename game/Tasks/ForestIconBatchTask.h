#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"

class CForestIconBatch;

// Runs a forest icon batch's effect set-up on the drawing thread. It holds a
// reference to the batch until it goes, and completes once the set-up did
// not fail; a failed set-up (no resource manager yet) is tried again in
// every following pass.
//
// Threads: queued by the batch's Initialize; performed by the draw-task pass.
class CForestIconBatchTask : public CDrawManagerTask
{
public:
    explicit CForestIconBatchTask(CForestIconBatch* batch);
    ~CForestIconBatchTask() override;

    const char* GetTaskName() const override { return "ForestIconBatchTask"; }
    bool PerformTask() override;

private:
    SmartPtr<CForestIconBatch> m_Batch;
};
