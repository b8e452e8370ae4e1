#include "engine/Core/MutexSem.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadId.h"

void MutexSem::Request()
{
    const uint32_t self = GetCurrentThreadId();
    std::unique_lock<std::mutex> hold(m_Lock);
    m_Freed.wait(hold, [this, self] { return m_Depth == 0 || m_Owner == self; });
    m_Owner = self;
    ++m_Depth;
}

int MutexSem::RequestIfFree()
{
    const uint32_t self = GetCurrentThreadId();
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_Depth != 0 && m_Owner != self) {
        return 0;
    }
    m_Owner = self;
    ++m_Depth;
    return 1;
}

void MutexSem::Release()
{
    const uint32_t self = GetCurrentThreadId();
    bool owned = false;
    bool freed = false;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        owned = m_Depth != 0 && m_Owner == self;
        if (owned) {
            --m_Depth;
            if (m_Depth == 0) {
                m_Owner = INVALID_THREAD_ID;
                freed = true;
            }
        }
    }
    if (!owned) {
        // Logged outside the lock: the log may one day be guarded by this very mutex.
        EchoDebugMessage("ERROR: MutexSem::Release: calling thread %u does not own the mutex", self);
        return;
    }
    if (freed) {
        m_Freed.notify_one();
    }
}

int MutexSem::IsOwned() const
{
    const uint32_t self = GetCurrentThreadId();
    std::lock_guard<std::mutex> hold(m_Lock);
    return (m_Depth != 0 && m_Owner != self) ? 1 : 0;
}
