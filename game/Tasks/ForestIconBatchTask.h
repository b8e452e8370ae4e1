#pragma once

#include "engine/DrawManagerTask.h"

class CForestIconBatch;

// Builds a forest icon batch's device resources on the drawing thread. It
// completes once the batch is gone or its build succeeds; a failed build is
// tried again in every following pass.
//
// Threads: queued by the batch on the thread that owns it; performed by the
// draw-task pass.
class CForestIconBatchTask : public CDrawManagerTask
{
public:
    explicit CForestIconBatchTask(CForestIconBatch* batch);

    const char* GetTaskName() const override { return "ForestIconBatchTask"; }
    bool PerformTask() override;

private:
    CForestIconBatch* m_Batch;
};
