/*
 * Checks the rules behind the unit design page: how items are grouped under upgrade rules, what a
 * toggle adds or removes, which rows are greyed, and what survives a change of body or a save. The
 * fixture loads a small XML catalogue, gives a player the test faction and points one
 * CUnitDesignRules at that player. Most tests then open a copy of a unit type, toggle rows by name
 * and compare the items carried and the row flags. Expected scores, weights and group counts come
 * straight from the catalogue in SetUp, so an edit there can change the results of several tests.
 */
#include "game/Screens/UnitScreens/UnitDesignRules.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Player/Player.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Defs/GameItemTypeTestSupport.h"
#include "tests/game/Player/ScopedAbilityTypes.h"
#include "tests/game/World/TestTextTables.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The flags argument is pasted in as ready-made XML between the display name and the default
// value, so it has to be complete elements or nothing.
std::string DesignStatXml(const char* name, const char* display, const char* flags, const char* defaultValue)
{
    return std::string("<UnitStatType InternalName='") + name + "'><DisplayName>" + display + "</DisplayName>" +
           flags + "<DefaultValue>" + defaultValue + "</DefaultValue></UnitStatType>";
}

// An equippable item of the slots (several as "A</Type><Type>B") with a stat
// bonus, a weight and any further fields.
std::string DesignItemXml(const char* name, const char* slots, const char* stat, const char* bonus, const char* weight,
                    const std::string& more = "")
{
    // The internal name doubles as the display name, which is why tests can look a row up by one
    // string.
    std::string xml = std::string("<GameItemType InternalName='") + name + "'><DisplayName>" + name +
                      "</DisplayName><CanBeEquipped>1</CanBeEquipped>";
    // An empty slots, stat or weight argument leaves its element out altogether. None of the three
    // may be null, since the first character is read. A slots value of
    // "Weapon</Type><Type>Defense" comes out as two sibling Type elements.
    if (slots[0] != '\0') {
        xml += std::string("<Type>") + slots + "</Type>";
    }
    if (stat[0] != '\0') {
        xml += ItemStatModifierXml(stat, bonus);
    }
    if (weight[0] != '\0') {
        xml += ItemStatModifierXml("UnitStat_CurrentWeight", weight);
    }
    return xml + more + "</GameItemType>";
}

std::string DesignPerkXml(const char* name, const char* type)
{
    std::string xml = std::string("<AbilityBonusOption InternalName='") + name + "'><DisplayName>" + name +
                      "</DisplayName>";
    // A perk made with an empty type gets no Type element, which is how the catalogue produces the
    // untyped group.
    if (type[0] != '\0') {
        xml += std::string("<Type>") + type + "</Type>";
    }
    return xml + "</AbilityBonusOption>";
}

// A small catalogue: weapons of one and two slots, a bow and a staff, head,
// torso and shield armour, clothes, a mount, rings, and an axe only the broad
// body can hold. Capacity 20; the heavy mace and the great helm weigh more.
// The male body "Soldier" carries a sword and a tunic and one modifier of
// its own; the female body "Maiden" has another model type.
class UnitDesignRulesTest : public CDefinitionsTest
{
protected:
    // The definitions are read first, then finished in one step, and only then are the faction
    // looked up and the player handed to the rules. FindFactionByName needs the loaded catalogue,
    // and tests start with a player that already has a faction.
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        m_AbilityTypes = std::make_unique<CScopedAbilityTypes>(std::initializer_list<const char*>{"A_Traits"});
        ReadXml("<UnitStatTypes>" +
                DesignStatXml("UnitStat_Attack_Slash", "Slash", "<IsPhysicalStat>1</IsPhysicalStat><IsAttackStat>1"
                                                          "</IsAttackStat>", "0") +
                DesignStatXml("UnitStat_Attack_Pierce", "Pierce", "<IsPhysicalStat>1</IsPhysicalStat><IsAttackStat>1"
                                                            "</IsAttackStat>", "0") +
                DesignStatXml("UnitStat_Attack_Fire", "Fire", "<IsAttackStat>1</IsAttackStat>", "0") +
                DesignStatXml("UnitStat_Defense_Pierce", "Pierce Defense", "<IsPhysicalStat>1</IsPhysicalStat>"
                                                                     "<IsDefenseStat>1</IsDefenseStat>", "0") +
                DesignStatXml("UnitStat_CurrentWeight", "Weight", "", "0") +
                DesignStatXml("UnitStat_WeightCapacity", "Capacity", "", "20") + "</UnitStatTypes>");
        // The order and numbers of these items matter to the tests. HeavyMace and Greatsword stand
        // before Dagger, so picking the backup weapon has to pass over both. Slash bonuses of 1,
        // 3, 4 and 5 for Dagger, Sword, BroadAxe and HeavyMace give the one-handed group its row
        // order. GreatHelm is the sole head item, so the head group is greyed as soon as it is.
        ReadXml("<GameItemTypes><GameItemTypeArtDef InternalName='Art_Broad'><GameItemTypeModelPack "
                "InternalName='Broad'><SupportedUnitModelType>Broad</SupportedUnitModelType></GameItemTypeModelPack>"
                "</GameItemTypeArtDef>" +
                DesignItemXml("GreatHelm", "Head", "UnitStat_Defense_Pierce", "4", "25") +
                DesignItemXml("Tunic", "Torso", "", "", "", "<Subtype>Clothes</Subtype>") +
                DesignItemXml("Robe", "Torso", "", "", "", "<Subtype>Clothes</Subtype>") +
                DesignItemXml("Breastplate", "Torso", "UnitStat_Defense_Pierce", "3", "5") +
                DesignItemXml("Chainmail", "Torso", "UnitStat_Defense_Pierce", "2", "3") +
                DesignItemXml("HeavyMace", "Weapon", "UnitStat_Attack_Slash", "5", "30") +
                DesignItemXml("Greatsword", "Weapon</Type><Type>Defense", "UnitStat_Attack_Slash", "6", "4",
                        "<WeaponType>TwoHanded</WeaponType>") +
                DesignItemXml("Dagger", "Weapon", "UnitStat_Attack_Slash", "1", "1") +
                DesignItemXml("Sword", "Weapon", "UnitStat_Attack_Slash", "3", "2") +
                DesignItemXml("Bow", "Weapon", "UnitStat_Attack_Pierce", "4", "1", "<WeaponType>Bow</WeaponType>") +
                DesignItemXml("Staff", "Weapon", "UnitStat_Attack_Fire", "3", "1", "<WeaponType>Staff</WeaponType>") +
                DesignItemXml("BroadAxe", "Weapon", "UnitStat_Attack_Slash", "4", "2", "<ArtDef>Art_Broad</ArtDef>") +
                DesignItemXml("Shield", "Defense", "UnitStat_Defense_Pierce", "2", "2") +
                DesignItemXml("Horse", "Mount", "", "", "") +
                "<GameItemType InternalName='Ring1'><IsAccessory>1</IsAccessory></GameItemType>"
                "<GameItemType InternalName='Ring2'><IsAccessory>1</IsAccessory></GameItemType>"
                "<GameItemType InternalName='Ring3'><IsAccessory>1</IsAccessory></GameItemType>"
                "<GameItemType InternalName='Ring4'><IsAccessory>1</IsAccessory></GameItemType>"
                "</GameItemTypes>");
        // The untyped perk is declared first, so finding its group last in the list shows that the
        // position does not simply follow the order of the XML.
        ReadXml("<AbilityBonuses><AbilityBonus InternalName='DesignPerks'><AbilityBonusType>Unit_Design"
                "</AbilityBonusType>" +
                DesignPerkXml("Perk_Untyped", "") + DesignPerkXml("Perk_Brave", "Offence") + DesignPerkXml("Perk_Sturdy", "Defence") +
                "</AbilityBonus></AbilityBonuses>");
        // Body 0 resolves to Soldier and body 1 to Maiden through the two generic types.
        // MaleUnitType is what body 2 falls back on.
        ReadXml("<RaceConfigs><RaceConfig InternalName='Faction_Test'><GenericUnitType_Male>Soldier"
                "</GenericUnitType_Male><GenericUnitType_Female>Maiden</GenericUnitType_Female>"
                "<MaleUnitType>Soldier</MaleUnitType></RaceConfig></RaceConfigs>");
        // The tests rely on several of these values: ModelScale 2 gives the limits 1.96 and 2.04,
        // and the Broad and Slim model types decide whether BroadAxe can be held.
        ReadXml("<UnitTypes>"
                "<UnitType InternalName='Soldier'><DisplayName>Soldier</DisplayName><Class>Soldier</Class>"
                "<Gender>Male</Gender><UnitModelType>Broad</UnitModelType><ModelScale>2</ModelScale>"
                "<Equipment>Sword</Equipment><Equipment>Tunic</Equipment>"
                "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                "<StrVal>UnitStat_Attack_Slash</StrVal><Value>1</Value></GameModifier></UnitType>"
                "<UnitType InternalName='Maiden'><DisplayName>Maiden</DisplayName><Class>Maiden</Class>"
                "<Gender>Female</Gender><UnitModelType>Slim</UnitModelType></UnitType>"
                "</UnitTypes>");
        ReadXml("<OrvaneDefs><MaxEquippedAccessoryCount>2</MaxEquippedAccessoryCount></OrvaneDefs>");
        FinishLoadingAllDefinitions();
        SmartPtr<CFactionConfig> faction;
        faction.Attach(FindFactionByName("Faction_Test"));
        m_Player.SetFaction(faction.Get(), 0);
        m_Rules.SetPlayer(&m_Player);
    }

    // Takes things down in the reverse of their set-up: the rules drop their state while the
    // player still exists, and the player lets go of its faction before the base class clears up
    // the definitions.
    void TearDown() override
    {
        m_Rules.Reset();
        m_Player.SetFaction(nullptr, 0);
        m_AbilityTypes.reset();
        CDefinitionsTest::TearDown();
    }

    static SmartPtr<CUnitType> FindType(const char* name)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(name));
        return type;
    }

    // The page's opening on a copy of the body, without a window.
    void OpenCopyOf(const char* typeName)
    {
        SmartPtr<CUnitType> base = FindType(typeName);
        // A failed ASSERT returns from this helper, not from the test that called it, so the test
        // would carry on with whatever design the rules had before.
        ASSERT_TRUE(base);
        CUnitType* design = new CUnitType(base.Get());
        design->SetKeepAlive(0);
        m_Rules.SetDesign(design);
        // These steps follow the page's own opening. The clothes are noted before the upgrades are
        // converted, the upgrade rows exist before the list is filled from them, and availability
        // comes last so that it also covers a backup weapon just handed out.
        m_Rules.InitAppearanceItems();
        m_Rules.ConvertUpgradesToItems(nullptr);
        m_Rules.BuildUpgradeRows();
        m_Rules.FillDesignList();
        m_Rules.SelectTab(CUnitDesignRules::TAB_WEAPONS);
        m_Rules.EnsureBackupWeapon();
        m_Rules.UpdateRowAvailability();
    }

    // AdjustAbility takes a change, not a new value, so the difference is passed. Going from 2 to
    // 1 traits sends -1.
    void SetTraits(float traits)
    {
        m_Player.AdjustAbility("A_Traits", traits - m_Player.GetAbilityValue("A_Traits"));
    }

    // Overrides the limit of 2 read in SetUp. Call it before OpenCopyOf so that the rows are
    // judged by the new limit.
    static void SetAccessoryLimit(int32_t limit)
    {
        ASSERT_NE(GetGlobalDefs(), nullptr);
        GetGlobalDefs()->MaxEquippedAccessoryCount = limit;
    }

    // Finds a row by the internal name of its item, or of its perk when it has no item. The result
    // is an index into GetChoices, or -1 when no row matches.
    int32_t ChoiceOf(const char* name) const
    {
        const std::vector<SUnitDesignChoice>& choices = m_Rules.GetChoices();
        for (size_t index = 0; index < choices.size(); ++index) {
            const CDataDefObject* subject = choices[index].item != nullptr
                                                ? static_cast<const CDataDefObject*>(choices[index].item)
                                                : static_cast<const CDataDefObject*>(choices[index].perk);
            if (subject != nullptr && std::string(subject->GetInternalName()) == name) {
                return int32_t(index);
            }
        }
        return -1;
    }

    // A name without a row yields a default-made choice instead of an error, so a misspelt name
    // shows up as unexpected field values. Where the absence of a row is the point, tests ask
    // ChoiceOf for -1.
    const SUnitDesignChoice& Choice(const char* name) const
    {
        static const SUnitDesignChoice none;
        const int32_t index = ChoiceOf(name);
        return index >= 0 ? m_Rules.GetChoices()[size_t(index)] : none;
    }

    // The upgrade group whose rule takes the item.
    int32_t GroupFor(const char* itemName) const
    {
        SmartPtr<CGameItemType> item;
        item.Attach(FindGameItemType(itemName, 0));
        const std::vector<SUnitDesignChoice>& upgrades = m_Rules.GetUpgrades();
        for (size_t group = 0; group < upgrades.size(); ++group) {
            // The rule itself is asked, so an item counts as grouped even when it is too heavy to
            // choose. The first rule that accepts the item wins.
            if (upgrades[group].rule->IsCandidateItem(item.Get())) {
                return int32_t(group);
            }
        }
        return -1;
    }

    // Sets the tab before toggling because the tab changes the outcome: a chosen Sword tapped on
    // the weapons tab stays and returns 0, while on the armour tab it is taken off and the result
    // is 1.
    int32_t Tap(const char* name, int32_t tab)
    {
        m_Rules.SetCurrentTab(tab);
        const int32_t index = ChoiceOf(name);
        EXPECT_GE(index, 0) << name << " has no row";
        return m_Rules.ToggleChoice(index);
    }

    // Names of the items on the design, or an empty list when there is no design. They are sorted,
    // so tests compare what is carried and not the order in which it was equipped.
    std::vector<std::string> Carried() const
    {
        std::vector<std::string> names;
        const CUnitType* design = m_Rules.GetDesign();
        for (int32_t index = 0; design != nullptr && index < design->GetEquipmentCount(); ++index) {
            SmartPtr<CGameItemType> item;
            item.Attach(design->GetEquipmentByIndex(index));
            names.emplace_back(item->GetInternalName());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Keeps the rule's own slot order, so a comparison also checks that order: Greatsword has to
    // give weapon and then defence.
    static std::vector<int32_t> RuleSlots(const CEquipmentUpgradeDef& rule)
    {
        std::vector<int32_t> slots;
        for (int32_t index = 0; index < rule.GetEquipmentSlotCount(); ++index) {
            slots.push_back(rule.GetEquipmentSlot(index));
        }
        return slots;
    }

    // Members are destroyed in reverse order, so the rules go before the player they point to.
    std::unique_ptr<CScopedAbilityTypes> m_AbilityTypes;
    CPlayer m_Player;
    CUnitDesignRules m_Rules;
};
} // namespace

// Makes one rule from a sample of each kind of item and checks its slots, criterion, compared stat
// and texts. The text tables have to be in place before any title is asked for.
TEST_F(UnitDesignRulesTest, RulesMadeFromItemsOfEachKind)
{
    CTestTextTables texts;
    texts.SetKeysAsTexts("UnitDesignWnd", {"UpgradeCategoryWeaponRanged", "UpgradeCategoryWeaponMagical",
                                           "UpgradeCategorySlot3", "UpgradeCategorySlot8"});
    texts.Set("UnitDesignWnd", "UpgradeCategoryWeaponOneHand", "One hand, %s");
    texts.Set("UnitDesignWnd", "UpgradeCategoryWeaponTwoHand", "Two hands, %s");
    texts.Set("UnitDesignWnd", "UpgradeDefDescription", "Best %s");
    texts.Set("UnitDesignWnd", "UpgradeDefDescriptionMagical", "Best magic");
    // What one item should produce. A null firstStat means that the rule compares no stat, and a
    // weaponType of -1 that it is not tied to a weapon type.
    struct SCase
    {
        const char* item;
        int32_t kind;
        int32_t criterion;
        int32_t weaponType;
        std::vector<int32_t> slots;
        const char* firstStat;
        const char* title;
        const char* description;
    };
    const SCase cases[] = {
        {"Sword", 1, CEquipmentUpgradeDef::MAXIMIZE_BEST, -1, {ITEM_SLOT_WEAPON}, "UnitStat_Attack_Slash",
         "One hand, Slash", "Best Slash"},
        {"Greatsword", 1, CEquipmentUpgradeDef::MAXIMIZE_BEST, -1, {ITEM_SLOT_WEAPON, ITEM_SLOT_DEFENSE},
         "UnitStat_Attack_Slash", "Two hands, Slash", "Best Slash"},
        {"Bow", 1, CEquipmentUpgradeDef::MAXIMIZE_BEST, WEAPON_TYPE_BOW, {ITEM_SLOT_WEAPON}, "UnitStat_Attack_Pierce",
         "UpgradeCategoryWeaponRanged", "Best Pierce"},
        // No physical attack: every magical attack stat is compared.
        {"Staff", 1, CEquipmentUpgradeDef::MAXIMIZE_BEST, WEAPON_TYPE_STAFF, {ITEM_SLOT_WEAPON},
         "UnitStat_Attack_Fire", "UpgradeCategoryWeaponMagical", "Best magic"},
        {"Breastplate", 2, CEquipmentUpgradeDef::MAXIMIZE_SUM, -1, {ITEM_SLOT_TORSO}, "UnitStat_Defense_Pierce",
         "UpgradeCategorySlot3", "Best Pierce Defense"},
        {"Horse", 6, CEquipmentUpgradeDef::MAXIMIZE_SUM, -1, {ITEM_SLOT_MOUNT}, nullptr, "UpgradeCategorySlot11",
         "Best "},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.item);
        SmartPtr<CGameItemType> item;
        item.Attach(FindGameItemType(c.item, 0));
        ASSERT_TRUE(item);
        int32_t kind = 0;
        SmartPtr<CEquipmentUpgradeDef> rule;
        // The 1 passed here goes with the IsForUpgradeActionOnly value of 1 expected below. The
        // kind comes back through the pointer: 1 for the weapons, 2 for the breastplate, 6 for the
        // horse.
        rule.Attach(MakeUpgradeRule(item.Get(), 1, &kind));
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(rule->GetSelectionCriterion(), c.criterion);
        EXPECT_EQ(rule->GetEquipmentWeaponType(), c.weaponType);
        EXPECT_EQ(RuleSlots(*rule), c.slots);
        EXPECT_EQ(rule->IsForUpgradeActionOnly(), 1);
        // Building a std::string from a null pointer is undefined, so a missing stat is turned
        // into an empty string on both sides before the comparison.
        const char* firstStat = rule->GetComparisonAttribute(0);
        EXPECT_EQ(firstStat != nullptr ? std::string(firstStat) : std::string(),
                  c.firstStat != nullptr ? std::string(c.firstStat) : std::string());
        // No sample yields more than one compared stat. Even Staff, whose rule takes the magical
        // attack stats, ends at one because Fire is the sole magical attack in the catalogue.
        EXPECT_EQ(rule->GetComparisonAttribute(1), nullptr);
        // The mount is left out of this check. Its rule has no stat to compare, which is also why
        // its description stops after "Best ".
        if (c.kind != 6) {
            EXPECT_TRUE(rule->IsCandidateItem(item.Get())) << "a rule takes the item it was made from";
        }
        std::string text;
        GetUpgradeCategoryText(rule.Get(), text);
        // UpgradeCategorySlot11 is not among the texts set at the top of this test, so the horse
        // case expects the key itself back as its title.
        EXPECT_EQ(text, c.title);
        GetUpgradeDescription(rule.Get(), text);
        EXPECT_EQ(text, c.description);
    }

    // A weapon rule whose stat is gone reads as magical and has no description.
    CEquipmentUpgradeDef* orphan = NewOwnedDefChild<CEquipmentUpgradeDef>();
    // The attribute added below names a stat that the catalogue does not define.
    ASSERT_NE(orphan, nullptr);
    orphan->AddEquipmentSlot(ITEM_SLOT_WEAPON);
    orphan->AddComparisonAttribute("UnitStat_Attack_Gone");
    std::string text;
    GetUpgradeCategoryText(orphan, text);
    EXPECT_EQ(text, "UpgradeCategoryWeaponMagical");
    GetUpgradeDescription(orphan, text);
    EXPECT_EQ(text, "");
    // This rule is held by a raw pointer and has to be released by hand. The checks just above are
    // EXPECTs, which do not return early, so the release is reached even when one of them fails.
    orphan->Release();
}

TEST_F(UnitDesignRulesTest, CatalogueGroupsEveryWeaponAndArmourOnce)
{
    OpenCopyOf("Soldier");
    // Head, torso, one-handed slash, two-handed, bow, staff, shield; the
    // clothes, the mount and the rings have none.
    ASSERT_EQ(m_Rules.GetUpgrades().size(), 7u);
    for (const char* item : {"GreatHelm", "Breastplate", "Chainmail", "HeavyMace", "Dagger", "Sword", "Greatsword",
                             "Bow", "Staff", "Shield"}) {
        EXPECT_GE(GroupFor(item), 0) << item;
    }
    // Items share a group when slots and kind of stat agree. Sword and Greatsword both add slash,
    // but the second slot puts Greatsword in a group of its own.
    EXPECT_EQ(GroupFor("Breastplate"), GroupFor("Chainmail"));
    EXPECT_EQ(GroupFor("Dagger"), GroupFor("Sword"));
    EXPECT_NE(GroupFor("Sword"), GroupFor("Greatsword"));
    EXPECT_EQ(GroupFor("Tunic"), -1);

    // A group reads: header, its items by rising score, its upgrade row.
    const std::vector<SUnitDesignListEntry>& list = m_Rules.GetListEntries();
    const int32_t slash = GroupFor("Sword");
    const auto header = std::find_if(list.begin(), list.end(), [slash](const SUnitDesignListEntry& e) {
        return e.what == SUnitDesignListEntry::UPGRADE_HEADER && e.index == slash;
    });
    // Has to stop the test on failure, because the next lines step past the header and read the
    // entry after it.
    ASSERT_NE(header, list.end());
    std::vector<std::string> rows;
    auto entry = header + 1;
    for (; entry != list.end() && entry->what == SUnitDesignListEntry::CHOICE; ++entry) {
        rows.emplace_back(m_Rules.GetChoices()[size_t(entry->index)].item->GetInternalName());
    }
    // Rising slash bonus: 1, 3, 4, 5. HeavyMace is listed although its weight of 30 exceeds the
    // capacity of 20; weight greys a row and does not remove it.
    EXPECT_EQ(rows, (std::vector<std::string>{"Dagger", "Sword", "BroadAxe", "HeavyMace"}));
    ASSERT_NE(entry, list.end());
    EXPECT_EQ(entry->what, SUnitDesignListEntry::UPGRADE);
    EXPECT_EQ(entry->index, slash);
    EXPECT_EQ(Choice("Sword").kind, CUnitDesignRules::TAB_WEAPONS);
    EXPECT_EQ(Choice("Chainmail").kind, CUnitDesignRules::TAB_ARMOUR);
    EXPECT_EQ(Choice("Horse").kind, CUnitDesignRules::TAB_EQUIPMENT);
    EXPECT_EQ(Choice("Tunic").kind, CUnitDesignRules::TAB_CLOTHING);
    // Accessories belong to no slot group and so have the key -1, while clothes are keyed by the
    // slot they fill.
    EXPECT_EQ(Choice("Ring1").groupKey, -1);
    EXPECT_EQ(Choice("Tunic").groupKey, ITEM_SLOT_TORSO);
}

TEST_F(UnitDesignRulesTest, ChosenWeaponStaysOnTheWeaponsTabUntilAnotherReplacesIt)
{
    OpenCopyOf("Soldier");
    ASSERT_EQ(Choice("Sword").chosen, 1);
    // A return of 0 means that the toggle changed nothing.
    EXPECT_EQ(Tap("Sword", CUnitDesignRules::TAB_WEAPONS), 0);
    EXPECT_EQ(Choice("Sword").chosen, 1);
    EXPECT_EQ(Carried(), (std::vector<std::string>{"Sword", "Tunic"}));

    EXPECT_EQ(Tap("Dagger", CUnitDesignRules::TAB_WEAPONS), 1);
    EXPECT_EQ(Carried(), (std::vector<std::string>{"Dagger", "Tunic"}));
    EXPECT_EQ(Choice("Dagger").chosen, 1);
    EXPECT_EQ(Choice("Sword").chosen, 0);
}

TEST_F(UnitDesignRulesTest, WeaponRuleTakesItsSlotsWeaponAndRules)
{
    OpenCopyOf("Soldier");
    // With Sword in the weapon slot and Shield in the defence slot, the two-handed rule below has
    // an item to displace in both of its slots.
    Tap("Shield", CUnitDesignRules::TAB_ARMOUR);
    ASSERT_EQ(Carried(), (std::vector<std::string>{"Shield", "Sword", "Tunic"}));

    const int32_t twoHanded = GroupFor("Greatsword");
    m_Rules.SetCurrentTab(CUnitDesignRules::TAB_WEAPONS);
    EXPECT_EQ(m_Rules.ToggleUpgrade(twoHanded), 1);
    EXPECT_EQ(Carried(), (std::vector<std::string>{"Tunic"})) << "the rule's slots hold no item";
    EXPECT_EQ(Choice("Sword").chosen, 0);
    EXPECT_EQ(Choice("Shield").chosen, 0);
    EXPECT_EQ(m_Rules.GetUpgrades()[size_t(twoHanded)].chosen, 1);

    const int32_t oneHanded = GroupFor("Sword");
    // Both rules claim the weapon slot. The sharing of one slot is enough for the older rule to
    // go, even though that one also covered defence.
    EXPECT_EQ(m_Rules.ToggleUpgrade(oneHanded), 1);
    EXPECT_EQ(m_Rules.GetUpgrades()[size_t(twoHanded)].chosen, 0) << "a rule of the same slot gives way";
    ASSERT_EQ(m_Rules.GetDesign()->GetEquipmentUpgrades().size(), 1u);
    // Compares pointers: the design holds the very rule object shown in the row, not a copy of it.
    EXPECT_EQ(m_Rules.GetDesign()->GetEquipmentUpgrades()[0], m_Rules.GetUpgrades()[size_t(oneHanded)].rule);

    // On the weapons tab the chosen rule stays; choosing a weapon replaces it.
    EXPECT_EQ(m_Rules.ToggleUpgrade(oneHanded), 0);
    EXPECT_EQ(Tap("Dagger", CUnitDesignRules::TAB_WEAPONS), 1);
    EXPECT_TRUE(m_Rules.GetDesign()->GetEquipmentUpgrades().empty());
    EXPECT_EQ(m_Rules.GetUpgrades()[size_t(oneHanded)].chosen, 0);
}

TEST_F(UnitDesignRulesTest, BackupWeaponIsTheFirstLightOneHandedWeapon)
{
    OpenCopyOf("Soldier");
    // The heavy mace comes first but is too heavy; the greatsword takes two slots.
    m_Rules.ClearDesign();
    // Sword is gone after the clear, and the search runs in catalogue order. HeavyMace weighs 30
    // against a capacity of 20, Greatsword needs two slots, and so Dagger is the first that fits.
    EXPECT_EQ(Carried(), (std::vector<std::string>{"Dagger", "Tunic"}));
    EXPECT_EQ(Choice("Dagger").chosen, 1);
    EXPECT_EQ(Choice("Tunic").chosen, 1) << "the clothes come back after a clear";

    // Un-choosing the last weapon off the weapons tab hands out the same one.
    Tap("Sword", CUnitDesignRules::TAB_WEAPONS);
    // The toggle succeeds here because the weapons tab is not the current one. The empty weapon
    // slot is then filled at once, so the design does not end up unarmed.
    EXPECT_EQ(Tap("Sword", CUnitDesignRules::TAB_ARMOUR), 1);
    EXPECT_EQ(Carried(), (std::vector<std::string>{"Dagger", "Tunic"}));
}

// Follows the torso slot through Tunic, Robe, Chainmail and back to Robe. The appearance items
// remember the last clothes chosen, which is how Robe and not the original Tunic returns.
TEST_F(UnitDesignRulesTest, ClothesGiveWayToArmourAndComeBack)
{
    OpenCopyOf("Soldier");
    ASSERT_EQ(m_Rules.GetAppearanceItems().size(), 1u);

    EXPECT_EQ(Tap("Robe", CUnitDesignRules::TAB_CLOTHING), 1);
    EXPECT_EQ(Carried(), (std::vector<std::string>{"Robe", "Sword"}));
    // Choosing Robe replaces the remembered Tunic instead of adding a second entry for the same
    // slot.
    ASSERT_EQ(m_Rules.GetAppearanceItems().size(), 1u);
    EXPECT_STREQ(m_Rules.GetAppearanceItems()[0]->GetInternalName(), "Robe");
    EXPECT_EQ(Choice("Tunic").chosen, 0);

    EXPECT_EQ(Tap("Chainmail", CUnitDesignRules::TAB_ARMOUR), 1);
    EXPECT_EQ(Carried(), (std::vector<std::string>{"Chainmail", "Sword"}));
    EXPECT_EQ(Choice("Robe").chosen, 0);

    // A second tap takes the armour off. Unlike a weapon on the weapons tab, armour can be left
    // unchosen.
    EXPECT_EQ(Tap("Chainmail", CUnitDesignRules::TAB_ARMOUR), 1);
    EXPECT_EQ(Carried(), (std::vector<std::string>{"Robe", "Sword"}));
    EXPECT_EQ(Choice("Robe").chosen, 1);

    // An armour rule holds no item of its own: the clothes stay beneath it
    // for the unit whose rule finds nothing.
    const int32_t torso = GroupFor("Chainmail");
    EXPECT_EQ(m_Rules.ToggleUpgrade(torso), 1);
    EXPECT_EQ(Carried(), (std::vector<std::string>{"Robe", "Sword"}));
    EXPECT_EQ(m_Rules.GetDesign()->GetEquipmentUpgrades().size(), 1u);
    EXPECT_EQ(m_Rules.ToggleUpgrade(torso), 1);
    EXPECT_TRUE(m_Rules.GetDesign()->GetEquipmentUpgrades().empty());
}

TEST_F(UnitDesignRulesTest, AccessoriesStopAtTheLimitUnlessItIsNone)
{
    struct SCase
    {
        int32_t limit;
        std::vector<int32_t> greyedAfterTwo;   // Ring3, Ring4
    };
    // Two rings are worn in each case. A limit of 2 is then used up, 4 leaves room for two more,
    // and -1 stands for no limit and must not be read as a number below 2.
    const SCase cases[] = {{2, {1, 1}}, {-1, {0, 0}}, {4, {0, 0}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.limit);
        SetAccessoryLimit(c.limit);
        // Opens a fresh copy per case, so rings worn under the previous limit do not count towards
        // the next one.
        OpenCopyOf("Soldier");
        Tap("Ring1", CUnitDesignRules::TAB_EQUIPMENT);
        Tap("Ring2", CUnitDesignRules::TAB_EQUIPMENT);
        EXPECT_EQ(Choice("Ring3").greyed, c.greyedAfterTwo[0]);
        EXPECT_EQ(Choice("Ring4").greyed, c.greyedAfterTwo[1]);
        if (c.greyedAfterTwo[0] != 0) {
            EXPECT_EQ(Choice("Ring3").errorKey, "TooltipError_MaxAccessories");
        }
        // The mount is not an accessory, so a full set of rings leaves it free to choose.
        EXPECT_EQ(Choice("Horse").greyed, 0);
    }

    // No limit: every accessory survives a change of body.
    SetAccessoryLimit(-1);
    OpenCopyOf("Soldier");
    for (const char* ring : {"Ring1", "Ring2", "Ring3", "Ring4"}) {
        Tap(ring, CUnitDesignRules::TAB_EQUIPMENT);
    }
    m_Rules.ChangeBody(0);
    ASSERT_NE(m_Rules.GetDesign(), nullptr);
    // All four rings have to be carried over; a change of body that took -1 as a real maximum
    // would drop them.
    EXPECT_EQ(m_Rules.GetDesign()->CountAccessories(), 4);
}

TEST_F(UnitDesignRulesTest, PerksNeedTraitsAndStopAtTheSlots)
{
    CTestTextTables texts;
    texts.Set("UnitDesignWnd", "TooltipError_PerkSlots", "No perk slot left");
    // With no traits the perks are missing from the rows altogether, not merely greyed.
    SetTraits(0.0f);
    OpenCopyOf("Soldier");
    EXPECT_FALSE(m_Rules.HasOfferedPerks());
    EXPECT_EQ(ChoiceOf("Perk_Brave"), -1);

    SetTraits(1.0f);
    // The list was filled while the player had no traits. Changing the ability does not refresh it
    // here, so the rows are rebuilt first and their availability worked out afterwards, as in
    // OpenCopyOf.
    m_Rules.FillDesignList();
    m_Rules.UpdateRowAvailability();
    EXPECT_TRUE(m_Rules.HasOfferedPerks());
    EXPECT_EQ(Choice("Perk_Brave").greyed, 0);
    EXPECT_EQ(Tap("Perk_Brave", CUnitDesignRules::TAB_PERKS), 1);
    EXPECT_EQ(Choice("Perk_Brave").chosen, 1);
    // One trait gives one perk slot. Brave fills it, so the two perks not chosen turn grey while
    // Brave itself can still be taken back.
    EXPECT_EQ(Choice("Perk_Sturdy").greyed, 1);
    EXPECT_EQ(Choice("Perk_Sturdy").errorText, "No perk slot left");
    EXPECT_EQ(Choice("Perk_Untyped").greyed, 1);

    // Taking the perk back frees the slot and clears the error.
    EXPECT_EQ(Tap("Perk_Brave", CUnitDesignRules::TAB_PERKS), 1);
    EXPECT_EQ(Choice("Perk_Sturdy").greyed, 0);
    EXPECT_EQ(Choice("Perk_Sturdy").errorText, "");

    // The typed groups come first, the untyped perks last under "Unknown".
    std::vector<std::string> titles;
    for (const SUnitDesignListEntry& entry : m_Rules.GetListEntries()) {
        if (entry.what == SUnitDesignListEntry::PERK_HEADER) {
            titles.push_back(m_Rules.GetPerkGroups()[size_t(entry.index)].title);
        }
    }
    // Offence, Defence and the untyped group give three headers.
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles.back(), "Unknown");
}

TEST_F(UnitDesignRulesTest, GroupWithEveryItemGreyedGreysItsRule)
{
    OpenCopyOf("Soldier");
    // GreatHelm weighs 25, more than the whole capacity of 20, so it is greyed whatever else is
    // worn.
    EXPECT_EQ(Choice("GreatHelm").greyed, 1);
    EXPECT_EQ(Choice("GreatHelm").errorKey, "TooltipError_Overencumbered");
    EXPECT_EQ(Choice("HeavyMace").errorKey, "TooltipError_Overencumbered");
    const SUnitDesignChoice& head = m_Rules.GetUpgrades()[size_t(GroupFor("GreatHelm"))];
    EXPECT_EQ(head.greyed, 1);
    EXPECT_EQ(head.errorKey, "TooltipError_NoUpgrade");
    // The torso group stays open because Chainmail and Breastplate, with weights of 3 and 5, still
    // fit.
    EXPECT_EQ(m_Rules.GetUpgrades()[size_t(GroupFor("Chainmail"))].greyed, 0);
}

// Changes first to the same body with enough traits, where nothing should be lost, and then to a
// slimmer body with fewer traits, where the axe and one perk have to go.
TEST_F(UnitDesignRulesTest, ChangingTheBodyKeepsWhatItCan)
{
    SetTraits(2.0f);
    OpenCopyOf("Soldier");
    Tap("BroadAxe", CUnitDesignRules::TAB_WEAPONS);
    Tap("Chainmail", CUnitDesignRules::TAB_ARMOUR);
    Tap("Perk_Brave", CUnitDesignRules::TAB_PERKS);
    Tap("Perk_Sturdy", CUnitDesignRules::TAB_PERKS);
    ASSERT_EQ(m_Rules.GetDesign()->GetAbilityBonusOptionCount(), 2);
    // Taken from the base type, so the expected count follows the catalogue. A body change that
    // copied the old design's modifiers on top of the new body's own would give twice this number.
    const size_t ownModifiers = FindType("Soldier")->GetModifiers().size();

    // The same body again: its own modifier is not added a second time.
    m_Rules.ChangeBody(0);
    ASSERT_NE(m_Rules.GetDesign(), nullptr);
    EXPECT_EQ(m_Rules.GetDesign()->GetModifiers().size(), ownModifiers);
    EXPECT_EQ(m_Rules.GetDesign()->GetAbilityBonusOptionCount(), 2);
    std::vector<std::string> carried = Carried();
    EXPECT_NE(std::find(carried.begin(), carried.end(), "BroadAxe"), carried.end());

    // The slim body cannot hold the broad axe and has one perk slot now.
    SetTraits(1.0f);
    m_Rules.ChangeBody(1);
    ASSERT_NE(m_Rules.GetDesign(), nullptr);
    EXPECT_EQ(m_Rules.GetDesign()->GetUnitModelType(), "Slim");
    carried = Carried();
    EXPECT_EQ(std::find(carried.begin(), carried.end(), "BroadAxe"), carried.end());
    // Chainmail names no art definition that ties it to a body, so it passes to the slim one.
    EXPECT_NE(std::find(carried.begin(), carried.end(), "Chainmail"), carried.end());
    EXPECT_NE(std::find(carried.begin(), carried.end(), "Dagger"), carried.end()) << "a backup weapon";
    // Holds whether the axe has no row at all or has one that is not listed. The index is tested
    // first, so IsChoiceListed is not called with -1.
    EXPECT_EQ(ChoiceOf("BroadAxe") >= 0 && m_Rules.IsChoiceListed(ChoiceOf("BroadAxe")), false);
    EXPECT_EQ(m_Rules.GetDesign()->GetAbilityBonusOptionCount(), 1);
    // The sum accepts either perk as the survivor; the test fixes how many are kept, not which.
    EXPECT_EQ(Choice("Perk_Brave").chosen + Choice("Perk_Sturdy").chosen, 1);
}

// Saving adds a rule for worn weapons and armour next to the items themselves, and the file has to
// bring both back.
TEST_F(UnitDesignRulesTest, SavedSwordAndBreastplateCarryTwoUpgradeActionRules)
{
    OpenCopyOf("Soldier");
    Tap("Breastplate", CUnitDesignRules::TAB_ARMOUR);
    m_Rules.PrepareUpgradesForSave();
    CUnitType* design = m_Rules.GetDesign();
    EXPECT_EQ(Carried(), (std::vector<std::string>{"Breastplate", "Sword"}));
    // One rule stems from Sword and one from Breastplate. Tunic had already given way to the
    // armour.
    ASSERT_EQ(design->GetEquipmentUpgrades().size(), 2u);

    // The card editor names the design before it is written.
    design->SetInternalName("Saved_Design", 1);
    CScratchFolder user;
    // Stops the test if the write fails, as the rest depends on the file. The path for reading is
    // built from the same folder and design name.
    ASSERT_EQ(design->WriteDesignFile(user.Path().c_str(), "Saved Design", 0), S_OK);
    SmartPtr<CUnitType> read;
    read.Attach(CUnitType::ReadDesignFile(CUnitType::MakeDesignFilePath(user.Path().c_str(), "Saved Design").c_str()));
    ASSERT_TRUE(read);
    std::vector<std::vector<int32_t>> slots;
    for (const CEquipmentUpgradeDef* rule : read->GetEquipmentUpgrades()) {
        EXPECT_EQ(rule->IsForUpgradeActionOnly(), 1);
        slots.push_back(RuleSlots(*rule));
    }
    // Sorted so that the order of the rules in the file does not matter. The expected list has
    // torso first, which relies on its slot value being lower than that of the weapon slot.
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<std::vector<int32_t>>{{ITEM_SLOT_TORSO}, {ITEM_SLOT_WEAPON}}));
    EXPECT_EQ(read->GetEquipmentCount(), 2);

    // A chosen rule is saved as it is; only the clothes stay beneath it.
    OpenCopyOf("Soldier");
    m_Rules.ToggleUpgrade(GroupFor("Chainmail"));
    m_Rules.PrepareUpgradesForSave();
    EXPECT_EQ(Carried(), (std::vector<std::string>{"Sword", "Tunic"}));
    int32_t forActionsOnly = 0;
    for (const CEquipmentUpgradeDef* rule : m_Rules.GetDesign()->GetEquipmentUpgrades()) {
        forActionsOnly += rule->IsForUpgradeActionOnly();
    }
    EXPECT_EQ(m_Rules.GetDesign()->GetEquipmentUpgrades().size(), 2u);
    // Two rules are present, but the flag adds up to 1: the rule made from Sword for the save
    // carries it, and the torso rule chosen on the page does not. Tunic yields no rule.
    EXPECT_EQ(forActionsOnly, 1);
}

// Two percent around a scale of 2 is 2 * 0.98 = 1.96 up to 2 * 1.02 = 2.04. The fixed seed makes
// the draws repeat from run to run.
TEST_F(UnitDesignRulesTest, NewBodyScaleStaysWithinTwoPercent)
{
    platform::CrtSrand(3);
    // Both start outside the possible range, on the wrong side, so the first draw replaces them.
    float low = 10.0f;
    float high = 0.0f;
    for (int32_t draw = 0; draw < 2000; ++draw) {
        const float scale = DrawDesignModelScale(2.0f);
        low = std::min(low, scale);
        high = std::max(high, scale);
    }
    EXPECT_GE(low, 1.96f);
    EXPECT_LE(high, 2.04f);
    // The two outer margins are 0.005 wide in a range of 0.08. Draws that stuck to the middle, or
    // to the base scale, would pass the limits above but fail here.
    EXPECT_LT(low, 1.965f) << "the draws spread over the range";
    EXPECT_GT(high, 2.035f);

    // Soldier has a ModelScale of 2, so the same limits apply to the design that is rolled.
    ASSERT_EQ(m_Rules.RandomizeDesign(0), 1);
    CUnitType* design = m_Rules.GetDesign();
    EXPECT_GE(design->GetModelScale(), 1.96f);
    EXPECT_LE(design->GetModelScale(), 2.04f);
    EXPECT_EQ(design->GetInfoCardBackgroundName(), nullptr);
    EXPECT_TRUE(design->GetEquipmentUpgrades().empty());

    // One game seed rolls the same body.
    platform::CrtSrand(7);
    m_Rules.RandomizeDesign(1);
    const float first = m_Rules.GetDesign()->GetModelScale();
    platform::CrtSrand(7);
    m_Rules.RandomizeDesign(1);
    // An exact comparison of floats is right here, since the same seed has to lead through the
    // same calculation to the same value.
    EXPECT_EQ(m_Rules.GetDesign()->GetModelScale(), first);
}

TEST_F(UnitDesignRulesTest, NoBodyWithoutAPlayerOrABaseType)
{
    // These rules never get a player, so there is no faction to take a body from: the call reports
    // 0 and leaves no design behind.
    CUnitDesignRules rules;
    EXPECT_EQ(rules.RandomizeDesign(0), 0);
    EXPECT_EQ(rules.GetDesign(), nullptr);
    // The third body is not named: the faction's male type stands in.
    EXPECT_EQ(m_Rules.RandomizeDesign(2), 1);
    // Broad is the model type of Soldier, which the faction names as its MaleUnitType.
    EXPECT_EQ(m_Rules.GetDesign()->GetUnitModelType(), "Broad");
}
