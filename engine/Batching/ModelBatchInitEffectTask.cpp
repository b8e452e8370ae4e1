/*
 * Wraps a model batch's InitEffect as a repeatable task; any success code, S_FALSE included, ends
 * it.
 */
#include "engine/Batching/ModelBatchInitEffectTask.h"

#include "engine/Batching/ModelBatch.h"

CModelBatchInitEffectTask::CModelBatchInitEffectTask(CModelBatch* batch) : m_Batch(batch) {}

CModelBatchInitEffectTask::~CModelBatchInitEffectTask() = default;

bool CModelBatchInitEffectTask::PerformTask()
{
    return !m_Batch || SUCCEEDED(m_Batch->InitEffect());
}
