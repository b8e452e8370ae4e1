/*
 * Sends cheat commands by number into a test game and checks what they do to players, units, the
 * map and the log. A command first passes a guard that wants a shell with the cheat switch on and
 * a press value of 1. Some commands change the world at once, others post events, so several tests
 * call DeliverQueuedEvents() before they read the result. While a save is being written a command
 * is held back, and the first game update after the write runs it.
 */
#include "game/Shell/CheatCommands.h"

#include "engine/TileVisibilityGrid.h"
#include "game/Defs/TechData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/TechManager.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/KeyCommandPass.h"
#include "game/Shell/MapSelection.h"
#include "game/World/SaveWriteHold.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Shell/ShellTestGame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Adds readers for two things the commands change, the reveal flag and the relations, so tests can
// compare them before and after a command.
class CheatCommandsTest : public CShellTestGame
{
protected:
    static bool IsMapRevealed()
    {
        COrvaneSectorMapper* mapper = GetWorldSectorMapper();
        // A missing sector mapper counts as not revealed.
        return mapper != nullptr && mapper->GetVisibilityGrid()->IsRevealAll();
    }

    // The other major players' levels towards the local player and back, as
    // pairs. The wild creatures and the like keep their fixed war.
    std::vector<std::pair<int32_t, int32_t>> RelationsWithLocal() const
    {
        std::vector<std::pair<int32_t, int32_t>> levels;
        for (int32_t index = 0; index < m_World->GetNumPlayers(); ++index) {
            const CPlayer* other = m_World->GetPlayer(index);
            if (other != nullptr && other != &Local() && m_World->IsMajorPlayer(index) != 0) {
                // The two directions are read from different players, so a change made one way
                // only shows up as an unequal pair.
                levels.emplace_back(int32_t(other->GetRelationLevelWith(m_World->LocalPlayerIndex)),
                                    int32_t(Local().GetRelationLevelWith(index)));
            }
        }
        return levels;
    }
};
} // namespace

TEST_F(CheatCommandsTest, WithoutTheSwitchNoCommandActsOrLogs)
{
    SmartPtr<CUnit> unit = FirstUnitOf(m_World->LocalPlayerIndex);
    ASSERT_TRUE(unit);
    // Gives command 6 a subject, so its lack of effect below is due to the guard alone.
    ASSERT_EQ(SelectUnitByID(unit->GetObjectID()), 1);
    const float gold = Local().GetGold();
    const int32_t level = unit->GetLevel();
    const auto relations = RelationsWithLocal();

    struct SCase
    {
        const char* name;
        bool shell;
        bool cheat;
        int32_t pressed;
    };
    // Each case fails one condition. The last two have the shell and the switch, yet a press value
    // of 0 or 2 is turned away.
    const SCase cases[] = {
        {"no shell", false, true, 1},
        {"switch off", true, false, 1},
        {"key released", true, true, 0},
        {"key repeat value", true, true, 2},
    };
    CTestLog log;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends with the case, so one case's shell is not left standing for the next.
        std::unique_ptr<CCheatSwitchShell> shell;
        if (c.shell) {
            shell = std::make_unique<CCheatSwitchShell>(c.cheat);
        }
        // Commands 5, 6, 9 and 23 would change the reveal flag, the unit's level, the gold and the
        // relations compared below. For 30, which teaches technologies, the return value and the
        // log do the checking.
        for (int32_t command : {5, 6, 9, 23, 30}) {
            EXPECT_EQ(Main3DMapCheatKeyHandler(nullptr, command, c.pressed), 0) << command;
        }
        // Without the delivery, a command that had wrongly posted an event would look as if it had
        // done nothing.
        DeliverQueuedEvents();
        EXPECT_EQ(Local().GetGold(), gold);
        EXPECT_EQ(unit->GetLevel(), level);
        EXPECT_FALSE(IsMapRevealed());
        EXPECT_EQ(RelationsWithLocal(), relations);
    }
    // One count over all 4 cases with 5 commands each, 20 calls in total.
    EXPECT_EQ(log.Count("CHEAT KEY COMBO"), 0u);
}

TEST_F(CheatCommandsTest, EveryPressPastTheGuardIsLoggedAndUnknownCommandsStopThere)
{
    CCheatSwitchShell shell(true);
    CTestLog log;
    struct SCase
    {
        int32_t command;
        int32_t acted;
    };
    // -1 is the key-map manager's registration call; 24 and 38 leave
    // nothing behind; 45 lies past the table.
    const SCase cases[] = {{-1, 0}, {0, 0}, {24, 0}, {38, 0}, {45, 0}, {9, 1}};
    for (const SCase& c : cases) {
        EXPECT_EQ(RunCheatCommand(c.command), c.acted) << c.command;
        // The number is part of the text, so each count is 1 although the log runs over all the
        // cases. Commands that return 0 are logged too.
        EXPECT_EQ(log.Count("CHEAT KEY COMBO " + std::to_string(c.command) + " PRESSED"), 1u) << c.command;
    }
}

TEST_F(CheatCommandsTest, ResourcesGoToTheSubjectPlayer)
{
    CCheatSwitchShell shell(true);
    const float gold = Local().GetGold();
    const float mana = Local().GetResourceAmount("Mana");
    const float metal = Local().GetResourceAmount("Metal");
    ASSERT_EQ(RunCheatCommand(9), 1);
    // Read without a delivery, as this command changes the player directly.
    EXPECT_FLOAT_EQ(Local().GetGold(), gold + 1000.0f);
    EXPECT_GT(Local().GetResourceAmount("Mana"), mana);
    EXPECT_GT(Local().GetResourceAmount("Metal"), metal);
}

TEST_F(CheatCommandsTest, ASelectedUnitGainsALevelAndWithoutOneNothingHappens)
{
    CCheatSwitchShell shell(true);
    SmartPtr<CUnit> unit = FirstUnitOf(m_World->LocalPlayerIndex);
    ASSERT_TRUE(unit);
    const int32_t level = unit->GetLevel();

    // Nothing selected and no city: no subject.
    EXPECT_EQ(RunCheatCommand(6), 0);
    // Delivered although the command returned 0, so an event posted by mistake would show in the
    // level.
    DeliverQueuedEvents();
    EXPECT_EQ(unit->GetLevel(), level);

    ASSERT_EQ(SelectUnitByID(unit->GetObjectID()), 1);
    ASSERT_EQ(RunCheatCommand(6), 1);
    // The experience travels as the unit's own event.
    DeliverQueuedEvents();
    EXPECT_GT(unit->GetLevel(), level);
}

TEST_F(CheatCommandsTest, RevealAllToggleArrivesAtTheNextDelivery)
{
    CCheatSwitchShell shell(true);
    ASSERT_FALSE(IsMapRevealed());
    // A 1 means that the command was carried out, not that the map has changed yet.
    ASSERT_EQ(RunCheatCommand(5), 1);
    EXPECT_FALSE(IsMapRevealed()) << "applied by the cheat listener, not at once";
    DeliverQueuedEvents();
    EXPECT_TRUE(IsMapRevealed());
    ASSERT_EQ(RunCheatCommand(5), 1);
    DeliverQueuedEvents();
    EXPECT_FALSE(IsMapRevealed());
}

TEST_F(CheatCommandsTest, RelationsRiseByOneStepBothWays)
{
    CCheatSwitchShell shell(true);
    struct SCase
    {
        int32_t before;
        int32_t after;
    };
    // 0 + 1 would be permanent war: it becomes 2. The top level stays.
    const SCase cases[] = {{0, 2}, {2, 3}, {5, 6}, {10, 11}, {11, 11}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.before);
        for (int32_t index = 0; index < m_World->GetNumPlayers(); ++index) {
            CPlayer* other = m_World->GetPlayer(index);
            if (other != nullptr && other != &Local()) {
                // Set through the other player only, for minor players too, though
                // RelationsWithLocal() reports just the major ones.
                other->SetRelationLevel(m_World->LocalPlayerIndex, c.before);
            }
        }
        ASSERT_EQ(RunCheatCommand(23), 1);
        const auto levels = RelationsWithLocal();
        // An empty list would let the loop below pass without a single check.
        ASSERT_FALSE(levels.empty());
        for (const auto& [theirs, ours] : levels) {
            EXPECT_EQ(theirs, c.after);
            EXPECT_EQ(ours, c.after);
        }
    }
}

TEST_F(CheatCommandsTest, ClonesAreNamedWithARunningNumber)
{
    CCheatSwitchShell shell(true);
    SmartPtr<CUnit> unit = FirstUnitOf(m_World->LocalPlayerIndex);
    ASSERT_TRUE(unit);
    ASSERT_EQ(SelectUnitByID(unit->GetObjectID()), 1);
    const int32_t before = m_World->GetNumUnits();
    ASSERT_EQ(RunCheatCommand(18), 1);
    ASSERT_EQ(RunCheatCommand(18), 1);
    EXPECT_EQ(m_World->GetNumUnits(), before + 2);

    std::vector<std::string> names;
    // Each unit comes with a reference, so the loop releases every one, whether its name matches
    // or not.
    std::vector<CUnit*> units = m_World->HoldUnits();
    for (CUnit* other : units) {
        // With position 0, rfind tests only the start of the name: a clone is called after the
        // original, then "-" and a number. The original itself is left out.
        if (other != unit.Get() && other->GetName().rfind(unit->GetName() + "-", 0) == 0) {
            names.push_back(other->GetName());
            EXPECT_EQ(other->GetOwner(), unit->GetOwner());
            EXPECT_EQ(other->GetTileX(), unit->GetTileX());
            EXPECT_EQ(other->GetUnitType(), unit->GetUnitType());
        }
        other->Release();
    }
    // The counter runs for the program: the two differ and end in a number.
    ASSERT_EQ(names.size(), 2u);
    // The names are compared with each other and not with fixed numbers, since the counter depends
    // on what ran before.
    EXPECT_NE(names[0], names[1]);
}

TEST_F(CheatCommandsTest, EveryTechnologyIsLearnedOnce)
{
    CCheatSwitchShell shell(true);
    CTechManager* techs = Local().GetTechManager();
    ASSERT_NE(techs, nullptr);
    std::vector<CTechData*> missing;
    techs->CollectTechsNotUnlocked(missing);
    // The count is kept because the loop below gives the references back, after which the pointers
    // must not be used.
    const size_t before = missing.size();
    for (CTechData* tech : missing) {
        tech->Release();
    }
    // With nothing left to learn, the command could not show its effect.
    ASSERT_GT(before, 0u);
    ASSERT_EQ(RunCheatCommand(30), 1);
    // Cleared because the old pointers have been released and must not be counted or released
    // again.
    missing.clear();
    techs->CollectTechsNotUnlocked(missing);
    // A repeatable technology goes back to not learned once it is.
    size_t stillUnknown = 0;
    for (CTechData* tech : missing) {
        // The flag is read before Release(), which may destroy the object.
        stillUnknown += tech->GetInfinite() == 0 ? 1 : 0;
        tech->Release();
    }
    EXPECT_EQ(stillUnknown, 0u);
    EXPECT_GE(techs->GetResearchedTechCount(), int32_t(before));
}

// A cheat key pressed while a save is written off the game thread waits for
// the write's end, as the frame's other work does, rather than change the
// world under the writer; the first game update after the write runs it.
TEST_F(CheatCommandsTest, ACommandDuringASaveWriteWaitsForTheWrite)
{
    CCheatSwitchShell shell(true);
    const float gold = Local().GetGold();
    std::mutex lock;
    std::condition_variable changed;
    bool holding = false;
    bool release = false;
    std::thread writer([&] {
        // The hold lasts as long as this object, from before holding is set until the thread's
        // function returns.
        const CSaveWriteHold hold;
        std::unique_lock<std::mutex> guard(lock);
        holding = true;
        changed.notify_all();
        // Bounded so that a command that wrongly waits fails the test
        // rather than hanging it.
        changed.wait_for(guard, std::chrono::seconds(30), [&] { return release; });
    });
    {
        std::unique_lock<std::mutex> guard(lock);
        // holding is set after the hold is made, so once it is seen the command surely falls
        // within the write.
        changed.wait(guard, [&] { return holding; });
    }
    // The result is 1 for a held command as for one carried out. Only the unchanged gold and the
    // held count tell them apart.
    EXPECT_EQ(RunCheatCommand(9), 1) << "the key is taken";
    EXPECT_FLOAT_EQ(Local().GetGold(), gold) << "nothing changes during the write";
    EXPECT_EQ(GetHeldKeyCommandCount(), 1u);
    GameUpdate(0.05f);
    EXPECT_FLOAT_EQ(Local().GetGold(), gold) << "a frame during the write leaves it waiting";
    {
        std::lock_guard<std::mutex> guard(lock);
        release = true;
    }
    changed.notify_all();
    // Setting release only lets the thread go on; the join makes certain that its hold object is
    // gone before the next update.
    writer.join();

    GameUpdate(0.05f);
    EXPECT_EQ(GetHeldKeyCommandCount(), 0u);
    EXPECT_FLOAT_EQ(Local().GetGold(), gold + 1000.0f) << "the first update after the write runs it";
    // Adds its 1000 with no update in between. The total of 2000 also shows that the held command
    // ran once and not twice.
    EXPECT_EQ(RunCheatCommand(9), 1);
    EXPECT_FLOAT_EQ(Local().GetGold(), gold + 2000.0f) << "outside a write, at once";
}
