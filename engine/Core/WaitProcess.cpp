#include "engine/Core/WaitProcess.h"

CWaitProcess::CWaitProcess(uint32_t waitMs) : CProcess(TYPE), m_WaitMs(waitMs)
{
    SetName("CWaitProcess");
}

void CWaitProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (!IsActive()) {
        return;
    }
    // Saturates rather than wrapping back below the wait time.
    m_ElapsedMs = m_ElapsedMs + elapsedMs < m_ElapsedMs ? UINT32_MAX : m_ElapsedMs + elapsedMs;
    if (m_ElapsedMs >= m_WaitMs) {
        Kill();
    }
}
