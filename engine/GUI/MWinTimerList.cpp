#include "engine/GUI/MWinTimerList.h"

#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"

#include <algorithm>

CMWinTimerList& CMWinTimerList::Get()
{
    static CMWinTimerList s_List;
    return s_List;
}

void CMWinTimerList::Register(MWin* window)
{
    if (window == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(m_Lock);
    if (std::find(m_Windows.begin(), m_Windows.end(), window) == m_Windows.end()) {
        m_Windows.push_back(window);
    }
    window->m_UpdatesRegistered = 1;
}

void CMWinTimerList::Unregister(MWin* window)
{
    if (window == nullptr || window->m_UpdatesRegistered == 0) {
        return;
    }
    CRecursiveLockGuard hold(m_Lock);
    // The entry stays: a pass may be walking the list from inside this
    // window's own tick.
    std::replace(m_Windows.begin(), m_Windows.end(), window, static_cast<MWin*>(nullptr));
    window->m_UpdatesRegistered = 0;
}

void CMWinTimerList::Run(float seconds)
{
    const uintptr_t elapsedMs = uintptr_t(uint32_t(seconds * 1000.0f));
    CRecursiveLockGuard hold(m_Lock);
    // By index: a tick may append windows (they tick in this pass) or null
    // entries (erased here or in the next pass).
    for (size_t index = 0; index < m_Windows.size();) {
        MWin* window = m_Windows[index];
        if (window == nullptr || window->IsClosing()) {
            m_Windows.erase(m_Windows.begin() + std::ptrdiff_t(index));
            continue;
        }
        if (!MWin::IsHidden(window, true)) {
            NotifySelfOrParent(window, MakeMWinMessage(MWIN_TICK, window->GetId()), elapsedMs, 0);
        }
        ++index;
    }
}

size_t CMWinTimerList::GetEntryCount() const
{
    CRecursiveLockGuard hold(m_Lock);
    return m_Windows.size();
}

void RunGuiTimers(float seconds)
{
    CMWinTimerList::Get().Run(seconds);
}
