#include "engine/Core/Process.h"

#include "engine/Core/DebugLog.h"

#include <utility>

CProcess::CProcess(uint32_t type) : m_Type(type)
{
}

CProcess::~CProcess() = default;

bool CProcess::ChainContains(const CProcess* first, const CProcess* target)
{
    // Chains are kept free of loops, so the walk ends.
    for (const CProcess* node = first; node != nullptr; node = node->m_Next.Get()) {
        if (node == target) {
            return true;
        }
    }
    return false;
}

void CProcess::SetAttached(bool attached)
{
    if (attached) {
        m_Flags |= FLAG_ATTACHED;
    } else {
        m_Flags &= ~FLAG_ATTACHED;
    }
}

bool CProcess::TogglePause()
{
    m_Paused = !m_Paused;
    return m_Paused;
}

void CProcess::SetNextProcess(SmartPtr<CProcess> next)
{
    // A chain that leads back into itself would restart a dead process
    // forever and keep every process on it alive.
    if (next && ChainContains(next.Get(), this)) {
        EchoDebugMessage("ERROR: CProcess::SetNextProcess: process '%s' would follow itself; chain unchanged",
                         m_Name.c_str());
        return;
    }
    m_Next = std::move(next);
    if (m_Next) {
        m_Next->SetAttached(true);
    }
}

void CProcess::AppendProcess(SmartPtr<CProcess> next)
{
    CProcess* last = this;
    while (last->m_Next) {
        last = last->m_Next.Get();
    }
    last->SetNextProcess(std::move(next));
}

void CProcess::OnUpdate(uint32_t elapsedMs)
{
    if (m_InitializePending) {
        OnInitialize();
        m_InitializePending = false;
    }
}
