#include "game/Tasks/ForestIconBatchTask.h"

CForestIconBatchTask::CForestIconBatchTask(CForestIconBatch* batch) : m_Batch(batch)
{
    // Waits for: CForestIconBatch
    // (the task takes a reference on the batch here and lets it go in its
    // destructor.)
}

bool CForestIconBatchTask::PerformTask()
{
    if (m_Batch == nullptr) {
        return true;
    }
    // Waits for: CForestIconBatch
    // (its device build: true on success; a failure waits for the next pass.)
    return false;
}
