/*
 * Tests the questions the game asks of a single item type: its worth, the slots it fills, who may
 * have it, what it adds to a unit's stats and what it costs. Nearly every test builds its items
 * from short XML texts, often one per table row under a numbered name, and compares the answers
 * with the row. Names are matched without regard to case in several of these queries.
 * Prerequisites and modifiers fetched from an item come with a reference that the test must
 * release.
 */
#include "game/Defs/GameItemType.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/FactionConfig.h"
#include "game/Objects/Champion.h"
#include "game/Player/ResourceQuantity.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/Defs/GameItemTypeTestSupport.h"
#include "tests/game/Defs/TechTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class GameItemTypeQueriesTest : public CGameItemTypeTest
{
};

TEST_F(GameItemTypeQueriesTest, ValueIsDerivedFromCostsDoubledForArmourAndScaledForSelling)
{
    const std::string costs = ItemCostXml("Gold", "10") + ItemCostXml("Metal", "2");
    struct SCase
    {
        const char* name;
        std::string body;
        int32_t bought;
        int32_t sold;
        int32_t inCity;   // at a price factor of 1.5
    };
    // The same costs give 45 for a weapon and twice that, 90, for armour. A ShopValue replaces the
    // derived value and is not doubled. Selling pays a fifth and fractions are dropped: 31 gives
    // 6.2 and so 6, and at a factor of 1.5 the sword's 67.5 becomes 67. The "other resources" item
    // is a Head item that cannot be equipped, so it does not count as armour and its 31 is not
    // doubled.
    const SCase cases[] = {
        {"sword", "<Type>Weapon</Type><CanBeEquipped>1</CanBeEquipped>" + costs, 45, 9, 67},
        {"helmet", "<Type>Head</Type><CanBeEquipped>1</CanBeEquipped>" + costs, 90, 18, 135},
        {"set value armour", "<Type>Head</Type><CanBeEquipped>1</CanBeEquipped><ShopValue>40</ShopValue>" + costs,
         40, 8, 60},
        {"other resources", "<Type>Head</Type>" + ItemCostXml("Materials", "1") + ItemCostXml("RefinedCrystal", "0") +
                                ItemCostXml("Food", "9"),
         31, 6, 46},
        {"no costs", "<Type>Head</Type><CanBeEquipped>1</CanBeEquipped>", 0, 0, 0},
    };
    int serial = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A number in the name gives each row its own type. Under a shared name the rows would all
        // be read into one and the same type.
        SmartPtr<CGameItemType> item = ReadItem("Item_" + std::to_string(serial++), c.body);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->GetValue(0, 1.0f), c.bought);
        EXPECT_EQ(item->GetValue(1, 1.0f), c.sold);
        EXPECT_EQ(item->GetValue(0, 1.5f), c.inCity);
    }
}

TEST_F(GameItemTypeQueriesTest, SlotsDecideWeaponsArmourAndClothes)
{
    struct SCase
    {
        const char* name;
        const char* body;
        bool weapon;
        bool armour;
        bool bothSlots;
    };
    // A Defense slot alone does not make armour: the two-handed weapon fills it and is still only
    // a weapon. IsAccessory takes weapon status away, the clothes subtype takes armour status
    // away, and neither Face nor Mount counts as armour. Without CanBeEquipped even a Head item is
    // not armour.
    const SCase cases[] = {
        {"two-handed", "<Type>Weapon</Type><Type>Defense</Type><CanBeEquipped>1</CanBeEquipped>", true, false, true},
        {"accessory", "<Type>Weapon</Type><CanBeEquipped>1</CanBeEquipped><IsAccessory>1</IsAccessory>", false, false,
         false},
        {"helmet", "<Type>Head</Type><CanBeEquipped>1</CanBeEquipped>", false, true, false},
        {"clothes", "<Type>Torso</Type><CanBeEquipped>1</CanBeEquipped><Subtype>clothes</Subtype>", false, false,
         false},
        {"mask", "<Type>Face</Type><CanBeEquipped>1</CanBeEquipped>", false, false, false},
        {"mount", "<Type>Mount</Type><CanBeEquipped>1</CanBeEquipped>", false, false, false},
        {"not equippable", "<Type>Head</Type>", false, false, false},
    };
    int serial = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CGameItemType> item = ReadItem("Item_" + std::to_string(serial++), c.body);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->IsEquippableWeapon(), c.weapon);
        EXPECT_EQ(item->IsArmor(), c.armour);
        EXPECT_EQ(item->UsesWeaponAndDefenseSlots(), c.bothSlots);
    }
    SmartPtr<CGameItemType> bow = ReadItem("Bow", "<Type>Weapon</Type><WeaponType>Bow</WeaponType>");
    // The item lacks CanBeEquipped, so being ranged does not depend on whether it can be worn.
    EXPECT_TRUE(bow->IsRangedWeapon());
    EXPECT_EQ(bow->GetSlotType(0), ITEM_SLOT_WEAPON);
    // Indexes outside the item's slots, including negative ones, answer with the none slot.
    EXPECT_EQ(bow->GetSlotType(1), ITEM_SLOT_NONE);
    EXPECT_EQ(bow->GetSlotType(-1), ITEM_SLOT_NONE);

    const std::vector<int32_t> weaponAndDefense = {ITEM_SLOT_DEFENSE, ITEM_SLOT_WEAPON};
    // Item_0 is the first row of the table above, the two-handed weapon. Putting another row
    // before it would change what is checked here.
    SmartPtr<CGameItemType> twoHanded = FindItem("Item_0");
    EXPECT_TRUE(HasAllSlotTypes(weaponAndDefense, twoHanded.Get()));
    // The bow fills only the Weapon slot: one shared slot is enough for HasAnySlotType but not for
    // HasAllSlotTypes.
    EXPECT_FALSE(HasAllSlotTypes(weaponAndDefense, bow.Get()));
    EXPECT_TRUE(HasAnySlotType(weaponAndDefense, bow.Get()));
    // With an empty list there is nothing to share, so the answer is false for any item.
    EXPECT_FALSE(HasAnySlotType({}, bow.Get()));
    // A null item fails even for an empty list, while a real item without slots matches it two
    // lines below.
    EXPECT_FALSE(HasAllSlotTypes({}, nullptr));
    CGameItemType slotless;
    EXPECT_TRUE(HasAllSlotTypes({}, &slotless));
}

TEST_F(GameItemTypeQueriesTest, AnItemDisplacesWhatSharesOneOfItsSlots)
{
    ReadXml("<GameItemTypes>"
            "<GameItemType InternalName='Pike'><Type>Weapon</Type><Type>Defense</Type></GameItemType>"
            "<GameItemType InternalName='Sword'><Type>Weapon</Type></GameItemType>"
            "<GameItemType InternalName='Shield'><Type>Defense</Type></GameItemType>"
            "<GameItemType InternalName='Helm'><Type>Head</Type></GameItemType>"
            "<GameItemType InternalName='Ring'><Type>Accessory</Type></GameItemType>"
            "</GameItemTypes>");
    struct SCase
    {
        const char* newItem;
        const char* worn;
        bool displaces;
    };
    // Sharing one slot is enough, and it works both ways: a two-slot Pike displaces a Sword or a
    // Shield, and a Sword displaces the Pike. The Ring brings no slot to compare, so it neither
    // displaces the Helm nor is displaced by it.
    const SCase cases[] = {
        {"Pike", "Sword", true},   {"Pike", "Shield", true}, {"Sword", "Pike", true},
        {"Shield", "Sword", false}, {"Pike", "Helm", false},  {"Ring", "Helm", false},
        {"Helm", "Ring", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.newItem) + " over " + c.worn);
        SmartPtr<CGameItemType> newItem = FindItem(c.newItem);
        SmartPtr<CGameItemType> worn = FindItem(c.worn);
        ASSERT_TRUE(newItem && worn);
        std::vector<int32_t> newSlots;
        // The new item supplies the list of slots and the worn one is tested against it, which is
        // the direction the table's first two columns follow.
        newItem->GetSlotTypes(newSlots);
        EXPECT_EQ(HasAnySlotType(newSlots, worn.Get()), c.displaces);
    }
}

TEST_F(GameItemTypeQueriesTest, AvailabilityFollowsTheTechnologiesThePlayerKnows)
{
    const std::unique_ptr<CTechManager> techs = MakeTestTechManager({{"Tech_Forge", true}});
    struct SCase
    {
        const char* name;
        std::string prereqs;
        bool available;
        bool withTechRequired;
    };
    // With a last argument of 0, an item without prerequisites is available, and one known
    // technology is enough even if another is unknown. With 1, there must be a technology
    // prerequisite and all of them must be known, so both "none" and "one known, one not" turn
    // false. Prerequisites of other kinds do not make an item available on their own.
    const SCase cases[] = {
        {"none", "<Weight>1</Weight>", true, false},
        {"known", ItemPrereqXml("Tech", "Tech_Forge"), true, true},
        {"one known, one not", ItemPrereqXml("Tech", "Tech_Forge") + ItemPrereqXml("Tech", "Tech_Runes"), true, false},
        {"unknown", ItemPrereqXml("Tech", "Tech_Runes"), false, false},
        {"unit stat", ItemPrereqXml("UnitStat", "UnitStat_Attack"), false, false},
        {"level", ItemPrereqXml("UnitStat_Level", "4"), false, false},
    };
    int serial = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CGameItemType> item = ReadItem("Item_" + std::to_string(serial++), c.prereqs);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->IsAvailableToPlayer(nullptr, techs.get(), 0), c.available);
        EXPECT_EQ(item->IsAvailableToPlayer(nullptr, techs.get(), 1), c.withTechRequired);
        EXPECT_EQ(item->ArePrereqsMetByPlayer(nullptr, techs.get(), 1), c.withTechRequired);
    }
    // Without a technology manager the player knows nothing.
    EXPECT_FALSE(FindItem("Item_1")->IsAvailableToPlayer(nullptr, nullptr, 0));
    // Item_5 is the "level" row, whose UnitStat_Level prerequisite carries the 4. An item without
    // one requires level 0.
    EXPECT_EQ(FindItem("Item_5")->GetRequiredLevel(), 4);
    EXPECT_EQ(FindItem("Item_1")->GetRequiredLevel(), 0);

    std::string building = "untouched";
    std::vector<CPrereqType*> prereqs;
    for (int32_t i = 0; i < FindItem("Item_2")->GetPrereqCount(); ++i) {
        // FindItem's temporary holder is gone at the end of the statement, but the prerequisite
        // keeps the reference GetPrereq returned until the loop below releases it.
        prereqs.push_back(FindItem("Item_2")->GetPrereq(i));
    }
    // Item_2 asks only for technologies, one of them unknown. The building check passes all the
    // same and leaves the output string as it was.
    EXPECT_TRUE(CheckBuildingPrereqs(prereqs, nullptr, building));
    EXPECT_EQ(building, "untouched");
    for (CPrereqType* prereq : prereqs) {
        prereq->Release();
    }
}

TEST_F(GameItemTypeQueriesTest, StatBonusesSumTheItemsModifiers)
{
    ReadXml("<UnitStatTypes>"
            "<UnitStatType InternalName='UnitStat_Attack_Pierce'><IsPhysicalStat>1</IsPhysicalStat>"
            "<IsAttackStat>1</IsAttackStat></UnitStatType>"
            "<UnitStatType InternalName='UnitStat_Attack_Fire'><IsAttackStat>1</IsAttackStat></UnitStatType>"
            "<UnitStatType InternalName='UnitStat_Defense_Pierce'><IsPhysicalStat>1</IsPhysicalStat>"
            "<IsDefenseStat>1</IsDefenseStat></UnitStatType>"
            "</UnitStatTypes>");
    // Fire 2 and Pierce 3 + 1.5 are the attack bonuses, with one Pierce modifier spelled in lower
    // case to show that both gather under one stat.
    SmartPtr<CGameItemType> item = ReadItem(
        "Item_Blade", ItemStatModifierXml("UnitStat_Attack_Fire", "2") + ItemStatModifierXml("UnitStat_Attack_Pierce", "3") +
                          ItemStatModifierXml("unitstat_attack_pierce", "1.5") +
                          ItemStatModifierXml("UnitStat_Defense_Pierce", "4") + ItemStatModifierXml("UnitStat_Damage", "9") +
                          "<GameModifier><ModType>Unit</ModType><Attribute>UseSpell</Attribute><StrVal>Spell_Spark"
                          "</StrVal></GameModifier>");
    ASSERT_TRUE(item);
    struct SCase
    {
        const char* stat;
        float bonus;
    };
    // Pierce gives 3 + 1.5 = 4.5, and the combined attack adds Fire for 6.5. The physical attack
    // leaves Fire out, as that stat lacks IsPhysicalStat. UnitStat_Damage is not among the stat
    // types read above: its 9 appears neither under its own name nor in a combined sum.
    const SCase cases[] = {
        {"UnitStat_Attack_Pierce", 4.5f},       {"UnitStat_CombinedAttack", 6.5f},
        {"UnitStat_CombinedPhysicalAttack", 4.5f}, {"UnitStat_CombinedPhysicalDefense", 4.0f},
        {"UnitStat_DefenseDisplay", 4.0f},       {"UnitStat_Damage", 0.0f},
        {"UnitStat_Moves", 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.stat);
        EXPECT_FLOAT_EQ(item->GetStatBonus(c.stat), c.bonus);
    }
    EXPECT_FLOAT_EQ(item->GetStatBonus(nullptr), 0.0f);
    EXPECT_STREQ(item->GetPhysicalAttackStatName(), "UnitStat_Attack_Pierce");
    std::vector<COrvaneGameModifier*> modifiers;
    item->GetStatModifiers("UnitStat_Attack_Pierce", modifiers);
    // The modifiers are listed one by one and not merged, so the two Pierce entries give two
    // results, each with a reference to release.
    EXPECT_EQ(modifiers.size(), 2u);
    for (COrvaneGameModifier* modifier : modifiers) {
        modifier->Release();
    }
    // Asks only whether such a modifier is present. It is true although the spell itself cannot be
    // found, so GetUseSpell may still return null.
    EXPECT_TRUE(item->HasUseSpellModifier());
    EXPECT_FALSE(item->HasModifier("Unit", nullptr));
    // No spell of that name is loaded.
    EXPECT_EQ(item->GetUseSpell(), nullptr);
}

TEST_F(GameItemTypeQueriesTest, ResourceCostsGatherByResource)
{
    ReadXml(ReadDataFile("ResourceTypes.xml"), "ResourceTypes.xml");
    SmartPtr<CGameItemType> item =
        ReadItem("Item_Costly", ItemCostXml("Gold", "10") + ItemCostXml("gold", "5") + ItemCostXml("Metal", "2") +
                                    ItemCostXml("Unobtainium", "9") +
                                    "<ProductionRequirement><Type>Labour</Type><Attribute>Gold</Attribute>"
                                    "<Value>100</Value></ProductionRequirement>");
    ASSERT_TRUE(item);
    std::vector<CResourceQuantity> costs;
    // An entry without a resource type is put in beforehand to show that the call with 1 starts
    // the list afresh.
    costs.emplace_back(nullptr, 1.0f, 0, 0.0f);
    item->AddResourceCosts(costs, 1);
    // Gold's 10 and 5 merge despite the different case. Unobtainium yields no entry, and the
    // Labour requirement is no resource cost, so its 100 is not added to Gold.
    ASSERT_EQ(costs.size(), 2u);
    EXPECT_STREQ(costs[0].GetName(), "Gold");
    EXPECT_FLOAT_EQ(costs[0].GetAmount(), 15.0f);
    EXPECT_STREQ(costs[1].GetName(), "Metal");
    EXPECT_FLOAT_EQ(costs[1].GetAmount(), 2.0f);
    // With 0 the costs are added to what the list already holds, so Gold goes from 15 to 30.
    item->AddResourceCosts(costs, 0);
    EXPECT_FLOAT_EQ(costs[0].GetAmount(), 30.0f);
}

TEST_F(GameItemTypeQueriesTest, FactionsSeeItemsOfTheirRaceOrChosenOptions)
{
    SmartPtr<CGameItemType> item = ReadItem(
        "Item_Crest", ItemPrereqXml("Race", "Race_Elf") + ItemPrereqXml("AbilityBonusOption", "History_Knighted"));
    SmartPtr<CGameItemType> open = ReadItem("Item_Open", "<Weight>1</Weight>");
    ASSERT_TRUE(item && open);
    CFactionConfig elves;
    elves.SetField("RaceInternalName", "race_elf");
    CFactionConfig knights;
    knights.SetField("RaceInternalName", "Race_Human");
    knights.SetField("SelAbilityBonusOption", "History_Knighted");
    CFactionConfig farmers;
    farmers.SetField("RaceInternalName", "Race_Human");
    // Either match is enough: the elves fit by race alone, with different case, and the knights by
    // their chosen option although their race is wrong.
    EXPECT_TRUE(item->IsAvailableToFaction(&elves));
    EXPECT_TRUE(item->IsAvailableToFaction(&knights));
    EXPECT_FALSE(item->IsAvailableToFaction(&farmers));
    EXPECT_FALSE(item->IsAvailableToFaction(nullptr));
    // An item that names no race or option is not offered to factions by this query, so false here
    // does not mean that the item is restricted.
    EXPECT_FALSE(open->IsAvailableToFaction(&elves));
}

TEST_F(GameItemTypeQueriesTest, OnlyChampionsWithoutThePerkTakeAnUnlockedAbility)
{
    SmartPtr<CGameItemType> perk = ReadItem(
        "Item_Perk", "<GameModifier><ModType>Unit</ModType><Attribute>UnlockUnitAbility</Attribute>"
                     "<StrVal>Perk_Tough</StrVal></GameModifier>" +
                         ItemStatModifierXml("UnitStat_Attack", "1"));
    SmartPtr<CGameItemType> plain = ReadItem("Item_Plain", ItemStatModifierXml("UnitStat_Attack", "1"));
    ASSERT_TRUE(perk && plain);
    UnitPtr<CUnit> soldier(new CUnit(nullptr, nullptr, nullptr));
    UnitPtr<CChampion> hero(new CChampion(1, nullptr, nullptr, nullptr));
    std::string warning;
    // Without a unit there is nothing to hold the modifiers against, so the answer is yes and no
    // warning is written.
    EXPECT_TRUE(perk->CanApplyModifiersTo(nullptr, &warning));
    // The plain item shows that the soldier is refused below because of the ability unlock, not
    // because of its stat modifier.
    EXPECT_TRUE(plain->CanApplyModifiersTo(soldier.get(), &warning));
    EXPECT_TRUE(warning.empty());
    EXPECT_TRUE(perk->CanApplyModifiersTo(hero.get(), &warning));
    EXPECT_FALSE(perk->CanApplyModifiersTo(soldier.get(), &warning));
    EXPECT_FALSE(warning.empty());

    CDataDefObject* option = CreateGenericDataDef();
    // The lower-case name must still match the item's Perk_Tough.
    option->SetInternalName("perk_tough", 0);
    ASSERT_EQ(hero->AddAbilityBonusOption(option), 1);
    // The soldier's refusal left text in the string; without clearing it the check after the next
    // call would pass even if nothing were written.
    warning.clear();
    EXPECT_FALSE(perk->CanApplyModifiersTo(hero.get(), &warning));
    EXPECT_FALSE(warning.empty());
    // The hero was given the option, so it goes first. Keep-alive is then turned off before the
    // AddRef and Release pair, so that the closing Release acts on an option that is no longer
    // kept alive.
    hero.reset();
    option->SetKeepAlive(0);
    option->AddRef();
    option->Release();
}
