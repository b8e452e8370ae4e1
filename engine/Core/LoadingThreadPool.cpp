#include "engine/Core/LoadingThreadPool.h"

#include "engine/Core/Thread.h"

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
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            m_Queue.push_back({batch, std::move(task)});
        }
        // Outside the queue's lock, which the threads' waits take.
        for (const std::unique_ptr<CThread>& thread : m_Threads) {
            thread->Wake();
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
        const bool ready = self->WaitUntil([&pool, &queued] {
            std::lock_guard<std::mutex> hold(pool.m_Lock);
            if (pool.m_Queue.empty()) {
                return false;
            }
            queued = std::move(pool.m_Queue.front());
            pool.m_Queue.pop_front();
            return true;
        }) != 0;
        if (!ready) {
            // Stopped: the tasks still queued run on the threads that wait
            // for their batches.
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
