#pragma once

#include <atomic>
#include <cstdint>

class CDrawManager;
class CDrawManagerTask;

// The draw tasks one graphic has queued since it was made, for developer
// reports (worldcheck's per-sector report). Queue hands the task to the
// draw manager as AddTask would and counts it.
//
// Threads: any; the count is atomic, as the uploads of a rebuild are queued
// on the graphics thread while the main thread queues the rebuilds.
class CQueuedTaskCount
{
public:
    void Queue(CDrawManager* drawManager, CDrawManagerTask* task);
    uint32_t Get() const { return m_Count.load(std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> m_Count{0};
};
