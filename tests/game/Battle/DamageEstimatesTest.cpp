/*
 * Checks the numbers EstimateSpellDamage and EstimateMaxDamage predict, without rolling a real
 * attack. The fixture loads a handful of spells from XML on top of the battle units, and each test
 * builds units with just the stats that matter. Spell estimates give a least, a most and the
 * attack stat of the largest effect; the maximum estimate chooses between a spell's effects and
 * the unit's own attack stats. The expected values are worked out by hand, so a change to the
 * damage formula or its rounding shows up here.
 */
#include "game/Battle/AttackRolls.h"

#include "game/Spells/SpellRepository.h"
#include "tests/game/Battle/BattleUnitsTestSupport.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The battle units with a spell repository and spells that strike with the
// attack stat ("UnitStat_Attack" against "UnitStat_Defense"), with a weaker
// resisted form, without anything to defend against, and as a ranged
// attack.
class DamageEstimates : public CBattleUnitsTest
{
protected:
    void SetUp() override
    {
        CBattleUnitsTest::SetUp();
        CreateSpellRepository();
        // Bolt and Volley share this one modifier of 30 damage, so the ranged-attack flag is the
        // one thing that sets them apart.
        const std::string bolt = ModifierXml("<ModType>Unit</ModType><Attribute>DefendableDamage</Attribute>"
                                             "<AttackStat>UnitStat_Attack</AttackStat><Value>-30</Value>");
        ReadXml(
            "<Spells>" + SpellXml("Bolt", bolt) +
            SpellXml("Searing",
                     "<IsResistable>1</IsResistable>" +
                         ModifierXml("<ModType>Unit</ModType><Attribute>DefendableDamage</Attribute>"
                                     "<AttackStat>UnitStat_Attack</AttackStat><Value>-20</Value>") +
                         ModifierXml("<ModType>Unit</ModType><Attribute>DefendableDamage</Attribute>"
                                     "<AttackStat>UnitStat_Attack</AttackStat><Value>-10</Value>"
                                     "<IsForSpellResist>1</IsForSpellResist>")) +
            SpellXml("Mend", ModifierXml("<ModType>Unit</ModType><Attribute>CurHealth</Attribute><Value>-8</Value>")) +
            SpellXml("Mixed", ModifierXml("<ModType>Unit</ModType><Attribute>DefendableDamage</Attribute>"
                                          "<AttackStat>UnitStat_Attack</AttackStat><Value>-6</Value>") +
                                  ModifierXml("<ModType>Unit</ModType><Attribute>DefendableDamage</Attribute>"
                                              "<AttackStat>UnitStat_Frost</AttackStat><Value>-12</Value>") +
                                  ModifierXml("<ModType>Unit</ModType><Attribute>DefendableDamage</Attribute>"
                                              "<AttackStat>UnitStat_Shock</AttackStat><Value>-12</Value>")) +
            SpellXml("Volley", "<IsRangedAttack>1</IsRangedAttack>" + bolt) + "</Spells>");
        // Runs after ReadXml, so the spells above are among the definitions it finishes.
        FinishLoadingAllDefinitions();
    }

    void TearDown() override
    {
        // The units' fixture is taken down while the spell repository still exists.
        CBattleUnitsTest::TearDown();
        DestroySpellRepository();
    }

    static SmartPtr<CSpellDef> Spell(const char* name)
    {
        SmartPtr<CSpellDef> spell;
        spell.Attach(GetSpellRepository()->FindSpell(name));
        return spell;
    }
};

TEST_F(DamageEstimates, SpellDamageRange)
{
    struct SCase
    {
        const char* name;
        const char* spell;
        float spellDamage;
        StatList target;
        int32_t minimum;
        int32_t maximum;
        // The attack stat of the largest effect, or empty when the spell has no effect that names
        // one.
        const char* strongest;
    };
    // The second row shows where the rounding happens: 22.5 is cut to 22 and then doubled to 44,
    // while doubling first would give 45. Mend changes health directly, so the defence of 50 does
    // not count and 8 * 2 = 16 is both bounds. In the last row Frost and Shock tie at 12 and the
    // earlier one is named.
    const SCase cases[] = {
        // 30 against 10: 900 / 40 = 22.5, half of it 11.25.
        {"plain damage rolled low and high", "Bolt", 1.0f, {{"UnitStat_Defense", 10.0f}}, 11, 22, "UnitStat_Attack"},
        {"the caster's spell damage scales both", "Bolt", 2.0f, {{"UnitStat_Defense", 10.0f}}, 22, 44,
         "UnitStat_Attack"},
        // The least is the resisted form's 10 rolled low; the most the
        // plain 20.
        {"resisted form for the least", "Searing", 1.0f, {}, 5, 20, "UnitStat_Attack"},
        {"nothing to defend: the least is the most", "Mend", 2.0f, {{"UnitStat_Defense", 50.0f}}, 16, 16, ""},
        {"an immune target takes nothing", "Bolt", 1.0f, {{"UnitStat_Resist", 100.0f}}, 0, 0, "UnitStat_Attack"},
        // Stats no stat type has strike without defence: 6 + 12 + 12.
        {"the first of the largest effects", "Mixed", 1.0f, {}, 15, 30, "UnitStat_Frost"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CSpellDef> spell = Spell(c.spell);
        ASSERT_TRUE(spell);
        UnitPtr<CUnit> caster = MakeUnit({{"UnitStat_SpellDamage", c.spellDamage}});
        UnitPtr<CUnit> target = MakeUnit(c.target);
        // Start values no row expects, so an output left unwritten fails the checks.
        int32_t minimum = -1;
        int32_t maximum = -1;
        std::string strongest = "stale";
        EstimateSpellDamage(caster.get(), target.get(), spell.Get(), &minimum, &maximum, &strongest);
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(maximum, c.maximum);
        EXPECT_EQ(strongest, c.strongest);
    }
}

TEST_F(DamageEstimates, SpellEstimateWithoutCasterTargetOrSpell)
{
    SmartPtr<CSpellDef> bolt = Spell("Bolt");
    UnitPtr<CUnit> unit = MakeUnit({{"UnitStat_SpellDamage", 1.0f}});
    int32_t minimum = -1;
    int32_t maximum = -1;
    std::string strongest = "stale";
    // Without a spell the outputs are still written: zeros and an empty name replace the stale
    // values.
    EstimateSpellDamage(unit.get(), unit.get(), nullptr, &minimum, &maximum, &strongest);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 0);
    EXPECT_EQ(strongest, "");
    // All three outputs may be null as well as the caster; the call has nothing to report and must
    // simply return.
    EstimateSpellDamage(nullptr, unit.get(), bolt.Get(), nullptr, nullptr, nullptr);
    EXPECT_EQ(EstimateMaxDamage(unit.get(), nullptr, bolt.Get()), 0);
}

TEST_F(DamageEstimates, MaxDamageBySpellOrAttack)
{
    struct SCase
    {
        const char* name;
        const char* spell;   // null: the weapon
        int32_t maximum;
    };
    const SCase cases[] = {
        {"a spell strikes with its effects and spell damage", "Bolt", 44},
        {"a ranged-attack spell strikes with the attack stats", "Volley", 5},
        {"no spell: the attack stats", nullptr, 5},
    };
    // Bolt ignores the attack of 10 and uses its own 30: 900 / 40 gives 22, times spell damage 2
    // is 44. The other two rows use the attack stat: 10 * 10 / (10 + 10) = 5. Had Volley been
    // scaled by spell damage it would give 10.
    UnitPtr<CUnit> attacker = MakeUnit({{"UnitStat_Attack", 10.0f}, {"UnitStat_SpellDamage", 2.0f}});
    UnitPtr<CUnit> target = MakeUnit({{"UnitStat_Defense", 10.0f}});
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays empty for the weapon row, which passes a null spell to the estimate.
        SmartPtr<CSpellDef> spell;
        if (c.spell != nullptr) {
            spell = Spell(c.spell);
            ASSERT_TRUE(spell);
        }
        EXPECT_EQ(EstimateMaxDamage(attacker.get(), target.get(), spell.Get()), c.maximum);
    }
}
} // namespace
