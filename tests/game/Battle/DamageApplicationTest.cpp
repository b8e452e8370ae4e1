/*
 * Checks how damage and its reflection change the hit points of both units, in a normal strike and
 * in a quick battle. Each case builds fresh units, sets their hit points, applies the damage and
 * compares the units with the result structure.
 */
#include "game/Battle/DamageApplication.h"

#include "game/Battle/DamageResult.h"
#include "tests/game/Battle/BattleUnitsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using DamageApplication = CBattleUnitsTest;

TEST_F(DamageApplication, ReflectionFollowsTheHitPointsLost)
{
    // Half of 9 is 4.5 and is cut to 4. With 6 hit points left, a hit of 9 takes only 6, so 3 is
    // reflected.
    struct SCase { const char* name; float reflect; int32_t defenderHp; int32_t damage; int32_t reflected; };
    const SCase cases[] = {
        {"half of 9 lost reflects 4", 0.5f, 50, 9, 4},
        {"only what was lost counts", 0.5f, 6, 9, 3},
        {"nothing lost reflects nothing", 0.5f, 50, 0, 0},
        {"no reflection", 0.0f, 50, 9, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> attacker = MakeUnit({});
        UnitPtr<CUnit> defender = MakeUnit({{"UnitStat_DamageReflect", c.reflect}});
        defender->SetHitPoints(c.defenderHp);
        const int32_t attackerHp = attacker->GetHitPoints();
        SDamageResult result;
        ApplyDamageWithReflect(c.damage, attacker.get(), defender.get(), result);
        EXPECT_EQ(defender->GetHitPoints(), std::max(0, c.defenderHp - c.damage));
        EXPECT_EQ(result.reflectedDamage, c.reflected);
        EXPECT_EQ(attacker->GetHitPoints(), attackerHp - c.reflected);
    }
}

TEST_F(DamageApplication, QuickBattleNeverKillsTheRealUnits)
{
    UnitPtr<CUnit> attacker = MakeUnit({});
    // A reflect value of 50 returns many times the loss, far more than the attacker's 10 hit
    // points, so the floor of 1 is tested on both sides.
    UnitPtr<CUnit> defender = MakeUnit({{"UnitStat_DamageReflect", 50.0f}});
    attacker->SetHitPoints(10);
    SDamageResult result;
    ApplyQuickBattleDamage(100000, attacker.get(), defender.get(), result);
    EXPECT_EQ(defender->GetHitPoints(), 1);
    EXPECT_GE(result.reflectedDamage, 1);
    EXPECT_EQ(attacker->GetHitPoints(), 1) << "the reflection leaves the attacker 1 as well";

    SDamageResult heal;
    // Negative damage heals: the defender may not rise above its maximum, and nothing is
    // reflected.
    ApplyQuickBattleDamage(-50, attacker.get(), defender.get(), heal);
    EXPECT_LE(defender->GetHitPoints(), defender->GetMaxHitPoints());
    EXPECT_EQ(heal.reflectedDamage, 0);
}
}   // namespace
