/*
 * Loads the sample data files and checks that they contain what the game rules and the computer
 * players rely on. Each test reads one XML file, finishes the load and then looks up definitions
 * by name, so renaming or rebalancing an entry in the data needs a matching change here. Unlike
 * tests with XML written in place, a failure may come from the data as well as from the code.
 * Found objects are put into smart pointers with Attach, or released by hand where they come in a
 * vector.
 */
#include "game/AI/AIData.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/SpellbookDefNode.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
class SpellSampleDataTest : public CSpellDefinitionsTest
{
};

// Lets the checks read a modifier's fields without a null test at every use. For a child of
// another class it records a failure and returns an empty modifier, so the test runs on instead of
// reading through null.
const COrvaneGameModifier& SampleModifier(const CDataDefObject* child)
{
    // Static, because the function returns a reference that must stay valid after it ends.
    static const COrvaneGameModifier empty;
    const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(child);
    EXPECT_NE(modifier, nullptr);
    return modifier != nullptr ? *modifier : empty;
}
} // namespace

TEST_F(SpellSampleDataTest, SpellsAndTheBookLoadAsTheRulesNeedThem)
{
    CTestLog log;
    ReadXml(ReadDataFile("Spells.xml"), "Spells.xml");
    FinishLoadingAllDefinitions();
    // Catches warnings that begin with the word Spell, among them the one about a missing target
    // type. It has to come after the load is finished, as that warning depends on the complete
    // spell.
    EXPECT_EQ(log.Read().find("WARNING: Spell"), std::string::npos) << log.Read();
    // An exact number, so adding or removing a spell in the data file means changing it here.
    ASSERT_EQ(GetSpellRepository()->GetSpellCount(), 31);

    // The unit spells: channelled with a cooldown, the bow's ranged attack,
    // a summon lasting five turns.
    SmartPtr<CSpellDef> stoneskin = Spell("Spell_Stoneskin");
    ASSERT_TRUE(stoneskin);
    // The cast time is a float and the conversion cuts off the fraction, so 2.5 would pass as 2 as
    // well.
    EXPECT_EQ(int32_t(stoneskin->GetCastTime()), 2);
    EXPECT_EQ(stoneskin->GetCooldown(), 3);
    ASSERT_TRUE(Spell("Spell_LongbowVolley"));
    EXPECT_EQ(Spell("Spell_LongbowVolley")->IsRangedAttack(), 1);
    ASSERT_TRUE(Spell("Spell_CallWolves"));
    EXPECT_EQ(Spell("Spell_CallWolves")->HasSummonUnitModifier(), 1);

    SmartPtr<CSpellDef> bolt = Spell("Spell_Firebolt");
    ASSERT_TRUE(bolt);
    EXPECT_EQ(bolt->IsResistable(), 1);
    ASSERT_EQ(bolt->GetModifierCount(), 1);
    EXPECT_EQ(SampleModifier(bolt->GetModifiers()[0]).StrVal, "CurHealth");
    // The change to health is negative, so the minimum is the weaker hit: -4 takes four points and
    // -8 takes eight. Numerically MinValue is the larger of the two, and code that sorts or clamps
    // the pair must allow for that.
    EXPECT_FLOAT_EQ(SampleModifier(bolt->GetModifiers()[0]).MinValue, -4.0f);
    EXPECT_FLOAT_EQ(SampleModifier(bolt->GetModifiers()[0]).MaxValue, -8.0f);
    EXPECT_EQ(bolt->HasLastingEffect(), 0);

    SmartPtr<CSpellDef> ward = Spell("Spell_WardOfClarity");
    ASSERT_TRUE(ward);
    EXPECT_EQ(ward->HasLastingEffect(), 1);
    // The spell has two separate mana prices: 20 as its mana cost and 4 for each turn. The
    // per-turn amount must not show up in GetManaCost.
    EXPECT_EQ(ward->GetDuration(), 3);
    EXPECT_FLOAT_EQ(ward->GetPerTurnResourceCostAmount("Mana"), 4.0f);
    EXPECT_FLOAT_EQ(ward->GetManaCost(), 20.0f);

    SmartPtr<CSpellDef> storm = Spell("Spell_Emberstorm");
    ASSERT_TRUE(storm);
    EXPECT_FLOAT_EQ(storm->GetRadius(), 1.0f);
    EXPECT_EQ(storm->AllowsFriendlyFireInRadius(), 1);
    // The two ways a unit spell takes a tile of several units.
    EXPECT_EQ(storm->GetUnitAppSpecifier(), CSpellDef::UNIT_APP_APPLY_TO_ALL);
    ASSERT_TRUE(Spell("Spell_Inspire"));
    EXPECT_EQ(Spell("Spell_Inspire")->GetUnitAppSpecifier(), CSpellDef::UNIT_APP_APPLY_TO_FIRST);
    EXPECT_EQ(Spell("Spell_RaiseEarth")->GetTerrainStamp(), "Stamp_SmallHill");
    EXPECT_EQ(Spell("Spell_DeepVeins")->GetCityTargetResourcePrereq(), "Metal");
    SmartPtr<CSpellDef> upheaval = Spell("Spell_Upheaval");
    ASSERT_TRUE(upheaval);
    ASSERT_EQ(upheaval->GetModifierCount(), 1);
    EXPECT_EQ(SampleModifier(upheaval->GetModifiers()[0]).Attribute, "RaiseLand");
    EXPECT_FLOAT_EQ(SampleModifier(upheaval->GetModifiers()[0]).Radius, 1.0f);
    // These spells must carry a single modifier each, whose attribute names the change to the map.
    // The names are looked up in the loop, and the streamed name tells which one failed.
    for (const auto& [name, attribute] : {std::pair{"Spell_Lodestone", "CreateResourceHoard"},
                                          std::pair{"Spell_Blight", "PlaceEnvironment"}}) {
        SmartPtr<CSpellDef> mapSpell = Spell(name);
        ASSERT_TRUE(mapSpell) << name;
        ASSERT_EQ(mapSpell->GetModifierCount(), 1);
        EXPECT_EQ(SampleModifier(mapSpell->GetModifiers()[0]).Attribute, attribute);
    }
    for (const char* name : {"Spell_DrainLife", "Spell_Beguile"}) {
        SmartPtr<CSpellDef> unitSpell = Spell(name);
        ASSERT_TRUE(unitSpell) << name;
        ASSERT_EQ(unitSpell->GetModifierCount(), 1);
        EXPECT_TRUE(SampleModifier(unitSpell->GetModifiers()[0]).IsUnitModifier()) << name;
    }

    SmartPtr<CSpellDef> wither = Spell("Spell_WitherAll");
    ASSERT_TRUE(wither);
    EXPECT_EQ(wither->GetSpellType(), CSpellDef::SPELL_TYPE_TACTICAL);
    // Of the two modifiers one has moved to the resist list, so the main list holds just one. The
    // attribute is then asked for in lower case, since this lookup ignores case.
    EXPECT_EQ(wither->GetModifiers().size(), 1u);
    EXPECT_EQ(wither->GetSpellResistModifiers().size(), 1u);
    EXPECT_EQ(wither->HasSpellResistModifierWithAttribute("adjustunitstat"), 1);

    SmartPtr<CSpellbookDef> book;
    book.Attach(GetSpellRepository()->FindSpellbook("Spellbook_Embers"));
    ASSERT_TRUE(book);
    ASSERT_EQ(book->GetNodeCount(), 3);
    // The middle node is linked to both neighbours, 0 and 2. The count asserted above makes index
    // 1 valid.
    EXPECT_EQ(book->GetNodes()[1]->GetNodeLinks(), (std::vector<int32_t>{0, 2}));
}

TEST_F(SpellSampleDataTest, SovereignHistoriesOfferThreeOptionsByCost)
{
    ReadXml(ReadDataFile("AbilityBonuses.xml"), "AbilityBonuses.xml");
    FinishLoadingAllDefinitions();
    SmartPtr<CAbilityBonus> bonus;
    bonus.Attach(FindAbilityBonus("SovereignHistories"));
    ASSERT_TRUE(bonus);
    EXPECT_EQ(bonus->HasAbilityBonusType(CAbilityBonus::KIND_PLAYER), 1);
    // Names are gathered in the order in which the bonus returns its options, and the comparison
    // below is a comparison of sequences, so a different order fails just as a missing option
    // does.
    std::vector<std::string> names;
    for (int32_t i = 0; i < bonus->GetOptionCount(); ++i) {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(bonus->GetOption(i));
        names.emplace_back(option->GetInternalName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"History_Farmhand", "History_Scholar", "History_Knighted"}));
    SmartPtr<CAbilityBonusOption> knighted;
    knighted.Attach(FindAbilityBonusOption("History_Knighted"));
    ASSERT_TRUE(knighted);
    EXPECT_EQ(knighted->GetPrereqs().size(), 1u);
    SmartPtr<CAbilityBonusOption> scholar;
    scholar.Attach(FindAbilityBonusOption("History_Scholar"));
    ASSERT_TRUE(scholar);
    ASSERT_EQ(scholar->GetModifierCount(), 1);
    EXPECT_EQ(SampleModifier(scholar->GetModifiers()[0]).Attribute, "Mana");
    EXPECT_EQ(SampleModifier(scholar->GetModifiers()[0]).PerTurn, 1);
}

// The unit's ability bonuses: three level perks (one fixed to level 3), two
// injuries, a spirit to steal and the surrendered sovereign's ability that
// the rules name.
TEST_F(SpellSampleDataTest, UnitPerksInjuriesAndTheSurrenderAbilityLoad)
{
    ReadXml(ReadDataFile("AbilityBonuses.xml"), "AbilityBonuses.xml");
    FinishLoadingAllDefinitions();
    // One row for each bonus: its name, the kind it must report and the exact number of options it
    // offers.
    const struct
    {
        const char* bonus;
        int32_t kind;
        int32_t options;
    } bonuses[] = {
        {"UnitLevelPerks", CAbilityBonus::KIND_UNIT_LEVEL, 3},
        {"UnitInjuries", CAbilityBonus::KIND_UNIT_INJURY, 2},
        {"StolenSpirits", CAbilityBonus::KIND_UNIT_SPELL_RANK, 2},
        {"SovereignFates", CAbilityBonus::KIND_UNIT_SPECIAL_ABILITY, 1},
    };
    for (const auto& expected : bonuses) {
        // Adds the bonus name to a failure message, as the assertions in the loop are the same for
        // each row.
        SCOPED_TRACE(expected.bonus);
        SmartPtr<CAbilityBonus> bonus;
        bonus.Attach(FindAbilityBonus(expected.bonus));
        ASSERT_TRUE(bonus);
        EXPECT_EQ(bonus->HasAbilityBonusType(expected.kind), 1);
        EXPECT_EQ(bonus->GetOptionCount(), expected.options);
    }
    SmartPtr<CAbilityBonusOption> veteran;
    veteran.Attach(FindAbilityBonusOption("Perk_Veteran"));
    ASSERT_TRUE(veteran);
    EXPECT_EQ(veteran->GetRequiredLevel(), 3);
    SmartPtr<CAbilityBonusOption> surrendered;
    surrendered.Attach(FindAbilityBonusOption("Ability_Surrendered"));
    EXPECT_TRUE(surrendered);
}

// The strategic spells the computer players cast: one of each target type
// their casting handles, an escape home, every one but one with an
// "AI_General" hint, one hint with a target-worthiness calculator.
TEST_F(SpellSampleDataTest, StrategicSpellsServeTheComputerPlayers)
{
    ReadXml(ReadDataFile("Spells.xml"), "Spells.xml");
    FinishLoadingAllDefinitions();
    std::vector<CSpellDef*> spells;
    // Hands out a reference for each spell, tactical ones included, which is why the release in
    // the loop stands outside the test for the spell type.
    GetSpellRepository()->CollectAllSpells(spells);
    std::set<int32_t> targets;
    int32_t withoutHint = 0;
    int32_t transports = 0;
    int32_t worthiness = 0;
    for (CSpellDef* spell : spells) {
        // Type 0 marks the strategic spells; the others are only released.
        if (spell->GetSpellType() == 0) {
            targets.insert(spell->GetSpellTargetType());
            const CAIData* hint = nullptr;
            for (CDataDefObject* child : spell->GetAIData()) {
                const auto* data = dynamic_cast<const CAIData*>(child);
                // Keeps the hint found so far when a child is of another class or has another
                // personality. If several match, the last one is used.
                hint = data != nullptr && data->GetPersonality() == "AI_General" ? data : hint;
            }
            withoutHint += hint == nullptr ? 1 : 0;
            worthiness += hint != nullptr && hint->HasTargetWorthyCalculator() ? 1 : 0;
            transports += spell->HasModifierWithAttribute("TransportUnit") != 0 ? 1 : 0;
        }
        spell->Release();
    }
    // The set holds a target type once however many spells use it, so a count of 1 means that at
    // least one strategic spell has that type, not exactly one.
    for (const int32_t type : {1, 4, 5, 10, 14, 15, 20}) {
        EXPECT_EQ(targets.count(type), 1u) << "target type " << type;
    }
    EXPECT_EQ(withoutHint, 1);
    EXPECT_EQ(transports, 1);
    EXPECT_EQ(worthiness, 1);
}
