/*
 * Drives composite processes through an outer process manager and checks what happens to the
 * processes in their inner lists. Small logging processes write each of their events into one
 * vector of strings, and the tests compare that vector as an exact sequence, so the order of
 * events is tested as well as their number. The log is cleared between steps to show what a single
 * pass or kill caused. Other checks use process counts and typed searches, shallow and deep.
 */
#include "game/processes/CompositeProcess.h"

#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "game/processes/ProcessTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Writes "<name>:<event>" into a shared log; dies after a number of updates
// (0: never by itself).
class CLoggingProcess : public CProcess
{
public:
    CLoggingProcess(const char* name, std::vector<std::string>& log, int lifeUpdates, uint32_t type = 9)
        : CProcess(type), m_Log(log), m_Life(lifeUpdates)
    {
        SetName(name);
    }
    ~CLoggingProcess() override { m_Log.push_back(GetName() + ":deleted"); }

    void OnInitialize() override { m_Log.push_back(GetName() + ":init"); }
    void OnUpdate(uint32_t elapsedMs) override
    {
        CProcess::OnUpdate(elapsedMs);
        m_Log.push_back(GetName() + ":update " + std::to_string(elapsedMs));
        // A life of 1 ends in the first update, while 0 fails the first check and is never counted
        // down. The kill comes after the update entry, so the log reads update, then kill.
        if (m_Life > 0 && --m_Life == 0) {
            Kill();
        }
    }
    void Kill() override
    {
        m_Log.push_back(GetName() + ":kill");
        CProcess::Kill();
    }

private:
    // Written to even from the destructor, so the vector must outlive the process; the tests
    // declare it before the manager that holds the processes.
    std::vector<std::string>& m_Log;
    int m_Life;
};

SmartPtr<CProcess> MakeLogging(const char* name, std::vector<std::string>& log, int life, uint32_t type = 9)
{
    return SmartPtr<CProcess>(new CLoggingProcess(name, log, life, type));
}
} // namespace

// A dead process's follow-up takes its place and is updated in the same
// pass; a composite's inner list runs with the outer pass's time and the
// composite ends in the pass its list empties.
TEST(CompositeProcessTest, RunsItsListWithTheOuterTimeAndEndsWhenItIsEmpty)
{
    std::vector<std::string> log;
    CProcessManager outer;
    outer.SetTimeScale(0.5f);
    SmartPtr<CProcess> composite(new CCompositeProcess(ProcessType::TACTICAL_BATTLE));
    auto* inner = dynamic_cast<CCompositeProcess*>(composite.Get());
    SmartPtr<CProcess> first = MakeLogging("first", log, 1);
    first->SetNextProcess(MakeLogging("second", log, 1));
    inner->AddProcess(first);
    // Drops the test's own reference. While it was held, removal from the inner list could not
    // delete the process, and "first:deleted" would be missing from the second pass.
    first = SmartPtr<CProcess>();
    outer.AddProcess(composite);

    // The outer scale makes 20 ms of these 40; a second scaling by the inner list would log 10.
    outer.Update(40);
    EXPECT_EQ(log, (std::vector<std::string>{"first:init", "first:update 20", "first:kill"}))
        << "the inner list is not scaled again";
    log.clear();
    outer.Update(40);
    EXPECT_EQ(log, (std::vector<std::string>{"first:deleted", "second:init", "second:update 20", "second:kill"}))
        << "the follow-up runs in the pass its leader is removed";
    EXPECT_FALSE(composite->IsDead()) << "the dead follow-up is still listed";
    log.clear();
    outer.Update(40);
    EXPECT_EQ(log, (std::vector<std::string>{"second:deleted"}));
    EXPECT_TRUE(composite->IsDead()) << "its list emptied in this pass";
    // The composite died during this pass but stays listed until the next one removes it.
    EXPECT_EQ(outer.GetProcessCount(), 1u);
    outer.Update(40);
    EXPECT_EQ(outer.GetProcessCount(), 0u);
}

// Killing the composite kills every inner process at once; deleting it
// removes them without a kill; a deep search finds the inner ones.
TEST(CompositeProcessTest, KillKillsTheInnerListAndTheDestructorDoesNot)
{
    std::vector<std::string> log;
    CProcessManager outer;
    {
        SmartPtr<CProcess> composite(new CCompositeProcess(ProcessType::TACTICAL_BATTLE));
        auto* inner = dynamic_cast<CCompositeProcess*>(composite.Get());
        // Both inner processes are given the composite's own type, so a search that enters the
        // composite by mistake finds three matches instead of one.
        inner->AddProcess(MakeLogging("a", log, 0, ProcessType::TACTICAL_BATTLE));
        inner->AddProcess(MakeLogging("b", log, 0, ProcessType::TACTICAL_BATTLE));
        outer.AddProcess(composite);
        outer.Update(10);

        std::vector<SmartPtr<CProcess>> found;
        outer.FindProcessesOfType(ProcessType::TACTICAL_BATTLE, found, 1, ProcessType::WORLD_ANIMATION);
        EXPECT_EQ(found.size(), 1u) << "the composite itself; a composite of another type is not searched";
        found.clear();
        outer.FindProcessesOfType(ProcessType::TACTICAL_INITIATIVE_LIST, found, 1, ProcessType::TACTICAL_BATTLE);
        EXPECT_TRUE(found.empty());
        outer.FindProcessesOfType(ProcessType::TACTICAL_BATTLE, found, 0, ProcessType::TACTICAL_BATTLE);
        EXPECT_EQ(found.size(), 1u) << "a shallow search stays outside";
        found.clear();

        log.clear();
        // The list holds the last references to both, as they were passed in as temporaries. Each
        // is therefore deleted right after its own kill, before the next one is killed.
        composite->Kill();
        EXPECT_EQ(log, (std::vector<std::string>{"a:kill", "a:deleted", "b:kill", "b:deleted"}));
        EXPECT_FALSE(inner->HasProcesses());
    }
    // The block above has released its references, so this pass can remove the dead composite for
    // good.
    outer.Update(10);
    EXPECT_EQ(outer.GetProcessCount(), 0u);

    log.clear();
    {
        // Lives on the stack and is never updated, so the log shows neither an init nor an update
        // entry, just what its destructor does.
        CCompositeProcess composite(1);
        composite.AddProcess(MakeLogging("c", log, 0));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"c:deleted"})) << "removed, never killed";
}

// The deep search reaches into the composite's list: a battle's end finds
// the texts its manager runs.
TEST(CompositeProcessTest, ADeepSearchFindsTheInnerProcesses)
{
    std::vector<std::string> log;
    CProcessManager outer;
    SmartPtr<CProcess> composite(new CCompositeProcess(ProcessType::TACTICAL_BATTLE));
    dynamic_cast<CCompositeProcess*>(composite.Get())
        ->AddProcess(MakeLogging("text", log, 0, ProcessType::TACTICAL_CAST));
    outer.AddProcess(composite);
    std::vector<SmartPtr<CProcess>> found;
    // The composite's type differs from the one searched for, so the single match has to come from
    // the inner list. No update has run yet; being listed is enough to be found.
    outer.FindProcessesOfType(ProcessType::TACTICAL_CAST, found, 1, ProcessType::TACTICAL_BATTLE);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->GetName(), "text");
}
