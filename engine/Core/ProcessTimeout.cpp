/*
 * Adds up elapsed time and calls the listener on the update that crosses the time-out.
 */
#include "engine/Core/ProcessTimeout.h"

#include "engine/Core/IProcessTimeoutListener.h"

CProcessTimeout::CProcessTimeout(uint32_t timeoutMs, IProcessTimeoutListener* listener)
    : m_TimeoutMs(timeoutMs), m_Listener(listener)
{
}

CProcessTimeout::~CProcessTimeout() = default;

void CProcessTimeout::UpdateTimeout(uint32_t elapsedMs)
{
    if (m_Listener == nullptr) {
        return;
    }
    // 64 bits: a long update must not wrap past the time-out unnoticed.
    const uint64_t reached = uint64_t(m_ElapsedMs) + elapsedMs;
    // With 90 ms elapsed of 100, an update of 20 fires; the next starts at 110 and cannot. The
    // listener still reads 90 during the call.
    if (m_ElapsedMs < m_TimeoutMs && reached >= m_TimeoutMs) {
        m_Listener->OnProcessTimeout(this);
    }
    m_ElapsedMs = reached > UINT32_MAX ? UINT32_MAX : uint32_t(reached);
}
