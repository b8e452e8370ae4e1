#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"

class CModelBatch;

// Finishes a model batch's set-up on the graphics thread once its effect
// has loaded: retried every task pass until InitEffect does not fail.
// Holds one reference to the batch while it lives.
class CModelBatchInitEffectTask : public CDrawManagerTask
{
public:
    explicit CModelBatchInitEffectTask(CModelBatch* batch);
    ~CModelBatchInitEffectTask() override;

    const char* GetTaskName() const override { return "ModelBatchInitEffectTask"; }
    // Done when InitEffect does not fail; done at once without a batch.
    bool PerformTask() override;

private:
    SmartPtr<CModelBatch> m_Batch;
};
