#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"

class CModelBatch;

// Writes a model batch's replicated geometry on the graphics thread once
// its shader-instancing buffers exist: retried every task pass until
// UpdateShaderBuffer does not fail. Holds one reference to the batch.
class CModelBatchUpdateShaderBufferTask : public CDrawManagerTask
{
public:
    explicit CModelBatchUpdateShaderBufferTask(CModelBatch* batch);
    ~CModelBatchUpdateShaderBufferTask() override;

    const char* GetTaskName() const override { return "ModelBatchUpdateShaderBufferTask"; }
    // Done when UpdateShaderBuffer does not fail; done at once without a batch.
    bool PerformTask() override;

private:
    SmartPtr<CModelBatch> m_Batch;
};
