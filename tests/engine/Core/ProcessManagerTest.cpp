/*
 * Drives a process manager by hand, one Update call per pass, and checks which processes run,
 * leave or take over in that pass. Recording processes write "name:elapsed" into a log owned by
 * the test, so the order of updates and the time each one saw can be compared as plain strings.
 * Follow-ups hang behind a process as a chain and start when the process before them is removed
 * after dying. Where a test holds a SmartPtr it can still inspect a process after the manager has
 * let go of it; where it passes a raw new, the manager's removal is what deletes the process. The
 * last two tests exercise chain links and the timeout counter without any manager.
 */
#include "engine/Core/ProcessManager.h"

#include "engine/Core/IProcessTimeoutListener.h"
#include "engine/Core/Process.h"
#include "engine/Core/ProcessTimeout.h"
#include "engine/Core/WaitProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Records every update it receives, optionally dying on a given one.
class CRecordingProcess : public CProcess
{
public:
    // The default type 7 matters: one test removes by that number and expects to hit processes
    // built without an explicit type. The log is kept as a raw pointer, so it must outlive the
    // process.
    CRecordingProcess(std::vector<std::string>* log, const char* name, uint32_t type = 7)
        : CProcess(type), m_Log(log)
    {
        SetName(name);
    }
    // Reports deletion through an outside flag, because a test can't ask a deleted object whether
    // it is gone.
    ~CRecordingProcess() override
    {
        if (m_Destroyed != nullptr) {
            *m_Destroyed = true;
        }
    }

    void OnInitialize() override { ++m_Initializations; }
    // The log entry is written before the process may die, so the fatal update still shows up. The
    // callback runs last because it may take this very process out of its manager, and no member
    // is read after it returns.
    void OnUpdate(uint32_t elapsedMs) override
    {
        CProcess::OnUpdate(elapsedMs);
        m_Log->push_back(GetName() + ":" + std::to_string(elapsedMs));
        ++m_Updates;
        // Compared after the increment: 1 means death in the first update. The default of -1 never
        // matches, as the count starts at 0 and goes up.
        if (m_Updates == m_DieOnUpdate) {
            Kill();
        }
        if (m_OnUpdate) {
            m_OnUpdate();
        }
    }

    std::vector<std::string>* m_Log;
    int m_Updates = 0;
    int m_Initializations = 0;
    int m_DieOnUpdate = -1;
    bool* m_Destroyed = nullptr;
    std::function<void()> m_OnUpdate;
};

// A process that is also a manager of its own, like a composite process.
class CInnerManagerProcess : public CProcess, public CProcessManager
{
public:
    // Handed to FindProcessesOfType to mark the entries that are to be searched as managers
    // themselves.
    static constexpr uint32_t TYPE = 50;
    CInnerManagerProcess() : CProcess(TYPE) {}
};

class CCountingListener : public IProcessTimeoutListener
{
public:
    void OnProcessTimeout(CProcessTimeout* timeout) override
    {
        ++m_Calls;
        m_ElapsedAtCall = timeout->GetTimeoutElapsed();
    }
    int m_Calls = 0;
    // Copied during the call, so a test can tell whether the step that hit the limit was already
    // added at that moment.
    uint32_t m_ElapsedAtCall = 0;
};
} // namespace

TEST(ProcessManager, DeadProcessIsRemovedAndDeletedWithNothingInItsPlace)
{
    // The log and the flag are declared before the manager, so they are destroyed after it and any
    // process it still holds can write to them.
    std::vector<std::string> log;
    bool destroyed = false;
    CProcessManager manager;
    // No SmartPtr is kept here, so the removal must also delete. The pointer is not to be used
    // after the second Update.
    auto* process = new CRecordingProcess(&log, "A");
    process->m_Destroyed = &destroyed;
    process->m_DieOnUpdate = 1;
    manager.AddProcess(process);
    EXPECT_TRUE(process->IsAttached());

    manager.Update(10);   // killed during its own update: stays until the next one
    EXPECT_EQ(manager.GetProcessCount(), 1u);
    EXPECT_FALSE(destroyed);
    manager.Update(10);
    EXPECT_FALSE(manager.HasProcesses());
    EXPECT_TRUE(destroyed);
    // One entry for two passes: the second pass removes the dead process without updating it
    // again.
    EXPECT_EQ(log, (std::vector<std::string>{"A:10"}));
}

TEST(ProcessManager, ChainRunsEachFollowUpInThePassItsPredecessorIsRemoved)
{
    std::vector<std::string> log;
    CProcessManager manager;
    // These references keep all three alive past their removal, for the checks at the end.
    SmartPtr<CRecordingProcess> a(new CRecordingProcess(&log, "A"));
    SmartPtr<CRecordingProcess> b(new CRecordingProcess(&log, "B"));
    SmartPtr<CRecordingProcess> c(new CRecordingProcess(&log, "C"));
    a->m_DieOnUpdate = 1;
    b->m_DieOnUpdate = 1;
    a->AppendProcess(b.Get());
    // Appending goes to the end of the chain, so C lands behind B instead of replacing it as the
    // successor of A.
    a->AppendProcess(c.Get());
    EXPECT_EQ(b->GetNextProcess().Get(), c.Get());
    // Being linked behind another process already counts as attached, even before the head of the
    // chain is given to a manager.
    EXPECT_TRUE(c->IsAttached());
    manager.AddProcess(a.Get());

    // Pass 5 updates A, which dies. Pass 6 removes A and updates B at once, pass 7 does the same
    // for B and C, and pass 8 just updates C again. No pass is lost between two links.
    manager.Update(5);
    manager.Update(6);
    manager.Update(7);
    manager.Update(8);
    EXPECT_EQ(log, (std::vector<std::string>{"A:5", "B:6", "C:7", "C:8"}));
    EXPECT_FALSE(a->IsAttached());
    EXPECT_FALSE(b->IsAttached());
    EXPECT_EQ(manager.GetProcessCount(), 1u);
    // C was updated twice but initialized once.
    EXPECT_EQ(c->m_Initializations, 1);
}

namespace
{
// The hook is a plain function without a user data argument, so it finds its output through this
// global. It has to point at a live vector as long as the hook is installed.
std::vector<std::string>* g_HookLog = nullptr;

void RecordProcessEvent(const CProcessManager& /*manager*/, CProcessManager::EEvent event, const CProcess& process)
{
    // Indexed by the enum value, so the order must match EEvent: an added process, a started
    // follow-up, a dead one removed. A further event would need its own string here.
    static const char* const NAMES[] = {"+", "+>", "-"};
    g_HookLog->push_back(NAMES[int(event)] + process.GetName());
}
} // namespace

TEST(ProcessManager, EventHookSeesAddsFollowUpsAndDeadRemovalsInOrder)
{
    std::vector<std::string> log;
    std::vector<std::string> events;
    g_HookLog = &events;
    CProcessManager::SetEventHook(&RecordProcessEvent);
    {
        // The inner scope destroys the manager while the hook is still installed, so an event
        // raised by its destructor would land in the list.
        CProcessManager manager;
        SmartPtr<CRecordingProcess> a(new CRecordingProcess(&log, "A"));
        // With a delay of 0 the wait dies in its first update. It is never given a name here, and
        // the expected events show that it reports its class name.
        SmartPtr<CWaitProcess> wait(new CWaitProcess(0));
        a->m_DieOnUpdate = 1;
        a->AppendProcess(wait.Get());
        manager.AddProcess(a.Get());
        manager.Update(5);
        manager.Update(5);   // A removed, the wait starts and dies in the same pass
        manager.Update(5);
        // Taking a manager down without killing reports nothing.
        SmartPtr<CRecordingProcess> b(new CRecordingProcess(&log, "B"));
        manager.AddProcess(b.Get());
    }
    // The hook is shared by all managers and would outlive this test, so it is taken out before
    // the pointer it uses is cleared and the local vector goes away.
    CProcessManager::SetEventHook(nullptr);
    g_HookLog = nullptr;
    EXPECT_EQ(events, (std::vector<std::string>{"+A", "-A", "+>CWaitProcess", "-CWaitProcess", "+B"}));
}

TEST(ProcessManager, WaitProcessDelaysItsFollowUp)
{
    std::vector<std::string> log;
    CProcessManager manager;
    SmartPtr<CWaitProcess> wait(new CWaitProcess(500));
    SmartPtr<CRecordingProcess> after(new CRecordingProcess(&log, "After"));
    wait->SetNextProcess(after.Get());
    manager.AddProcess(wait.Get());

    manager.Update(200);
    manager.Update(200);
    EXPECT_FALSE(wait->IsDead());
    manager.Update(200);   // the third update reaches 600 ms
    EXPECT_TRUE(wait->IsDead());
    EXPECT_TRUE(log.empty());
    manager.Update(200);   // removed in the fourth; the follow-up starts at once
    // The follow-up gets the whole 200 ms of its pass; the 100 ms by which the wait overshot its
    // 500 are not carried over.
    EXPECT_EQ(log, (std::vector<std::string>{"After:200"}));
    EXPECT_FALSE(wait->IsAttached());
}

// The scaled time is cut to whole milliseconds: 15 * 0.5 = 7.5 arrives as 7. A scale of 0 still
// calls OnUpdate, with 0 elapsed, unlike a paused process, which gets no call.
TEST(ProcessManager, TimeScaleTruncatesAndZeroPausesEveryProcess)
{
    struct SCase { float scale; uint32_t elapsed; const char* seen; };
    const SCase cases[] = {
        {0.5f, 15, "P:7"},
        {1.0f, 15, "P:15"},
        {0.0f, 15, "P:0"},
        {2.0f, 15, "P:30"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.seen);
        std::vector<std::string> log;
        CProcessManager manager;
        manager.SetTimeScale(c.scale);
        manager.AddProcess(new CRecordingProcess(&log, "P"));
        manager.Update(c.elapsed);
        EXPECT_EQ(log, (std::vector<std::string>{c.seen}));
    }

    CProcessManager manager;
    manager.SetTimeScale(0.5f);
    // A negative scale is ignored and the earlier 0.5 stays in force; it is not clamped to 0.
    manager.SetTimeScale(-1.0f);
    EXPECT_FLOAT_EQ(manager.GetTimeScale(), 0.5f);
}

TEST(ProcessManager, PausedAndInactiveProcessesStayButAreNotUpdated)
{
    std::vector<std::string> log;
    CProcessManager manager;
    SmartPtr<CRecordingProcess> paused(new CRecordingProcess(&log, "Paused"));
    SmartPtr<CRecordingProcess> inactive(new CRecordingProcess(&log, "Inactive"));
    // TogglePause returns the new state, so true means the process is now paused.
    EXPECT_TRUE(paused->TogglePause());
    inactive->SetActive(false);
    manager.AddProcess(paused.Get());
    manager.AddProcess(inactive.Get());
    manager.Update(10);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager.GetProcessCount(), 2u);

    paused->Kill();   // dead and paused: still removed
    manager.Update(10);
    EXPECT_EQ(manager.GetProcessCount(), 1u);
    EXPECT_FALSE(paused->IsAttached());
}

TEST(ProcessManager, RemoveAllWithoutKillingStartsNoFollowUps)
{
    std::vector<std::string> log;
    CProcessManager manager;
    SmartPtr<CRecordingProcess> first(new CRecordingProcess(&log, "First"));
    SmartPtr<CRecordingProcess> next(new CRecordingProcess(&log, "Next"));
    first->SetNextProcess(next.Get());
    manager.AddProcess(first.Get());
    // The argument decides whether the removed processes are killed: 0 only detaches them, 1 kills
    // them as well.
    manager.RemoveAll(0);
    EXPECT_FALSE(manager.HasProcesses());
    EXPECT_FALSE(first->IsDead());
    EXPECT_FALSE(first->IsAttached());
    // If the removal had started the chain's next process, this pass would log it.
    manager.Update(10);
    EXPECT_TRUE(log.empty());

    // A process that was detached alive can be added again.
    manager.AddProcess(first.Get());
    manager.RemoveAll(1);
    EXPECT_TRUE(first->IsDead());
}

// The entries the test picks go unkilled, whole chains, with no follow-up
// started, also from inside a pass; the others stay.
TEST(ProcessManager, RemovesPickedEntriesWithoutKillsOrFollowUps)
{
    std::vector<std::string> log;
    CProcessManager manager;
    SmartPtr<CRecordingProcess> picked(new CRecordingProcess(&log, "Picked", 9));
    SmartPtr<CRecordingProcess> next(new CRecordingProcess(&log, "Next", 9));
    picked->SetNextProcess(next.Get());
    SmartPtr<CRecordingProcess> kept(new CRecordingProcess(&log, "Kept"));
    std::vector<SmartPtr<CProcess>> removed;
    // Runs inside manager.Update, so the list changes while the pass is walking it. The predicate
    // sees the first process of a chain.
    kept->m_OnUpdate = [&] {
        manager.RemoveEntriesIf([](const CProcess& first) { return first.GetType() == 9; }, removed);
    };
    // The order matters: Kept runs first and removes Picked before the pass reaches it, which is
    // why Picked never appears in the log.
    manager.AddProcess(kept.Get());
    manager.AddProcess(picked.Get());
    manager.Update(5);
    // A chain comes back as one entry, its head; Next stays linked behind it and is not listed
    // separately.
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].Get(), picked.Get());
    EXPECT_FALSE(picked->IsDead());
    EXPECT_FALSE(picked->IsAttached());
    manager.Update(5);
    EXPECT_EQ(log, (std::vector<std::string>{"Kept:5", "Kept:5"}));
    EXPECT_EQ(manager.GetProcessCount(), 1u);
}

TEST(ProcessManager, ProcessMayRemoveProcessesOfItsOwnManagerDuringUpdate)
{
    std::vector<std::string> log;
    bool destroyed = false;
    CProcessManager manager;
    auto* remover = new CRecordingProcess(&log, "Remover");
    auto* victim = new CRecordingProcess(&log, "Victim", 9);
    victim->m_Destroyed = &destroyed;
    auto* added = new CRecordingProcess(&log, "Added");
    bool done = false;
    remover->m_OnUpdate = [&] {
        // Removes itself and the entry after it, and adds one: the walk goes on safely.
        if (!done) {
            done = true;
            manager.RemoveAllOfType(9);
            // Type 7 matches the running remover itself. Added has the same type, so it must be
            // added after this call or it would be removed too.
            manager.RemoveAllOfType(7);
            manager.AddProcess(added);
        }
    };
    manager.AddProcess(remover);
    manager.AddProcess(victim);
    manager.Update(3);
    EXPECT_TRUE(destroyed);
    // Victim is gone before its turn, while Added joins the running pass and is updated with the
    // same 3 ms.
    EXPECT_EQ(log, (std::vector<std::string>{"Remover:3", "Added:3"}));
    EXPECT_EQ(manager.GetProcessCount(), 1u);
}

TEST(ProcessManager, FindsProcessesShallowOrThroughChainsAndInnerManagers)
{
    std::vector<std::string> log;
    CProcessManager manager;
    SmartPtr<CRecordingProcess> headA(new CRecordingProcess(&log, "A", 3));
    SmartPtr<CRecordingProcess> chained(new CRecordingProcess(&log, "A2", 3));
    SmartPtr<CRecordingProcess> other(new CRecordingProcess(&log, "B", 4));
    SmartPtr<CInnerManagerProcess> composite(new CInnerManagerProcess);
    SmartPtr<CRecordingProcess> inner(new CRecordingProcess(&log, "Inner", 3));
    // The type 3 process sits behind a head of type 4, so looking at the heads alone misses it.
    other->SetNextProcess(chained.Get());
    composite->AddProcess(inner.Get());
    manager.AddProcess(headA.Get());
    manager.AddProcess(other.Get());
    manager.AddProcess(composite.Get());

    std::vector<SmartPtr<CProcess>> shallow;
    manager.FindProcessesOfType(3, shallow, 0, CInnerManagerProcess::TYPE);
    ASSERT_EQ(shallow.size(), 1u);
    EXPECT_EQ(shallow[0].Get(), headA.Get());

    std::vector<SmartPtr<CProcess>> deep;
    // With 1 the search also follows chains and enters processes of the given manager type.
    // Results come in entry order: the head A, then A2 behind B, then Inner.
    manager.FindProcessesOfType(3, deep, 1, CInnerManagerProcess::TYPE);
    ASSERT_EQ(deep.size(), 3u);
    EXPECT_EQ(deep[0].Get(), headA.Get());
    EXPECT_EQ(deep[1].Get(), chained.Get());
    EXPECT_EQ(deep[2].Get(), inner.Get());
}

TEST(Process, ChainThatWouldLoopIsRefused)
{
    std::vector<std::string> log;
    SmartPtr<CRecordingProcess> a(new CRecordingProcess(&log, "A"));
    SmartPtr<CRecordingProcess> b(new CRecordingProcess(&log, "B"));
    a->SetNextProcess(b.Get());
    // Each of these three calls would close a ring: A to B to A, A at the end of its own chain,
    // and A behind itself. The existing links must stay as they were.
    b->SetNextProcess(a.Get());
    a->AppendProcess(a.Get());
    a->SetNextProcess(a.Get());
    EXPECT_EQ(a->GetNextProcess().Get(), b.Get());
    EXPECT_FALSE(b->GetNextProcess());
}

TEST(ProcessTimeout, TellsTheListenerOnceOnTheStepThatReachesTheTimeout)
{
    CCountingListener listener;
    CProcessTimeout timeout(1000, &listener);
    timeout.UpdateTimeout(400);
    timeout.UpdateTimeout(400);
    EXPECT_EQ(listener.m_Calls, 0);
    timeout.UpdateTimeout(400);
    EXPECT_EQ(listener.m_Calls, 1);
    // Two steps make 800; the third would make 1200 and passes 1000. The listener is called before
    // that step is added, so it reads 800.
    EXPECT_EQ(listener.m_ElapsedAtCall, 800u);
    timeout.UpdateTimeout(400);
    EXPECT_EQ(listener.m_Calls, 1);

    // A null listener is accepted. The first step of 400 already passes 10, and the elapsed time
    // still reads 0.
    CProcessTimeout silent(10, nullptr);
    silent.UpdateTimeout(400);
    EXPECT_EQ(silent.GetTimeoutElapsed(), 0u);
}
