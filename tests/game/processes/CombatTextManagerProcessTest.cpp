#include "game/processes/CombatTextManagerProcess.h"

#include "engine/Core/ProcessManager.h"
#include "engine/Core/ThreadChecks.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/Shell/ShellPresentation.h"
#include "game/processes/CombatTextProcess.h"
#include "game/processes/ProcessTypes.h"
#include "tests/game/processes/CombatTextTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// The texts running in the manager's list now.
std::vector<SmartPtr<CProcess>> RunningTexts(CCombatTextManagerProcess& manager)
{
    std::vector<SmartPtr<CProcess>> found;
    manager.FindProcessesOfType(ProcessType::TACTICAL_BATTLE, found, 0, 0);
    return found;
}

int32_t TargetOf(const SmartPtr<CProcess>& text)
{
    return static_cast<CCombatTextProcess*>(text.Get())->GetTargetId();
}
} // namespace

class CombatTextManagerTest : public CombatTextWithoutDrawingTest
{
protected:
    void SetUp() override
    {
        CombatTextWithoutDrawingTest::SetUp();
        manager = new CCombatTextManagerProcess();
        shell.AddProcess(manager);
    }

    void TearDown() override
    {
        SetBattleCombatTextManager(nullptr);
        shell.RemoveAll(1);
        manager = nullptr;
        CombatTextWithoutDrawingTest::TearDown();
    }

    // Steps the shell's clock and notes each text at the frame it started:
    // (start time in ms, target id).
    void Run(uint32_t frames, uint32_t frameMs)
    {
        for (uint32_t frame = 0; frame < frames; ++frame) {
            shell.Update(frameMs);
            now += frameMs;
            for (const SmartPtr<CProcess>& text : RunningTexts(*manager)) {
                if (std::find(seen.begin(), seen.end(), text) == seen.end()) {
                    seen.push_back(text);
                    started.emplace_back(now, TargetOf(text));
                }
            }
        }
    }

    CProcessManager shell;
    SmartPtr<CCombatTextManagerProcess> manager;
    uint32_t now = 0;
    std::vector<SmartPtr<CProcess>> seen;   // held, so that no address is reused
    std::vector<std::pair<uint32_t, int32_t>> started;
};

// Three texts for unit 7 and one for unit 3 in one frame: unit 3 (the lower
// id) first, unit 7 in the next frame, each of unit 7's texts 1000 ms after
// the one before; one start a frame in all.
TEST_F(CombatTextManagerTest, OneStartAFrameLowerTargetFirstAndASecondApartPerTarget)
{
    EXPECT_EQ(manager->GetName(), "CCombatTextManagerProcess");
    EXPECT_EQ(manager->GetType(), ProcessType::TACTICAL_BATTLE);
    for (int32_t text = 0; text < 3; ++text) {
        manager->AddCombatText(MakeCombatTextRecord(7, 0));
    }
    manager->AddCombatText(MakeCombatTextRecord(3, 0));
    EXPECT_EQ(manager->GetQueuedCount(7), 3u);
    EXPECT_EQ(manager->GetQueuedCount(3), 1u);
    EXPECT_EQ(manager->GetQueuedCount(5), 0u);

    Run(250, 10);
    const std::vector<std::pair<uint32_t, int32_t>> expected = {{10, 3}, {20, 7}, {1020, 7}, {2020, 7}};
    EXPECT_EQ(started, expected);
    EXPECT_EQ(manager->GetQueuedCount(7), 0u);
    EXPECT_FLOAT_EQ(manager->GetCooldown(7), 1000.0f - 480.0f);
}

// A text gets its first update in the frame it starts, with the same time.
TEST_F(CombatTextManagerTest, AStartedTextIsUpdatedInTheSameFrame)
{
    manager->AddCombatText(MakeCombatTextRecord(4, 0));
    Run(1, 16);
    const std::vector<SmartPtr<CProcess>> texts = RunningTexts(*manager);
    ASSERT_EQ(texts.size(), 1u);
    const auto* text = static_cast<CCombatTextProcess*>(texts[0].Get());
    EXPECT_EQ(text->GetName(), "CCombatTextProcess");
    EXPECT_EQ(text->GetElapsed(), 16);
    EXPECT_FLOAT_EQ(text->GetAlpha(), 16.0f / 750.0f);
}

// Paused processes: the first counted update has 0 ms, the alpha is 0 and
// the text ends at once; the manager itself stays.
TEST_F(CombatTextManagerTest, TimeScaleZeroEndsATextAtOnce)
{
    shell.SetTimeScale(0.0f);
    manager->AddCombatText(MakeCombatTextRecord(4, 0));
    Run(1, 16);
    ASSERT_EQ(started.size(), 1u);
    const std::vector<SmartPtr<CProcess>> texts = RunningTexts(*manager);
    ASSERT_EQ(texts.size(), 1u) << "removed on the next pass";
    EXPECT_TRUE(texts[0]->IsDead());
    EXPECT_FLOAT_EQ(static_cast<CCombatTextProcess*>(texts[0].Get())->GetAlpha(), 0.0f);
    Run(1, 16);
    EXPECT_TRUE(RunningTexts(*manager).empty());
    EXPECT_FALSE(manager->IsDead());
}

// An empty list does not end the manager; killing it (the battle's end)
// kills its texts, and the battle's slot answers null from then on.
TEST_F(CombatTextManagerTest, LivesOnEmptyAndItsKillEndsTheTextsAndTheSlot)
{
    SetBattleCombatTextManager(manager.Get());
    EXPECT_EQ(GetBattleCombatTextManager(), manager.Get());
    manager->AddCombatText(MakeCombatTextRecord(1, 0));
    Run(300, 10);
    EXPECT_TRUE(RunningTexts(*manager).empty()) << "kind 0 lives 2000 ms";
    EXPECT_FALSE(manager->IsDead());
    EXPECT_EQ(shell.GetProcessCount(), 1u);

    manager->AddCombatText(MakeCombatTextRecord(1, 0));
    manager->AddCombatText(MakeCombatTextRecord(2, 0));
    Run(2, 10);
    std::vector<SmartPtr<CProcess>> texts = RunningTexts(*manager);
    ASSERT_EQ(texts.size(), 2u);
    // The battle's end: every process of the type is found and killed.
    std::vector<SmartPtr<CProcess>> found;
    shell.FindProcessesOfType(ProcessType::TACTICAL_BATTLE, found, 1, 0);
    EXPECT_EQ(found.size(), 1u);
    for (const SmartPtr<CProcess>& process : found) {
        process->Kill();
    }
    EXPECT_TRUE(manager->IsDead());
    for (const SmartPtr<CProcess>& text : texts) {
        EXPECT_TRUE(text->IsDead());
    }
    EXPECT_EQ(GetBattleCombatTextManager(), nullptr) << "an ended battle receives nothing";
}

// The shell's presentation hands texts to the battle's manager, none without
// one; from another thread through the game thread's queue; the screen's
// close lets the manager go.
TEST_F(CombatTextManagerTest, TheShellsPresentationHandsTextsToTheBattlesManager)
{
    CShellPresentation presentation;
    EXPECT_EQ(presentation.SpawnCombatText(MakeCombatTextRecord(6, 2)), 0) << "no battle";

    SetBattleCombatTextManager(manager.Get());
    EXPECT_EQ(presentation.SpawnCombatText(MakeCombatTextRecord(6, 2)), 1);
    EXPECT_EQ(manager->GetQueuedCount(6), 1u);

    RecordGameThread();
    std::thread computer([&presentation] { presentation.SpawnCombatText(MakeCombatTextRecord(6, 2)); });
    computer.join();
    EXPECT_EQ(manager->GetQueuedCount(6), 1u) << "waits for the game thread";
    EXPECT_EQ(RunQueuedGameThreadRequests(), 1u);
    EXPECT_EQ(manager->GetQueuedCount(6), 2u);

    presentation.CloseTacticalBattleScreen();
    EXPECT_EQ(GetBattleCombatTextManager(), nullptr);
    EXPECT_EQ(presentation.SpawnCombatText(MakeCombatTextRecord(6, 2)), 0);
    EXPECT_EQ(manager->GetQueuedCount(6), 2u);
}
