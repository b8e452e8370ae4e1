/*
 * Loads the game's battle data files and checks that the names in them lead to real definitions
 * with the values the battle code needs. The fixture reads the definition files and finishes
 * loading once, and the tests then look up unit types, groupings, items, spells and stats by name.
 * Small helpers gather the spells a unit type starts with, from its equipment and from its ability
 * bonus options. Army files are not part of that load: they are parsed directly and their names
 * are looked up among the loaded definitions.
 */
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class BattleSampleDataTest : public CSpellDefinitionsTest
{
protected:
    // Each test calls this itself before any lookup. The finishing step runs once after the last
    // file, not once per file.
    void LoadBattleFiles()
    {
        for (const char* file : {"UnitStatTypes.xml", "UnitGroupings.xml", "GameItems.xml", "Spells.xml",
                                 "AbilityBonuses.xml", "WorldArt.xml", "UnitTypes.xml"}) {
            ReadXml(ReadDataFile(file), file);
        }
        FinishLoadingAllDefinitions();
    }
};

// The spell names a list of modifiers unlocks for the unit holding them.
void CollectUnlockedSpells(const std::vector<CDataDefObject*>& modifiers, std::vector<std::string>& spells)
{
    // The list may hold other kinds of definition. The cast gives null for those, and they are
    // skipped.
    for (const CDataDefObject* child : modifiers) {
        const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(child);
        // Both attributes carry a spell name in StrVal, so ranged actions are collected as spells
        // too.
        if (modifier != nullptr &&
            (modifier->Attribute == "UnlockSpell" || modifier->Attribute == "UnlockRangedAction")) {
            spells.push_back(modifier->StrVal);
        }
    }
}

// Every spell the unit type starts with: through its equipment and through
// the ability bonus options its definition selects.
std::vector<std::string> SpellsOf(const CUnitType& type)
{
    // Names are appended as found, equipment first, so a spell unlocked by two sources appears
    // twice.
    std::vector<std::string> spells;
    for (int32_t i = 0; i < type.GetEquipmentCount(); ++i) {
        SmartPtr<CGameItemType> item;
        item.Attach(type.GetEquipmentByIndex(i));
        std::vector<COrvaneGameModifier*> modifiers;
        item->GetModifiers(modifiers);
        // A vector of derived pointers does not convert to a vector of base pointers, so a new one
        // is built from the range.
        CollectUnlockedSpells(std::vector<CDataDefObject*>(modifiers.begin(), modifiers.end()), spells);
        // GetModifiers hands out a reference with each pointer, and they are given back here. The
        // collected names are string copies, so they outlast the modifiers.
        for (COrvaneGameModifier* modifier : modifiers) {
            modifier->Release();
        }
    }
    for (int32_t i = 0; i < type.GetAbilityBonusOptionCount(); ++i) {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(type.GetAbilityBonusOptionByIndex(i));
        // This list is passed straight on and nothing is released, unlike the item modifiers
        // above.
        CollectUnlockedSpells(option->GetModifiers(), spells);
    }
    return spells;
}

bool HasEquipment(const CUnitType& type, const char* itemName)
{
    for (int32_t i = 0; i < type.GetEquipmentCount(); ++i) {
        SmartPtr<CGameItemType> item;
        item.Attach(type.GetEquipmentByIndex(i));
        // Comparing through std::string compares the text; two char pointers would compare
        // addresses.
        if (item && std::string(item->GetInternalName()) == itemName) {
            return true;
        }
    }
    return false;
}
} // namespace

TEST_F(BattleSampleDataTest, EachKindOfBattleUnitResolvesItsGroupingAndSpell)
{
    // Opened before loading so that messages written during the load are there to be searched.
    CTestLog log;
    LoadBattleFiles();
    EXPECT_EQ(log.Read().find("ERROR: "), std::string::npos) << log.Read();

    const struct
    {
        const char* unit;
        const char* grouping;
        int32_t troops;
        const char* spell;   // one it starts with; null for none
        const char* item;    // one it must carry; null for none
    } units[] = {
        {"Shieldbearers", "Grouping_Platoon", 6, nullptr, "Item_OakShield"},
        {"Longbowmen", "Grouping_Squad", 4, "Spell_LongbowVolley", "Item_YewLongbow"},
        {"Outriders", "Grouping_Pair", 2, nullptr, "Item_FellPony"},
        {"Champion_Ysolde", "Grouping_Single", 1, "Spell_Thunderhead", nullptr},
        {"Sovereign_Warden", "Grouping_Single", 1, "Spell_Shockwave", nullptr},
        {"Moor_Bear", "Grouping_Single", 1, "Spell_SummonWolf", nullptr},
        {"Ostrel", "Grouping_Single", 1, nullptr, nullptr},
    };
    for (const auto& expected : units) {
        SCOPED_TRACE(expected.unit);
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(expected.unit));
        ASSERT_TRUE(type);
        SmartPtr<CUnitGroupingType> grouping;
        // The unit type stores its grouping as a name. Looking it up proves that the name resolves
        // before the troop count is compared.
        grouping.Attach(FindUnitGroupingType(type->GetGroupingType().c_str()));
        ASSERT_TRUE(grouping);
        EXPECT_STREQ(grouping->GetInternalName(), expected.grouping);
        EXPECT_EQ(grouping->GetTroopCount(), expected.troops);
        if (expected.item != nullptr) {
            EXPECT_TRUE(HasEquipment(*type, expected.item));
        }
        const std::vector<std::string> spells = SpellsOf(*type);
        // Runs over every unlocked spell, including those of units whose row expects none, so one
        // misspelt name in the data fails here.
        for (const std::string& name : spells) {
            EXPECT_TRUE(Spell(name.c_str())) << name;
        }
        if (expected.spell != nullptr) {
            // The unit may start with other spells as well; the expected one only has to be among
            // them.
            EXPECT_NE(std::find(spells.begin(), spells.end(), expected.spell), spells.end());
        }
    }
    SmartPtr<CUnitType> sovereign;
    sovereign.Attach(FindUnitTypeByName("Sovereign_Warden"));
    EXPECT_EQ(sovereign->IsSovereign(), 1);
    SmartPtr<CUnitType> champion;
    champion.Attach(FindUnitTypeByName("Champion_Ysolde"));
    EXPECT_EQ(champion->IsChampion(), 1);

    // Every troop count from one to eight has its grouping.
    for (int32_t troops = 1; troops <= 8; ++troops) {
        SmartPtr<CUnitGroupingType> grouping;
        grouping.Attach(FindUnitGroupingTypeByTroopCount(troops));
        EXPECT_TRUE(grouping) << troops;
    }
}

TEST_F(BattleSampleDataTest, BattleSpellsAndStatsCarryWhatTheRulesRead)
{
    LoadBattleFiles();
    SmartPtr<CSpellDef> burst = Spell("Spell_Cinderburst");
    ASSERT_TRUE(burst);
    EXPECT_FLOAT_EQ(burst->GetRadius(), 1.0f);
    EXPECT_EQ(burst->GetSpellType(), CSpellDef::SPELL_TYPE_TACTICAL);
    SmartPtr<CSpellDef> storm = Spell("Spell_Thunderhead");
    ASSERT_TRUE(storm);
    // The conversion drops any fraction, so only the whole part of the cast time is compared.
    EXPECT_EQ(int32_t(storm->GetCastTime()), 2);
    SmartPtr<CSpellDef> howl = Spell("Spell_SummonWolf");
    ASSERT_TRUE(howl);
    EXPECT_EQ(howl->HasSummonUnitModifier(), 1);
    for (const char* name : {"AutoDefend", "Spell_Mending", "Spell_Dazed", "Spell_Bleeding", "Spell_Shockwave"}) {
        SmartPtr<CSpellDef> spell = Spell(name);
        ASSERT_TRUE(spell) << name;
        // A spell can be found by name and still have nothing to apply, so the modifier count is
        // checked separately.
        EXPECT_GT(spell->GetModifierCount(), 0) << name;
    }

    // Multipliers the damage roll scales by must not default to 0.
    for (const char* name : {"UnitStat_CounterattackMultiplier", "UnitStat_SpellDamage",
                             "UnitStat_CritDamageMultiplier", "UnitStat_TacticalMovementCostMultiplier",
                             "UnitStat_TacticalSpellManaCost_Multiplier"}) {
        SmartPtr<CUnitStatType> stat;
        stat.Attach(FindUnitStatType(name));
        ASSERT_TRUE(stat) << name;
        // Stricter than nonzero: a default of 1 leaves a value as it is, while 0.5 would halve it
        // and fails this check.
        EXPECT_GE(stat->GetDefaultValue(), 1.0f) << name;
    }
}

// The army files name only unit types and items that exist.
TEST_F(BattleSampleDataTest, ArmyFilesNameKnownUnitsAndItems)
{
    LoadBattleFiles();
    for (const char* file : {"Armies/Army_Warden.xml", "Armies/Army_Fenwild.xml"}) {
        SCOPED_TRACE(file);
        pugi::xml_document document;
        // pugixml parses its own copy of the text, so the temporary string may go away after this
        // statement.
        ASSERT_TRUE(document.load_string(ReadDataFile(file).c_str()));
        const pugi::xml_node army = document.child("Army");
        ASSERT_TRUE(army);
        // Only the presence of the owner and tile elements is checked, not their contents.
        EXPECT_TRUE(army.child("Owner"));
        EXPECT_TRUE(army.child("Tile"));
        int32_t count = 0;
        for (const pugi::xml_node& unit : army.children("Unit")) {
            ++count;
            SmartPtr<CUnitType> type;
            // A unit names its type in a Type child, while each Item element holds the item name
            // as its own text.
            type.Attach(FindUnitTypeByName(unit.child_value("Type")));
            EXPECT_TRUE(type) << unit.child_value("Type");
            for (const pugi::xml_node& item : unit.children("Item")) {
                SmartPtr<CGameItemType> found;
                found.Attach(FindGameItemType(item.child_value(), 0));
                EXPECT_TRUE(found) << item.child_value();
            }
        }
        // Without this, a file with no Unit elements would pass, since the loops above would check
        // nothing.
        EXPECT_GT(count, 0);
    }
}
