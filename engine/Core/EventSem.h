#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A manual-reset event: once posted it stays signalled, waking every waiter,
// until Reset. The tick counter's signal in event mode and the thread
// class's stop, pause and ready-to-pause events.
//
// Threads: every method may be called from any thread; m_Lock guards m_Posted.
class EventSem
{
public:
    // The error word's value when the event could not be made.
    static constexpr uint16_t ERROR_CREATE = 1008;

    EventSem() = default;
    EventSem(const EventSem&) = delete;
    EventSem& operator=(const EventSem&) = delete;

    void Post();
    void Reset();

    // 1 when the event is (or becomes) posted within timeoutMs, 0 when the
    // time ran out. A time-out of 0 only tests.
    int WaitOn(uint32_t timeoutMs);
    // Waits without limit.
    void WaitOn();

    // 1 when posted now.
    int IsPosted() const;

    // 0, or ERROR_CREATE.
    uint16_t GetError() const { return m_Error; }

private:
    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Posted = false;
    uint16_t m_Error = 0;
};
