/*
 * Reports done when InitEffect succeeds, or when there is no batch, since trying again could not
 * help then.
 */
#include "game/Tasks/ForestIconBatchTask.h"

#include "game/SceneNodes/ForestIconBatch.h"

CForestIconBatchTask::CForestIconBatchTask(CForestIconBatch* batch) : m_Batch(batch) {}

CForestIconBatchTask::~CForestIconBatchTask() = default;

bool CForestIconBatchTask::PerformTask()
{
    if (!m_Batch) {
        return true;
    }
    return SUCCEEDED(m_Batch->InitEffect());
}
