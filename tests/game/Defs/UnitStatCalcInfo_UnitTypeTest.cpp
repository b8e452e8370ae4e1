/*
 * Tests how stats are worked out for a unit type that is not yet a unit on the map: defaults,
 * level values, modifiers and equipped items added together. The fixture loads a few stats, items
 * and one unit type with small numbers, so that each expected sum can be done by hand. The tests
 * then build a calculation object from a unit type and an item list and ask it for stats, load and
 * equipment. Results are cached inside that object, which matters when its equipment changes.
 */
#include "game/Defs/UnitStatCalcInfo_UnitType.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/WeightPercent.h"
#include "game/Objects/UnitStatCalculation.h"
#include "tests/game/Defs/GameItemTypeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using UnitStatCalcHelpers::CalculateStat;
using UnitStatCalcHelpers::CUnitStatCalcInfo_UnitType;

// A design with a level-1 attack of 3 and capacity of 10, items of each
// slot kind, and weights given by item modifiers.
class UnitStatCalcInfoUnitTypeTest : public CGameItemTypeTest
{
protected:
    // Stats are read first, then the items that modify them, then the unit type that uses both.
    // Porter is looked up after the finishing pass.
    void SetUp() override
    {
        CGameItemTypeTest::SetUp();
        ReadXml("<UnitStatTypes>" + Stat("UnitStat_Attack", "1") + Stat("UnitStat_Moves", "4") +
                Stat("UnitStat_CurrentWeight", "0") + Stat("UnitStat_WeightCapacity", "20") + "</UnitStatTypes>");
        ReadXml("<GameItemTypes>" + Item("Sword", "Weapon", "UnitStat_Attack", "2") +
                Item("Shield", "Defense", "UnitStat_Attack", "4") + Item("Helm", "Head", "UnitStat_Attack", "1") +
                Item("Greatsword", "Weapon</Type><Type>Defense", "UnitStat_Attack", "7") +
                Item("Pack", "Boots", "UnitStat_CurrentWeight", "6") +
                Item("Load4", "Torso", "UnitStat_CurrentWeight", "4") +
                Item("Load5", "Torso", "UnitStat_CurrentWeight", "5") + "</GameItemTypes>");
        // The milestone sets attack to 3 and capacity to 10 in place of the defaults 1 and 20.
        // Moves has no milestone value, so it is the default 4 plus the modifier's 1.
        ReadXml("<UnitTypes><UnitType InternalName='Porter'><DisplayName>Porter</DisplayName>"
                "<Equipment>Pack</Equipment><GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat"
                "</Attribute><StrVal>UnitStat_Moves</StrVal><Value>1</Value></GameModifier>"
                "<LevelMilestone InternalName='L1'><Level>1</Level><UnitStat_Attack>3</UnitStat_Attack>"
                "<UnitStat_WeightCapacity>10</UnitStat_WeightCapacity></LevelMilestone></UnitType></UnitTypes>");
        FinishLoadingAllDefinitions();
        m_Porter.Attach(FindUnitTypeByName("Porter"));
        ASSERT_TRUE(m_Porter);
    }

    void TearDown() override
    {
        // Lets go of the unit type before the base class tears down, in the reverse order of
        // SetUp.
        m_Porter = nullptr;
        CGameItemTypeTest::TearDown();
    }

    static std::string Stat(const char* name, const char* defaultValue)
    {
        return std::string("<UnitStatType InternalName='") + name + "'><DisplayName>" + name +
               "</DisplayName><Icon>" + name + ".png</Icon><DefaultValue>" + defaultValue +
               "</DefaultValue></UnitStatType>";
    }
    // The slots text is pasted between the Type tags unchanged. Greatsword uses this to close and
    // reopen the tag, which gives one item two slots.
    static std::string Item(const char* name, const char* slots, const char* stat, const char* value)
    {
        return std::string("<GameItemType InternalName='") + name + "'><Type>" + slots +
               "</Type><CanBeEquipped>1</CanBeEquipped>" + ItemStatModifierXml(stat, value) + "</GameItemType>";
    }
    // The returned pointers are borrowed. m_Held keeps the references, so the items outlive the
    // calculation object built on them in a test.
    std::vector<CGameItemType*> Items(const std::vector<const char*>& names)
    {
        std::vector<CGameItemType*> items;
        for (const char* name : names) {
            m_Held.push_back(FindItem(name));
            items.push_back(m_Held.back().Get());
        }
        return items;
    }
    // Uses up the references in the list: each name is copied before its item is released, and the
    // pointers must not be used afterwards.
    static std::vector<std::string> Names(const std::vector<CGameItemType*>& items)
    {
        std::vector<std::string> names;
        for (CGameItemType* item : items) {
            names.emplace_back(item->GetInternalName());
            item->Release();
        }
        return names;
    }

    SmartPtr<CUnitType> m_Porter;
    std::vector<SmartPtr<CGameItemType>> m_Held;
};
} // namespace

TEST_F(UnitStatCalcInfoUnitTypeTest, PreviewItemDisplacesWhatSharesItsSlots)
{
    // The item list stands in for the unit type's own equipment: Pack does not turn up among the
    // equipped items below.
    CUnitStatCalcInfo_UnitType subject(m_Porter.Get(), -1, Items({"Sword", "Shield", "Helm"}), 1, nullptr);
    EXPECT_FLOAT_EQ(subject.GetStatValue("UnitStat_Attack"), 10.0f);   // 3 + 2 + 4 + 1
    subject.SetPreviewItem(FindItem("Greatsword").Get());
    std::vector<CGameItemType*> items;
    subject.GetEquippedItemTypes(items);
    // Greatsword takes the weapon and defense slots, so Sword and Shield both go. Helm stays, and
    // the preview item comes last.
    EXPECT_EQ(Names(items), (std::vector<std::string>{"Helm", "Greatsword"}));
    // 3 + 1 + 7 = 11. A value left in the cache from before the preview would still be 10.
    EXPECT_FLOAT_EQ(subject.GetStatValue("UnitStat_Attack"), 11.0f) << "the cache emptied with the new item";
    EXPECT_EQ(subject.GetTroopCount(), 1);
    EXPECT_FLOAT_EQ(subject.GetStatValue("UnitStat_Moves"), 5.0f) << "the unit type's own modifier counts";
}

// A null unit type is allowed. Attack is then the default 1 plus 1 from Helm, and moves stay at 4
// because Porter's modifier is absent.
TEST_F(UnitStatCalcInfoUnitTypeTest, WithoutUnitTypeOnlyDefaultsAndItemsCount)
{
    CUnitStatCalcInfo_UnitType subject(nullptr, -1, Items({"Helm"}), 5, nullptr);
    EXPECT_FLOAT_EQ(subject.GetBaseValue("UnitStat_Attack"), 1.0f);
    EXPECT_FLOAT_EQ(CalculateStat("UnitStat_Attack", &subject), 2.0f);
    EXPECT_FLOAT_EQ(CalculateStat("UnitStat_Moves", &subject), 4.0f);
    EXPECT_EQ(subject.GetUnitType(), nullptr);
    EXPECT_EQ(subject.GetLevel(), 5);
}

// The load is weight over capacity in percent, with a capacity of 0 handled apart: it gives 0 when
// nothing is carried and the maximum otherwise.
TEST_F(UnitStatCalcInfoUnitTypeTest, LoadPercentAndOverweight)
{
    struct SCase
    {
        const char* name;
        float weight;
        float capacity;
        int32_t percent;
    };
    const SCase cases[] = {
        {"7.5 of 10", 7.5f, 10.0f, 75},
        {"nothing carried, no capacity", 0.0f, 0.0f, 0},
        {"something carried, no capacity", 1.0f, 0.0f, MAX_WEIGHT_PERCENT},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUnitStatCalcInfo_UnitType subject(nullptr, -1, {}, 1, nullptr);
        // Values put into the cache are used as they are, so the percentage can be tested without
        // items or a unit type.
        subject.StoreCachedValue("UnitStat_CurrentWeight", c.weight);
        subject.StoreCachedValue("UnitStat_WeightCapacity", c.capacity);
        EXPECT_EQ(subject.GetLoadPercent(), c.percent);
    }
    // Capacity 10, the pack weighs 6: 4 more is exactly full.
    EXPECT_FALSE(m_Porter->IsOverweightWith(FindItem("Load4").Get(), -1));
    // 6 + 5 = 11 is over the capacity of 10. The load goes into the torso slot, so it adds to the
    // boots' weight and does not displace them.
    EXPECT_TRUE(m_Porter->IsOverweightWith(FindItem("Load5").Get(), -1));
}

// The band changes the weight that decides whether the band applies. Working out one must not
// start the other again without end.
TEST_F(UnitStatCalcInfoUnitTypeTest, AnEncumbranceBandOnTheWeightItselfDoesNotRecurse)
{
    ReadXml("<OrvaneDefs><EncumbranceEffect InternalName='Heavy'><Range>0.5, 0</Range>"
            "<StatEffect>UnitStat_CurrentWeight, 0, 1</StatEffect><StatEffect>UnitStat_Moves, -0.5</StatEffect>"
            "</EncumbranceEffect></OrvaneDefs>");
    ASSERT_NE(GetGlobalDefs(), nullptr);
    CUnitStatCalcInfo_UnitType subject(m_Porter.Get(), -1, Items({"Pack"}), 1, nullptr);
    // Weight 6 of 10 is over half: moves (4 + 1) lose half.
    EXPECT_FLOAT_EQ(CalculateStat("UnitStat_Moves", &subject), 2.5f);
}

TEST_F(UnitStatCalcInfoUnitTypeTest, CombinedDisplayStats)
{
    std::string icon = "unchanged";
    // SetUp reads no stat of this name. The result is 0 and the caller's icon text stays
    // untouched, while a known stat overwrites it.
    EXPECT_FLOAT_EQ(m_Porter->GetCombinedDisplayStat("UnitStat_Damage", -1, 1, nullptr, &icon), 0.0f);
    EXPECT_EQ(icon, "unchanged");
    EXPECT_FLOAT_EQ(m_Porter->GetCombinedDisplayStat("UnitStat_Moves", -1, 1, nullptr, &icon), 5.0f);
    EXPECT_EQ(icon, "UnitStat_Moves.png");
}
