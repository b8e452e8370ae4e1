#include "game/Battle/TacticalBattle.h"

#include "game/Battle/BattleResults.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/GameObjectManager.h"
#include "tests/game/Battle/ScriptedTacticalTurns.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The started battle of the open land map, drawn at once each frame.
class TacticalTurnLoopTest : public CTacticalMoveTestWorld
{
protected:
    void DrawFrame() const
    {
        for (CTacticalUnit* unit : m_Battle->GetUnits()) {
            unit->MarkStateDrawn();
        }
    }
};
} // namespace

// A whole battle played frame by frame by the tactical AI: the units close
// in and fight through the turn loop until one side is gone, each decision
// logged; then nothing of the battle outlives it.
TEST_F(TacticalTurnLoopTest, UpdatePlaysTheBattleToItsEnd)
{
    const int32_t before = GetManagedObjectCount(MANAGED_LIST_TACTICAL_UNITS) - 2;
    CTacticalBattle* battle = m_Battle;
    EXPECT_EQ(battle->IsStarted(), 1) << "without a screen the battle starts at once";
    battle->ToggleAutoPlay();
    int32_t frames = 0;
    for (; frames < 20000 && battle->IsBattleOver() == 0; ++frames) {
        battle->Update(0.05f);
        DrawFrame();
    }
    ASSERT_EQ(battle->IsBattleOver(), 1) << "after " << frames << " frames";
    const std::vector<std::string>& decisions = battle->GetAIDecisions();
    const auto ordered = [&](const char* order) {
        return std::find_if(decisions.begin(), decisions.end(), [&](const std::string& line) {
                   return line.find(std::string(": ") + order + " (") != std::string::npos;
               }) != decisions.end();
    };
    EXPECT_TRUE(ordered("attack")) << "a unit in reach strikes";
    EXPECT_TRUE(std::find_if(decisions.begin(), decisions.end(), [](const std::string& line) {
                    return line.find("may advance") != std::string::npos;
                }) != decisions.end())
        << "the units close in";
    ASSERT_NE(battle->GetResults(), nullptr);
    const int32_t outcome = battle->GetResults()->GetOutcome();
    EXPECT_TRUE(outcome == CBattleResults::OUTCOME_ATTACKER_WON || outcome == CBattleResults::OUTCOME_DEFENDER_WON);
    EXPECT_FALSE(battle->GetBattleLog().empty());
    battle->CloseBattle();
    EXPECT_EQ(GetManagedObjectCount(MANAGED_LIST_TACTICAL_UNITS), before) << "no tactical unit outlives its battle";
}

// A computer's unit that is given no order passes: its turn ends and the
// next entry comes up rather than the battle waiting for good.
TEST_F(TacticalTurnLoopTest, UnitWithoutAnOrderEndsItsTurn)
{
    CScriptedTacticalTurns turns;
    turns.onTurn = [](CTacticalUnit&) { return false; };
    CTacticalBattle* battle = m_Battle;
    battle->ToggleAutoPlay();
    const InitiativeEvent* first = battle->GetTurnOrder().GetCurrentEntry();
    ASSERT_NE(first, nullptr);
    const uint32_t turn = first->GetTurnIndex();
    CTacticalUnit* unit = first->GetUnit();
    for (int32_t frame = 0; frame < 3; ++frame) {
        turns.BeforeFrame(*battle);
        battle->Update(0.05f);
        DrawFrame();
    }
    const InitiativeEvent* current = battle->GetTurnOrder().GetCurrentEntry();
    ASSERT_NE(current, nullptr);
    EXPECT_FALSE(current->GetUnit() == unit && current->GetTurnIndex() == turn);
    const uint32_t next = current->GetUnit() == unit ? current->GetTurnIndex()
                                                      : battle->GetTurnOrder().GetLastTurnIndex(unit);
    EXPECT_EQ(next, turn + 1) << "the unit's next turn follows the one played";
    EXPECT_EQ(battle->IsBattleOver(), 0);
}

// A walk toward its approach target strikes on the first step after which
// the target is in reach, with path tiles still ahead.
TEST_F(TacticalTurnLoopTest, WalkStrikesOnTheFirstStepInReach)
{
    CTacticalBattle* battle = m_Battle;
    CTacticalUnit* attacker = battle->GetUnits()[0];
    CTacticalUnit* defender = battle->GetUnits()[1];
    // A corridor along row 2 with the defender just beside it at (9, 3):
    // the walk to (11, 2) has to pass next to it at (8, 2), with three
    // path tiles still ahead.
    Place(*attacker, 2, 2);
    Place(*defender, 9, 3);
    for (uint32_t x = 0; x < uint32_t(MAP_SIZE); ++x) {
        Map().SetTileBlocked(x, 1, 1);
        if (x != 9) {
            Map().SetTileBlocked(x, 3, 1);
        }
    }
    attacker->OnUnitTurnStart();
    attacker->SetMovesLeft(20);
    attacker->SetChosenTarget(defender);
    attacker->SetApproachTarget(defender);
    DrawFrame();
    ASSERT_EQ(attacker->SetPathToTile(11, 2), 1);
    for (int32_t frame = 0; frame < 200 && attacker->GetLastMeleeTarget() == nullptr; ++frame) {
        attacker->UpdateMovement(0.05f);
        DrawFrame();
    }
    EXPECT_EQ(attacker->GetLastMeleeTarget(), defender);
    EXPECT_EQ(attacker->GetDistanceTo(defender, CBasicGameObject::METRIC_CHEBYSHEV), 1) << "struck from the first tile in reach";
    EXPECT_EQ(attacker->CBasicGameObject::GetTileX(), 8) << "struck from the first tile in reach";
    EXPECT_FALSE(attacker->HasDestination()) << "the walk stops for the strike";
}


// A walk ordered before the unit's actions are spent (a step away, then a
// cast) is walked before its turn ends: ended at once, the walk would be
// left pending for good and whatever waits for the unit to stand with it.
TEST_F(TacticalTurnLoopTest, WalkOrderedBeforeTheActionsAreSpentIsTakenInTheTurn)
{
    CTacticalBattle* battle = m_Battle;
    Place(*battle->GetUnits()[0], 2, 2);
    Place(*battle->GetUnits()[1], 9, 9);
    CTacticalUnit* walker = nullptr;
    int32_t toX = 0;
    int32_t toY = 0;
    CScriptedTacticalTurns turns;
    turns.onTurn = [&](CTacticalUnit& unit) {
        if (walker != nullptr) {
            return false;
        }
        walker = &unit;
        toX = unit.CBasicGameObject::GetTileX();
        toY = unit.CBasicGameObject::GetTileY() - 2;
        unit.SetMovesLeft(5);
        EXPECT_EQ(unit.SetPathToTile(toX, toY), 1);
        unit.SetCanMove(0);
        unit.SetCanAttack(0);
        return true;
    };
    battle->ToggleAutoPlay();
    const InitiativeEvent* first = battle->GetTurnOrder().GetCurrentEntry();
    ASSERT_NE(first, nullptr);
    const uint32_t turn = first->GetTurnIndex();
    const auto onWalkersTurn = [&] {
        const InitiativeEvent* current = battle->GetTurnOrder().GetCurrentEntry();
        return current != nullptr && current->GetUnit() == walker && current->GetTurnIndex() == turn;
    };
    int32_t frame = 0;
    for (; frame < 400 && (walker == nullptr || onWalkersTurn()); ++frame) {
        turns.BeforeFrame(*battle);
        battle->Update(0.05f);
        DrawFrame();
    }
    ASSERT_NE(walker, nullptr);
    EXPECT_FALSE(onWalkersTurn()) << "the turn ends after " << frame << " frames";
    EXPECT_FALSE(walker->HasDestination()) << "the walk was taken";
    EXPECT_EQ(walker->CBasicGameObject::GetTileX(), toX);
    EXPECT_EQ(walker->CBasicGameObject::GetTileY(), toY);
}
