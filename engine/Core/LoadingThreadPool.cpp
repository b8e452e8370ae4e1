#include "engine/Core/LoadingThreadPool.h"

#include "engine/Core/Thread.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace
{
thread_local CThread* t_CurrentLoadingThread = nullptr;

struct SQueuedTask
{
    CLoadingTaskBatch* batch = nullptr;
    std::function<void()> task;
};

// The queue of tasks and the threads that take them, in their order.
//
// Threads: the queue is guarded by m_Lock; the threads are started once,
// under m_StartLock, and only read after. Between loads they are parked in
// WaitUntil, so StopAllThreads ends them.
class CLoadingThreadPool
{
public:
    void Push(CLoadingTaskBatch* batch, std::function<void()> task)
    {
        StartThreads();
        CThread* woken = nullptr;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            m_Queue.push_back({batch, std::move(task)});
            woken = WakeOneLocked();
        }
        // Outside the queue's lock, which the threads' waits take.
        if (woken != nullptr) {
            woken->Wake();
        }
    }

    // The first queued task of the batch, taken off the queue; false when
    // none is queued.
    bool TakeTaskOf(const CLoadingTaskBatch* batch, SQueuedTask& taken)
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        for (auto at = m_Queue.begin(); at != m_Queue.end(); ++at) {
            if (at->batch == batch) {
                taken = std::move(*at);
                m_Queue.erase(at);
                return true;
            }
        }
        return false;
    }

private:
    // Under m_Lock: a parked thread to wake for a task just queued, or null
    // when none is parked (a busy thread looks at the queue again before it
    // parks). One for one task: waking every parked thread had them all
    // compete for the cores with the thread that starts the tasks.
    CThread* WakeOneLocked()
    {
        if (m_Parked.empty()) {
            return nullptr;
        }
        CThread* const woken = m_Parked.back();
        m_Parked.pop_back();
        return woken;
    }

    // Under m_Lock: the next task for the thread, or false after parking it.
    bool TakeNextLocked(CThread* self, SQueuedTask& queued)
    {
        if (m_Queue.empty()) {
            if (std::find(m_Parked.begin(), m_Parked.end(), self) == m_Parked.end()) {
                m_Parked.push_back(self);
            }
            return false;
        }
        Forget(m_Parked, self);
        queued = std::move(m_Queue.front());
        m_Queue.pop_front();
        return true;
    }

    static void Forget(std::vector<CThread*>& threads, CThread* thread)
    {
        threads.erase(std::remove(threads.begin(), threads.end(), thread), threads.end());
    }

    void StartThreads()
    {
        std::lock_guard<std::mutex> hold(m_StartLock);
        if (m_Started) {
            return;
        }
        m_Started = true;
        for (unsigned i = 0; i < LOADING_POOL_THREADS; ++i) {
            auto thread = std::make_unique<CThread>(&CLoadingThreadPool::ThreadProc, nullptr, 0, 0, 0);
            // A thread that did not start leaves its share to the others and
            // to the waiting threads.
            if (thread->IsValid() != 0) {
                thread->SetName("LoadingThread");
                m_Threads.push_back(std::move(thread));
            }
        }
    }

    static uint32_t ThreadProc(void* argument);

    std::mutex m_StartLock;
    bool m_Started = false;
    std::vector<std::unique_ptr<CThread>> m_Threads;
    std::mutex m_Lock;
    std::deque<SQueuedTask> m_Queue;
    std::vector<CThread*> m_Parked;   // the threads waiting for a task
};

// Never destroyed: its threads stay parked to the end of the process rather
// than be joined while other statics go, and a forked process (which has
// none of them) exits without waiting for threads it does not have.
CLoadingThreadPool& GetLoadingThreadPool()
{
    static CLoadingThreadPool* const pool = new CLoadingThreadPool;
    return *pool;
}

uint32_t CLoadingThreadPool::ThreadProc(void* argument)
{
    CThread* self = static_cast<CThread*>(argument);
    t_CurrentLoadingThread = self;
    CLoadingThreadPool& pool = GetLoadingThreadPool();
    for (;;) {
        SQueuedTask queued;
        const bool ready = self->WaitUntil([self, &pool, &queued] {
            std::lock_guard<std::mutex> hold(pool.m_Lock);
            return pool.TakeNextLocked(self, queued);
        }) != 0;
        if (!ready) {
            // Stopped: the tasks still queued run on the threads that wait
            // for their batches.
            std::lock_guard<std::mutex> hold(pool.m_Lock);
            Forget(pool.m_Parked, self);
            break;
        }
        queued.task();
        queued.batch->OnTaskDone();
    }
    t_CurrentLoadingThread = nullptr;
    return 0;
}
} // namespace

CLoadingTaskBatch::~CLoadingTaskBatch()
{
    Wait();
}

void CLoadingTaskBatch::Start(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        ++m_Pending;
    }
    GetLoadingThreadPool().Push(this, std::move(task));
}

void CLoadingTaskBatch::Wait()
{
    SQueuedTask queued;
    while (GetLoadingThreadPool().TakeTaskOf(this, queued)) {
        queued.task();
        OnTaskDone();
    }
    // What is left runs on the pool's threads.
    std::unique_lock<std::mutex> hold(m_Lock);
    m_AllDone.wait(hold, [this] { return m_Pending == 0; });
}

void CLoadingTaskBatch::OnTaskDone()
{
    // Told under the lock: the batch may be destroyed as soon as its waiter
    // sees the count reach 0.
    std::lock_guard<std::mutex> hold(m_Lock);
    if (--m_Pending == 0) {
        m_AllDone.notify_all();
    }
}

CThread* GetCurrentLoadingThread()
{
    return t_CurrentLoadingThread;
}
