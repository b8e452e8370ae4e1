/*
 * Wraps a model batch's UpdateShaderBuffer as a repeatable task; a failed HRESULT gives false, any
 * success code true.
 */
#include "engine/Batching/ModelBatchUpdateShaderBufferTask.h"

#include "engine/Batching/ModelBatch.h"

CModelBatchUpdateShaderBufferTask::CModelBatchUpdateShaderBufferTask(CModelBatch* batch) : m_Batch(batch) {}

CModelBatchUpdateShaderBufferTask::~CModelBatchUpdateShaderBufferTask() = default;

bool CModelBatchUpdateShaderBufferTask::PerformTask()
{
    return !m_Batch || SUCCEEDED(m_Batch->UpdateShaderBuffer());
}
