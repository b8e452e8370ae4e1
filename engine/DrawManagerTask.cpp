/*
 * Chains draw tasks so that completing one performs the next, and hands a follow-up that cannot
 * finish yet to the draw manager's queue. Each task owns a reference to its successor, which
 * either Complete or the destructor releases.
 */
#include "engine/DrawManagerTask.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"

CDrawManagerTask::~CDrawManagerTask()
{
    if (m_FollowUp != nullptr) {
        m_FollowUp->Release();
        m_FollowUp = nullptr;
    }
}

const char* CDrawManagerTask::GetTaskName() const
{
    return "Unknown DrawManagerTask";
}

int CDrawManagerTask::CompleteIfReady()
{
    return 0;
}

void CDrawManagerTask::OnComplete()
{
}

uint32_t CDrawManagerTask::IncrementAttempts()
{
    return ++m_Attempts;
}

void CDrawManagerTask::AppendFollowUpTask(CDrawManagerTask* task)
{
    if (task == nullptr) {
        return;
    }
    CDrawManagerTask* last = this;
    for (;;) {
        // A task chained twice, or to itself, would run for ever or be
        // released twice.
        if (last == task) {
            return;
        }
        // Asked anew at every link walked; a task that reports itself ready is left out of the
        // chain.
        if (task->CompleteIfReady() != 0) {
            return;
        }
        if (last->m_FollowUp == nullptr) {
            break;
        }
        last = last->m_FollowUp;
    }
    task->AddRef();
    task->SetTaskId(last->GetTaskId());
    last->m_FollowUp = task;
}

void CDrawManagerTask::Complete()
{
    // The exchange lets a single call through, so OnComplete and the follow-up cannot run twice.
    if (m_Completed.exchange(true, std::memory_order_acq_rel)) {
        return;
    }
    OnComplete();
    CDrawManagerTask* followUp = m_FollowUp;
    if (followUp == nullptr) {
        return;
    }
    // Cleared first, so the destructor does not release the reference that this function drops at
    // its end.
    m_FollowUp = nullptr;
    if (followUp->PerformTask()) {
        followUp->Complete();
    }
    if (!followUp->IsCompleted()) {
        CDrawManager* drawManager = GetDrawManager();
        if (drawManager != nullptr) {
            drawManager->AddTask(followUp);
        } else {
            DebugMessage("WARNING: draw task %s dropped: no draw manager to queue it", followUp->GetTaskName());
        }
    }
    followUp->Release();
}
