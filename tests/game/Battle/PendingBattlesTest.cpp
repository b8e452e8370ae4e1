#include "game/Battle/PendingBattles.h"

#include "engine/Core/SmartPtr.h"
#include "game/Battle/BattleEntry.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/FoughtBattles.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/processes/QuickBattleCleanupProcess.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/ArmyTestWorld.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
class CPendingComputerPlayer : public CPlayer
{
public:
    bool IsAI() const override { return true; }
};

// The list alone: four computer players and units outside the world's
// lists, without listeners, so that nothing an entry posts is delivered.
class PendingBattleListTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        for (int32_t i = 0; i < 4; ++i) {
            ASSERT_EQ(m_World->AddPlayer(new CPendingComputerPlayer()), i);
        }
    }
    void TearDown() override
    {
        ClearPendingBattles();
        WorldTest::TearDown();
    }

    SmartPtr<CUnit> MakeFighter(int32_t owner)
    {
        SmartPtr<CUnit> unit(new CUnit(nullptr, nullptr, nullptr));
        unit->SetKeepAlive(0);   // freed with the last reference
        unit->SetObjectID(m_NextUnitId++);
        unit->SetOwner(owner);
        unit->SetHitPoints(10);
        return unit;
    }

    // A battle between new units of the two players; its id, or -1.
    int32_t AddBattle(int32_t attackerPlayer, int32_t defenderPlayer, int32_t id = -1)
    {
        SmartPtr<CUnit> attacker = MakeFighter(attackerPlayer);
        SmartPtr<CUnit> defender = MakeFighter(defenderPlayer);
        if (CreatePendingBattle(attacker.Get(), defender.Get(), nullptr, -1, -1, &id, "", 0, 0) == 0) {
            return -1;
        }
        return id;
    }

    static SmartPtr<CBattleEntry> Entry(int32_t id)
    {
        SmartPtr<CBattleEntry> entry;
        entry.Attach(GetPendingBattle(id));
        return entry;
    }

    int32_t m_NextUnitId = 100;
};

// The next automatic id never meets one given explicitly, in either order,
// and an id already pending is refused.
TEST_F(PendingBattleListTest, ExplicitIdsAreKeptAndAutomaticIdsGoPastThem)
{
    CTestLog log;
    EXPECT_EQ(AddBattle(0, 1), 0);
    EXPECT_EQ(AddBattle(0, 1, 5), 5);
    EXPECT_EQ(AddBattle(0, 1), 6);
    EXPECT_EQ(AddBattle(0, 1, 2), 2) << "an id below the counter is used as given";
    EXPECT_EQ(AddBattle(0, 1), 7) << "and leaves the counter where it was";
    EXPECT_EQ(AddBattle(2, 3, 5), -1) << "id 5 is pending already";
    EXPECT_EQ(log.Count("WARNING: CreatePendingBattle: battle id 5 is already pending"), 1u);
    EXPECT_EQ(GetPendingBattleCount(), 5);

    // A battle that cannot be fought is not added and takes no id.
    SmartPtr<CUnit> attacker = MakeFighter(0);
    SmartPtr<CUnit> sameSide = MakeFighter(0);
    int32_t id = -1;
    EXPECT_EQ(CreatePendingBattle(attacker.Get(), sameSide.Get(), nullptr, -1, -1, &id, "", 0, 0), 0);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(AddBattle(0, 1), 8);

    // The same attack asked for again while it waits is not queued twice.
    SmartPtr<CUnit> target = MakeFighter(1);
    id = -1;
    ASSERT_EQ(CreatePendingBattle(attacker.Get(), target.Get(), nullptr, -1, -1, &id, "", 0, 0), 1);
    id = -1;
    EXPECT_EQ(CreatePendingBattle(attacker.Get(), target.Get(), nullptr, -1, -1, &id, "", 0, 0), 0);
    EXPECT_EQ(log.Count("already waits to attack that target (battle 9)"), 1u);

    ClearPendingBattles();
    EXPECT_EQ(GetPendingBattleCount(), 0);
    EXPECT_EQ(AddBattle(0, 1), 0);
}

// A battle starts only when both its players are free of started battles,
// wherever in the list those stand; computer players launch at once.
TEST_F(PendingBattleListTest, BusyPlayersHoldBackTheirOtherBattles)
{
    // The attacks are posted to the world's listener and never delivered.
    const int32_t first = AddBattle(0, 1);
    const int32_t sharesAttacker = AddBattle(0, 2);
    const int32_t freePair = AddBattle(2, 3);
    const int32_t sharesDefender = AddBattle(3, 1);

    UpdatePendingBattles(50.0f);
    EXPECT_EQ(Entry(first)->IsRunning(), 1);
    EXPECT_EQ(Entry(sharesAttacker)->IsStarted(), 0);
    EXPECT_EQ(Entry(freePair)->IsRunning(), 1) << "players 2 and 3 were free";
    EXPECT_EQ(Entry(sharesDefender)->IsStarted(), 0);
    for (int32_t player = 0; player < 4; ++player) {
        EXPECT_EQ(IsPlayerInBattle(player), 1) << player;
    }
    EXPECT_EQ(IsPlayerInBattle(4), 0);
    EXPECT_EQ(IsPlayerInBattle(-1), 0);

    // The first battle is over; the next of player 0 still finds player 2
    // fighting in a battle further down the list.
    ASSERT_EQ(MarkBattleOfAttackerFought(Entry(first)->GetAttackerId()), 1);
    UpdatePendingBattles(50.0f);
    EXPECT_FALSE(Entry(first)) << "left the list";
    EXPECT_EQ(Entry(sharesAttacker)->IsStarted(), 0);
    EXPECT_EQ(IsPlayerInBattle(0), 0);
    EXPECT_EQ(IsPlayerInBattle(1), 0);

    ASSERT_EQ(MarkBattleOfAttackerFought(Entry(freePair)->GetAttackerId()), 1);
    UpdatePendingBattles(50.0f);
    EXPECT_EQ(Entry(sharesAttacker)->IsRunning(), 1);
    EXPECT_EQ(Entry(sharesDefender)->IsRunning(), 1);
    EXPECT_EQ(GetPendingBattleCount(), 2);
}

// Cancelling: by the attacking player only; an involvement ends the
// battles not yet launched.
// While a decided quick battle waits for its clean-up (its results not yet
// applied), no battle is launched; the list goes on once it ran.
TEST_F(PendingBattleListTest, NothingLaunchesWhileABattleIsActedOut)
{
    const int32_t waiting = AddBattle(2, 3);
    SmartPtr<CUnit> attacker = MakeFighter(0);
    SmartPtr<CUnit> defender = MakeFighter(1);
    SmartPtr<CQuickBattleCleanupProcess> cleanup(
        new CQuickBattleCleanupProcess(attacker.Get(), defender.Get(), nullptr));
    UpdatePendingBattles(50.0f);
    EXPECT_EQ(Entry(waiting)->IsStarted(), 0);
    cleanup->OnUpdate(0);
    EXPECT_EQ(CQuickBattleCleanupProcess::GetWaitingCount(), 0);
    UpdatePendingBattles(50.0f);
    EXPECT_EQ(Entry(waiting)->IsRunning(), 1);
}

TEST_F(PendingBattleListTest, CancelsReachOnlyTheBattlesTheyConcern)
{
    const int32_t launched = AddBattle(0, 1);
    UpdatePendingBattles(50.0f);
    const int32_t waiting = AddBattle(0, 1);

    EXPECT_EQ(MarkBattleFought(waiting, 1), 0) << "not the attacking player";
    EXPECT_EQ(MarkBattleFought(99, 0), 0);
    EXPECT_EQ(CancelBattlesInvolving(Entry(launched)->GetDefender()->GetObjectID(), 0), 0)
        << "a launched battle is fought out";
    EXPECT_EQ(CancelBattlesInvolving(Entry(waiting)->GetDefender()->GetObjectID(), 0), 1);
    EXPECT_EQ(Entry(waiting)->IsFinished(), 1);
    EXPECT_EQ(MarkBattleFought(launched, 0), 1);
    UpdatePendingBattles(50.0f);
    EXPECT_EQ(GetPendingBattleCount(), 0);
}

// Without the world's listener no attack can be posted: the battle ends
// instead of holding its players, and the turn, for good.
TEST_F(PendingBattleListTest, ABattleThatCannotBeLaunchedEndsUnfought)
{
    CTestLog log;
    const int32_t id = AddBattle(0, 1);
    CEventListener* listener = m_World->Listener;
    m_World->Listener = nullptr;
    UpdatePendingBattles(50.0f);
    m_World->Listener = listener;
    EXPECT_EQ(Entry(id)->IsFinished(), 1);
    EXPECT_EQ(log.Count("WARNING: UpdatePendingBattles: battle 0 could not be launched; it ends unfought"), 1u);
    UpdatePendingBattles(50.0f);
    EXPECT_EQ(GetPendingBattleCount(), 0);
    EXPECT_EQ(IsPlayerInBattle(0), 0);
}

// The popup mark is taken only while the main map view shows, and given
// back when its battle leaves the list.
TEST_F(PendingBattleListTest, ThePopupMarkNeedsTheMapViewAndLeavesWithItsBattle)
{
    CScopedRecordingPresentation presentation;
    const int32_t id = AddBattle(0, 1);
    SmartPtr<CBattleEntry> entry = Entry(id);
    entry->SetPopupMark(1);
    EXPECT_EQ(entry->HasPopupMark(), 0);
    presentation.m_Presentation.m_MainMapViewShown = true;
    entry->SetPopupMark(1);
    EXPECT_EQ(entry->HasPopupMark(), 1);

    ClearPendingBattlePopupMark(entry->GetAttackerId() + 1);
    EXPECT_EQ(entry->HasPopupMark(), 1) << "another attacker's";
    entry->SetFinished(1);
    UpdatePendingBattles(50.0f);
    EXPECT_EQ(entry->HasPopupMark(), 0);
    EXPECT_EQ(presentation.m_Presentation.m_Calls,
              (std::vector<std::string>{"SetBattlePopupFlag 1", "SetBattlePopupFlag 0"}));
}

// The live game: real units of the two computer players, the world's
// listener fighting the attacks the battles post.
class PendingBattleGameTest : public CArmyTestWorld
{
protected:
    void TearDown() override
    {
        ClearPendingBattles();
        CArmyTestWorld::TearDown();
    }

    static size_t Queued() { return GetGameEventCenter()->GetQueuedCount(); }
};

TEST_F(PendingBattleGameTest, ComputerPlayersFightInTheFrameTheBattleStartsAndTheBattleLeaves)
{
    ASSERT_EQ(m_World->IsPlayerAI(0), 1);
    ASSERT_EQ(m_World->IsPlayerAI(1), 1);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef attacker = MakeUnit(0, x, y);
    UnitRef defender = MakeUnit(1, x + 1, y);
    int32_t id = -1;
    ASSERT_EQ(CreatePendingBattle(attacker.Get(), defender.Get(), nullptr, -1, -1, &id, "", 0, 0), 1);
    SmartPtr<CBattleEntry> entry;
    entry.Attach(GetPendingBattle(id));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetTileX(), x + 1) << "the defender's tile";

    const size_t before = Queued();
    UpdatePendingBattles(50.0f);
    EXPECT_EQ(entry->IsRunning(), 1);
    EXPECT_EQ(Queued(), before + 1) << "the attack was posted";
    DeliverEvents();
    EXPECT_EQ(entry->IsFinished(), 1) << "the attack was fought";
    UpdatePendingBattles(50.0f);
    EXPECT_EQ(GetPendingBattleCount(), 0);
    EXPECT_EQ(IsPlayerInBattle(0), 0);
}

// Every second battle is fought on the tactical map, both sides by the
// tactical AI, and closed once over; the others are decided at once. Each
// is recorded as fought, with how.
TEST_F(PendingBattleGameTest, EveryNthBattleIsFoughtOnTheTacticalMap)
{
    m_World->CreateTacticalMapData();
    SetTacticalBattleInterval(2);
    TakeFoughtBattles();
    for (int32_t battle = 0; battle < 2; ++battle) {
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        UnitRef attacker = MakeUnit(0, x, y);
        UnitRef defender = MakeUnit(1, x + 1, y);
        int32_t id = -1;
        ASSERT_EQ(CreatePendingBattle(attacker.Get(), defender.Get(), nullptr, -1, -1, &id, "", 0, 0), 1);
        SmartPtr<CBattleEntry> entry;
        entry.Attach(GetPendingBattle(id));
        ASSERT_TRUE(entry);
        UpdatePendingBattles(50.0f);
        CTacticalBattle* tactical = GetTacticalBattle();
        const bool onMap = tactical != nullptr && tactical->IsSetUp() != 0;
        EXPECT_EQ(onMap, battle == 1) << "battle " << battle;
        if (onMap) {
            EXPECT_EQ(tactical->IsAutoPlay(), 1) << "both sides by the tactical AI";
        }
        for (int32_t frame = 0; frame < 40000 && entry->IsFinished() == 0; ++frame) {
            if (tactical != nullptr && tactical->IsSetUp() != 0) {
                tactical->Update(0.05f);
                for (CTacticalUnit* unit : tactical->GetUnits()) {
                    unit->MarkStateDrawn();
                }
            }
            DeliverEvents();
            UpdatePendingBattles(50.0f);
        }
        EXPECT_EQ(entry->IsFinished(), 1) << "battle " << battle;
        if (tactical != nullptr) {
            EXPECT_EQ(tactical->IsSetUp(), 0) << "closed once over";
        }
    }
    const std::vector<SFoughtBattle> fought = TakeFoughtBattles();
    ASSERT_EQ(fought.size(), 2u);
    EXPECT_EQ(fought[0].tactical, 0);
    EXPECT_EQ(fought[1].tactical, 1);
    EXPECT_EQ(fought[1].attacker, 0);
    EXPECT_EQ(fought[1].defender, 1);
    EXPECT_TRUE(fought[1].outcome == CBattleResults::OUTCOME_ATTACKER_WON ||
                fought[1].outcome == CBattleResults::OUTCOME_DEFENDER_WON);
    SetTacticalBattleInterval(0);
    m_World->ReleaseTacticalMapData();
}

// Two founders only ever step away from each other: nobody watches, so the
// battle is not left to run until the decision bound but resolved as a
// quick battle once a few hundred decisions hurt nobody.
TEST_F(PendingBattleGameTest, ATacticalBattleInWhichNobodyIsHurtEndsAsAQuickBattle)
{
    CTestLog log;
    m_World->CreateTacticalMapData();
    SetTacticalBattleInterval(1);
    TakeFoughtBattles();
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef attacker = MakeUnit(0, x, y, "Pioneer");
    UnitRef defender = MakeUnit(1, x + 1, y, "Pioneer");
    ASSERT_TRUE(attacker->HasUnlockedAction(CUnit::ACTION_BUILD_TOWN));
    int32_t id = -1;
    ASSERT_EQ(CreatePendingBattle(attacker.Get(), defender.Get(), nullptr, -1, -1, &id, "", 0, 0), 1);
    SmartPtr<CBattleEntry> entry;
    entry.Attach(GetPendingBattle(id));
    ASSERT_TRUE(entry);
    UpdatePendingBattles(50.0f);
    CTacticalBattle* tactical = GetTacticalBattle();
    ASSERT_TRUE(tactical != nullptr && tactical->IsSetUp() != 0);
    for (int32_t frame = 0; frame < 40000 && entry->IsFinished() == 0; ++frame) {
        if (tactical->IsSetUp() != 0) {
            tactical->Update(0.05f);
            for (CTacticalUnit* unit : tactical->GetUnits()) {
                unit->MarkStateDrawn();
            }
        }
        DeliverEvents();
        UpdatePendingBattles(50.0f);
    }
    EXPECT_EQ(entry->IsFinished(), 1);
    EXPECT_NE(log.Read().find("decisions in which no unit was hurt"), std::string::npos);
    EXPECT_LT(tactical->GetAIDecisions().size(), 1800u) << "ended before the decision bound";
    EXPECT_EQ(TakeFoughtBattles().size(), 1u);
    SetTacticalBattleInterval(0);
    m_World->ReleaseTacticalMapData();
}

// A city's battle looks at its garrison for the defender without gathering
// it into one army while the battle waits; the attack gathers it.
TEST_F(PendingBattleGameTest, ACityBattlePeeksAtTheGarrisonUntilTheAttack)
{
    SmartPtr<CCity> city = MakeCity(1, "Waymark");
    ASSERT_TRUE(city);
    const int32_t x = city->GetHubTileX() + 1;
    const int32_t y = city->GetHubTileY();
    UnitRef first = MakeUnit(1, x, y);
    UnitRef second = MakeUnit(1, x, y);
    ASSERT_EQ(city->StationUnit(first.Get()), 1);
    ASSERT_EQ(city->StationUnit(second.Get()), 1);
    UnitRef raider = MakeUnit(0, x, y + 1);
    int32_t id = -1;
    ASSERT_EQ(CreatePendingBattle(raider.Get(), nullptr, city.Get(), -1, -1, &id, "", 0, 0), 1);
    SmartPtr<CBattleEntry> entry;
    entry.Attach(GetPendingBattle(id));
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->GetDefender() == first.Get() || entry->GetDefender() == second.Get());
    EXPECT_EQ(first->GetArmyMemberCount() + second->GetArmyMemberCount(), 0u) << "nobody gathered yet";
    EXPECT_EQ(entry->GetDefenderPlayer(), 1);
    EXPECT_EQ(entry->GetDefenderName(), "Waymark");
    EXPECT_EQ(entry->GetTileX(), city->GetHubTileX());
    EXPECT_TRUE(entry->InvolvesObject(second->GetObjectID(), 1));

    const size_t before = Queued();
    UpdatePendingBattles(50.0f);
    EXPECT_EQ(Queued(), before + 1) << "\"Event_AttackCity\"";
    DeliverEvents();
    EXPECT_EQ(entry->IsFinished(), 1);
}

// The attacking player's second battle waits for the first to leave the
// list; one whose defender died meanwhile leaves unfought.
TEST_F(PendingBattleGameTest, ASecondBattleOfThePlayerWaitsAndADeadDefenderEndsIt)
{
    for (const bool defenderDies : {false, true}) {
        SCOPED_TRACE(defenderDies ? "defender dies" : "defender lives");
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        UnitRef firstAttacker = MakeUnit(0, x, y);
        UnitRef firstDefender = MakeUnit(1, x + 1, y);
        ASSERT_TRUE(FindOpenRow(x, y));
        UnitRef secondAttacker = MakeUnit(0, x, y);
        UnitRef secondDefender = MakeUnit(1, x + 1, y);
        int32_t firstId = -1;
        int32_t secondId = -1;
        ASSERT_EQ(CreatePendingBattle(firstAttacker.Get(), firstDefender.Get(), nullptr, -1, -1, &firstId, "", 0,
                                      0), 1);
        ASSERT_EQ(CreatePendingBattle(secondAttacker.Get(), secondDefender.Get(), nullptr, -1, -1, &secondId,
                                      "", 0, 0), 1);
        SmartPtr<CBattleEntry> second;
        second.Attach(GetPendingBattle(secondId));

        size_t before = Queued();
        UpdatePendingBattles(50.0f);
        EXPECT_EQ(Queued(), before + 1) << "only the first attack";
        EXPECT_EQ(second->IsStarted(), 0);
        DeliverEvents();
        if (defenderDies) {
            secondDefender->SetHitPoints(0);
        }

        before = Queued();
        UpdatePendingBattles(50.0f);
        EXPECT_EQ(Queued(), before + (defenderDies ? 0u : 1u));
        EXPECT_EQ(second->IsRunning(), defenderDies ? 0 : 1);
        EXPECT_EQ(GetPendingBattleCount(), defenderDies ? 0 : 1);
        DeliverEvents();
        UpdatePendingBattles(50.0f);
        EXPECT_EQ(GetPendingBattleCount(), 0);
    }
}
} // namespace
