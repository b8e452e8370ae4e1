/*
 * Keeps a locked list of processes and walks it once per Update, giving live entries their scaled
 * time and replacing dead ones with their follow-ups. AddProcess and the follow-up step share
 * Append, and the removal methods empty entries through Remove. m_UpdateDepth decides what Remove
 * does with a node: outside a pass it is erased at once, during one it stays as an empty entry
 * until the outermost pass ends. Code that walks the list must therefore expect empty entries.
 */
#include "engine/Core/ProcessManager.h"

#include "engine/Core/DebugLog.h"

#include <atomic>
#include <cmath>
#include <utility>

namespace
{
// Atomic, and loaded into a local before the test and the call, so a hook cleared in between
// cannot turn the call into one through null.
std::atomic<CProcessManager::EventHook> g_EventHook{nullptr};
} // namespace

void CProcessManager::SetEventHook(EventHook hook)
{
    g_EventHook.store(hook);
}

CProcessManager::CProcessManager() = default;

CProcessManager::~CProcessManager()
{
    // No Kill on destruction: a process that someone else still holds lives on, merely unattached.
    RemoveAll(0);
}

void CProcessManager::AddProcess(SmartPtr<CProcess> process)
{
    if (!process) {
        EchoDebugMessage("ERROR: CProcessManager::AddProcess: empty process refused");
        return;
    }
    Append(std::move(process), EEvent::Added);
}

void CProcessManager::Append(SmartPtr<CProcess> process, EEvent event)
{
    // Taken before the move hands the reference to the list. The hook runs ahead of SetAttached,
    // so it may see the process not yet marked.
    CProcess* const added = process.Get();
    {
        CRecursiveLockGuard hold(m_Lock);
        m_Processes.push_back(std::move(process));
        if (EventHook hook = g_EventHook.load()) {
            hook(*this, event, *added);
        }
    }
    added->SetAttached(true);
}

void CProcessManager::Remove(ProcessList::iterator position)
{
    // Declared outside the guarded block, so the reference is dropped after this method's own hold
    // ends and after the attached mark is cleared.
    SmartPtr<CProcess> removed;
    {
        CRecursiveLockGuard hold(m_Lock);
        if (position == m_Processes.end()) {
            return;
        }
        removed = std::move(*position);
        // During a pass the node stays, empty, so the walk keeps its place.
        if (m_UpdateDepth == 0) {
            m_Processes.erase(position);
        }
    }
    if (removed) {
        removed->SetAttached(false);
    }
}

void CProcessManager::RemoveAll(int killFirst)
{
    CRecursiveLockGuard hold(m_Lock);
    for (auto it = m_Processes.begin(); it != m_Processes.end();) {
        // The iterator steps on first, because outside a pass Remove erases the node that current
        // points to; other std::list iterators stay valid.
        auto current = it++;
        if (*current && killFirst != 0) {
            (*current)->Kill();
        }
        Remove(current);
    }
}

// Tests the first process of each entry only. A follow-up of this type further down a chain does
// not count, and a removed process keeps its own chain.
void CProcessManager::RemoveAllOfType(uint32_t type)
{
    CRecursiveLockGuard hold(m_Lock);
    for (auto it = m_Processes.begin(); it != m_Processes.end();) {
        auto current = it++;
        if (*current && (*current)->GetType() == type) {
            Remove(current);
        }
    }
}

void CProcessManager::RemoveEntriesIf(EntryTest test, std::vector<SmartPtr<CProcess>>& removed)
{
    if (test == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(m_Lock);
    for (auto it = m_Processes.begin(); it != m_Processes.end();) {
        auto current = it++;
        if (*current && test(**current)) {
            // Copied before Remove, which empties the entry and could otherwise drop the last
            // reference.
            removed.push_back(*current);
            Remove(current);
        }
    }
}

void CProcessManager::FindProcessesOfType(uint32_t type, std::vector<SmartPtr<CProcess>>& found,
                                          int searchDeep, uint32_t compositeType)
{
    CRecursiveLockGuard hold(m_Lock);
    for (const SmartPtr<CProcess>& entry : m_Processes) {
        for (SmartPtr<CProcess> process = entry; process; process = process->GetNextProcess()) {
            if (process->GetType() == type) {
                found.push_back(process);
            }
            // A composite of the very type searched holds more of it.
            if (searchDeep != 0 && process->GetType() == compositeType) {
                // The type id is only a number, so the cast confirms that the process really is a
                // manager. Skipping this manager itself keeps the search from recursing endlessly.
                if (CProcessManager* inner = dynamic_cast<CProcessManager*>(process.Get())) {
                    if (inner != this) {
                        inner->FindProcessesOfType(type, found, searchDeep, compositeType);
                    }
                }
            }
            if (searchDeep == 0) {
                break;
            }
        }
    }
}

bool CProcessManager::HasProcesses() const
{
    return GetProcessCount() != 0;
}

// Entries emptied during a running pass are not counted, so the result is right even when asked
// from inside OnUpdate.
size_t CProcessManager::GetProcessCount() const
{
    CRecursiveLockGuard hold(m_Lock);
    size_t count = 0;
    for (const SmartPtr<CProcess>& entry : m_Processes) {
        if (entry) {
            ++count;
        }
    }
    return count;
}

void CProcessManager::Update(uint32_t elapsedMs)
{
    // Truncated toward zero, and held below the type's limit for huge scales.
    const double scaled = double(m_TimeScale) * double(elapsedMs);
    // With a scale of 0.5, 33 ms become 16.5 and are passed on as 16; the lost half is not carried
    // to the next update.
    const uint32_t scaledMs = scaled >= 4294967295.0 ? UINT32_MAX : uint32_t(scaled);
    CRecursiveLockGuard hold(m_Lock);
    ++m_UpdateDepth;
    // end() is read anew on every step: follow-ups appended in this pass are
    // updated in it too.
    for (auto it = m_Processes.begin(); it != m_Processes.end(); ++it) {
        // This reference keeps the process alive while its OnUpdate runs, even if it removes its
        // own entry from the manager.
        SmartPtr<CProcess> process = *it;
        if (!process) {
            continue;
        }
        if (process->IsDead()) {
            // The follow-up is unhooked from the dead process before it joins the list, so it is
            // not both an entry and part of another chain.
            SmartPtr<CProcess> next = process->GetNextProcess();
            if (next) {
                process->SetNextProcess(SmartPtr<CProcess>());
            }
            // Reported before its follow-up starts; the local reference
            // keeps it alive for the hook.
            if (EventHook hook = g_EventHook.load()) {
                hook(*this, EEvent::RemovedDead, *process);
            }
            if (next) {
                Append(next, EEvent::FollowUpStarted);
            }
            // The depth is above zero here, so Remove only empties the node and the loop can still
            // step on from it.
            Remove(it);
            continue;
        }
        // The death check comes first, so paused or inactive processes are still removed once
        // dead. One that kills itself in OnUpdate stays listed until a later pass meets it.
        if (process->IsActive() && !process->IsPaused()) {
            process->OnUpdate(scaledMs);
        }
    }
    --m_UpdateDepth;
    // A nested Update must not sweep: the outer walk may be standing on an emptied node.
    if (m_UpdateDepth == 0) {
        SweepEmptyEntries();
    }
}

void CProcessManager::SetTimeScale(float scale)
{
    // Update relies on this check: converting a negative or NaN product to uint32_t would be
    // undefined.
    if (!std::isfinite(scale) || scale < 0.0f) {
        EchoDebugMessage("ERROR: CProcessManager::SetTimeScale: scale %g refused, stays %g", double(scale),
                         double(m_TimeScale));
        return;
    }
    m_TimeScale = scale;
}

void CProcessManager::SweepEmptyEntries()
{
    for (auto it = m_Processes.begin(); it != m_Processes.end();) {
        if (*it) {
            ++it;
        } else {
            it = m_Processes.erase(it);
        }
    }
}
