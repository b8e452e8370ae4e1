/*
 * Wraps a quad batch's InitEffect as a repeatable task; a failed HRESULT gives false, any success
 * code true.
 */
#include "engine/Batching/QuadBatchInitEffectTask.h"

#include "engine/Batching/QuadBatch.h"

CQuadBatchInitEffectTask::CQuadBatchInitEffectTask(CQuadBatch* batch) : m_Batch(batch) {}

CQuadBatchInitEffectTask::~CQuadBatchInitEffectTask() = default;

bool CQuadBatchInitEffectTask::PerformTask()
{
    return !m_Batch || SUCCEEDED(m_Batch->InitEffect());
}
