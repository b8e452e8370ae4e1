/*
 * Returns false while the batch's InitEffect fails, so the task is tried again; without a batch it
 * finishes at once.
 */
#include "engine/Batching/BillboardBatchInitEffectTask.h"

#include "engine/Batching/BillboardBatch.h"

CBillboardBatchInitEffectTask::CBillboardBatchInitEffectTask(CBillboardBatch* batch) : m_Batch(batch) {}

CBillboardBatchInitEffectTask::~CBillboardBatchInitEffectTask() = default;

bool CBillboardBatchInitEffectTask::PerformTask()
{
    return !m_Batch || SUCCEEDED(m_Batch->InitEffect());
}
