#pragma once

#include "engine/Core/CoreRefCount.h"

#include <atomic>
#include <cstdint>

// A unit of work for the display device, carried from the thread that wants
// it to the graphics thread and run by the draw manager's task pass. A task
// that cannot finish yet (its texture is not loaded, its buffer is busy)
// stays queued and is performed again in the next pass, its attempt count
// raised each time; the pass sets no limit, a task that wants one counts for
// itself and calls Complete when it gives up. Completing a task runs the
// follow-up task chained to it.
//
// Reference counted: the draw manager holds one reference while the task is
// queued; the caller keeps its own and usually releases it after AddTask.
//
// Threads: built on any thread; performed, completed and chained on the
// graphics thread.
class CDrawManagerTask : public CCoreRefCount
{
public:
    CDrawManagerTask() = default;
    // Releases the follow-up task.
    ~CDrawManagerTask() override;
    CDrawManagerTask(const CDrawManagerTask&) = delete;
    CDrawManagerTask& operator=(const CDrawManagerTask&) = delete;

    // For the log; derived tasks name themselves.
    virtual const char* GetTaskName() const;
    // Nonzero when the task has nothing left to do and need not be chained.
    virtual int CompleteIfReady();
    // Does the work; true when it is done, and the task pass then completes
    // the task. False leaves it queued for the next pass.
    virtual bool PerformTask() = 0;
    // Called once, by Complete.
    virtual void OnComplete();

    // -1 until the task is queued.
    int32_t GetTaskId() const { return m_TaskId; }
    void SetTaskId(int32_t taskId) { m_TaskId = taskId; }
    uint32_t GetAttempts() const { return m_Attempts; }
    // Returns the new count.
    uint32_t IncrementAttempts();
    bool HasFollowUpTask() const { return m_FollowUp != nullptr; }
    // Chains the task at the end of this task's follow-ups (with a reference
    // and this task's id), unless it reports itself ready at once. Null, this
    // task itself or a task already in the chain is ignored.
    void AppendFollowUpTask(CDrawManagerTask* task);
    // Marks the task completed and calls OnComplete, once; then performs the
    // follow-up and queues it with the draw manager when it did not finish.
    void Complete();
    // May be asked on another thread than the one the task runs on (the
    // main thread polls a task the graphics thread completes).
    bool IsCompleted() const { return m_Completed.load(std::memory_order_acquire); }

private:
    int32_t m_TaskId = -1;
    uint32_t m_Attempts = 0;
    CDrawManagerTask* m_FollowUp = nullptr;   // one reference held
    std::atomic<bool> m_Completed{false};
};
