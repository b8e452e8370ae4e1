#include "engine/Core/EventSem.h"

#include <chrono>

void EventSem::Post()
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Posted = true;
    }
    m_Changed.notify_all();
}

void EventSem::Reset()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Posted = false;
}

int EventSem::WaitOn(uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> hold(m_Lock);
    // A poll: a timed wait of 0 ms still costs a futex call, and loaders
    // poll their stop event once per file.
    if (timeoutMs == 0) {
        return m_Posted ? 1 : 0;
    }
    const bool posted = m_Changed.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                                           [this] { return m_Posted; });
    return posted ? 1 : 0;
}

void EventSem::WaitOn()
{
    std::unique_lock<std::mutex> hold(m_Lock);
    m_Changed.wait(hold, [this] { return m_Posted; });
}

int EventSem::IsPosted() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Posted ? 1 : 0;
}
