#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

class CThread;

// The computer-player thread's worker threads: one per player slot, made at
// the slot's first task and kept until the computer-player thread ends, each
// running its slot's share of every batch (the player's decisions, then its
// turn steps) turn after turn. A thread made and joined for every batch cost
// the computer-player thread a thread start and a stack unmapped per player
// twice a turn, on the path every other worker waits on, and each new thread
// built its per-thread caches (stat names, city effects, definition texts)
// again for the few milliseconds it ran.
//
// Threads: Start, WaitForAll and the destructor on the owning thread (the
// computer-player thread); the task runs on the slot's worker. m_Lock guards
// every worker's task, its exit mark and m_Running; it is never held while
// a task runs or while a worker is woken.
class CBatchWorkers
{
public:
    // The world's player slots.
    static constexpr int32_t MAX_SLOTS = 32;

    CBatchWorkers();
    // Stops and joins every worker. No task may be running: the owner waits
    // for its batch before it lets the workers go.
    ~CBatchWorkers();
    CBatchWorkers(const CBatchWorkers&) = delete;
    CBatchWorkers& operator=(const CBatchWorkers&) = delete;

    // Runs procedure(argument) on the slot's worker. False, with nothing
    // started, for a slot out of range, one whose worker could not be made
    // or has been stopped (StopAllThreads), or one still busy: the caller
    // then runs the task another way.
    bool Start(int32_t slot, uint32_t (*procedure)(void* argument), void* argument);
    // Sleeps until every task started has returned, however long that takes:
    // the tasks work on the world.
    void WaitForAll();

private:
    struct SWorker;

    static uint32_t WorkerProc(void* argument);
    // Null when the thread could not be made; logged once.
    std::unique_ptr<SWorker> MakeWorker(int32_t slot);

    std::mutex m_Lock;
    std::condition_variable m_AllDone;
    int32_t m_Running = 0;                                 // tasks started and not yet returned
    std::array<std::unique_ptr<SWorker>, MAX_SLOTS> m_Workers;
    std::array<bool, MAX_SLOTS> m_Unavailable{};           // slots whose worker could not be made
};
