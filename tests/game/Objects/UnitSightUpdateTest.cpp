#include "engine/Core/ProcessManager.h"
#include "game/processes/ProcessTypes.h"
#include "game/processes/UpdateFOWProcess.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/game/Objects/ArmyTestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// The engine shell with a process list of its own, stepped by the test.
class CSightStepShell : public CEmptyGameShell
{
public:
    CSightStepShell()
    {
        m_ProcessManager = new CProcessManager();
        SetBasicGameShell(this);
    }
    ~CSightStepShell() override { SetBasicGameShell(nullptr); }
};

size_t CountSightUpdates(CProcessManager& processes)
{
    std::vector<SmartPtr<CProcess>> found;
    processes.FindProcessesOfType(ProcessType::START_UP, found, 1, 0);
    size_t count = 0;
    for (const SmartPtr<CProcess>& process : found) {
        count += dynamic_cast<CUpdateFOWProcess*>(process.Get()) != nullptr ? 1 : 0;
    }
    return count;
}
} // namespace

class UnitSightUpdateTest : public CArmyTestWorld
{
};

// A unit stopped off the tile its sight stands on sees from its own tile
// 350 ms later through the shell's process list; headless play, which has
// no process list, sees at once.
TEST_F(UnitSightUpdateTest, AStopOffTheSightTileSeesFromTheUnitsTileAfterTheDelay)
{
    for (const bool withShell : {true, false}) {
        SCOPED_TRACE(withShell ? "shell" : "headless");
        std::unique_ptr<CSightStepShell> shell(withShell ? new CSightStepShell() : nullptr);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        UnitRef unit = MakeUnit(0, x, y);
        ASSERT_TRUE(unit);
        ASSERT_EQ(unit->GetSightTileX(), x);
        // Carried a tile on without its sight.
        unit->SetTilePosition(x + 1, y, 0.0f, 0.0f, false);
        ASSERT_EQ(unit->GetSightTileX(), x);

        unit->StopMove(0);
        if (!withShell) {
            EXPECT_EQ(unit->GetSightTileX(), x + 1);
            EXPECT_EQ(unit->GetSightTileY(), y);
            continue;
        }
        CProcessManager& processes = *shell->GetProcessManager();
        EXPECT_EQ(unit->GetSightTileX(), x) << "not before the delay";
        ASSERT_EQ(CountSightUpdates(processes), 1u);
        processes.Update(CUpdateFOWProcess::DEFAULT_COUNTDOWN_MS - 1);
        EXPECT_EQ(unit->GetSightTileX(), x);
        processes.Update(1);
        EXPECT_EQ(unit->GetSightTileX(), x + 1);
        EXPECT_EQ(unit->GetSightTileY(), y);

        // A unit whose sight already stands on its tile queues nothing.
        processes.Update(16);
        unit->StopMove(0);
        EXPECT_EQ(CountSightUpdates(processes), 0u);
    }
}

// The step that ends a move re-applies the unit's sight after the delay,
// even when the sight seems in place (the world around may have changed
// while it walked).
TEST_F(UnitSightUpdateTest, TheLastStepOfAMoveReappliesTheSightAfterTheDelay)
{
    CSightStepShell shell;
    CProcessManager& processes = *shell.GetProcessManager();
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef unit = MakeUnit(0, x, y);
    ASSERT_TRUE(unit);
    ASSERT_FALSE(unit->HasDestination());

    ASSERT_EQ(unit->MoveToTile(x + 1, y), 1);
    ASSERT_EQ(CountSightUpdates(processes), 1u);
    // Moved off by hand: only the queued update can bring it back.
    unit->SetSightTile(x, y);
    processes.Update(CUpdateFOWProcess::DEFAULT_COUNTDOWN_MS - 1);
    EXPECT_EQ(unit->GetSightTileX(), x);
    processes.Update(1);
    EXPECT_EQ(unit->GetSightTileX(), x + 1);
    processes.Update(16);
    EXPECT_EQ(CountSightUpdates(processes), 0u);
}
