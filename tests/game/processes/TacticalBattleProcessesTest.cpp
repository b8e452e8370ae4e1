/*
 * Drives the processes of a tactical battle in hand-stepped time and checks what they leave on the
 * units, the turn order list and the recorded presentation. Two units, A and E, stand on
 * neighbouring tiles; an exchange between them puts a chain of processes into the shell's process
 * manager, which moves on when a test calls Update. The chain also waits for drawing: a unit's
 * state counts as shown once MarkStateDrawn was called, so a test steers it by time and by
 * drawing. The later tests run the list slide, the list rebuild and the GUI updater in the same
 * manager without an exchange.
 */
#include "game/processes/TacticalExchange.h"

#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Battle/InitiativeEvent.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/processes/ProcessTypes.h"
#include "game/processes/TacticalBattleAnimateInitiativeListProcess.h"
#include "game/processes/TacticalBattleReturnToFormationProcess.h"
#include "game/processes/TacticalBattleScreenProcesses.h"
#include "game/processes/TacticalGUIUpdater.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"
#include "tests/game/World/SmallSpellWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// A started battle of A against E standing side by side, the shell's
// process manager stepped by the test; without a drawn map a unit's marked
// state counts as shown once the test says so.
class TacticalBattleProcessesTest : public CTacticalMoveTestWorld
{
protected:
    // Makes a shell only if the base set-up left none installed, so the manager may belong to
    // either. The units start with their states marked as drawn, so that no old mark holds up the
    // first exchange. Some tests call this again by hand for a fresh battle.
    void SetUp() override
    {
        CTacticalMoveTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        if (GetBasicGameShell() == nullptr) {
            m_Shell = std::make_unique<CSmallWorldShell>();
        }
        m_Manager = GetBasicGameShell()->GetProcessManager();
        ASSERT_NE(m_Manager, nullptr);
        Place(A(), 3, 5);
        Place(E(), 4, 5);
        Drawn();
    }

    void TearDown() override
    {
        // The processes go first, while the units they work on still exist; the shell goes last,
        // because the manager is reached through it. After this m_Manager must not be used until
        // the next SetUp.
        m_Manager->RemoveAll(1);
        CTacticalMoveTestWorld::TearDown();
        m_Shell.reset();
    }

    void Drawn()
    {
        for (CTacticalUnit* unit : m_Battle->GetUnits()) {
            unit->MarkStateDrawn();
        }
    }

    // The mark comes after the update, so a state set in this update counts as drawn only from the
    // next one. With drawn false the new state stays unshown and whatever waits for it keeps
    // waiting.
    void Step(uint32_t ms, bool drawn = true)
    {
        m_Manager->Update(ms);
        if (drawn) {
            Drawn();
        }
    }

    // The smart pointers in the result keep the processes valid for the caller even when they are
    // killed or leave the manager.
    std::vector<SmartPtr<CProcess>> Find(uint32_t type) const
    {
        std::vector<SmartPtr<CProcess>> found;
        m_Manager->FindProcessesOfType(type, found, 1, type);
        return found;
    }

    // Steps of 10 ms until the chain has gone (at most 5 s); the states each
    // unit was seen in, after every step.
    void RunChainOut(std::set<int32_t>& attackerStates, std::set<int32_t>& defenderStates)
    {
        // The states are read between the update and the marking, as the update left them. Running
        // into the limit of 500 steps is not reported here; the caller's own checks have to notice
        // it.
        for (int32_t ms = 0; ms < 5000 && !Find(ProcessType::TACTICAL_BATTLE).empty(); ms += 10) {
            m_Manager->Update(10);
            attackerStates.insert(A().GetActionState());
            defenderStates.insert(E().GetActionState());
            Drawn();
        }
    }

    // Lives as long as the fixture, so calls recorded before a TearDown and SetUp made by hand are
    // still counted afterwards.
    CScopedRecordingPresentation m_Recording;
    // Stays null when a shell was already installed.
    std::unique_ptr<CSmallWorldShell> m_Shell;
    // Borrowed from the installed shell.
    CProcessManager* m_Manager = nullptr;
};
} // namespace

// Runs one exchange to its natural end and kills a second one midway; both must leave the pair
// without targets. A null on either side is refused with 0 and adds no process.
TEST_F(TacticalBattleProcessesTest, TheChainHoldsTheBattleUntilItsCleanUpAndAKillLetsGo)
{
    EXPECT_EQ(StartTacticalExchangeAnimation(nullptr, &E()), 0);
    EXPECT_EQ(StartTacticalExchangeAnimation(&A(), nullptr), 0);
    EXPECT_FALSE(m_Manager->HasProcesses());

    m_Recording.m_Presentation.m_TacticalScreenShown = true;
    ASSERT_EQ(StartTacticalExchangeAnimation(&A(), &E()), 1);
    // The pair are each other's combat opponents: the battle waits.
    EXPECT_EQ(A().GetAttackTarget(), &E());
    EXPECT_EQ(E().GetAttackTarget(), &A());
    EXPECT_EQ(m_Battle->IsAnyUnitBusy(), 1);
    // Counted before the first update: the search also reaches the links that still wait for their
    // turn.
    EXPECT_EQ(Find(ProcessType::TACTICAL_BATTLE).size(), 4u);
    std::set<int32_t> attackerStates;
    std::set<int32_t> defenderStates;
    RunChainOut(attackerStates, defenderStates);
    EXPECT_TRUE(attackerStates.count(CTacticalUnit::STATE_MELEE_SWING));
    EXPECT_EQ(A().GetAttackTarget(), nullptr);
    EXPECT_EQ(E().GetAttackTarget(), nullptr);
    EXPECT_EQ(m_Battle->IsAnyUnitBusy(), 0);
    // The attacker's id stands before the bar: ids 12 and 15 would give
    // "RefreshTacticalViewAfterExchange 12|15". The count below ignores the ids, so this full text
    // is what proves the pair and its order.
    const std::string refresh = "RefreshTacticalViewAfterExchange " + std::to_string(A().GetObjectID()) + "|" +
                                std::to_string(E().GetObjectID());
    EXPECT_EQ(m_Recording.m_Presentation.Count("RefreshTacticalViewAfterExchange"), 1u);
    EXPECT_NE(std::find(m_Recording.m_Presentation.m_Calls.begin(), m_Recording.m_Presentation.m_Calls.end(),
                        refresh),
              m_Recording.m_Presentation.m_Calls.end());

    // The battle's end kills every link found in the chain at once: the
    // clean-up that never ran still lets the pair go.
    ASSERT_EQ(StartTacticalExchangeAnimation(&A(), &E()), 1);
    Step(10);
    // Held here so that killing one link cannot invalidate the others during the loop.
    std::vector<SmartPtr<CProcess>> links = Find(ProcessType::TACTICAL_BATTLE);
    ASSERT_EQ(links.size(), 4u);
    for (const SmartPtr<CProcess>& link : links) {
        link->Kill();
    }
    // Checked before any further update: the kill itself lets the pair go. The step after it gives
    // the manager the chance to drop the dead links.
    EXPECT_EQ(A().GetAttackTarget(), nullptr);
    EXPECT_EQ(E().GetAttackTarget(), nullptr);
    Step(10);
    EXPECT_FALSE(m_Manager->HasProcesses());
}

// The defender is marked dead before the exchange starts, and its strike-back flag is set as well,
// so the last checks show that the death outweighs the flag.
TEST_F(TacticalBattleProcessesTest, AFallenDefenderIsDestroyed50MsAfterItsDeathAnimation)
{
    E().SetDead(1);
    E().SetHasCounterAttacked(1);
    ASSERT_EQ(StartTacticalExchangeAnimation(&A(), &E()), 1);
    int32_t ms = 0;
    // The steps leave the states undrawn, so the killing blow's mark is still open when the loop
    // stops. Here ms is the time already stepped, which makes the check below a lower limit of 100
    // ms before the blow.
    for (; ms < 500 && A().GetActionState() != CTacticalUnit::STATE_MELEE_KILLING_BLOW; ms += 10) {
        Step(10, false);
    }
    ASSERT_EQ(A().GetActionState(), CTacticalUnit::STATE_MELEE_KILLING_BLOW) << "the killing blow";
    EXPECT_GE(ms, 100);
    // The blow's mark shows the death; while it is not drawn the defender
    // stays, however long.
    for (int32_t wait = 0; wait < 300; wait += 10) {
        Step(10, false);
    }
    // The qualified call asks CBasicGameObject's own version, past any version of CTacticalUnit.
    EXPECT_FALSE(E().CBasicGameObject::IsDestroyed());
    EXPECT_EQ(E().GetActionState(), CTacticalUnit::STATE_DYING);
    Drawn();
    Step(10);   // the animations are seen done
    // Five checks, at 0, 10, 20, 30 and 40 ms, must still find the defender; the fifth step
    // completes the 50 ms and destroys it.
    for (int32_t after = 0; after < 50; after += 10) {
        EXPECT_FALSE(E().CBasicGameObject::IsDestroyed()) << after << " ms after the animation";
        Step(10);
    }
    EXPECT_TRUE(E().CBasicGameObject::IsDestroyed());
    // A fallen defender never strikes back.
    std::set<int32_t> attackerStates;
    std::set<int32_t> defenderStates;
    RunChainOut(attackerStates, defenderStates);
    EXPECT_FALSE(defenderStates.count(CTacticalUnit::STATE_MELEE_SWING));
    EXPECT_FALSE(defenderStates.count(CTacticalUnit::STATE_MELEE_KILLING_BLOW));
}

TEST_F(TacticalBattleProcessesTest, TheStrikeBackFlagIsClearedWhetherOrNotTheDefenderStrikes)
{
    // The first three values set up the case; the last two are what is expected once the chain has
    // run out.
    struct SCase
    {
        const char* name;
        bool attackerWillDie;
        bool attackerGoneMeanwhile;
        int32_t defenderStatus;   // -1: the defender does not strike
        bool attackerDestroyed;
    };
    const SCase cases[] = {
        {"strikes back", false, false, CTacticalUnit::STATE_MELEE_SWING, false},
        {"strikes back and kills", true, false, CTacticalUnit::STATE_MELEE_KILLING_BLOW, true},
        {"attacker destroyed meanwhile", false, true, -1, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh battle, since an exchange leaves flags, facings and destroyed
        // units behind. A fatal failure inside SetUp only returns from SetUp, hence the check
        // after it.
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Set beforehand, or the check for 0 at the end would pass without the chain having
        // cleared anything.
        E().SetHasCounterAttacked(1);
        A().SetDead(c.attackerWillDie ? 1 : 0);
        ASSERT_EQ(StartTacticalExchangeAnimation(&A(), &E()), 1);
        // Destroyed after the chain was built but before its first update, so the links have to
        // notice it while they run.
        if (c.attackerGoneMeanwhile) {
            A().SetDestroyed(true, true);
        }
        std::set<int32_t> attackerStates;
        std::set<int32_t> defenderStates;
        RunChainOut(attackerStates, defenderStates);
        EXPECT_EQ(E().HasCounterAttacked(), 0);
        if (c.defenderStatus < 0) {
            EXPECT_FALSE(defenderStates.count(CTacticalUnit::STATE_MELEE_SWING));
            EXPECT_FALSE(defenderStates.count(CTacticalUnit::STATE_MELEE_KILLING_BLOW));
        } else {
            EXPECT_TRUE(defenderStates.count(c.defenderStatus));
        }
        // In the second case the chain destroys the attacker; in the third this only confirms what
        // the test did itself.
        EXPECT_EQ(A().CBasicGameObject::IsDestroyed(), c.attackerDestroyed);
    }
}

// The mode is read from the waiting link before the chain runs, the facings and the lock
// afterwards. Of the five cases only a reform with a single troop ends with the layout fixed; a
// single troop with a backswing pending does not.
TEST_F(TacticalBattleProcessesTest, AMaulOrBackswingOnlyTurnsTheUnitsWhileASingleTroopStaysLocked)
{
    struct SCase
    {
        const char* name;
        int32_t maul;
        int32_t backswing;
        bool singleTroop;   // A down to its last troop
        int32_t mode;
        int32_t lockAfter;
    };
    const SCase cases[] = {
        {"maul", 1, 0, false, CTacticalBattleReturnToFormationProcess::MODE_TURN_ONLY, 0},
        {"backswing", 0, 1, false, CTacticalBattleReturnToFormationProcess::MODE_TURN_ONLY, 0},
        {"backswing, single troop", 0, 1, true, CTacticalBattleReturnToFormationProcess::MODE_TURN_ONLY, 0},
        {"neither", 0, 0, false, CTacticalBattleReturnToFormationProcess::MODE_REFORM, 0},
        {"neither, single troop", 0, 0, true, CTacticalBattleReturnToFormationProcess::MODE_REFORM, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        CTacticalUnit* attacker = &A();
        if (c.singleTroop) {
            // One hit point leaves one troop, which the assertion confirms before the case relies
            // on it.
            attacker->SetHitPoints(1);
            ASSERT_EQ(attacker->GetTroopCount(), 1);
        } else {
            ASSERT_GT(attacker->GetTroopCount(), 1);
        }
        // Set apart from the troop count, which follows from the hit points above.
        attacker->SetTroopModelCount(3);
        attacker->SetMaulActive(c.maul);
        attacker->SetBackswingPending(c.backswing);
        // Turned away: the chain turns them to face each other.
        attacker->SetFacing(4);
        E().SetFacing(0);
        ASSERT_EQ(StartTacticalExchangeAnimation(attacker, &E()), 1);
        const CTacticalBattleReturnToFormationProcess* ret = nullptr;
        for (const SmartPtr<CProcess>& link : Find(ProcessType::TACTICAL_BATTLE)) {
            // Keeps the first link of this class. The found list is gone after the loop, so ret is
            // borrowed from the chain and must be read before RunChainOut lets the links go.
            ret = ret != nullptr ? ret : dynamic_cast<const CTacticalBattleReturnToFormationProcess*>(link.Get());
        }
        ASSERT_NE(ret, nullptr);
        EXPECT_EQ(ret->GetMode(), c.mode);
        std::set<int32_t> attackerStates;
        std::set<int32_t> defenderStates;
        RunChainOut(attackerStates, defenderStates);
        EXPECT_EQ(attacker->GetFacing(), attacker->GetDirectionToTile(E().GetTileX(), E().GetTileY()));
        EXPECT_EQ(E().GetFacing(), E().GetDirectionToTile(attacker->GetTileX(), attacker->GetTileY()));
        for (const STacticalTroop& troop : attacker->GetTroops()) {
            EXPECT_EQ(troop.walking, 0);
        }
        EXPECT_EQ(attacker->IsTroopLayoutFixed(), c.lockAfter);
    }
}

// The screen fits the list below its parent's top: the slide ends where the
// list stood, and a slide cut short by a newer order puts it back there.
TEST_F(TacticalBattleProcessesTest, TheTurnOrderListSlidesBackToWhereItStood)
{
    MWin list(nullptr);
    list.SetPosition(6, 34);
    InitiativeEvent* first = m_Battle->GetTurnOrder().GetCurrentEntry();
    // Kept in a variable so that the test can kill it after the manager has taken it.
    SmartPtr<CProcess> cut(new CTacticalBattleAnimateInitiativeListProcess(&list, 44, &A(), first));
    m_Manager->AddProcess(cut);
    m_Manager->Update(10);
    EXPECT_LT(list.GetY(), 34);
    cut->Kill();
    // Back in place right after the kill, without another update; the second slide relies on that
    // to end at 34 again.
    EXPECT_EQ(list.GetY(), 34);
    m_Manager->AddProcess(SmartPtr<CProcess>(new CTacticalBattleAnimateInitiativeListProcess(&list, 44, &A(), first)));
    for (int32_t ms = 0; ms < 2000 && m_Manager->HasProcesses(); ms += 10) {
        m_Manager->Update(10);
        // 44 is the height of the slide: the list may start at 34 - 44 = -10 but no higher.
        EXPECT_GE(list.GetY(), 34 - 44);
    }
    EXPECT_EQ(list.GetY(), 34);
    EXPECT_EQ(list.GetX(), 6);
}

// Measures the slide in two parts: the fall from -30 to 0, which ends when the turn's unit is
// shown, and the small rebound until the process is gone.
TEST_F(TacticalBattleProcessesTest, TheTurnOrderListSlidesIntoPlaceAndSettlesInAbout042Seconds)
{
    MWin list(nullptr);
    list.SetPosition(7, 0);
    InitiativeEvent* first = m_Battle->GetTurnOrder().GetCurrentEntry();
    ASSERT_NE(first, nullptr);
    m_Manager->AddProcess(SmartPtr<CProcess>(new CTacticalBattleAnimateInitiativeListProcess(&list, 30, &A(), first)));
    CRecordingPresentation& shown = m_Recording.m_Presentation;
    int32_t ms = 0;
    int32_t arrivedMs = -1;
    int32_t highest = 0;
    // One pixel above the lowest permitted y of -30, so the first comparison holds wherever the
    // slide starts.
    int32_t previous = -31;
    while (ms < 2000 && m_Manager->HasProcesses()) {
        m_Manager->Update(10);
        ms += 10;
        EXPECT_EQ(list.GetX(), 7);
        if (arrivedMs < 0) {
            // Falling, ever faster, from one entry above.
            ASSERT_GE(list.GetY(), previous);
            ASSERT_GE(list.GetY(), -30);
            previous = list.GetY();
            // The recorded call marks the arrival, and the list must then stand exactly at 0,
            // without the overshoot of the last step.
            if (shown.Count("ShowTacticalTurnUnit") != 0) {
                arrivedMs = ms;
                EXPECT_EQ(list.GetY(), 0);
            }
        } else {
            // y grows downwards, so the smallest value is the highest point of the rebound.
            highest = std::min<int32_t>(highest, list.GetY());
        }
    }
    ASSERT_GE(arrivedMs, 0);
    // 10 t^2 + 180 t reaches 30 pixels at 0.166 s.
    EXPECT_NEAR(arrivedMs, 170, 10);
    EXPECT_NEAR(ms - arrivedMs, 420, 10);
    EXPECT_LE(highest, -4);
    EXPECT_GE(highest, -6);
    EXPECT_EQ(list.GetY(), 0);
    // Both calls are made once for the whole slide; the rebound does not repeat them.
    EXPECT_EQ(shown.Count("ShowTacticalTurnUnit"), 1u);
    EXPECT_EQ(shown.Count("HandleTacticalInitiativeEvent"), 1u);
    EXPECT_NE(std::find(shown.m_Calls.begin(), shown.m_Calls.end(),
                        "ShowTacticalTurnUnit " + std::to_string(A().GetObjectID())),
              shown.m_Calls.end());

    // Without a list there is nothing to slide: it waits to be replaced.
    m_Manager->AddProcess(SmartPtr<CProcess>(new CTacticalBattleAnimateInitiativeListProcess(nullptr, 30, &A(), first)));
    for (int32_t step = 0; step < 100; ++step) {
        m_Manager->Update(10);
    }
    EXPECT_TRUE(m_Manager->HasProcesses());
    // Still the one call of the first slide: a second without a list has announced nothing.
    EXPECT_EQ(shown.Count("ShowTacticalTurnUnit"), 1u);
}

TEST_F(TacticalBattleProcessesTest, EveryRebuildButTheFirstReplacesTheSlide)
{
    StartTacticalBattleProcesses();
    ASSERT_NE(GetTacticalGUIUpdater(), nullptr);
    // The first rebuild adds no slide. The second adds one, and the third must replace it, which
    // is why one is found below and not two.
    RebuildTacticalInitiativeList();
    EXPECT_TRUE(Find(ProcessType::TACTICAL_INITIATIVE_LIST).empty());
    RebuildTacticalInitiativeList();
    RebuildTacticalInitiativeList();
    EXPECT_EQ(Find(ProcessType::TACTICAL_INITIATIVE_LIST).size(), 1u);
    // A second start holds what it has.
    CTacticalGUIUpdater* updater = GetTacticalGUIUpdater();
    StartTacticalBattleProcesses();
    EXPECT_EQ(GetTacticalGUIUpdater(), updater);
    // One release is enough after two starts, so starts are not counted.
    ReleaseTacticalBattleProcesses();
    EXPECT_EQ(GetTacticalGUIUpdater(), nullptr);
}

// The updates fall at 100, 200, up to 1100 ms. A shown view is refreshed at 100, 600 and 1100 ms,
// which makes three; a missing screen, a missing view or a hidden view gives none.
TEST_F(TacticalBattleProcessesTest, TheGUIUpdaterRefreshesFirstThenEvery500Ms)
{
    struct SCase
    {
        const char* name;
        bool screen;
        bool view;
        bool hidden;
        size_t refreshes;   // in 1000 ms of 100 ms frames
    };
    const SCase cases[] = {
        {"shown", true, true, false, 3},
        {"view hidden", true, true, true, 0},
        {"no view", true, false, false, 0},
        {"no screen", false, true, false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingPresentation& shown = m_Recording.m_Presentation;
        // The recording is shared by the cases, so the counts must start from nothing.
        shown.m_Calls.clear();
        MWin view(nullptr);
        if (c.hidden) {
            view.Hide();
        }
        shown.m_TacticalScreenShown = c.screen;
        shown.m_TacticalMapView = c.view ? &view : nullptr;
        SmartPtr<CProcess> updater(new CTacticalGUIUpdater());
        m_Manager->AddProcess(updater);
        m_Manager->Update(100);
        EXPECT_EQ(shown.Count("RefreshTacticalHoverInfo"), c.refreshes != 0 ? 1u : 0u) << "the first update";
        for (int32_t frame = 0; frame < 10; ++frame) {
            m_Manager->Update(100);
        }
        EXPECT_EQ(shown.Count("RefreshTacticalHoverInfo"), c.refreshes);
        // Having nothing to refresh does not end the updater; it stays in the manager until it is
        // removed.
        EXPECT_FALSE(updater->IsDead());
        // The view is a local of this round, so the updater and the presentation's pointer to it
        // must both be gone before the round ends.
        m_Manager->RemoveAll(1);
        shown.m_TacticalMapView = nullptr;
    }
}
