#include "game/Battle/TacticalBattle.h"

#include "game/Battle/BattleResults.h"
#include "game/Battle/IBattleAIHooks.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/GameObjectManager.h"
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

namespace
{
// The nearest enemy: strike it when in reach, else walk to the free tile
// next to it nearest to the unit, to strike on arrival. Records each order.
class CRecordingDecider : public IBattleAIHooks
{
public:
    void DecideTacticalAction(CTacticalUnit& unit) override
    {
        CTacticalBattle* battle = GetTacticalBattle();
        CTacticalUnit* enemy = nullptr;
        int32_t best = 0;
        for (CTacticalUnit* other : battle->GetUnits()) {
            if (other == nullptr || !other->IsRegistered() || other->CBasicGameObject::IsDestroyed() ||
                other->CBasicGameObject::GetOwner() == unit.CBasicGameObject::GetOwner()) {
                continue;
            }
            const int32_t distance = other->GetDistanceTo(&unit, CBasicGameObject::METRIC_CHEBYSHEV);
            if (enemy == nullptr || distance < best) {
                enemy = other;
                best = distance;
            }
        }
        if (enemy == nullptr) {
            return;
        }
        if (unit.CanMeleeAttack(enemy, 0, 0) != 0) {
            orders.push_back("attack " + std::to_string(unit.CBasicGameObject::GetObjectID()));
            unit.PerformMeleeAttack(enemy);
            return;
        }
        if (unit.CanMoveThisTurn() == 0 || unit.GetMovesLeft() <= 0) {
            return;
        }
        const int32_t ex = enemy->CBasicGameObject::GetTileX();
        const int32_t ey = enemy->CBasicGameObject::GetTileY();
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                if ((dx != 0 || dy != 0) && unit.CanEnterTile(ex - dx, ey + dy) != 0) {
                    unit.SetApproachTarget(enemy);
                    if (unit.SetPathToTile(ex - dx, ey + dy) != 0) {
                        orders.push_back("walk " + std::to_string(unit.CBasicGameObject::GetObjectID()));
                        return;
                    }
                }
            }
        }
    }
    int32_t CastAutomaticSpell(CTacticalUnit&, const CSpellDef&) override { return 0; }
    int32_t CastChargedSpell(CTacticalUnit&, const CSpellDef&) override { return 0; }
    void AfterBattle(int32_t, CUnit&) override {}
    void DecideOnCapturedCity(int32_t, CCity&) override {}

    std::vector<std::string> orders;
};
} // namespace

// A whole battle played frame by frame: the units walk at each other and
// fight through the turn loop until one side is gone; then nothing of the
// battle outlives it.
TEST_F(TacticalTurnLoopTest, UpdatePlaysTheBattleToItsEnd)
{
    CRecordingDecider decider;
    SetBattleAIHooks(&decider);
    const int32_t before = GetManagedObjectCount(MANAGED_LIST_TACTICAL_UNITS) - 2;
    CTacticalBattle* battle = m_Battle;
    EXPECT_EQ(battle->IsStarted(), 1) << "without a screen the battle starts at once";
    battle->ToggleAutoPlay();
    int32_t frames = 0;
    for (; frames < 20000 && battle->IsBattleOver() == 0; ++frames) {
        battle->Update(0.05f);
        DrawFrame();
    }
    SetBattleAIHooks(nullptr);
    ASSERT_EQ(battle->IsBattleOver(), 1) << "after " << frames << " frames";
    EXPECT_NE(std::find_if(decider.orders.begin(), decider.orders.end(),
                           [](const std::string& order) { return order.rfind("attack", 0) == 0; }),
              decider.orders.end());
    EXPECT_NE(std::find_if(decider.orders.begin(), decider.orders.end(),
                           [](const std::string& order) { return order.rfind("walk", 0) == 0; }),
              decider.orders.end());
    ASSERT_NE(battle->GetResults(), nullptr);
    const int32_t outcome = battle->GetResults()->GetOutcome();
    EXPECT_TRUE(outcome == CBattleResults::OUTCOME_ATTACKER_WON || outcome == CBattleResults::OUTCOME_DEFENDER_WON);
    EXPECT_FALSE(battle->GetBattleLog().empty());
    battle->CloseBattle();
    EXPECT_EQ(GetManagedObjectCount(MANAGED_LIST_TACTICAL_UNITS), before) << "no tactical unit outlives its battle";
}

// With the neutral hooks a computer's unit gets no order: its turn ends and
// the next entry comes up rather than the battle waiting for good.
TEST_F(TacticalTurnLoopTest, NeutralHooksEndTheComputersTurns)
{
    CTacticalBattle* battle = m_Battle;
    battle->ToggleAutoPlay();
    const InitiativeEvent* first = battle->GetTurnOrder().GetCurrentEntry();
    ASSERT_NE(first, nullptr);
    const uint32_t turn = first->GetTurnIndex();
    CTacticalUnit* unit = first->GetUnit();
    for (int32_t frame = 0; frame < 3; ++frame) {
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

