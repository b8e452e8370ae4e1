/*
 * Loads item types, unit types and upgrade rules from small XML texts and checks which equipment a
 * unit ends up with, from its base list to the search for the best item a player can pay for. The
 * fixture loads a shared stock of items, and a test adds further definitions through ReadXml or
 * ReadUnit before it queries them. Much of the checking concerns reference counts, because several
 * calls hand back items or rules that the caller must release. The last test feeds hand-written
 * binary records to the rule loader to pin down its version handling and slot range check.
 */
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefinitionStream.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/RandomItemPicker.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/GameItemTypeTestSupport.h"
#include "tests/game/Defs/TechTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Item types and unit types read from small elements; a world with one
// player for the equipment a player's units get.
class UnitTypeEquipmentTest : public CGameItemTypeTest
{
protected:
    // Order matters here: the base fixture comes first, then the seams, then Gold before the items
    // priced in it. FinishLoadingAllDefinitions runs last, once all the definitions have been
    // read.
    void SetUp() override
    {
        CGameItemTypeTest::SetUp();
        // Players find their resource types through the definition seams.
        InstallGameDefinitionSeams();
        ReadXml("<ResourceTypes><ResourceType InternalName='Gold'><Type>Gold</Type><Stored>true</Stored></ResourceType>"
                "</ResourceTypes>");
        // The attack and defense bonuses are chosen so that each search has one clear winner:
        // Sword 2, Axe 5, Greatsword 7, Bow 8, GoldBlade 9. The text "Weapon</Type><Type>Defense"
        // closes one Type element and opens another, which gives Greatsword and Bow two slots
        // each. Token is the one item that can't be equipped.
        ReadXml("<GameItemTypes>" + Item("Sword", "Weapon", "<WeaponType>OneHanded</WeaponType>", "UnitStat_Attack", "2") +
                Item("Axe", "Weapon", "<WeaponType>OneHanded</WeaponType>", "UnitStat_Attack", "5") +
                Item("GoldBlade", "Weapon", "<WeaponType>OneHanded</WeaponType>" + ItemCostXml("Gold", "10"),
                     "UnitStat_Attack", "9") +
                Item("Greatsword", "Weapon</Type><Type>Defense", "<WeaponType>TwoHanded</WeaponType>",
                     "UnitStat_Attack", "7") +
                Item("Bow", "Weapon</Type><Type>Defense", "<WeaponType>Bow</WeaponType>", "UnitStat_Attack", "8") +
                Item("Shield", "Defense", "<WeaponType>Shield</WeaponType>", "UnitStat_Defense", "2") +
                Item("Mask", "Face", "", "UnitStat_Defense", "1") + Item("Veil", "Face", "", "UnitStat_Defense", "1") +
                Item("Helm", "Head", "", "UnitStat_Defense", "1") +
                "<GameItemType InternalName='Token'><Type>Head</Type><CanBeEquipped>0</CanBeEquipped></GameItemType>"
                "</GameItemTypes>");
        FinishLoadingAllDefinitions();
    }

    // Takes things down in the reverse order of SetUp. The null check is needed because some tests
    // never make a world or have already destroyed theirs, while others leave it for this method
    // to remove, and it must go while the seams are still installed.
    void TearDown() override
    {
        if (GetWorld() != nullptr) {
            DestroyWorldObject();
        }
        UninstallGameDefinitionSeams();
        CGameItemTypeTest::TearDown();
    }

    // Pastes its arguments into the XML unescaped, and callers rely on that: slots may carry a
    // second Type element, and extra may carry whole child elements such as a weapon type, a cost
    // or a further stat modifier.
    static std::string Item(const char* name, const char* slots, const std::string& extra, const char* stat,
                            const char* bonus)
    {
        return std::string("<GameItemType InternalName='") + name + "'><Type>" + slots +
               "</Type><CanBeEquipped>1</CanBeEquipped>" + extra + ItemStatModifierXml(stat, bonus) +
               "</GameItemType>";
    }

    // Reads the body as the unit type Spearman, then looks it up by name. Attach takes over the
    // reference the lookup returns instead of adding one. The result tests false if no such type
    // was registered, so callers assert it before use.
    static SmartPtr<CUnitType> ReadUnit(const std::string& body)
    {
        ReadXml("<UnitTypes><UnitType InternalName='Spearman'>" + body + "</UnitType></UnitTypes>");
        FinishLoadingAllDefinitions();
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName("Spearman"));
        return type;
    }

    // Copies the names out and leaves the reference counts alone, so the caller still has to
    // release the items afterwards.
    static std::vector<std::string> Names(const std::vector<CGameItemType*>& items)
    {
        std::vector<std::string> names;
        for (const CGameItemType* item : items) {
            names.emplace_back(item->GetInternalName());
        }
        return names;
    }

    // Unlike Names, this takes over a reference for each item it fetches; the SmartPtr drops it at
    // the end of each pass, so listing the equipment leaves the counts unchanged.
    static std::vector<std::string> EquipmentNames(const CUnitType& type)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < type.GetEquipmentCount(); ++i) {
            SmartPtr<CGameItemType> item;
            item.Attach(type.GetEquipmentByIndex(i));
            names.emplace_back(item->GetInternalName());
        }
        return names;
    }

    // A world whose player 0 holds that much gold.
    static void MakeWorldWithPlayer(float gold)
    {
        // The player is the first one added to a fresh world, which is what makes its index 0. A
        // caller that needs another balance destroys this world before calling again.
        CreateWorldObject();
        CPlayer* player = new CPlayer();
        GetWorld()->AddPlayer(player);
        player->SetResourceAmount("Gold", gold, 1);
    }
};

// The rule names a single slot and no weapon type. Both matter to the search: they keep out the
// two-slot Greatsword and the Bow although each has more attack than the Axe.
const char* const WEAPON_RULE = "<EquipmentUpgradeDef><EquipmentSlot>Weapon</EquipmentSlot>"
                                "<ComparisonAttribute>UnitStat_Attack</ComparisonAttribute></EquipmentUpgradeDef>";
} // namespace

// Adding an item first removes whatever shares a slot with it. In the first case Greatsword takes
// Weapon and Defense, so Sword and Shield both go, Helm stays and Greatsword is appended. A face
// item goes to the front instead, so Veil replaces Mask there and Sword remains second.
TEST_F(UnitTypeEquipmentTest, EachSlotHoldsOneItemAndFaceItemsComeFirst)
{
    struct SCase
    {
        const char* name;
        std::vector<const char*> added;
        std::vector<std::string> expected;
    };
    const SCase cases[] = {
        {"two-handed displaces weapon and shield", {"Sword", "Shield", "Helm", "Greatsword"}, {"Helm", "Greatsword"}},
        {"face goes first", {"Sword", "Mask"}, {"Mask", "Sword"}},
        {"second face replaces the first", {"Mask", "Sword", "Veil"}, {"Veil", "Sword"}},
        {"not equippable never added", {"Token", "Helm"}, {"Helm"}},
        {"missing item skipped", {"Nothing", "Sword"}, {"Sword"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CUnitType> type(new CUnitType());
        type->SetKeepAlive(0);   // in no registry: the test's reference alone keeps it
        for (const char* name : c.added) {
            SmartPtr<CGameItemType> item = FindItem(name);
            type->AddEquipment(item.Get());
        }
        EXPECT_EQ(EquipmentNames(*type), c.expected);
    }
}

// Counts the references a unit type holds on one item. The equipment list and the auto-create list
// hold one each, and a duplicate auto-create entry is dropped without taking another, which gives
// before + 2. A copy takes its own two, before + 4, and resetting the original gives two back.
TEST_F(UnitTypeEquipmentTest, EquipmentReleasesItsReferences)
{
    SmartPtr<CGameItemType> sword = FindItem("Sword");
    // The baseline already includes the reference held by the test itself, so later checks compare
    // differences and not absolute counts.
    const int32_t before = sword->GetRefCount();
    {
        // The inner scope ends both unit types before the final check. Without SetKeepAlive(0)
        // they would outlive their smart pointers and the count could not return to the baseline.
        SmartPtr<CUnitType> type(new CUnitType());
        type->SetKeepAlive(0);
        type->AddEquipment(sword.Get());
        type->AddAutoCreateEquipment(sword.Get());
        type->AddAutoCreateEquipment(sword.Get());
        EXPECT_EQ(type->GetAutoCreateEquipmentCount(), 1);
        EXPECT_EQ(sword->GetRefCount(), before + 2);
        SmartPtr<CUnitType> copy(new CUnitType(type.Get()));
        copy->SetKeepAlive(0);
        EXPECT_EQ(sword->GetRefCount(), before + 4);
        type->ResetToDefaults();
        EXPECT_EQ(type->GetEquipmentCount(), 0);
        EXPECT_EQ(sword->GetRefCount(), before + 2);
    }
    EXPECT_EQ(sword->GetRefCount(), before);
}

// Follows one unit through four situations. With no gold the Axe, attack 5, replaces the Sword,
// attack 2, because the GoldBlade costs 10; with 50 gold the GoldBlade wins with 9. The new weapon
// comes after Shield and Helm, since the Sword's entry is removed and the replacement appended.
TEST_F(UnitTypeEquipmentTest, PlayersUnitGetsTheBestItemItCanPay)
{
    CTestLog log;
    // The rule is wrapped in std::string because two plain character pointers can't be joined with
    // +.
    SmartPtr<CUnitType> type = ReadUnit("<Equipment>Sword</Equipment><Equipment>Shield</Equipment>"
                                        "<Equipment>Helm</Equipment>" +
                                        std::string(WEAPON_RULE));
    ASSERT_TRUE(type);
    struct SCase
    {
        const char* name;
        bool world;
        float gold;
        int32_t playerIndex;
        std::vector<std::string> expected;
    };
    const SCase cases[] = {
        // The bow is refused (no weapon type asked for), the greatsword
        // needs both hands: the search only fields one-handed blades.
        {"no world: the base equipment", false, 0.0f, 0, {"Sword", "Shield", "Helm"}},
        {"player without gold: the best free item", true, 0.0f, 0, {"Shield", "Helm", "Axe"}},
        {"player with gold: the golden blade", true, 50.0f, 0, {"Shield", "Helm", "GoldBlade"}},
        {"missing player: no cost test", true, 0.0f, 7, {"Shield", "Helm", "GoldBlade"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.world) {
            MakeWorldWithPlayer(c.gold);
        }
        std::vector<CGameItemType*> items;
        // Starting at -1 shows that the call really writes 0 and does not merely leave the
        // variable alone.
        int32_t missingWeapon = -1;
        type->GetEquipmentForPlayer(items, c.playerIndex, &missingWeapon);
        EXPECT_EQ(Names(items), c.expected);
        EXPECT_EQ(missingWeapon, 0);
        // GetEquipmentForPlayer fills the vector with references owned by the caller. They are
        // released after the name check, which still reads the items.
        for (CGameItemType* item : items) {
            item->Release();
        }
        // The next case may build a world with a different balance, so this one has to go first.
        if (c.world) {
            DestroyWorldObject();
        }
    }
    // The warning is expected once because a single case asks for player 7. That case still gets
    // the GoldBlade: without a player there is no balance to test the price against.
    EXPECT_EQ(log.Count("WARNING: Unit type Spearman being asked for equipment for player 7, which can't be found"),
              1u);
}

// No item in the Weapon slot has a defense bonus, so the weapon rule finds no candidate: the flag
// becomes 1, yet the base Sword is kept. The Helm would satisfy the head rule, but a rule marked
// ForUpgradeActionOnly is not applied here, so no Helm appears.
TEST_F(UnitTypeEquipmentTest, WeaponRuleWithoutCandidatesFlagsAMissingWeaponAndActionOnlyRulesWait)
{
    MakeWorldWithPlayer(0.0f);
    SmartPtr<CUnitType> type = ReadUnit(
        "<Equipment>Sword</Equipment><EquipmentUpgradeDef><EquipmentSlot>Weapon</EquipmentSlot>"
        "<ComparisonAttribute>UnitStat_Defense</ComparisonAttribute></EquipmentUpgradeDef>"
        "<EquipmentUpgradeDef><EquipmentSlot>Head</EquipmentSlot><ForUpgradeActionOnly>1</ForUpgradeActionOnly>"
        "<ComparisonAttribute>UnitStat_Defense</ComparisonAttribute></EquipmentUpgradeDef>");
    ASSERT_TRUE(type);
    std::vector<CGameItemType*> items;
    int32_t missingWeapon = 0;
    type->GetEquipmentForPlayer(items, 0, &missingWeapon);
    EXPECT_EQ(Names(items), std::vector<std::string>{"Sword"});
    EXPECT_EQ(missingWeapon, 1);
    for (CGameItemType* item : items) {
        item->Release();
    }
}

// The rules are read as A, None, B, W and come out as W, A, B, None: the weapon rule first, other
// slotted rules next in reading order, and the rule without slots last. The attribute names serve
// purely as labels to recognise the rules by.
TEST_F(UnitTypeEquipmentTest, RulesSortByCategoryKeepingTheirOrderAndReplaceBySlot)
{
    SmartPtr<CUnitType> type = ReadUnit(
        "<EquipmentUpgradeDef><EquipmentSlot>Torso</EquipmentSlot><ComparisonAttribute>A</ComparisonAttribute>"
        "</EquipmentUpgradeDef><EquipmentUpgradeDef><ComparisonAttribute>None</ComparisonAttribute>"
        "</EquipmentUpgradeDef><EquipmentUpgradeDef><EquipmentSlot>Head</EquipmentSlot>"
        "<ComparisonAttribute>B</ComparisonAttribute></EquipmentUpgradeDef><EquipmentUpgradeDef>"
        "<EquipmentSlot>Weapon</EquipmentSlot><ComparisonAttribute>W</ComparisonAttribute></EquipmentUpgradeDef>");
    ASSERT_TRUE(type);
    std::vector<std::string> order;
    for (const CEquipmentUpgradeDef* rule : type->GetEquipmentUpgrades()) {
        order.emplace_back(rule->GetComparisonAttribute(0));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"W", "A", "B", "None"}));

    SmartPtr<CEquipmentUpgradeDef> rule(new CEquipmentUpgradeDef());
    rule->SetKeepAlive(0);
    rule->AddEquipmentSlot(3);   // Torso
    rule->AddEquipmentSlot(0);   // Head
    EXPECT_EQ(type->AddEquipmentUpgrade(rule.Get()), 1);
    // The new rule covers both Torso and Head, so it displaces A and B together: 4 rules - 2 + 1 =
    // 3.
    EXPECT_EQ(type->GetEquipmentUpgrades().size(), 3u);
    CEquipmentUpgradeDef* removed = nullptr;
    EXPECT_EQ(type->RemoveEquipmentUpgradeForSlot(0, &removed), 1);
    EXPECT_EQ(removed, rule.Get());
    // Removal passes the list's rule out with a reference the caller must release. The out pointer
    // may be null, as the next call shows; that call returns 0 because no rule for Head is left.
    removed->Release();
    EXPECT_EQ(type->RemoveEquipmentUpgradeForSlot(0, nullptr), 0);
}

// A has 3 and 5, B has 4 and 4. MaximizeBest compares the highest single value, so A wins by 5 to
// 4. MaximizeSum compares 8 with 8, and a tie makes neither item better.
TEST_F(UnitTypeEquipmentTest, BetterItemByCriterion)
{
    ReadXml("<GameItemTypes><GameItemType InternalName='A'><Type>Head</Type>" +
            ItemStatModifierXml("UnitStat_Attack", "3") + ItemStatModifierXml("UnitStat_Defense", "5") +
            "</GameItemType><GameItemType InternalName='B'><Type>Head</Type>" +
            ItemStatModifierXml("UnitStat_Attack", "4") + ItemStatModifierXml("UnitStat_Defense", "4") +
            "</GameItemType></GameItemTypes>");
    SmartPtr<CGameItemType> a = FindItem("A");
    SmartPtr<CGameItemType> b = FindItem("B");
    struct SCase
    {
        const char* criterion;
        bool aBeatsB;
        bool bBeatsA;
    };
    // An unknown criterion is still accepted by SetField, which returns 1, but under it neither
    // item beats the other.
    const SCase cases[] = {{"MaximizeBest", true, false}, {"MaximizeSum", false, false}, {"other", false, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.criterion);
        CEquipmentUpgradeDef rule;
        EXPECT_EQ(rule.SetField("SelectionCriterion", c.criterion), 1);
        rule.AddComparisonAttribute("UnitStat_Attack");
        rule.AddComparisonAttribute("UnitStat_Defense");
        EXPECT_EQ(rule.IsBetterItem(a.Get(), b.Get()), c.aBeatsB);
        EXPECT_EQ(rule.IsBetterItem(b.Get(), a.Get()), c.bBeatsA);
    }
    CEquipmentUpgradeDef rule;
    // Field names are case sensitive, so this one is not recognised and returns 0. An unknown slot
    // name does return 1, yet adds no slot, and so the return value tells that the field was
    // known, not that its value was usable.
    EXPECT_EQ(rule.SetField("selectioncriterion", "MaximizeBest"), 0);
    EXPECT_EQ(rule.SetField("EquipmentSlot", "Nowhere"), 1);
    EXPECT_EQ(rule.GetEquipmentSlotCount(), 0);
    EXPECT_EQ(rule.GetUpgradeCategory(), CEquipmentUpgradeDef::CATEGORY_NO_SLOTS);
}

// An item needs both the picker's slot and a weight above zero to be drawn. Boots has the highest
// weight, 9, but the wrong slot; Light has the right slot but weight 0; that leaves Heavy.
TEST_F(UnitTypeEquipmentTest, PickerDrawsOnlyWeightedItemsOfItsSlot)
{
    ReadXml("<GameItemTypes><GameItemType InternalName='Light'><Type>Head</Type>"
            "<RandomPeasantUnitLiklihood>0</RandomPeasantUnitLiklihood></GameItemType>"
            "<GameItemType InternalName='Heavy'><Type>Head</Type>"
            "<RandomPeasantUnitLiklihood>5</RandomPeasantUnitLiklihood></GameItemType>"
            "<GameItemType InternalName='Boots'><Type>Boots</Type>"
            "<RandomPeasantUnitLiklihood>9</RandomPeasantUnitLiklihood></GameItemType></GameItemTypes>");
    SmartPtr<CGameItemType> light = FindItem("Light");
    SmartPtr<CGameItemType> heavy = FindItem("Heavy");
    SmartPtr<CGameItemType> boots = FindItem("Boots");
    struct SCase
    {
        const char* name;
        std::vector<CGameItemType*> items;
        int32_t kind;
        const char* picked;
    };
    const SCase cases[] = {
        {"no candidates", {boots.Get()}, 0, nullptr},
        {"weights total 0", {light.Get(), heavy.Get()}, 2, nullptr},
        {"the only weighted item", {light.Get(), boots.Get(), heavy.Get()}, 0, "Heavy"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        RandomItemPicker picker(0, c.kind);   // Head
        // Collect returns a picker holding the candidates, and the draws are made from that
        // result, not from the picker passed in.
        const RandomItemPicker copy = RandomItemPicker::Collect(c.items, picker);
        // The draw is random, so it is repeated: a zero-weight item that could be picked might
        // slip past a single try.
        for (int draw = 0; draw < 10; ++draw) {
            SmartPtr<CGameItemType> item;
            item.Attach(copy.PickWeighted());
            if (c.picked == nullptr) {
                EXPECT_FALSE(item);
            } else {
                ASSERT_TRUE(item);
                EXPECT_STREQ(item->GetInternalName(), c.picked);
            }
        }
    }
}

// Checks the filters that apply before attack and defense are compared: slots, weapon kind, price
// and weight. The display name given to UnitStat_Defense here is also what the attribute lookup
// near the end returns.
TEST_F(UnitTypeEquipmentTest, SearchWeighsWeaponKindCostAndCarryingCapacity)
{
    ReadXml("<UnitStatTypes><UnitStatType InternalName='UnitStat_CurrentWeight'><DisplayName>Weight</DisplayName>"
            "</UnitStatType><UnitStatType InternalName='UnitStat_WeightCapacity'><DisplayName>Capacity</DisplayName>"
            "</UnitStatType><UnitStatType InternalName='UnitStat_Defense'><DisplayName>Defense</DisplayName>"
            "</UnitStatType></UnitStatTypes>");
    ReadXml("<GameItemTypes>" +
            Item("GoldBoots", "Boots", ItemCostXml("Gold", "10"), "UnitStat_Defense", "9") +
            Item("IronBoots", "Boots", ItemStatModifierXml("UnitStat_CurrentWeight", "30"), "UnitStat_Defense", "5") +
            Item("Sandals", "Boots", ItemStatModifierXml("UnitStat_CurrentWeight", "1"), "UnitStat_Defense", "2") +
            "</GameItemTypes>");
    // The level 1 capacity of 10 is the limit the boots are measured against: IronBoots weigh 30
    // and are refused, Sandals weigh 1 and pass.
    SmartPtr<CUnitType> type = ReadUnit("<LevelMilestone InternalName='L1'><Level>1</Level>"
                                        "<UnitStat_WeightCapacity>10</UnitStat_WeightCapacity></LevelMilestone>");
    ASSERT_TRUE(type);
    CPlayer poor;
    poor.SetResourceAmount("Gold", 0.0f, 1);
    struct SCase
    {
        const char* name;
        const char* slots;
        const char* weaponType;
        bool withPlayer;
        const char* best;
    };
    // An item must fill both slots of a two-slot rule, which is why Greatsword with 7 beats the
    // one-slot GoldBlade with 9. For the boots, the weight limit decides the last case alone:
    // without a player GoldBoots win by 9 to 5 anyway, but once they are too dear IronBoots would
    // beat Sandals by 5 to 2 if they were not too heavy.
    const SCase cases[] = {
        {"a bow needs its weapon type asked for", "<EquipmentSlot>Weapon</EquipmentSlot><EquipmentSlot>Defense"
                                                  "</EquipmentSlot>", "", false, "Greatsword"},
        {"with weapon type Bow the bow serves", "<EquipmentSlot>Weapon</EquipmentSlot><EquipmentSlot>Defense"
                                                "</EquipmentSlot>", "Bow", false, "Bow"},
        {"no player: no cost test, the heavy boots too heavy", "<EquipmentSlot>Boots</EquipmentSlot>", "", false,
         "GoldBoots"},
        {"unaffordable boots skipped, too heavy ones too", "<EquipmentSlot>Boots</EquipmentSlot>", "", true,
         "Sandals"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CEquipmentUpgradeDef rule;
        // SetField adds one slot per call, so the case's text is searched for each known slot name
        // and the matches are added one by one. The text itself is never parsed as XML.
        for (const char* slot : {"Weapon", "Defense", "Boots"}) {
            if (std::string(c.slots).find(slot) != std::string::npos) {
                rule.SetField("EquipmentSlot", slot);
            }
        }
        rule.SetField("EquipmentWeaponType", c.weaponType);
        rule.AddComparisonAttribute("UnitStat_Attack");
        rule.AddComparisonAttribute("UnitStat_Defense");
        int32_t noCandidate = -1;
        SmartPtr<CGameItemType> best;
        best.Attach(rule.FindBestUpgradeForUnitType(type.Get(), c.withPlayer ? &poor : nullptr, {}, &noCandidate));
        ASSERT_TRUE(best);
        EXPECT_STREQ(best->GetInternalName(), c.best);
        EXPECT_EQ(noCandidate, 0);
    }
    EXPECT_EQ(poor.GetResourceAmount("Gold"), 0.0f);

    // Only the gold boots: eligible, so the flag clears, but not affordable.
    CEquipmentUpgradeDef goldOnly;
    goldOnly.SetField("EquipmentSlot", "Boots");
    goldOnly.AddComparisonAttribute("UnitStat_Defense");
    SmartPtr<CGameItemType> sandals = FindItem("Sandals");
    SmartPtr<CGameItemType> iron = FindItem("IronBoots");
    // With these two barred from being equipped, GoldBoots are the one pair left, and the player
    // has no gold for them.
    sandals->SetCanBeEquipped(0);
    iron->SetCanBeEquipped(0);
    int32_t noCandidate = -1;
    EXPECT_EQ(goldOnly.FindBestUpgradeForUnitType(type.Get(), &poor, {}, &noCandidate), nullptr);
    EXPECT_EQ(noCandidate, 0);
    // Null as the first argument also gives a null result, but here the flag is set to 1. The flag
    // thus separates having no candidate from having one that can't be paid for.
    EXPECT_EQ(goldOnly.FindBestUpgrade(nullptr, type.Get(), &poor, &noCandidate), nullptr);
    EXPECT_EQ(noCandidate, 1);
    EXPECT_STREQ(goldOnly.GetComparisonAttributeDisplayName(0), "Defense");
    // An index past the last attribute gives null. After the next line index 1 does exist, but its
    // stat type is not defined, so the name is still null.
    EXPECT_EQ(goldOnly.GetComparisonAttributeDisplayName(1), nullptr);
    goldOnly.AddComparisonAttribute("UnitStat_Unknown");
    EXPECT_EQ(goldOnly.GetComparisonAttributeDisplayName(1), nullptr);
}

TEST_F(UnitTypeEquipmentTest, TrainingJudgesTheUpgradeRulesWithThePlayersTechnologies)
{
    // The only weapon this rule accepts needs a technology: a player who
    // knows it may train the unit, one who does not lacks a weapon.
    ReadXml("<GameItemTypes>" +
            Item("RuneMaul", "Weapon", "<WeaponType>Blunt</WeaponType>" + ItemPrereqXml("Tech", "Tech_Runes"),
                 "UnitStat_Attack", "6") +
            "</GameItemTypes>");
    // The unit has no base equipment, so its weapon must come from this rule, and asking for Blunt
    // shuts out the weapons loaded in SetUp.
    SmartPtr<CUnitType> type = ReadUnit("<EquipmentUpgradeDef><EquipmentSlot>Weapon</EquipmentSlot>"
                                        "<EquipmentWeaponType>Blunt</EquipmentWeaponType>"
                                        "<ComparisonAttribute>UnitStat_Attack</ComparisonAttribute>"
                                        "</EquipmentUpgradeDef>");
    ASSERT_TRUE(type);
    const std::unique_ptr<CTechManager> knowsRunes = MakeTestTechManager({{"Tech_Runes", true}});
    const std::unique_ptr<CTechManager> knowsNothing = MakeTestTechManager({});
    CPlayer player;
    // The technologies come from the manager passed in, so the same player can be judged twice
    // with different knowledge.
    EXPECT_TRUE(type->CanPlayerTrain(&player, knowsRunes.get()));
    EXPECT_FALSE(type->CanPlayerTrain(&player, knowsNothing.get()));
}

// Writes rule records field by field, which allows an old layout and slot numbers outside the
// table. One bad slot rejects the whole record, even when a valid slot precedes it as in the third
// case.
TEST_F(UnitTypeEquipmentTest, OlderRuleRecordsLackTheActionFlagAndASlotOutsideTheTableFailsTheRecord)
{
    struct SCase
    {
        const char* name;
        int32_t version;
        std::vector<int32_t> slots;
        int expectedLoad;
    };
    const SCase cases[] = {
        {"version 90 without the flag", 90, {ITEM_SLOT_WEAPON}, 1},
        {"version 91 with the flag", 91, {ITEM_SLOT_WEAPON}, 1},
        {"slot past the table", 91, {ITEM_SLOT_WEAPON, 40}, 0},
        {"negative slot", 91, {-1}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSaveArchive writer("rule", c.version, DEFINITION_STREAM_BUILD_NUMBER, 1);
        CEquipmentUpgradeDef blank;
        // The qualified call writes just the base class part; the lines below add the rule's own
        // fields in the order Load reads them.
        ASSERT_EQ(blank.CDataDefObject::Save(&writer), 1);
        writer.WriteInt32(CEquipmentUpgradeDef::MAXIMIZE_BEST);
        writer.WriteInt32(-1);
        // The action flag is present from version 91 on. Writing it into a version 90 record would
        // shift all the fields after it.
        if (c.version >= 91) {
            writer.WriteInt32(1);
        }
        writer.WriteStringVector({"UnitStat_Attack"});
        writer.WriteInt32(int32_t(c.slots.size()));
        for (int32_t slot : c.slots) {
            writer.WriteInt32(slot);
        }
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        writer.GetBuffer(&bytes, &length);
        // The reader is built with the same version for each case, so Load can tell a version 90
        // record apart only by what the bytes themselves carry.
        CSaveArchive reader("rule", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
        ASSERT_EQ(reader.OpenFromMemory(bytes, length, 0, 1), 1);
        CTestLog log;
        CEquipmentUpgradeDef rule;
        EXPECT_EQ(rule.Load(&reader), c.expectedLoad);
        if (c.expectedLoad == 1) {
            // Nothing may be left over: this shows that Load skipped the flag for version 90 and
            // read it for version 91, since a wrong choice would put it out of step with the
            // record. The missing flag then defaults to 0.
            EXPECT_EQ(reader.GetRemaining(), 0u);
            EXPECT_EQ(rule.GetSelectionCriterion(), CEquipmentUpgradeDef::MAXIMIZE_BEST);
            EXPECT_EQ(rule.IsForUpgradeActionOnly(), c.version >= 91 ? 1 : 0);
            EXPECT_EQ(rule.GetEquipmentSlotCount(), 1);
        } else {
            EXPECT_EQ(log.Count("ERROR: CEquipmentUpgradeDef::Load"), 1u);
        }
    }
}
