#include "engine/GUI/MWinDeletionList.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/MWin.h"

#include <algorithm>

CMWinDeletionList& CMWinDeletionList::Get()
{
    static CMWinDeletionList s_List;
    return s_List;
}

void CMWinDeletionList::Add(MWin* window)
{
    if (window == nullptr) {
        return;
    }
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    window->m_CloseAge = 1;
    if (std::find(m_Pending.begin(), m_Pending.end(), window) == m_Pending.end()) {
        m_Pending.push_back(window);
    }
}

void CMWinDeletionList::Remove(MWin* window)
{
    if (window == nullptr) {
        return;
    }
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    std::replace(m_Pending.begin(), m_Pending.end(), window, static_cast<MWin*>(nullptr));
}

void CMWinDeletionList::Run(int normal)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (normal == 0) {
        m_Pending.clear();
        return;
    }
    for (MWin* window : m_Pending) {
        if (window != nullptr) {
            ++window->m_CloseAge;
        }
    }
    // Windows closed by the destructors below wait for the next pass.
    const size_t count = m_Pending.size();
    for (size_t index = 0; index < count; ++index) {
        MWin* window = m_Pending[index];
        if (window == nullptr || window->m_CloseAge >= m_Delay) {
            continue;
        }
        m_Pending[index] = nullptr;
        // Out of the parent's list before anything is freed, so that no walk
        // of the parent meets a window half taken down.
        if (MWin* parent = window->GetParent()) {
            std::lock_guard<std::recursive_mutex> parentHold(parent->m_ChildLock);
            parent->RemoveChild(window);
        }
        window->DeleteAllChildren();
        delete window;
    }
    m_Pending.erase(std::remove(m_Pending.begin(), m_Pending.end(), static_cast<MWin*>(nullptr)),
                    m_Pending.end());
}

void CMWinDeletionList::SetDelay(uint32_t delay)
{
    if (delay != 0 && delay != DEFAULT_DELAY) {
        // A window is deleted while its age is below the delay, and a pass
        // ages it to 2: any other delay would keep closed windows for ever.
        DebugMessage("WARNING: deferred delete delay %u not supported, using %u", delay, DEFAULT_DELAY);
        delay = DEFAULT_DELAY;
    }
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_Delay = delay;
}

uint32_t CMWinDeletionList::GetDelay() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_Delay;
}

size_t CMWinDeletionList::GetPendingCount() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return size_t(std::count_if(m_Pending.begin(), m_Pending.end(), [](const MWin* w) { return w != nullptr; }));
}

bool CMWinDeletionList::IsPending(const MWin* window) const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return window != nullptr && std::find(m_Pending.begin(), m_Pending.end(), window) != m_Pending.end();
}

void RunDeferredDeletion(int normal)
{
    CMWinDeletionList::Get().Run(normal);
}

void SetDeferredDeleteDelay(uint32_t delay)
{
    CMWinDeletionList::Get().SetDelay(delay);
}
