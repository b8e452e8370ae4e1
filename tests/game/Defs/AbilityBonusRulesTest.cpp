/*
 * Checks the rules around ability bonus options: the order they are collected in, who is offered a
 * unit design perk, what an option answers about factions, models, modifiers and costs, and what
 * its modifiers do to a player. The fixture loads one resource type and two bonuses, Histories for
 * players and Designs for units; D_Heavy in the second depends on two options of the first. Tests
 * fetch a single option through Option, or collect several into a vector and pass it to
 * NamesAndRelease, which gives the references back and leaves the vector ready for the next
 * collection.
 */
#include "game/Defs/AbilityBonusCriteria.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Player/ScopedAbilityTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string RulesOptionXml(const char* name, const std::string& fields)
{
    return std::string("<AbilityBonusOption InternalName='") + name + "'>" + fields + "</AbilityBonusOption>";
}

// Both bonuses list their options from dear to cheap (5, 3, 1 and 2, 1), so an ascending result
// cannot come from the order of the elements. D_Heavy carries two attack modifiers under different
// attributes and spellings, a defense modifier that must not be counted with them, and one
// requirement for a resource that does not exist.
const std::string ABILITY_RULES_XML =
    "<AbilityBonuses>"
    "<AbilityBonus InternalName='Histories'><AbilityBonusType>Player</AbilityBonusType>" +
    RulesOptionXml("H_Knight", "<Cost>5</Cost><Prereq><Type>Allegiance</Type><Attribute>Kingdom</Attribute></Prereq>"
                               "<GameModifier><ModType>Player</ModType><Attribute>AbilityBonus</Attribute>"
                               "<StrVal>A_Prestige</StrVal><Value>1</Value></GameModifier>") +
    RulesOptionXml("H_Scholar", "<Cost>3</Cost>"
                                "<GameModifier><ModType>Player</ModType><Attribute>AbilityBonus</Attribute>"
                                "<StrVal>A_Speed</StrVal><Value>2</Value><Duration>2</Duration></GameModifier>"
                                "<GameModifier><ModType>Player</ModType><Attribute>AbilityBonus</Attribute>"
                                "<StrVal>A_Lore</StrVal><Value>4</Value></GameModifier>") +
    RulesOptionXml("H_Farmhand", "<Cost>1</Cost>") +
    "</AbilityBonus>"
    "<AbilityBonus InternalName='Designs'><AbilityBonusType>Unit_Design</AbilityBonusType>" +
    RulesOptionXml("D_Heavy", "<Cost>2</Cost><SupportedUnitModelType>Pikeman</SupportedUnitModelType>"
                              "<Prereq><Type>AbilityBonusOption</Type><Attribute>H_Scholar</Attribute></Prereq>"
                              "<Prereq><Type>AbilityBonusOption</Type><Attribute>H_Farmhand</Attribute></Prereq>"
                              "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                              "<StrVal>Attack</StrVal><Value>2</Value></GameModifier>"
                              "<GameModifier><ModType>Unit</ModType><Attribute>AdjustArmyStat</Attribute>"
                              "<StrVal>attack</StrVal><Value>1</Value></GameModifier>"
                              "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                              "<StrVal>Defense</StrVal><Value>1</Value></GameModifier>"
                              "<ProductionRequirement><Type>Resource</Type><Attribute>Gold</Attribute>"
                              "<Value>25</Value></ProductionRequirement>"
                              "<ProductionRequirement><Type>Resource</Type><Attribute>Unobtainium</Attribute>"
                              "<Value>9</Value></ProductionRequirement>") +
    RulesOptionXml("D_Light", "<Cost>1</Cost>") +
    "</AbilityBonus></AbilityBonuses>";

class AbilityBonusRulesTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        // The resource's type, Gold, differs from its internal name, R_Gold. D_Heavy's requirement
        // uses the type, while the resulting cost is expected under the internal name.
        ReadXml("<ResourceTypes><ResourceType InternalName='R_Gold'><Type>Gold</Type></ResourceType>"
                "</ResourceTypes>");
        ReadXml(ABILITY_RULES_XML);
        FinishLoadingAllDefinitions();
    }

    // Attach takes over the reference that the lookup returns, so the smart pointer's end gives it
    // back. Tests assert the result before they use it.
    static SmartPtr<CAbilityBonusOption> Option(const char* name)
    {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(name));
        return option;
    }

    // The vector is taken by reference and cleared because the tests pass the same one to the next
    // collection; the released pointers must not stay in it.
    static std::vector<std::string> NamesAndRelease(std::vector<CAbilityBonusOption*>& options)
    {
        std::vector<std::string> names;
        for (CAbilityBonusOption* option : options) {
            names.push_back(option->GetInternalName());
            option->Release();
        }
        options.clear();
        return names;
    }
};
} // namespace

TEST_F(AbilityBonusRulesTest, CollectionGoesBonusByBonusLowestCostFirst)
{
    std::vector<CAbilityBonusOption*> options;
    // A kind of -1 accepts bonuses of both kinds. Cost orders the options inside a bonus, not
    // across them: the result runs 1, 3, 5 and then 1, 2, where one sort over all would put
    // D_Light ahead of H_Scholar.
    CollectAbilityBonusOptions(options, CAbilityBonusMeetsCriteria(-1));
    EXPECT_EQ(NamesAndRelease(options),
              (std::vector<std::string>{"H_Farmhand", "H_Scholar", "H_Knight", "D_Light", "D_Heavy"}));
    CollectAbilityBonusOptions(options, CAbilityBonusMeetsCriteria(CAbilityBonus::KIND_UNIT_DESIGN));
    EXPECT_EQ(NamesAndRelease(options), (std::vector<std::string>{"D_Light", "D_Heavy"}));
    // No loaded bonus has this kind, and the vector was emptied by the call before, so it must
    // still be empty.
    CollectAbilityBonusOptions(options, CAbilityBonusMeetsCriteria(CAbilityBonus::KIND_CITY_TROPHY));
    EXPECT_TRUE(options.empty());

    std::vector<CAbilityBonus*> bonuses;
    // The bonuses come back with a reference each as well, hence the Release by hand once the name
    // is checked.
    GetAbilityBonusesOfType(CAbilityBonus::KIND_PLAYER, bonuses);
    ASSERT_EQ(bonuses.size(), 1u);
    EXPECT_STREQ(bonuses[0]->GetInternalName(), "Histories");
    bonuses[0]->Release();

    // Even the criteria that accept any kind must refuse null, for bonuses and options alike.
    EXPECT_FALSE(CAbilityBonusMeetsCriteria(-1).AcceptsBonus(nullptr));
    EXPECT_FALSE(CAbilityBonusMeetsCriteria(-1).AcceptsOption(nullptr));
}

TEST_F(AbilityBonusRulesTest, UnitDesignPerksNeedTraitsPrerequisitesAndTheModelType)
{
    // Declared before the player, so it is destroyed after it and covers the player's whole life.
    CScopedAbilityTypes abilityTypes{"A_Traits"};
    CPlayer player;
    std::vector<CAbilityBonusOption*> options;
    // D_Light has no prerequisite and no model restriction, so the missing trait alone keeps it
    // out here.
    CollectAbilityBonusOptions(options, CIsAvailableUnitDesignPerk(CAbilityBonus::KIND_UNIT_DESIGN, &player, "Pikeman"));
    EXPECT_TRUE(options.empty()) << "no traits to spend";

    // One trait opens the list. D_Heavy supports the Pikeman asked for, but this player has chosen
    // neither H_Scholar nor H_Farmhand.
    player.AdjustAbility("A_Traits", 1.0f);
    CollectAbilityBonusOptions(options, CIsAvailableUnitDesignPerk(CAbilityBonus::KIND_UNIT_DESIGN, &player, "Pikeman"));
    EXPECT_EQ(NamesAndRelease(options), (std::vector<std::string>{"D_Light"})) << "D_Heavy needs two options";

    // Without a player the traits are not asked; the prerequisites then fail
    // for want of a player.
    CollectAbilityBonusOptions(options, CIsAvailableUnitDesignPerk(CAbilityBonus::KIND_UNIT_DESIGN, nullptr, "Archer"));
    // D_Light names no model type and so takes Archer too; D_Heavy names only Pikeman and would be
    // refused on that count as well.
    EXPECT_EQ(NamesAndRelease(options), (std::vector<std::string>{"D_Light"}));
}

TEST_F(AbilityBonusRulesTest, OptionQueries)
{
    SmartPtr<CAbilityBonusOption> knight = Option("H_Knight");
    SmartPtr<CAbilityBonusOption> farmhand = Option("H_Farmhand");
    SmartPtr<CAbilityBonusOption> heavy = Option("D_Heavy");
    ASSERT_TRUE(knight && farmhand && heavy);

    // Factions: only the allegiance prerequisites count.
    CFactionConfig kingdom;
    // The XML says Kingdom, so the match below must ignore letter case.
    kingdom.SetAllegiance("kingdom");
    CFactionConfig empire;
    empire.SetAllegiance("Empire");
    // H_Farmhand has no allegiance prerequisite and passes without a faction. H_Knight has one,
    // and no faction cannot meet it.
    EXPECT_TRUE(farmhand->IsAllowedForFaction(nullptr));
    EXPECT_FALSE(knight->IsAllowedForFaction(nullptr));
    EXPECT_TRUE(knight->IsAllowedForFaction(&kingdom));
    EXPECT_FALSE(knight->IsAllowedForFaction(&empire));

    // Model types: an empty list takes anything; else exact names only.
    EXPECT_TRUE(farmhand->SupportsUnitModelType(nullptr));
    EXPECT_TRUE(heavy->SupportsUnitModelType("Pikeman"));
    EXPECT_FALSE(heavy->SupportsUnitModelType("pikeman"));
    EXPECT_FALSE(heavy->SupportsUnitModelType(nullptr));

    EXPECT_TRUE(knight->IsOfAbilityBonusType(CAbilityBonus::KIND_PLAYER));
    EXPECT_FALSE(heavy->IsOfAbilityBonusType(CAbilityBonus::KIND_PLAYER));
    EXPECT_FALSE(knight->IsChampionHistoryOption());

    std::vector<std::string> required;
    // The names come in the order of the prerequisites in the XML, not sorted.
    heavy->GetRequiredOptionNames(required);
    EXPECT_EQ(required, (std::vector<std::string>{"H_Scholar", "H_Farmhand"}));

    // Type and attribute must match within one modifier, in any letter case. D_Heavy has
    // AdjustArmyStat only with the type Unit, so asking for it under Player fails.
    EXPECT_TRUE(heavy->HasModifier("unit", "adjustarmystat"));
    EXPECT_FALSE(heavy->HasModifier("Player", "AdjustArmyStat"));

    std::vector<COrvaneGameModifier*> attack;
    // Two of the three modifiers match: the unit one for Attack and the army one for attack. The
    // third is for Defense. Each one returned holds a reference that the loop gives back.
    heavy->GetUnitStatModifiers("ATTACK", attack);
    ASSERT_EQ(attack.size(), 2u);
    for (COrvaneGameModifier* modifier : attack) {
        modifier->Release();
    }

    std::vector<CResourceQuantity> costs;
    // Two requirements go in and one cost comes out: 25 of the resource whose type is Gold.
    heavy->AddResourceCosts(costs);
    ASSERT_EQ(costs.size(), 1u) << "an unknown resource adds nothing";
    EXPECT_EQ(costs[0].GetResourceName(), "R_Gold");
    EXPECT_FLOAT_EQ(costs[0].GetAmount(), 25.0f);
}

TEST_F(AbilityBonusRulesTest, ChosenOptionsModifiersReachThePlayerAsInstances)
{
    CScopedAbilityTypes abilityTypes{"A_Speed", "A_Lore"};
    SmartPtr<CAbilityBonusOption> scholar = Option("H_Scholar");
    ASSERT_TRUE(scholar);
    // Nothing is asserted about the call without a player; getting past it is the check.
    scholar->ApplyModifiersToPlayer(nullptr);

    CPlayer player;
    // H_Scholar brings two modifiers, A_Speed by 2 for a duration of 2 and A_Lore by 4 with no
    // duration. Each becomes an instance of its own on the player.
    scholar->ApplyModifiersToPlayer(&player);
    ASSERT_EQ(player.GetNumTemporaryModifiers(), 2u);
    EXPECT_FLOAT_EQ(player.GetAbilityValue("A_Speed"), 2.0f);
    EXPECT_FLOAT_EQ(player.GetAbilityValue("A_Lore"), 4.0f);
    SmartPtr<COrvaneGameModifierInstance> first;
    // The instance records the option it came from by name and by type id.
    first.Attach(player.GetTemporaryModifier(0));
    EXPECT_EQ(first->GetSourceName(), "H_Scholar");
    EXPECT_EQ(first->GetSourceType(), CAbilityBonusOption::TYPE_ID);

    // The timed one runs out; the lasting one stays.
    player.UpdateTemporaryModifiers();
    player.UpdateTemporaryModifiers();
    // Two updates use up the duration of 2, so the count falls from 2 to 1. A_Speed drops from 2
    // back to 0, which shows that an expired instance takes its value with it.
    EXPECT_EQ(player.GetNumTemporaryModifiers(), 1u);
    EXPECT_FLOAT_EQ(player.GetAbilityValue("A_Speed"), 0.0f);
    EXPECT_FLOAT_EQ(player.GetAbilityValue("A_Lore"), 4.0f);
}
