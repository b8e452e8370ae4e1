/*
 * Checks what a unit wears and what follows from it: its weapon stance, which worn items a new one
 * displaces, the price and effect of a weapon upgrade, and the key of its appearance. The fixture
 * feeds small XML definitions to the loaders before each test and keeps the resulting unit type
 * for building units. Tests that need an owner to pay, or a world to look one up in, build that
 * world themselves and give units their owner before equipping them. Item lookups hand out counted
 * references, so the helpers and tests pair each lookup with a release.
 */
#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/GameItemTypeTestSupport.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// Weapons, armour and a unit type with a weapon upgrade rule; a world whose
// player 0 has gold and metal to pay for upgrades.
class UnitEquipmentTest : public CGameItemTypeTest
{
protected:
    void SetUp() override
    {
        CGameItemTypeTest::SetUp();
        InstallGameDefinitionSeams();
        ReadXml("<ResourceTypes><ResourceType InternalName='Gold'><Type>Gold</Type><Stored>true</Stored>"
                "</ResourceType><ResourceType InternalName='Metal'><Type>Metal</Type><Stored>true</Stored>"
                "</ResourceType></ResourceTypes>");
        // 100 is the neutral level, because upgrade prices are multiplied by this ability over
        // 100. The 50 cases in the cost test move away from this default.
        ReadXml("<PlayerAbilityTypes><PlayerAbilityType InternalName='A_UnitUpgrades'><DefaultValue>100"
                "</DefaultValue></PlayerAbilityType></PlayerAbilityTypes>");
        ReadXml("<UnitGroupings><UnitGroupingType InternalName='Four'><TroopCount>4</TroopCount>"
                "</UnitGroupingType></UnitGroupings>");
        // Attack values run from 0 to 6 so that upgrades have something to compare. Bow and Pike
        // pass a string that closes one Type element and opens another, which gives them both the
        // Weapon and the Defense slot. Only the axe carries a worth and a metal cost, which the
        // price test computes with.
        ReadXml("<GameItemTypes>" + Item("Sword", "Weapon", "OneHanded", "2", "") +
                Item("Axe", "Weapon", "OneHanded", "5", "<Worth>90</Worth>" + ItemCostXml("Metal", "4")) +
                Item("Spear", "Weapon", "Spear", "3", "") + Item("Bow", "Weapon</Type><Type>Defense", "Bow", "4", "") +
                Item("Shield", "Defense", "Shield", "1", "") + Item("Pike", "Weapon</Type><Type>Defense", "", "6", "") +
                Item("Helm", "Head", "", "1", "") + Item("Banner", "", "", "0", "") + "</GameItemTypes>");
        // Spearman starts with the sword (attack 2) and has one upgrade rule, for the Weapon slot,
        // compared by attack. The tests reach it through ACTION_UPGRADE_WEAPONS.
        ReadXml("<UnitTypes><UnitType InternalName='Spearman'><Equipment>Sword</Equipment>"
                "<EquipmentUpgradeDef><EquipmentSlot>Weapon</EquipmentSlot><ForUpgradeActionOnly>1"
                "</ForUpgradeActionOnly><ComparisonAttribute>UnitStat_Attack</ComparisonAttribute>"
                "</EquipmentUpgradeDef></UnitType></UnitTypes>");
        // Runs after all the reads, since the definitions refer to each other by name, as Spearman
        // does to Sword and the axe to Metal.
        FinishLoadingAllDefinitions();
        m_Type.Attach(FindUnitTypeByName("Spearman"));
        ASSERT_TRUE(m_Type);
    }

    void TearDown() override
    {
        // The fixture object is destroyed only after TearDown returns, so the type is let go here,
        // before the definitions behind it are torn down.
        m_Type = nullptr;
        // Some tests never make a world, and the cost test destroys its own after each case. A
        // failed ASSERT there returns early and leaves one behind, which this picks up.
        if (GetWorld() != nullptr) {
            DestroyWorldObject();
        }
        UninstallGameDefinitionSeams();
        CGameItemTypeTest::TearDown();
    }

    // Builds one item's XML. An empty slots or weapon string leaves that element out altogether,
    // so Banner gets no slot and Helm no weapon type; extra is inserted as raw XML.
    static std::string Item(const char* name, const char* slots, const char* weapon, const char* attack,
                            const std::string& extra)
    {
        std::string body = std::string("<GameItemType InternalName='") + name + "'>";
        if (slots[0] != '\0') {
            body += std::string("<Type>") + slots + "</Type>";
        }
        if (weapon[0] != '\0') {
            body += std::string("<WeaponType>") + weapon + "</WeaponType>";
        }
        return body + "<CanBeEquipped>1</CanBeEquipped>" + extra + ItemStatModifierXml("UnitStat_Attack", attack) +
               "</GameItemType>";
    }

    // Returns one entry per name, in order, with null for an unknown name. The caller owns the
    // references and must release them.
    static std::vector<CGameItemType*> Items(const std::vector<const char*>& names)
    {
        std::vector<CGameItemType*> items;
        for (const char* name : names) {
            items.push_back(FindGameItemType(name, 0));
        }
        return items;
    }

    static std::vector<std::string> EquipmentNames(const CUnit& unit)
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < unit.GetEquipmentCount(); ++i) {
            // Attach takes over the reference that GetEquipmentItem returns, so it is released at
            // the end of each pass.
            SmartPtr<CGameItemType> item;
            item.Attach(unit.GetEquipmentItem(i));
            names.emplace_back(item->GetInternalName());
        }
        return names;
    }

    // A world whose player 0 holds gold and metal, with "A_UnitUpgrades" at
    // percent.
    static CPlayer* MakeWorld(float upgradePercent)
    {
        CreateWorldObject();
        CPlayer* player = new CPlayer();
        GetWorld()->AddPlayer(player);
        player->SetResourceAmount("Gold", 500.0f, 1);
        player->SetResourceAmount("Metal", 500.0f, 1);
        // AdjustAbility takes a change, not a target, so the current value is subtracted: asking
        // for 50 with the default of 100 passes -50.
        player->AdjustAbility("A_UnitUpgrades", upgradePercent - player->GetAbilityValue("A_UnitUpgrades"));
        return player;
    }

    // Sums entries per resource, so the order of the costs and several entries for one resource do
    // not matter. An entry with amount 0 still appears in the map.
    static std::map<std::string, float> CostMap(const std::vector<CResourceQuantity>& costs)
    {
        std::map<std::string, float> out;
        for (const CResourceQuantity& entry : costs) {
            out[entry.GetResourceName()] += entry.GetAmount();
        }
        return out;
    }

    SmartPtr<CUnitType> m_Type;
};
} // namespace

// The stance the characters take: a shield turns a spear into spear and
// shield and anything else into a shield; without a shield the last weapon
// decides.
TEST_F(UnitEquipmentTest, WeaponStanceFollowsWeaponsAndShield)
{
    struct SCase
    {
        const char* name;
        std::vector<const char*> worn;
        int32_t stance;
    };
    const SCase cases[] = {
        {"spear and shield", {"Spear", "Shield"}, WEAPON_TYPE_SPEAR_AND_SHIELD},
        {"bow and shield", {"Shield", "Bow"}, WEAPON_TYPE_SHIELD},
        {"shield alone", {"Shield"}, WEAPON_TYPE_SHIELD},
        {"nothing that is a weapon", {"Helm"}, 0},
        {"two weapons: the later one", {"Sword", "Spear"}, WEAPON_TYPE_SPEAR},
    };
    // One unit serves all cases, so SetEquipment has to replace the earlier set: the helm case
    // expects 0 right after the shield was worn.
    UnitPtr<CUnit> unit(new CUnit(m_Type.Get(), nullptr, nullptr));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CGameItemType*> items = Items(c.worn);
        unit->SetEquipment(items);
        ReleaseAllAndClear(items);
        EXPECT_EQ(unit->GetWeaponStance(), c.stance);
    }
}

// A new item pushes out the first item worn in each of its slots: an item
// holding two slots goes once; an item without slots pushes nothing out.
TEST_F(UnitEquipmentTest, NewItemsPushOutTheItemsOfTheirSlots)
{
    struct SCase
    {
        const char* name;
        std::vector<const char*> worn;
        std::vector<const char*> added;
        std::vector<std::string> expected;
    };
    const SCase cases[] = {
        {"two-slot item displaces sword and shield", {"Sword", "Shield", "Helm"}, {"Pike"}, {"Helm", "Pike"}},
        {"two-slot item displaced once", {"Bow", "Helm"}, {"Pike"}, {"Helm", "Pike"}},
        {"slotless item appended", {"Sword"}, {"Banner"}, {"Sword", "Banner"}},
        {"null entry skipped", {"Sword"}, {"NoSuchItem", "Axe"}, {"Axe"}},
    };
    UnitPtr<CUnit> unit(new CUnit(m_Type.Get(), nullptr, nullptr));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CGameItemType*> worn = Items(c.worn);
        unit->SetEquipment(worn);
        ReleaseAllAndClear(worn);
        std::vector<CGameItemType*> added = Items(c.added);
        unit->EquipItems(added);
        // The entry for NoSuchItem is null, hence the check before each release.
        for (CGameItemType* item : added) {
            if (item != nullptr) {
                item->Release();
            }
        }
        // Order counts here: the items that stay keep their order and the new one goes to the end.
        EXPECT_EQ(EquipmentNames(*unit), c.expected);
    }
}

// The price of the weapon upgrade to the axe: its metal and a ninth of its
// worth in gold, times the grouping's troops, times "A_UnitUpgrades" / 100.
// Once the axe is worn nothing is offered, and the gold entry is still there.
TEST_F(UnitEquipmentTest, UpgradeCostScalesByTroopsAndTheOwnersUpgradeAbility)
{
    struct SCase
    {
        const char* name;
        float percent;
        bool fourTroops;
        float metal;
        float gold;
    };
    // Worked for the last case: gold is 90 / 9 = 10, times 4 troops, times 50 / 100, giving 20;
    // metal is 4 * 4 * 0.5 = 8. The player's 500 of each then drop to 480 and 492.
    const SCase cases[] = {
        {"plain", 100.0f, false, 4.0f, 10.0f},
        {"A_UnitUpgrades 50 halves", 50.0f, false, 2.0f, 5.0f},
        {"4 troops", 100.0f, true, 16.0f, 40.0f},
        {"4 troops at 50", 50.0f, true, 8.0f, 20.0f},
    };
    SmartPtr<CUnitGroupingType> four;
    four.Attach(FindUnitGroupingType("Four"));
    ASSERT_TRUE(four);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWorld(c.percent);
        UnitPtr<CUnit> unit(new CUnit(m_Type.Get(), c.fourTroops ? four.Get() : nullptr, nullptr));
        unit->SetOwner(0);
        ASSERT_EQ(unit->InitEquipment(-1), 1);
        ASSERT_EQ(EquipmentNames(*unit), std::vector<std::string>{"Sword"});
        EXPECT_TRUE(unit->CanPerformActionByItself(CUnit::ACTION_UPGRADE_WEAPONS));
        EXPECT_EQ(unit->HasEquipmentUpgrade(CUnit::ACTION_UPGRADE_WEAPONS), 1);

        std::vector<CResourceQuantity> costs;
        std::vector<CGameItemType*> offered;
        unit->CalculateUpgradeCost(costs, CUnit::ACTION_UPGRADE_WEAPONS, &offered);
        ASSERT_EQ(offered.size(), 1u);
        // The pike has the higher attack, 6 against 5, yet the axe alone is expected, so attack is
        // not the only thing that decides an offer.
        EXPECT_STREQ(offered[0]->GetInternalName(), "Axe");
        ReleaseAllAndClear(offered);
        EXPECT_EQ(CostMap(costs), (std::map<std::string, float>{{"Gold", c.gold}, {"Metal", c.metal}}));

        EXPECT_EQ(unit->UpgradeEquipment(CUnit::ACTION_UPGRADE_WEAPONS), 1);
        EXPECT_EQ(EquipmentNames(*unit), std::vector<std::string>{"Axe"});
        CPlayer* owner = GetWorld()->GetPlayer(0);
        EXPECT_FLOAT_EQ(owner->GetResourceAmount("Gold"), 500.0f - c.gold);
        EXPECT_FLOAT_EQ(owner->GetResourceAmount("Metal"), 500.0f - c.metal);

        EXPECT_EQ(unit->HasEquipmentUpgrade(CUnit::ACTION_UPGRADE_WEAPONS), 0);
        // CostMap adds entries up, so the first price must be gone before the second is taken.
        costs.clear();
        unit->CalculateUpgradeCost(costs, CUnit::ACTION_UPGRADE_WEAPONS, nullptr);
        EXPECT_EQ(CostMap(costs), (std::map<std::string, float>{{"Gold", 0.0f}}));
        // The unit is owned by a player of this world, so it goes first; left to its scope, it
        // would outlive the world. The next case then starts with a fresh 500 of each resource.
        unit.reset();
        DestroyWorldObject();
    }
}

// Two units of one type, owner and upgraded items share a portrait; a new
// owner gives a new key once it is computed again.
TEST_F(UnitEquipmentTest, AppearanceKeyNamesTypeOwnerAndUpgradedItems)
{
    MakeWorld(100.0f);
    // Becomes player 1, the new owner further down.
    GetWorld()->AddPlayer(new CPlayer());
    UnitPtr<CUnit> first(new CUnit(m_Type.Get(), nullptr, nullptr));
    UnitPtr<CUnit> second(new CUnit(m_Type.Get(), nullptr, nullptr));
    for (CUnit* unit : {first.get(), second.get()}) {
        unit->SetOwner(0);
        unit->InitEquipment(-1);
    }
    EXPECT_NE(first->GetAppearanceKey(), -1);
    EXPECT_EQ(first->GetAppearanceKey(), second->GetAppearanceKey());
    const int32_t before = second->GetAppearanceKey();
    // The key is read next without a call to UpdateAppearanceKey, so the upgrade itself has to
    // refresh it.
    second->UpgradeEquipment(CUnit::ACTION_UPGRADE_WEAPONS);
    EXPECT_NE(second->GetAppearanceKey(), before) << "the axe is worn in the rule's slot";
    first->SetOwner(1);
    // Read after the change of owner and still the old key: SetOwner does not recompute it, or the
    // update below would make no difference and the last check would fail.
    const int32_t stale = first->GetAppearanceKey();
    first->UpdateAppearanceKey();
    EXPECT_NE(first->GetAppearanceKey(), stale);
}

// Without an owner the upgrades cannot be looked up: InitEquipment warns
// and equips the type's own items; a unit without a type is refused.
TEST_F(UnitEquipmentTest, InitEquipmentWarnsWithoutOwnerOrType)
{
    MakeWorld(100.0f);
    CTestLog log;
    // No SetOwner call follows, although a world with a player exists, so the missing owner is the
    // sole cause of the warning.
    UnitPtr<CUnit> unit(new CUnit(m_Type.Get(), nullptr, nullptr));
    EXPECT_EQ(unit->GetEquipmentCount(), 0u) << "a type with upgrade rules waits for an owner";
    EXPECT_EQ(unit->InitEquipment(-1), 1);
    EXPECT_EQ(log.Count("has no owner! Equipment upgrades will not be able to be found"), 1u);
    EXPECT_EQ(EquipmentNames(*unit), std::vector<std::string>{"Sword"});
    UnitPtr<CUnit> bare(new CUnit(nullptr, nullptr, nullptr));
    EXPECT_EQ(bare->InitEquipment(0), 0);
    EXPECT_EQ(log.Count("has no unit type!  No equipment can be set"), 1u);
}
