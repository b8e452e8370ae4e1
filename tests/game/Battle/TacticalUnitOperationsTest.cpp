/*
 * Tests a tactical unit against the battle's turn order and against its world unit. The fixture
 * adds read-only helpers that scan the shared list of waiting entries, where the turns of
 * different units and charged spellcasts sit together, so each helper that asks about one unit
 * filters by unit pointer. The tests change state through the unit, its world unit or the battle,
 * then read the list again to see the effect. Each reading of the earlier state has to come before
 * the change it is compared with.
 */
#include "game/Battle/TacticalUnit.h"

#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class TacticalUnitOperationsTest : public CTacticalMoveTestWorld
{
protected:
    // The unit's waiting turns as "turn@time", in list order.
    std::vector<std::string> TurnsOf(const CTacticalUnit& unit) const
    {
        std::vector<std::string> turns;
        for (const auto& entry : m_Battle->GetTurnOrder().GetWaitingEntries()) {
            if (entry->GetUnit() == &unit) {
                turns.push_back(std::to_string(entry->GetTurnIndex()) + "@" + std::to_string(entry->GetTime()));
            }
        }
        return turns;
    }

    // Looks at the entries of all units, since re-timing one unit can put it out of order with
    // another. The comparison is strict, so equal times pass: 1.0, 1.0, 2.0 counts as sorted.
    bool WaitingIsSorted() const
    {
        const auto& waiting = m_Battle->GetTurnOrder().GetWaitingEntries();
        return std::is_sorted(waiting.begin(), waiting.end(),
                              [](const auto& a, const auto& b) { return a->GetTime() < b->GetTime(); });
    }

    // The unit's ordinary turns wait in the same list, so a match on the unit alone would not
    // prove a charge; the entry's kind must match too.
    bool HasChargeEntry(const CTacticalUnit& unit) const
    {
        for (const auto& entry : m_Battle->GetTurnOrder().GetWaitingEntries()) {
            if (entry->GetUnit() == &unit && entry->GetKind() == InitiativeEvent::KIND_CHARGED_SPELLCAST) {
                return true;
            }
        }
        return false;
    }
};
} // namespace

// A stat change in the middle of a battle re-times the unit's queued turns
// at once: a faster unit's turns come earlier, and the list stays in order.
TEST_F(TacticalUnitOperationsTest, AStatChangeMidBattleReTimesTheUnitsQueuedTurns)
{
    CUnit* world = A().GetWorldUnit();
    ASSERT_NE(world, nullptr);
    const std::vector<std::string> before = TurnsOf(A());
    ASSERT_FALSE(before.empty());
    const float slower = GetUnitInitiativeInterval(&A());
    world->AdjustUnitStat("UnitStat_CombatSpeed", 40.0f);
    const float faster = GetUnitInitiativeInterval(&A());
    ASSERT_LT(faster, slower) << "the stat raised the speed";
    for (const auto& entry : m_Battle->GetTurnOrder().GetWaitingEntries()) {
        if (entry->GetUnit() == &A()) {
            // Due times are multiples of the interval: at an interval of 0.5, turn 3 is due at
            // 1.5.
            EXPECT_FLOAT_EQ(entry->GetTime(), faster * float(entry->GetTurnIndex())) << entry->GetTurnIndex();
        }
    }
    EXPECT_NE(TurnsOf(A()), before);
    EXPECT_TRUE(WaitingIsSorted());
    EXPECT_EQ(m_Battle->RescheduleUnitTurns(nullptr, -1), nullptr);
    EXPECT_EQ(m_Battle->RescheduleUnitTurns(&A(), -1), &A());
}

// The operations a tactical unit answers for its world unit and the battle:
// walking up to an enemy, being free to act, losing a charge when knocked
// down, the spell effects it carries.
TEST_F(TacticalUnitOperationsTest, UnitOperationsAnswerFromTheWorldUnitAndTheBattle)
{
    Place(A(), 2, 2);
    Place(E(), 6, 2);
    EXPECT_EQ(A().ApproachUnit(nullptr), 0);
    ASSERT_EQ(A().ApproachUnit(&E()), 1);
    EXPECT_EQ(A().GetApproachTarget(), &E());

    EXPECT_EQ(E().CanUseActionKind(22, 0), 1) << "free to act";
    EXPECT_EQ(E().IsWorldUnitFreeToAct(), 1);
    // Channelling is begun on the world unit, yet the tactical unit's answer changes. It is not
    // ended here, and the charge below still starts.
    E().GetWorldUnit()->BeginChannelling(2, nullptr);
    EXPECT_EQ(E().CanUseActionKind(22, 0), 0) << "channelling a world spell";

    LoadSpells({{"Test_Meteor", "<SpellType>Tactical</SpellType><CastTime>2</CastTime>"}});
    ASSERT_EQ(m_Battle->StartChargingSpell(&E(), Spell("Test_Meteor").Get()), 1);
    ASSERT_TRUE(HasChargeEntry(E()));
    E().SetKnockedProne(1);
    EXPECT_FALSE(HasChargeEntry(E())) << "a unit on the ground loses its charge";
    EXPECT_EQ(E().IsCharging(), 0);

    // Taken as a baseline, so effects the unit already carries do not disturb the counts below.
    const int32_t worldEffects = A().CountActiveEffectsOfKind55();
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->Duration = 2;
    modifier->SetModType("TacticalUnit", 0);
    modifier->SetAttribute("Slow", 1);
    SmartPtr<COrvaneGameModifierInstance> fromSpell;
    fromSpell.Attach(CreateGameModifierInstance(modifier.Get()));
    // Both instances share one modifier and differ only in this source type, so the count rises by
    // one, not two.
    fromSpell->SetSourceType(CSpellDef::TYPE_ID);
    SmartPtr<COrvaneGameModifierInstance> fromItem;
    fromItem.Attach(CreateGameModifierInstance(modifier.Get()));
    A().AddTemporaryModifier(fromSpell.Get());
    A().AddTemporaryModifier(fromItem.Get());
    EXPECT_EQ(A().CountActiveEffectsOfKind55(), worldEffects + 1);
    fromSpell->SetEnded(1);
    EXPECT_EQ(A().CountActiveEffectsOfKind55(), worldEffects) << "an ended effect no longer counts";
}
