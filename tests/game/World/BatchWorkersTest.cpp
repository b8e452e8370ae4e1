// The computer-player thread's long-lived workers: each player slot's tasks
// run on that slot's own thread batch after batch, the wait covers every
// task, and what a worker cannot take is refused so the caller runs it.
#include "game/World/BatchWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
struct SRecordedTask
{
    std::thread::id ranOn;
    std::atomic<int32_t>* finished = nullptr;
};

uint32_t RecordThreadTask(void* argument)
{
    SRecordedTask* task = static_cast<SRecordedTask*>(argument);
    task->ranOn = std::this_thread::get_id();
    task->finished->fetch_add(1);
    return 0;
}

// Blocks until released, so that a slot stays busy.
struct SGate
{
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
};

uint32_t WaitAtGateTask(void* argument)
{
    SGate* gate = static_cast<SGate*>(argument);
    std::unique_lock<std::mutex> hold(gate->lock);
    gate->entered = true;
    gate->changed.notify_all();
    gate->changed.wait(hold, [gate] { return gate->open; });
    return 0;
}
} // namespace

TEST(BatchWorkers, EachSlotKeepsItsThreadFromBatchToBatch)
{
    constexpr int32_t SLOTS = 6;
    constexpr int32_t BATCHES = 3;
    CBatchWorkers workers;
    std::atomic<int32_t> finished{0};
    std::vector<std::vector<SRecordedTask>> batches(BATCHES, std::vector<SRecordedTask>(SLOTS));
    for (std::vector<SRecordedTask>& batch : batches) {
        for (int32_t slot = 0; slot < SLOTS; ++slot) {
            batch[size_t(slot)].finished = &finished;
            ASSERT_TRUE(workers.Start(slot, &RecordThreadTask, &batch[size_t(slot)]));
        }
        workers.WaitForAll();
        // Every task of the batch has returned when the wait does.
        EXPECT_EQ(finished.load() % SLOTS, 0);
    }
    EXPECT_EQ(finished.load(), SLOTS * BATCHES);
    for (int32_t slot = 0; slot < SLOTS; ++slot) {
        SCOPED_TRACE(slot);
        const std::thread::id first = batches[0][size_t(slot)].ranOn;
        EXPECT_NE(first, std::this_thread::get_id());
        for (int32_t other = 0; other < SLOTS; ++other) {
            if (other != slot) {
                EXPECT_NE(first, batches[0][size_t(other)].ranOn);
            }
        }
        for (const std::vector<SRecordedTask>& batch : batches) {
            EXPECT_EQ(batch[size_t(slot)].ranOn, first);
        }
    }
}

TEST(BatchWorkers, RefusesWhatNoWorkerCanTake)
{
    CBatchWorkers workers;
    std::atomic<int32_t> finished{0};
    SRecordedTask task;
    task.finished = &finished;
    EXPECT_FALSE(workers.Start(-1, &RecordThreadTask, &task));
    EXPECT_FALSE(workers.Start(CBatchWorkers::MAX_SLOTS, &RecordThreadTask, &task));
    EXPECT_FALSE(workers.Start(0, nullptr, &task));

    // A slot whose task still runs takes no second one; the others still do.
    SGate gate;
    ASSERT_TRUE(workers.Start(2, &WaitAtGateTask, &gate));
    {
        std::unique_lock<std::mutex> hold(gate.lock);
        gate.changed.wait(hold, [&gate] { return gate.entered; });
    }
    EXPECT_FALSE(workers.Start(2, &RecordThreadTask, &task));
    SRecordedTask beside;
    beside.finished = &finished;
    EXPECT_TRUE(workers.Start(3, &RecordThreadTask, &beside));
    {
        std::lock_guard<std::mutex> hold(gate.lock);
        gate.open = true;
    }
    gate.changed.notify_all();
    workers.WaitForAll();
    EXPECT_EQ(finished.load(), 1);
    // Free again once its task has returned.
    EXPECT_TRUE(workers.Start(2, &RecordThreadTask, &task));
    workers.WaitForAll();
    EXPECT_EQ(finished.load(), 2);
}

TEST(BatchWorkers, WaitWithoutTasksReturnsAndIdleWorkersEndWithTheOwner)
{
    std::atomic<int32_t> finished{0};
    {
        CBatchWorkers workers;
        workers.WaitForAll();
        SRecordedTask task;
        task.finished = &finished;
        ASSERT_TRUE(workers.Start(0, &RecordThreadTask, &task));
        workers.WaitForAll();
    }
    // The destructor stopped and joined the idle worker; nothing ran twice.
    EXPECT_EQ(finished.load(), 1);
}
