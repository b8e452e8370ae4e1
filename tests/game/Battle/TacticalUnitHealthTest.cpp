/*
 * Drives hit point loss, kills, turn starts and escape by direct calls, without playing a whole
 * attack. A death takes two steps here: SetHitPoints(0) empties the victim, then OnKill on the
 * killer settles the death ward, the log line and the rewards. Mana is read from the player of the
 * unit's side, and messages are checked through LogHas.
 */
#include "tests/game/Battle/TacticalDuelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class TacticalUnitHealthTest : public CTacticalDuelTest
{
};

// One point of mana pays for one lost hit point. Of the 30 taken, 50 mana covers all and keeps 20,
// while 10 mana covers 10 and lets 20 through.
TEST_F(TacticalUnitHealthTest, ManaShieldPaysLossesFromTheOwnersMana)
{
    struct SCase
    {
        int32_t side;
        float mana;
        int32_t hitPointsLost;
        float manaLeft;
    };
    // Side 5 has no player: no mana to pay from, so no shield.
    for (const SCase& c : {SCase{SIDE_A, 50.0f, 0, 20.0f}, SCase{SIDE_A, 10.0f, 20, 0.0f}, SCase{5, 0.0f, 30, 0.0f}}) {
        if (CPlayer* player = Player(c.side)) {
            player->SetResourceAmount("Mana", c.mana, 1);
        }
        CTacticalUnit* unit = MakeFighter({}, c.side);
        unit->GetWorldUnit()->SetManaShield(1);
        const int32_t before = unit->GetHitPoints();
        unit->SetHitPoints(before - 30);
        EXPECT_EQ(before - unit->GetHitPoints(), c.hitPointsLost) << c.mana;
        if (CPlayer* player = Player(c.side)) {
            EXPECT_FLOAT_EQ(player->GetResourceAmount("Mana"), c.manaLeft) << c.mana;
        }
    }
}

// The ward works once. With a maximum of 61 the integer division gives 30, and the kill stays out
// of the log until the second death finds no ward.
TEST_F(TacticalUnitHealthTest, DeathWardRevivesOnceAtHalfItsMaximum)
{
    CTacticalUnit* killer = MakeFighter({}, SIDE_A);
    CTacticalUnit* victim = MakeFighter({{"UnitStat_HitPoints", 61.0f}}, SIDE_B, 1, 0);
    victim->GetWorldUnit()->SetDeathWard(1);
    victim->SetHitPoints(0);
    killer->OnKill(victim);
    EXPECT_EQ(victim->GetHitPoints(), victim->GetMaxHitPoints() / 2);
    EXPECT_EQ(victim->IsDead(), 0);
    EXPECT_EQ(victim->IsRevived(), 1);
    EXPECT_EQ(victim->GetActionState(), CTacticalUnit::STATE_FALLING_PRONE);
    EXPECT_FALSE(LogHas(killer, "has fallen"));

    victim->SetHitPoints(0);
    killer->OnKill(victim);
    EXPECT_EQ(victim->IsDead(), 1);
    EXPECT_TRUE(LogHas(killer, "has fallen"));

    // The revived unit gets up at the start of its next turn.
    CTacticalUnit* revived = MakeFighter({}, SIDE_B, 2, 0);
    revived->GetWorldUnit()->SetDeathWard(1);
    revived->SetHitPoints(0);
    killer->OnKill(revived);
    revived->OnUnitTurnStart();
    EXPECT_EQ(revived->IsRevived(), 0);
    EXPECT_EQ(revived->GetActionState(), CTacticalUnit::STATE_GETTING_UP);
}

// The life reward is capped by what the killer is missing, and the log names the points really
// gained: at full health nothing is written, and with 5 missing the 20 on offer yield 5. The mana
// reward makes 10 + 4 = 14.
TEST_F(TacticalUnitHealthTest, KillerDrinksHitPointsAndManaFromTheKill)
{
    Player(SIDE_A)->SetResourceAmount("Mana", 10.0f, 1);
    CTacticalUnit* killer =
        MakeFighter({{"UnitStat_HPFromKills", 20.0f}, {"UnitStat_ManaFromKills", 4.0f}}, SIDE_A);
    CTacticalUnit* victim = MakeFighter({}, SIDE_B, 1, 0);
    killer->OnKill(victim);
    EXPECT_FALSE(LogHas(killer, "drinks"));
    EXPECT_TRUE(LogHas(killer, "draws 4 mana"));
    EXPECT_FLOAT_EQ(Player(SIDE_A)->GetResourceAmount("Mana"), 14.0f);

    ClearLogs(killer);
    killer->SetHitPoints(killer->GetMaxHitPoints() - 5);
    killer->OnKill(victim);
    EXPECT_EQ(killer->GetHitPoints(), killer->GetMaxHitPoints());
    EXPECT_TRUE(LogHas(killer, "drinks 5 hit points"));
}

TEST_F(TacticalUnitHealthTest, TurnStartHealsUpToTheMaximumAndResetsCounterAttacks)
{
    CTacticalUnit* unit =
        MakeFighter({{"UnitStat_TacticalHealthRegen", 7.0f}, {"UnitStat_MaxCounterAttack", 2.0f}}, SIDE_A);
    // One counter-attack is spent first, so that the 2 found after the turn start show a reset.
    unit->GetWorldUnit()->UseCounterAttack();
    const int32_t maximum = unit->GetMaxHitPoints();
    unit->SetHitPoints(maximum - 10);
    // The first turn heals the full 7, from 10 below the maximum to 3 below; the second can add
    // only the remaining 3.
    unit->OnUnitTurnStart();
    EXPECT_EQ(unit->GetHitPoints(), maximum - 3);
    EXPECT_TRUE(LogHas(unit, "recovers 7 hit points"));
    EXPECT_EQ(unit->GetWorldUnit()->GetCounterAttacksLeft(), 2);

    ClearLogs(unit);
    unit->OnUnitTurnStart();
    EXPECT_EQ(unit->GetHitPoints(), maximum);
    EXPECT_TRUE(LogHas(unit, "recovers 3 hit points"));

    // A fallen unit does not heal.
    unit->SetHitPoints(0);
    unit->OnUnitTurnStart();
    EXPECT_EQ(unit->GetHitPoints(), 0);
}

TEST_F(TacticalUnitHealthTest, EscapedUnitLeavesTheMapWithALine)
{
    CTacticalUnit* unit = MakeFighter({}, SIDE_A);
    // Registered by hand, so that the check below shows Escape itself took the unit off.
    unit->SetRegistered(true);
    unit->Escape();
    EXPECT_EQ(unit->HasEscaped(), 1);
    EXPECT_FALSE(unit->IsRegistered());
    EXPECT_TRUE(LogHas(unit, "has fled the field"));
}
}   // namespace
