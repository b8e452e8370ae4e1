#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

class CThread;

// The threads the loads of the definitions share: started by the first batch
// that starts a task, parked between loads and kept until the program ends,
// so that a load runs its parts side by side without starting a thread each
// time (a thread start and its join cost as much as reading a small set).
// Each is a CThread: StopAllThreads ends them (a task already running
// finishes first), and from then on every task runs on the thread that waits
// for its batch. They are never joined otherwise: the process ends with them
// parked.
constexpr unsigned LOADING_POOL_THREADS = 4;

// A batch of tasks run on the pool's threads. Wait returns once every task
// started in the batch has run; a task no pool thread has taken by then runs
// on the waiting thread, so a batch always completes, with or without free
// threads, and a task may itself run a batch of its own.
//
// Threads: Start and Wait on the thread that owns the batch; the tasks on
// any pool thread or on that one. The count is guarded by m_Lock.
class CLoadingTaskBatch
{
public:
    CLoadingTaskBatch() = default;
    // Waits for the tasks still to run: they may use what the owner holds.
    ~CLoadingTaskBatch();
    CLoadingTaskBatch(const CLoadingTaskBatch&) = delete;
    CLoadingTaskBatch& operator=(const CLoadingTaskBatch&) = delete;

    void Start(std::function<void()> task);
    void Wait();

    // Called by the pool once a task of the batch has run.
    void OnTaskDone();

private:
    std::mutex m_Lock;
    std::condition_variable m_AllDone;
    size_t m_Pending = 0;
};

// The pool thread the caller runs on, else null: a task asks it whether a
// stop was requested.
CThread* GetCurrentLoadingThread();
