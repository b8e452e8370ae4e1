#include "engine/Core/LoadingThreadPool.h"

#include "engine/Core/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// Lets its callers through once count of them have arrived, or after ten
// seconds: true when all arrived.
class CMeeting
{
public:
    explicit CMeeting(size_t count) : m_Count(count) {}

    bool Arrive()
    {
        std::unique_lock<std::mutex> hold(m_Lock);
        ++m_Arrived;
        m_Changed.notify_all();
        return m_Changed.wait_for(hold, std::chrono::seconds(10), [this] { return m_Arrived >= m_Count; });
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    size_t m_Count;
    size_t m_Arrived = 0;
};
} // namespace

TEST(LoadingThreadPool, TasksOfABatchRunSideBySideOnThePoolsThreads)
{
    // Each task waits for all the others: they meet only on threads of
    // their own.
    CMeeting meeting(LOADING_POOL_THREADS);
    std::atomic<unsigned> begun{0};
    std::atomic<unsigned> met{0};
    std::atomic<unsigned> onPool{0};
    CLoadingTaskBatch batch;
    for (unsigned i = 0; i < LOADING_POOL_THREADS; ++i) {
        batch.Start([&] {
            ++begun;
            onPool += GetCurrentLoadingThread() != nullptr ? 1u : 0u;
            met += meeting.Arrive() ? 1u : 0u;
        });
    }
    // Waited for only once the pool has taken every task, which the wait
    // would otherwise run here.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (begun.load() < LOADING_POOL_THREADS && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    batch.Wait();
    EXPECT_EQ(met.load(), LOADING_POOL_THREADS);
    EXPECT_EQ(onPool.load(), LOADING_POOL_THREADS);
    EXPECT_EQ(GetCurrentLoadingThread(), nullptr);
}

TEST(LoadingThreadPool, EveryTaskRunsOnceAndATaskMayRunABatchOfItsOwn)
{
    constexpr int TASKS = 40;
    constexpr int INNER = 8;
    std::vector<std::atomic<int>> runs(TASKS * (INNER + 1));
    {
        CLoadingTaskBatch batch;
        for (int task = 0; task < TASKS; ++task) {
            batch.Start([&runs, task] {
                ++runs[size_t(task * (INNER + 1))];
                // Every pool thread may be waiting here at once: the waits
                // run their own batch's tasks.
                CLoadingTaskBatch inner;
                for (int i = 1; i <= INNER; ++i) {
                    inner.Start([&runs, task, i] { ++runs[size_t(task * (INNER + 1) + i)]; });
                }
            });
        }
        // The destructor waits.
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].load(), 1) << "task " << i;
    }
}

// Last in this file: the pool's threads are gone for the rest of the run.
TEST(LoadingThreadPool, AfterAStopOfAllThreadsEveryTaskRunsOnTheWaitingThread)
{
    {
        CLoadingTaskBatch warmUp;
        warmUp.Start([] {});
    }
    StopAllThreads(5000);
    const std::thread::id here = std::this_thread::get_id();
    std::atomic<int> runsHere{0};
    CLoadingTaskBatch batch;
    for (int i = 0; i < 5; ++i) {
        batch.Start([&] { runsHere += std::this_thread::get_id() == here ? 1 : 0; });
    }
    batch.Wait();
    EXPECT_EQ(runsHere.load(), 5);
}
