/*
 * Sends battle updates and cancels to a unit's listener on the host, from a client or from the
 * host itself, and reads the pending battle back to see what took effect. The fixture makes the
 * units, queues battles between them and looks a battle up by its id. One test checks who may
 * change a battle; the other walks battles from the first question to the end of the fight. There
 * UpdatePendingBattles moves a battle on and RunHost delivers the events, so the two must
 * alternate.
 */
#include "engine/Core/Event.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/BattleEntry.h"
#include "game/Battle/PendingBattles.h"
#include "game/Events/UnitBattleEventRecords.h"
#include "game/Objects/Unit.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Events/HostedUnitWorldTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace
{
// The loopback reports this player as the sender until a test calls SetClientPlayer. It has to
// stay below the three players SetUp adds.
constexpr int32_t BATTLE_CLIENT_PLAYER = 1;

// A networked game hosted here: player 0 the host's (the local player),
// 1 a client's, 2 another player's; all human.
class PendingBattleLoopbackTest : public HostedUnitWorldTest
{
protected:
    PendingBattleLoopbackTest() : HostedUnitWorldTest(BATTLE_CLIENT_PLAYER) {}

    // Without a map PlaceUnit skips the tile, so the 0, 0 that Fighter passes has no effect.
    void SetUp() override { SetUpHostedUnits(3, false); }

    // The world owns the unit once PlaceUnit has run; callers borrow the pointer. Ids must differ
    // within a test, as units stay in the world until TearDown.
    CUnit* Fighter(int32_t id, int32_t owner)
    {
        auto* unit = new CUnit(nullptr, nullptr, nullptr);
        PlaceUnit(unit, id, owner, 0, 0);
        unit->SetHitPoints(10);
        return unit;
    }

    static int32_t AddBattle(CUnit* attacker, CUnit* defender)
    {
        int32_t id = -1;
        // EXPECT and not ASSERT, since gtest's fatal checks need a function returning void. If no
        // id is written, the caller gets -1.
        EXPECT_EQ(CreatePendingBattle(attacker, defender, nullptr, -1, -1, &id, "", 0, 0), 1);
        return id;
    }

    // Looks the battle up anew on each call. Callers use the result without a null check, so the
    // id must name a battle that is still listed.
    static SmartPtr<CBattleEntry> Entry(int32_t id)
    {
        SmartPtr<CBattleEntry> entry;
        entry.Attach(GetPendingBattle(id));
        return entry;
    }
};

// What peers send about a battle is checked on the host: the battle must be
// pending and the unit's, the kind one of 1..4, and the sender the
// attacker's owner, or for the defender's readiness the defending player.
TEST_F(PendingBattleLoopbackTest, HostileBattleUpdatesAreRefused)
{
    CUnit* attacker = Fighter(7, BATTLE_CLIENT_PLAYER);
    // One unit attacks in both battles, so all rows go to the same listener and the battle id in
    // the record decides which defender counts.
    const int32_t hostBattle = AddBattle(attacker, Fighter(8, 0));
    const int32_t thirdBattle = AddBattle(attacker, Fighter(9, 2));
    auto attackerReady = [&] { return Entry(hostBattle)->IsAttackerReady(); };
    auto thirdDefenderReady = [&] { return Entry(thirdBattle)->IsDefenderReady(); };

    struct SCase
    {
        const char* name;
        int32_t sender;
        int32_t battle;   // -1 none pending
        int32_t kind;
        // Called after the host's frames, so it sees what the update did. In a refused row it
        // shows that the readiness stayed 0.
        std::function<int32_t()> flag;
        int32_t flagAfter;
        size_t errors;
    };
    // The rows share the two battles and nothing resets their readiness, so the order matters:
    // with the attacker's accepted row first, the refused rows would read 1 where they expect 0.
    const SCase cases[] = {
        {"unknown battle", BATTLE_CLIENT_PLAYER, -1, 1, attackerReady, 0, 1},
        {"kind above 4", BATTLE_CLIENT_PLAYER, hostBattle, 5, attackerReady, 0, 1},
        {"kind 0", BATTLE_CLIENT_PLAYER, hostBattle, 0, attackerReady, 0, 1},
        {"attacker's readiness from another player", 2, hostBattle, 1, attackerReady, 0, 1},
        {"defender's readiness from a player not defending", 2, hostBattle, 2,
         [&] { return Entry(hostBattle)->IsDefenderReady(); }, 0, 1},
        {"defender's readiness from the defending player", 2, thirdBattle, 2, thirdDefenderReady, 1, 0},
        {"attacker's readiness from its owner", BATTLE_CLIENT_PLAYER, hostBattle, 1, attackerReady, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        m_Loopback.SetClientPlayer(c.sender);
        // The sender comes from the loopback and the record carries just battle and kind. A row's
        // -1 goes out as 99, an id that is not pending here. RunHost runs the queue twice, so an
        // event handled twice would log two errors and not one.
        SendAndRun(attacker->GetListenerId(),
                   CEvent(CEventData_UpdateBattle::EVENT_NAME,
                          new CEventData_UpdateBattle(c.battle == -1 ? 99 : c.battle, c.kind)));
        EXPECT_EQ(c.flag(), c.flagAfter);
        EXPECT_EQ(log.Count("ERROR: "), c.errors);
    }

    // A cancel names the sender's battle; the host's own mistakes warn.
    CTestLog log;
    m_Loopback.SetClientPlayer(BATTLE_CLIENT_PLAYER);
    SendAndRun(attacker->GetListenerId(),
               CEvent(CEventData_CancelAttack::EVENT_NAME, new CEventData_CancelAttack(99, BATTLE_CLIENT_PLAYER)));
    // Posted through the host's own centre, past the loopback, so the bad kind gives a warning
    // where a client's gives an error.
    SendAndRun(attacker->GetListenerId(),
               CEvent(CEventData_UpdateBattle::EVENT_NAME, new CEventData_UpdateBattle(hostBattle, 9)), false);
    EXPECT_EQ(log.Count("ERROR: CUnitListener: player 1 cancels battle 99, which it does not attack in; refused"),
              1u);
    EXPECT_EQ(log.Count("WARNING: CUnitListener: \"Event_UnitUpdateBattle\" kind 9 for unit 7: battle "), 1u);
    SendAndRun(attacker->GetListenerId(),
               CEvent(CEventData_CancelAttack::EVENT_NAME, new CEventData_CancelAttack(hostBattle, 2)));
    // The cancelled battle is marked finished but is still found by its id. Player 1 sent the
    // cancel, so the 2 in the record does not get it refused.
    EXPECT_EQ(Entry(hostBattle)->IsFinished(), 1) << "the sender's own battle, whatever player the record names";
}

// The local player attacking is asked through the battle initiation window
// unless the battle is smaller than its threshold or no window can open;
// then the defending side agrees and the battle is launched.
TEST_F(PendingBattleLoopbackTest, TheLocalAttackerIsAskedThenTheBattleLaunches)
{
    // Runs on through the cases because earlier units stay in the world: four cases use 10 to 17,
    // and the part after the loop uses 18 and 19.
    int32_t nextId = 10;
    struct SCase
    {
        const char* name;
        int32_t windowAnswer;
        int32_t threshold;   // -1 no option table
        size_t windows;
    };
    // Each battle has two units, so a threshold of 2 is reached and the player is asked, while 3
    // is not and no window is tried.
    const SCase cases[] = {
        {"window opens", 1, -1, 1},
        {"no window can open", 0, -1, 1},
        {"threshold reached", 1, 2, 1},
        {"below the threshold", 1, 3, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScopedRecordingPresentation presentation;
        presentation.m_Presentation.m_BattleInitiationAnswer = c.windowAnswer;
        if (c.threshold >= 0) {
            SetPrefsOptionTable(std::make_unique<CPrefsOptionTable>(43));
            GetPrefsOptionTable()->RegisterIntOption("GameOptions", "BattleThreshold", 25, c.threshold);
        }
        CUnit* attacker = Fighter(nextId++, 0);
        const int32_t id = AddBattle(attacker, Fighter(nextId++, BATTLE_CLIENT_PLAYER));
        // Kept for the whole case, so the checks after the launch do not depend on the battle
        // still being listed.
        SmartPtr<CBattleEntry> entry = Entry(id);

        UpdatePendingBattles(50.0f);
        RunHost();
        EXPECT_EQ(presentation.m_Presentation.Count("OpenBattleInitiation"), c.windows);
        // True for "window opens" and "threshold reached". With answer 0 the window is tried and
        // counted once but does not open, and the attacker is ready at once, as below the
        // threshold.
        const bool waits = c.windows == 1 && c.windowAnswer == 1;
        EXPECT_EQ(entry->IsAttackerReady(), waits ? 0 : 1);
        if (waits) {
            EXPECT_EQ(presentation.m_Presentation.m_Calls.back(), "OpenBattleInitiation " + std::to_string(id));
            UpdatePendingBattles(50.0f);
            EXPECT_EQ(entry->IsDefenderAsked(), 0) << "nothing moves until the player answers";
            // The player's answer: kind 1 is the attacker's readiness, posted by the host as
            // player 0 plays on this machine.
            SendAndRun(attacker->GetListenerId(),
                       CEvent(CEventData_UpdateBattle::EVENT_NAME, new CEventData_UpdateBattle(id, 1)), false);
        }
        UpdatePendingBattles(50.0f);
        EXPECT_EQ(entry->IsDefenderAsked(), 1);
        RunHost();
        EXPECT_EQ(entry->IsDefenderReady(), 1) << "the defender's machine asks its own player";
        // With both sides ready this update starts the battle; the fight itself takes place when
        // RunHost delivers the events.
        UpdatePendingBattles(50.0f);
        EXPECT_EQ(entry->IsRunning(), 1);
        RunHost();
        EXPECT_EQ(entry->IsFinished(), 1) << "the attack was fought";
        // The option table and the battle list outlive the loop body, so both are emptied to keep
        // one case from steering the next.
        SetPrefsOptionTable(nullptr);
        ClearPendingBattles();
    }

    // A client's attacker is asked on the client's machine: the host
    // neither opens a window nor agrees for it.
    CScopedRecordingPresentation presentation;
    const int32_t id = AddBattle(Fighter(nextId, BATTLE_CLIENT_PLAYER), Fighter(nextId + 1, 0));
    // Two rounds, so that an agreement given on the client's behalf would have time to show.
    UpdatePendingBattles(50.0f);
    RunHost();
    UpdatePendingBattles(50.0f);
    RunHost();
    EXPECT_EQ(Entry(id)->IsStarted(), 1);
    EXPECT_EQ(Entry(id)->IsAttackerReady(), 0);
    EXPECT_EQ(presentation.m_Presentation.Count("OpenBattleInitiation"), 0u);
}
} // namespace
