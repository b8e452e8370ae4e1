#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "engine/Core/Process.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Core/SmartPtr.h"

// Runs a list of processes on every frame: the shell owns one, scene views
// and composite processes own their own. A dead process is removed on the
// next Update and its follow-up appended in its place, updated in the same
// pass. The time scale pauses (0) or slows every process of the manager.
//
// Threads: main thread in practice. m_Lock guards the list; it is
// re-entrant, and processes may add and remove processes of their own
// manager from inside OnUpdate: removals during an Update leave an empty
// entry that the pass sweeps, so the walk never loses its place.
class CProcessManager
{
public:
    using ProcessList = std::list<SmartPtr<CProcess>>;

    // What the event hook is told: a process added to a manager, a
    // follow-up started in its dead predecessor's place, a dead process
    // taken out by a pass. A follow-up is reported once, as started.
    enum class EEvent
    {
        Added,
        FollowUpStarted,
        RemovedDead,
    };
    // Developer programs watch the processes through it (shellplay prints
    // them); the manager tells which list changed. Called on the thread
    // that changes the list, inside the manager's lock: it must not change
    // the list itself.
    using EventHook = void (*)(const CProcessManager& manager, EEvent event, const CProcess& process);
    // One hook for every manager; null removes it.
    static void SetEventHook(EventHook hook);

    CProcessManager();
    ~CProcessManager();
    CProcessManager(const CProcessManager&) = delete;
    CProcessManager& operator=(const CProcessManager&) = delete;

    // Appends the process and marks it attached; an empty pointer is refused
    // with an "ERROR: " line.
    void AddProcess(SmartPtr<CProcess> process);
    // Takes the entry out, clears the attached mark and drops the manager's
    // reference (which may delete the process).
    void Remove(ProcessList::iterator position);
    // killFirst: Kill each process before removing it. Follow-ups are not started.
    void RemoveAll(int killFirst);
    void RemoveAllOfType(uint32_t type);
    // Takes out every entry whose chain the test picks (it is given the
    // entry's first process and may follow the chain), without a kill and
    // without starting follow-ups; the first process of each is appended to
    // removed. Safe during a pass, as Remove is.
    using EntryTest = bool (*)(const CProcess& first);
    void RemoveEntriesIf(EntryTest test, std::vector<SmartPtr<CProcess>>& removed);
    // Appends every process of the type to found. searchDeep 0 looks at the
    // first process of each entry only; nonzero follows every chain and
    // searches the lists of processes of compositeType (processes that are
    // also CProcessManagers).
    void FindProcessesOfType(uint32_t type, std::vector<SmartPtr<CProcess>>& found, int searchDeep,
                             uint32_t compositeType);
    bool HasProcesses() const;
    size_t GetProcessCount() const;

    // elapsedMs is scaled by the time scale and truncated toward zero.
    void Update(uint32_t elapsedMs);

    // A negative or non-finite scale is refused with an "ERROR: " line.
    void SetTimeScale(float scale);
    float GetTimeScale() const { return m_TimeScale; }

private:
    void Append(SmartPtr<CProcess> process, EEvent event);
    // Erases the entries emptied during a pass; only outside every pass.
    void SweepEmptyEntries();

    ProcessList m_Processes;
    mutable CRecursiveLock m_Lock;
    float m_TimeScale = 1.0f;
    int m_UpdateDepth = 0;   // Update passes running now (guarded by m_Lock)
};
