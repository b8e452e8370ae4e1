// "DefendableDamage": a spell's damage rolled as its attack against the
// target's defences, on the world map and in a battle.
#include "game/World/World.h"

#include "engine/Core/SmartPtr.h"
#include "game/Battle/DamageResult.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/ModifierResult.h"
#include "tests/game/Battle/TacticalDuelTestSupport.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The duel world with spells that strike with "UnitStat_Attack" against
// "UnitStat_Defense": "Bolt" 30, "Maul" 30 at twice the attack, "Volley"
// 30 as a ranged shot, and "Hollow", whose damage names no attack stat.
class WorldDefendableDamageTest : public CTacticalDuelTest
{
protected:
    void SetUp() override
    {
        CTacticalDuelTest::SetUp();
        CreateSpellRepository();
        const std::string bolt = ModifierXml("<ModType>Unit</ModType><Attribute>DefendableDamage</Attribute>"
                                             "<AttackStat>UnitStat_Attack</AttackStat><Value>-30</Value>");
        ReadXml("<Spells>" + SpellXml("Bolt", bolt) +
                SpellXml("Maul", ModifierXml("<ModType>Unit</ModType><Attribute>DefendableDamage</Attribute>"
                                             "<AttackStat>UnitStat_Attack</AttackStat><Value>-30</Value>"
                                             "<Multiplier>2</Multiplier>")) +
                SpellXml("Volley", "<IsRangedAttack>1</IsRangedAttack>" + bolt) +
                SpellXml("Hollow", ModifierXml("<ModType>Unit</ModType><Attribute>DefendableDamage</Attribute>"
                                               "<Value>-30</Value>")) +
                "</Spells>");
        FinishLoadingAllDefinitions();
    }

    void TearDown() override
    {
        CTacticalDuelTest::TearDown();
        DestroySpellRepository();
    }

    // The spell's first modifier as a cast of the caster on the target.
    static SmartPtr<COrvaneGameModifierInstance> Cast(const char* spellName, CUnit* caster, CUnit* target)
    {
        SmartPtr<CSpellDef> spell;
        spell.Attach(GetSpellRepository()->FindSpell(spellName));
        EXPECT_NE(spell.Get(), nullptr);
        const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(spell->GetModifiers().front());
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(GetSpellRepository()->CreateSpellModifierInstance(modifier, *spell.Get(), caster, target));
        return instance;
    }
};

// Outside a battle: the roll of the spell's attack (30 against a defence
// of 10 gives 11 to 22; twice the attack 25 to 51) comes off the target's
// hit points and goes into the record; a shot that must hit first deals
// what its hits deal; no caster or no spell, nothing.
TEST_F(WorldDefendableDamageTest, TheRolledDamageComesOffTheTarget)
{
    struct SCase
    {
        const char* spell;
        bool withCaster;
        int32_t least;
        int32_t most;
        int32_t attackKind;
    };
    const SCase cases[] = {
        {"Bolt", true, 11, 22, ATTACK_TYPE_SPELL},
        {"Maul", true, 25, 51, ATTACK_TYPE_SPELL},
        {"Volley", true, 0, 22, ATTACK_TYPE_RANGED},
        {"Bolt", false, 0, 0, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.spell) + (c.withCaster ? "" : " without caster"));
        CTacticalUnit* casterFighter = MakeFighter({{"UnitStat_SpellDamage", 1.0f}}, SIDE_A);
        CTacticalUnit* targetFighter = MakeFighter({{"UnitStat_Defense", 10.0f}}, SIDE_B);
        CUnit* caster = casterFighter->GetWorldUnit();
        CUnit* target = targetFighter->GetWorldUnit();
        // World units only: the battle units are let go.
        caster->SetTacticalUnit(nullptr);
        target->SetTacticalUnit(nullptr);
        SmartPtr<COrvaneGameModifierInstance> instance = Cast(c.spell, c.withCaster ? caster : nullptr, target);
        SModifierResult result;
        const int32_t start = target->GetHitPoints();
        GetWorld()->ApplyGameModifier_Unit(instance.Get(), target, &result);
        const int32_t lost = start - target->GetHitPoints();
        EXPECT_GE(lost, c.least);
        EXPECT_LE(lost, c.most);
        EXPECT_EQ(result.damage, lost);
        EXPECT_EQ(result.attackKind, c.attackKind);
    }
}

// A damage that names no attack stat strikes with the caster's own attack
// stats; a kill pays the caster its kill reward.
TEST_F(WorldDefendableDamageTest, AKillRewardsTheCaster)
{
    CTacticalUnit* casterFighter =
        MakeFighter({{"UnitStat_Attack", 400.0f}, {"UnitStat_SpellDamage", 1.0f}, {"UnitStat_HPFromKills", 7.0f}},
                    SIDE_A);
    CTacticalUnit* targetFighter = MakeFighter({}, SIDE_B);
    CUnit* caster = casterFighter->GetWorldUnit();
    CUnit* target = targetFighter->GetWorldUnit();
    caster->SetTacticalUnit(nullptr);
    target->SetTacticalUnit(nullptr);
    caster->SetHitPoints(50);
    target->SetHitPoints(3);
    SmartPtr<COrvaneGameModifierInstance> instance = Cast("Hollow", caster, target);
    GetWorld()->ApplyGameModifier_Unit(instance.Get(), target, nullptr);
    EXPECT_LE(target->GetHitPoints(), 0);
    EXPECT_EQ(caster->GetHitPoints(), 57);
}

// In a battle the target's battle unit takes the damage and the world unit
// keeps its hit points (the battle decides the death); a target that does
// not fight there is not struck.
TEST_F(WorldDefendableDamageTest, InABattleTheBattleUnitIsStruck)
{
    CTacticalUnit* casterFighter = MakeFighter({{"UnitStat_SpellDamage", 1.0f}}, SIDE_A);
    CTacticalUnit* targetFighter = MakeFighter({{"UnitStat_Defense", 10.0f}}, SIDE_B, 1, 0);
    CTacticalUnit* bystanderFighter = MakeFighter({}, SIDE_B, 2, 0);
    CUnit* bystander = bystanderFighter->GetWorldUnit();
    bystander->SetTacticalUnit(nullptr);

    SmartPtr<COrvaneGameModifierInstance> strike =
        Cast("Bolt", casterFighter->GetWorldUnit(), targetFighter->GetWorldUnit());
    strike->SetActingTacticalUnit(casterFighter);
    const int32_t start = targetFighter->GetHitPoints();
    const int32_t worldStart = targetFighter->GetWorldUnit()->GetHitPoints();
    GetWorld()->ApplyGameModifier_Unit(strike.Get(), targetFighter->GetWorldUnit(), nullptr);
    EXPECT_GE(start - targetFighter->GetHitPoints(), 11);
    EXPECT_LE(start - targetFighter->GetHitPoints(), 22);
    EXPECT_EQ(targetFighter->GetWorldUnit()->GetHitPoints(), worldStart);

    SmartPtr<COrvaneGameModifierInstance> miss = Cast("Bolt", casterFighter->GetWorldUnit(), bystander);
    miss->SetActingTacticalUnit(casterFighter);
    const int32_t bystanderStart = bystander->GetHitPoints();
    GetWorld()->ApplyGameModifier_Unit(miss.Get(), bystander, nullptr);
    EXPECT_EQ(bystander->GetHitPoints(), bystanderStart);
}
} // namespace
