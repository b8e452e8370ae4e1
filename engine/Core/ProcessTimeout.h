#pragma once

#include <cstdint>

class IProcessTimeoutListener;

// A time-out that a process class adds beside CProcess: its OnUpdate calls
// UpdateTimeout, and the listener is told once, on the update that reaches
// the time-out.
//
// Threads: main thread only.
class CProcessTimeout
{
public:
    // The listener is borrowed; its owner keeps it alive while the process
    // runs. Null disables the time-out.
    CProcessTimeout(uint32_t timeoutMs, IProcessTimeoutListener* listener);
    virtual ~CProcessTimeout();

    // Without a listener nothing happens and no time passes.
    void UpdateTimeout(uint32_t elapsedMs);

    uint32_t GetTimeoutElapsed() const { return m_ElapsedMs; }
    uint32_t GetTimeout() const { return m_TimeoutMs; }

private:
    uint32_t m_ElapsedMs = 0;
    uint32_t m_TimeoutMs;
    IProcessTimeoutListener* m_Listener;
};
