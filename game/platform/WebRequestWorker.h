#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Runs web requests on a thread of their own, one after the other, and keeps
// what each request wants done afterwards until the main thread takes it, so
// a frame never waits on the network.
//
// Threads: Post, RunCompletions and IsIdle on the main thread; the work runs
// on the worker, its completion back on the main thread. m_Lock guards both
// queues and m_Running; m_Cancel is set by the destructor to end a running
// request.
class CWebRequestWorker
{
public:
    // Runs on the worker; answers what the main thread does with the result
    // (may be empty).
    using Work = std::function<std::function<void()>()>;

    CWebRequestWorker() = default;
    // Ends a running request, drops queued work and completions, joins.
    ~CWebRequestWorker();
    CWebRequestWorker(const CWebRequestWorker&) = delete;
    CWebRequestWorker& operator=(const CWebRequestWorker&) = delete;

    // The thread starts with the first work.
    void Post(Work work);

    // Runs every completion ready; answers how many ran. Main thread only.
    size_t RunCompletions();

    // Nothing queued, running or waiting to complete.
    bool IsIdle() const;

    // Blocks until a completion is ready or the time is over; true when one is.
    // For tools and tests, which have no frames to wait in.
    bool WaitForCompletion(uint32_t timeoutMs);

    // Set while the worker shuts down; the requests' cancel flag.
    const std::atomic<bool>* GetCancelFlag() const { return &m_Cancel; }

private:
    void RunWorker();

    mutable std::mutex m_Lock;
    std::condition_variable m_WorkReady;
    std::condition_variable m_CompletionReady;
    std::deque<Work> m_Work;
    std::deque<std::function<void()>> m_Completions;
    bool m_Running = false;    // a work item is being run
    bool m_Stopping = false;
    std::atomic<bool> m_Cancel{false};
    std::thread m_Thread;
};
