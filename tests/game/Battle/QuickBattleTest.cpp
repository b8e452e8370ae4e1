#include "game/Battle/QuickBattle.h"

#include "game/Battle/BattleResults.h"
#include "game/Battle/QuickBattleState.h"
#include "engine/Core/ContainerUtils.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Objects/Champion.h"
#include "tests/game/Battle/BattleUnitsTestSupport.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
constexpr int32_t ATTACKER = 0;
constexpr int32_t DEFENDER = 1;

size_t CountInReport(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Fighters without a world: the attacking player 0 against player 1, sure
// hits, melee, one counter-attack a turn.
class QuickBattleTest : public CBattleUnitsTest
{
protected:
    void SetUp() override
    {
        CBattleUnitsTest::SetUp();
        // The few texts the report is read by here.
        m_Texts.Read("[TABLEALIAS DamageResult]\n"
                     "[CombatText] %s: %s from %s (%s)%s\n"
                     "[CounterAttack] Counter\n"
                     "[AttackTypeMelee] Melee\n"
                     "[DamageResultTypeNormal] Hit\n"
                     "[DamageResultTypeDodge] Dodged\n"
                     "[TABLEALIAS TacticalWnd]\n"
                     "[MovesTowards] moves towards\n");
    }

    static UnitPtr<CUnit> Fighter(int32_t owner, const char* name, const StatList& extra)
    {
        StatList stats = {{"UnitStat_Attack", 10.0f},     {"UnitStat_Accuracy", 200.0f},
                          {"UnitStat_CombatSpeed", 50.0f}, {"UnitStat_Moves", 9.0f},
                          {"UnitStat_Strength", 10.0f},    {"UnitStat_MaxCounterAttack", 1.0f}};
        stats.insert(stats.end(), extra.begin(), extra.end());
        UnitPtr<CUnit> unit = MakeUnit(stats);
        unit->SetOwner(owner);
        unit->SetName(name);
        return unit;
    }

    // The results of the two, resolved at once.
    static SmartPtr<CBattleResults> Fight(CUnit* attacker, CUnit* defender, int32_t experience = 0)
    {
        SmartPtr<CBattleResults> results(new CBattleResults(attacker, defender, 0));
        results->SetVictoryExperience(experience, experience);
        EXPECT_EQ(ResolveQuickBattle(results.Get(), 0), 1);
        return results;
    }

    CTestTextTables m_Texts;
};
} // namespace

TEST_F(QuickBattleTest, TurnKeysFollowCombatSpeedUpToNinetyFive)
{
    const struct
    {
        float speed;
        float key;
    } cases[] = {{50.0f, 2.0f}, {25.0f, 4.0f}, {95.0f, 100.0f / 95.0f}, {150.0f, 100.0f / 95.0f},
                 {0.0f, INFINITY}, {-10.0f, INFINITY}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(QuickBattleTurnKey(c.speed), c.key) << c.speed;
    }
    EXPECT_GT(QuickBattleTurnKey(0.0f), QuickBattleTurnKey(0.001f)) << "no speed acts after every positive speed";
    UnitPtr<CUnit> fast = MakeUnit({{"UnitStat_CombatSpeed", 150.0f}});
    EXPECT_FLOAT_EQ(GetQuickBattleTurnKey(*fast), 100.0f / 95.0f);
}

// Both start 9 apart. Each turn the attacker walks its "Moves" (the step
// is told) and strikes on the turn it arrives; the defender cannot fight
// and stands. The fight lasts its 100 rounds.
TEST_F(QuickBattleTest, MeleeAttackerWalksUpBeforeItStrikes)
{
    const struct
    {
        float moves;
        size_t approaches;   // the strike comes on the last of these turns
    } cases[] = {{4.0f, 3}, {9.0f, 1}, {8.5f, 1}, {1.0f, 9}, {0.0f, 100}};
    for (const auto& c : cases) {
        UnitPtr<CUnit> attacker = Fighter(ATTACKER, "Raider", {{"UnitStat_Moves", c.moves}});
        UnitPtr<CUnit> defender =
            Fighter(DEFENDER, "Post", {{"UnitStat_Attack", 0.0f}, {"UnitStat_HitPoints", 100000.0f}});
        SmartPtr<CBattleResults> results = Fight(attacker.get(), defender.get());
        const std::string& report = results->GetDescription();
        EXPECT_EQ(CountInReport(report, "Raider moves towards Post"), c.approaches) << c.moves << "\n" << report;
        const size_t strikes = c.approaches >= 100 ? 0 : 100 - c.approaches + 1;
        EXPECT_EQ(CountInReport(report, "from Raider"), strikes) << c.moves;
        EXPECT_EQ(results->GetDefenderDamageTaken() > 0, strikes > 0) << c.moves;
    }
}

// A melee strike is answered at once by a melee defender that may strike
// back, and the struck defender, now at distance 0, never walks.
TEST_F(QuickBattleTest, StruckMeleeDefenderStrikesBack)
{
    const struct
    {
        const char* name;
        StatList defenderStats;
        bool counters;
    } cases[] = {
        {"may strike back", {}, true},
        {"no counter-attacks", {{"UnitStat_MaxCounterAttack", 0.0f}}, false},
        {"no strength", {{"UnitStat_Strength", 0.0f}}, false},
    };
    for (const auto& c : cases) {
        UnitPtr<CUnit> attacker =
            Fighter(ATTACKER, "Raider", {{"UnitStat_CombatSpeed", 90.0f}, {"UnitStat_HitPoints", 100000.0f}});
        StatList stats = {{"UnitStat_HitPoints", 100000.0f}, {"UnitStat_Moves", 0.0f}};
        stats.insert(stats.end(), c.defenderStats.begin(), c.defenderStats.end());
        UnitPtr<CUnit> defender = Fighter(DEFENDER, "Guard", stats);
        SmartPtr<CBattleResults> results = Fight(attacker.get(), defender.get());
        const std::string& report = results->GetDescription();
        EXPECT_EQ(report.find("from Guard (Counter)") != std::string::npos, c.counters) << c.name << "\n" << report;
        EXPECT_EQ(report.find("Guard moves towards"), std::string::npos) << c.name;
        EXPECT_NE(report.find("from Guard (Melee)"), std::string::npos) << c.name << ": it strikes on its turns";
    }
}

// Neither side can finish the other in 100 rounds: a draw, recorded as the
// defenders holding, with no award for anyone.
TEST_F(QuickBattleTest, DrawIsOutcomeOneWithoutAward)
{
    const StatList sturdy = {{"UnitStat_Attack", 1.0f}, {"UnitStat_Defense", 100000.0f},
                             {"UnitStat_HitPoints", 100000.0f}};
    UnitPtr<CUnit> attacker = Fighter(ATTACKER, "Raider", sturdy);
    UnitPtr<CUnit> defender = Fighter(DEFENDER, "Guard", sturdy);
    SmartPtr<CBattleResults> results = Fight(attacker.get(), defender.get(), 50);
    EXPECT_EQ(results->GetOutcome(), CBattleResults::OUTCOME_DEFENDER_WON);
    EXPECT_EQ(results->GetAttackerAward(), 0);
    EXPECT_EQ(results->GetDefenderAward(), 0);
    EXPECT_EQ(results->GetDefenderSovereignAward(), 0);
    EXPECT_NE(results->GetDescription().find("draw"), std::string::npos) << results->GetDescription();
    EXPECT_GT(results->GetFinalHitPoints(attacker.get()), 0);
    EXPECT_GT(results->GetFinalHitPoints(defender.get()), 0);
}

// A sovereign whose side wins never ends below 1 hit point, even when the
// fight left it at 0; one on the losing side keeps its count.
TEST_F(QuickBattleTest, WinningSovereignEndsWithOneHitPoint)
{
    for (const bool onWinningSide : {true, false}) {
        UnitPtr<CUnit> attacker = Fighter(ATTACKER, "Raider", {{"UnitStat_Attack", 1000.0f}});
        UnitPtr<CUnit> defender = Fighter(DEFENDER, "Guard", {});
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName("Soldier"));
        UnitPtr<CChampion> sovereign(new CChampion(0, type.Get(), nullptr, nullptr));
        ASSERT_TRUE(sovereign->IsSovereign());
        sovereign->SetOwner(onWinningSide ? ATTACKER : DEFENDER);
        sovereign->SetName("Queen");
        SmartPtr<CBattleResults> results(new CBattleResults(attacker.get(), defender.get(), 0));
        results->AddParticipant(sovereign.get());
        results->SetFinalHitPoints(sovereign.get(), 0);
        ASSERT_EQ(ResolveQuickBattle(results.Get(), 0), 1);
        EXPECT_EQ(results->GetOutcome(), CBattleResults::OUTCOME_ATTACKER_WON) << results->GetDescription();
        EXPECT_EQ(results->GetFinalHitPoints(sovereign.get()), onWinningSide ? 1 : 0) << onWinningSide;
    }
}

// Fighting alone, the attacker's other units stay out of the battle: they
// deal nothing and are never struck (never put on the enemy's side).
TEST_F(QuickBattleTest, AttackerAloneLeavesItsArmyOut)
{
    for (const int32_t alone : {1, 0}) {
        UnitPtr<CUnit> leader = Fighter(ATTACKER, "Captain", {{"UnitStat_Attack", 0.0f}});
        UnitPtr<CUnit> first = Fighter(ATTACKER, "Spear", {});
        UnitPtr<CUnit> second = Fighter(ATTACKER, "Axe", {});
        UnitPtr<CUnit> defender = Fighter(DEFENDER, "Guard", {{"UnitStat_HitPoints", 100000.0f}});
        SmartPtr<CBattleResults> results(new CBattleResults(leader.get(), defender.get(), 0));
        results->AddParticipant(first.get());
        results->AddParticipant(second.get());
        ASSERT_EQ(ResolveQuickBattle(results.Get(), alone), 1);
        for (const CUnit* member : {first.get(), second.get()}) {
            if (alone != 0) {
                EXPECT_EQ(member->GetBattleDamageDealt(), 0);
                EXPECT_EQ(results->GetFinalHitPoints(member), member->GetMaxHitPoints());
                EXPECT_EQ(results->GetDescription().find("from " + member->GetName()), std::string::npos);
            } else {
                EXPECT_NE(results->GetDescription().find("from " + member->GetName()), std::string::npos);
            }
        }
    }
}

// Spells are looked at only when the defender is far stronger (stored
// power ratings) for a player that is not the computer, never for a
// counter-attack.
TEST_F(QuickBattleTest, HumanFacingWeakerEnemyNeverLooksAtSpells)
{
    UnitPtr<CUnit> human = Fighter(ATTACKER, "Raider", {});
    UnitPtr<CUnit> equal = Fighter(DEFENDER, "Guard", {});
    UnitPtr<CUnit> giant = Fighter(DEFENDER, "Giant", {{"UnitStat_Attack", 400.0f}, {"UnitStat_HitPoints", 5000.0f}});
    for (const CUnit* unit : {human.get(), equal.get(), giant.get()}) {
        unit->CalculatePowerRating(0);
    }
    ASSERT_GT(human->GetPowerRating(0, 1), 0u);
    EXPECT_FALSE(QuickBattleConsidersSpells(*human, *equal, 0));
    EXPECT_FALSE(QuickBattleConsidersSpells(*human, *human, 0));
    EXPECT_TRUE(QuickBattleConsidersSpells(*human, *giant, 0));
    EXPECT_FALSE(QuickBattleConsidersSpells(*human, *giant, 1)) << "never for a counter-attack";
}

// A strike that came to nothing scores a draw below the hint / 5 + 1; a
// negative hint never makes that divisor 0 or negative.
TEST_F(QuickBattleTest, FallbackScoreDivisorIsAtLeastOne)
{
    for (int32_t i = 0; i < 50; ++i) {
        EXPECT_EQ(QuickBattleFallbackScore(-100.0f), 0u);
        EXPECT_EQ(QuickBattleFallbackScore(4.0f), 0u);
        EXPECT_LT(QuickBattleFallbackScore(20.0f), 5u);
    }
}

TEST_F(QuickBattleTest, NullResultsAreRefused)
{
    EXPECT_EQ(ResolveQuickBattle(nullptr, 0), 0);
    EXPECT_EQ(RunQuickBattle(nullptr, nullptr), 0);
    EXPECT_EQ(RunAnimatedQuickBattle(nullptr, nullptr), 0);
}

// The end of a battle takes off what belonged to it alone (modifiers that
// last some actions or hold against some opponents) and nothing else.
TEST_F(QuickBattleTest, BattleEndRemovesBattleOnlyModifiers)
{
    UnitPtr<CUnit> attacker = Fighter(ATTACKER, "Raider", {{"UnitStat_Attack", 1000.0f}});
    UnitPtr<CUnit> defender = Fighter(DEFENDER, "Guard", {});
    const struct
    {
        const char* field;
        bool kept;
    } kinds[] = {{"xActions", false}, {"vsDamaged", false}, {"Duration", true}};
    for (const auto& kind : kinds) {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetKeepAlive(0);
        modifier->SetField("ModType", "Unit");
        modifier->SetField("Attribute", "AdjustUnitStat");
        modifier->SetField("StrVal", "UnitStat_Dodge");
        modifier->SetField(kind.field, "3");
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        ASSERT_TRUE(instance);
        attacker->AddTemporaryModifier(instance.Get());
    }
    std::vector<COrvaneGameModifierInstance*> before = attacker->GetModifierInstances();
    EXPECT_EQ(before.size(), 3u);
    ReleaseAndClearRefVector(before, 1);
    SmartPtr<CBattleResults> results = Fight(attacker.get(), defender.get());
    std::vector<COrvaneGameModifierInstance*> left = attacker->GetModifierInstances();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->PeekModifier()->Duration, 3);
    ReleaseAndClearRefVector(left, 1);
}

// A ranged attack strikes once per hit: the quick battle rolls one ranged
// hit per troop first, so a sure shot of six troops lands (a result
// without hits would deal nothing).
TEST_F(QuickBattleTest, RangedAttackRollsItsHitsPerTroopFirst)
{
    UnitPtr<CUnit> archers = MakeUnit({{"UnitStat_Attack", 30.0f}, {"UnitStat_Accuracy", 200.0f}}, "Six");
    UnitPtr<CUnit> target = MakeUnit({{"UnitStat_HitPoints", 1000.0f}});
    ASSERT_EQ(archers->GetTroopCount(0), 6);
    SDamageResult unrolled;
    unrolled.Init(ATTACK_TYPE_RANGED, 0);
    RollRangedAttack(archers.get(), target.get(), unrolled, SpellEffectList(), 1);
    EXPECT_EQ(unrolled.GetTotalDamage(), 0);

    SDamageResult shot;
    shot.Init(ATTACK_TYPE_RANGED, 0);
    RollQuickBattleRangedHits(*archers, *target, shot);
    EXPECT_GE(shot.hitCount, 4);
    EXPECT_LE(shot.hitCount, 6);
    RollRangedAttack(archers.get(), target.get(), shot, SpellEffectList(), 1);
    EXPECT_GT(shot.GetTotalDamage(), 0);
}

// Mana won by a kill stays with the side: the side's mana is what its
// player holds once the results are applied.
TEST_F(QuickBattleTest, ManaFromAKillReachesTheResults)
{
    UnitPtr<CUnit> attacker =
        Fighter(ATTACKER, "Raider", {{"UnitStat_Attack", 1000.0f}, {"UnitStat_ManaFromKills", 7.0f}});
    UnitPtr<CUnit> defender = Fighter(DEFENDER, "Guard", {});
    SmartPtr<CBattleResults> results = Fight(attacker.get(), defender.get());
    ASSERT_EQ(results->GetOutcome(), CBattleResults::OUTCOME_ATTACKER_WON) << results->GetDescription();
    EXPECT_FLOAT_EQ(results->GetAttackerMana(), 7.0f);
    EXPECT_FLOAT_EQ(results->GetDefenderMana(), 0.0f);
}
