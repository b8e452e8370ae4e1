/*
 * Carries work from the main thread to one worker thread and its completions back, through two
 * queues under one lock. Post queues work, RunWorker runs it unlocked and queues the completion,
 * and RunCompletions runs that on the caller's thread.
 */
#include "game/platform/WebRequestWorker.h"

#include <chrono>

CWebRequestWorker::~CWebRequestWorker()
{
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Stopping = true;
        m_Work.clear();
    }
    m_Cancel = true;
    m_WorkReady.notify_all();
    if (m_Thread.joinable()) {
        // Waits for running work, which ends early only if it watches the cancel flag.
        m_Thread.join();
    }
}

void CWebRequestWorker::Post(Work work)
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (m_Stopping) {
            return;
        }
        m_Work.push_back(std::move(work));
        if (!m_Thread.joinable()) {
            m_Thread = std::thread(&CWebRequestWorker::RunWorker, this);
        }
    }
    m_WorkReady.notify_one();
}

size_t CWebRequestWorker::RunCompletions()
{
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // Takes the whole batch. What finishes during the loop waits for the next call.
        ready.swap(m_Completions);
    }
    // Outside the lock: a completion may post the next request.
    for (std::function<void()>& completion : ready) {
        if (completion) {
            completion();
        }
    }
    return ready.size();
}

bool CWebRequestWorker::IsIdle() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Work.empty() && !m_Running && m_Completions.empty();
}

bool CWebRequestWorker::WaitForCompletion(uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> hold(m_Lock);
    return m_CompletionReady.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                                      [this] { return !m_Completions.empty(); });
}

void CWebRequestWorker::RunWorker()
{
    std::unique_lock<std::mutex> hold(m_Lock);
    for (;;) {
        m_WorkReady.wait(hold, [this] { return m_Stopping || !m_Work.empty(); });
        if (m_Stopping) {
            return;
        }
        Work work = std::move(m_Work.front());
        m_Work.pop_front();
        // Set under the same lock as the pop, so IsIdle never sees the item as neither queued nor
        // running.
        m_Running = true;
        hold.unlock();
        std::function<void()> completion = work();
        hold.lock();
        m_Running = false;
        if (!m_Stopping) {
            m_Completions.push_back(std::move(completion));
            m_CompletionReady.notify_all();
        }
    }
}
