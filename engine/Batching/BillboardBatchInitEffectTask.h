#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"

class CBillboardBatch;

// Finishes a billboard batch's set-up on the graphics thread once its
// effect has loaded: retried every task pass until InitEffect succeeds.
// Holds one reference to the batch while it lives.
class CBillboardBatchInitEffectTask : public CDrawManagerTask
{
public:
    explicit CBillboardBatchInitEffectTask(CBillboardBatch* batch);
    ~CBillboardBatchInitEffectTask() override;

    const char* GetTaskName() const override { return "BillboardBatchInitEffectTask"; }
    // Done when InitEffect does not fail; done at once without a batch.
    bool PerformTask() override;

private:
    SmartPtr<CBillboardBatch> m_Batch;
};
