#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"

class CQuadBatch;

// Finishes a quad batch's set-up on the graphics thread once its
// effect has loaded: retried every task pass until InitEffect succeeds.
// Holds one reference to the batch while it lives.
class CQuadBatchInitEffectTask : public CDrawManagerTask
{
public:
    explicit CQuadBatchInitEffectTask(CQuadBatch* batch);
    ~CQuadBatchInitEffectTask() override;

    const char* GetTaskName() const override { return "QuadBatchInitEffectTask"; }
    // Done when InitEffect does not fail; done at once without a batch.
    bool PerformTask() override;

private:
    SmartPtr<CQuadBatch> m_Batch;
};
