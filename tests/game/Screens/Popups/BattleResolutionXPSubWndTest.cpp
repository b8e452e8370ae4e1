/*
 * Drives the experience sheet of the battle resolution window directly, without opening the window
 * on a battle. The fixture borrows the sheet from the window that the base fixture builds. Tests
 * then feed it unit records or treasures, call Refresh, and read the resulting rows back from its
 * list boxes. Unit rows are checked through their controls, while loot rows are flattened to
 * strings so that content and order are compared together. Since the sheet keeps what it was fed,
 * loot is reset before each new set.
 */
#include "game/Screens/Popups/BattleResolutionXPSubWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Screens/Popups/BattleResolutionLootEntryWnd.h"
#include "game/Screens/Popups/BattleResolutionXPEntryWnd.h"
#include "tests/game/Screens/Popups/BattleResolutionTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using XPSheet = CBattleResolutionXPSubWnd;
using XPRow = CBattleResolutionXPEntryWnd;
using LootRow = CBattleResolutionLootEntryWnd;

class BattleResolutionXPSheetTest : public CBattleResolutionTest
{
protected:
    void SetUp() override
    {
        CBattleResolutionTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the next line could use a window that was never made.
        ASSERT_FALSE(HasFatalFailure());
        m_Sheet = m_Report->GetXPSheet();
        ASSERT_NE(m_Sheet, nullptr);
        ASSERT_NE(m_Sheet->GetLootGrid(), nullptr);
    }

    // Gives null for a null list or for an entry of another type, so a test can assert on the
    // result before reading its controls.
    XPRow* UnitRow(CCustomListBox* list, uint32_t index) const
    {
        return list != nullptr ? dynamic_cast<XPRow*>(list->GetEntry(index)) : nullptr;
    }

    // The grid's rows as "category name count | text".
    std::vector<std::string> LootRows() const
    {
        std::vector<std::string> rows;
        CCustomListBox* grid = m_Sheet->GetLootGrid();
        for (uint32_t index = 0; index < grid->GetEntryCount(); ++index) {
            const auto* row = dynamic_cast<const LootRow*>(grid->GetEntry(index));
            if (row == nullptr) {
                // A row of an unexpected type still takes its place in the result, so the
                // comparison fails with the row's position visible instead of dereferencing null.
                rows.push_back("?");
                continue;
            }
            // The text may be null, and appending a null pointer to a std::string is undefined,
            // hence the fallback to an empty text below.
            const char* text = row->GetStaticText(LootRow::CONTROL_TITLE);
            rows.push_back(std::to_string(row->GetCategory()) + " " + row->GetLootName() + " " +
                           std::to_string(row->GetCount()) + " | " + (text != nullptr ? text : ""));
        }
        return rows;
    }

    // The loot of the treasures, each with its loot name, summed and shown.
    void ShowLoot(const std::vector<std::pair<SmartPtr<CTreasureDef>, const char*>>& loot)
    {
        // Cases in one test share the sheet; without the reset the sums of the previous case would
        // carry over into this one.
        m_Sheet->ResetLoot();
        for (const auto& [treasure, name] : loot) {
            m_Sheet->AddLoot(treasure.Get(), name);
        }
        m_Sheet->Refresh();
    }

    // Not owned here: it comes from m_Report in SetUp and must not be deleted by a test.
    XPSheet* m_Sheet = nullptr;   // the window's
};
} // namespace

// A unit that fell shows the dead overlay and no experience; a survivor
// its experience; both their loss of hit points as a negative change.
TEST_F(BattleResolutionXPSheetTest, AFallenUnitShowsTheDeadOverlayAndNoExperience)
{
    SmartPtr<CUnit> fallen = MakeUnit(m_Local);
    SmartPtr<CUnit> survivor = MakeUnit(m_Local);
    ASSERT_TRUE(fallen && survivor);
    // The numbers are hit points before, hit points after and raw experience: 12 to 0 reads as
    // -12, and 12 to 7 as -5.
    m_Sheet->AddUnitRecord(fallen.Get(), 12, 0, 30);
    m_Sheet->AddUnitRecord(survivor.Get(), 12, 7, 30);
    m_Sheet->Refresh();
    CCustomListBox* own = m_Sheet->GetOwnList();
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->GetEntryCount(), 2u);
    XPRow* dead = UnitRow(own, 0);
    XPRow* alive = UnitRow(own, 1);
    ASSERT_TRUE(dead != nullptr && alive != nullptr);
    // The rows themselves are hidden (the window is): the overlay's own state.
    ASSERT_NE(dead->GetControl(XPRow::CONTROL_DEAD), nullptr);
    EXPECT_FALSE(dead->GetControl(XPRow::CONTROL_DEAD)->IsHidden(false));
    EXPECT_STREQ(dead->GetStaticText(XPRow::CONTROL_HP_VALUE), "-12");
    EXPECT_STREQ(dead->GetStaticText(XPRow::CONTROL_XP_VALUE), "");
    EXPECT_TRUE(alive->GetControl(XPRow::CONTROL_DEAD)->IsHidden(false));
    EXPECT_STREQ(alive->GetStaticText(XPRow::CONTROL_HP_VALUE), "-5");
    // The expected text is computed by the unit itself, since the row shows the adjusted gain and
    // not necessarily the raw 30. The check for more than 0 keeps the comparison from passing on
    // an empty gain.
    const int32_t gain = survivor->AdjustExperienceGain(30, 0, nullptr);
    EXPECT_GT(gain, 0);
    EXPECT_EQ(std::string(alive->GetStaticText(XPRow::CONTROL_XP_VALUE)), std::to_string(gain));
    EXPECT_EQ(std::string(alive->GetStaticText(XPRow::CONTROL_NAME)), survivor->GetName());
    EXPECT_STREQ(alive->GetStaticText(XPRow::CONTROL_LEVEL), "1");
}

// The local player's units go to the first list; a rival's and any other
// player's (an ally's too) to the second, in the order they fought.
TEST_F(BattleResolutionXPSheetTest, EveryoneButTheLocalPlayerGoesToTheSecondList)
{
    const int32_t creatures = m_World->WildCreaturesPlayerIndex;
    ASSERT_GE(creatures, 0);
    SmartPtr<CUnit> own = MakeUnit(m_Local);
    SmartPtr<CUnit> rival = MakeUnit(m_Rival);
    SmartPtr<CUnit> beast = MakeUnit(creatures);
    ASSERT_TRUE(own && rival && beast);
    // The local unit is added between the two others, so the split has to follow the owner and not
    // the position, and the rival must still come first in its list.
    for (CUnit* unit : {rival.Get(), own.Get(), beast.Get()}) {
        m_Sheet->AddUnitRecord(unit, 10, 10, 5);
    }
    m_Sheet->Refresh();
    ASSERT_EQ(m_Sheet->GetOwnList()->GetEntryCount(), 1u);
    ASSERT_EQ(m_Sheet->GetOtherList()->GetEntryCount(), 2u);
    EXPECT_EQ(std::string(UnitRow(m_Sheet->GetOwnList(), 0)->GetStaticText(XPRow::CONTROL_NAME)), own->GetName());
    EXPECT_EQ(std::string(UnitRow(m_Sheet->GetOtherList(), 0)->GetStaticText(XPRow::CONTROL_NAME)), rival->GetName());
    // Clearing empties both lists at once; no Refresh is needed in between.
    m_Sheet->ClearUnitRecords();
    EXPECT_EQ(m_Sheet->GetOwnList()->GetEntryCount(), 0u);
    EXPECT_EQ(m_Sheet->GetOtherList()->GetEntryCount(), 0u);
}

// What the treasures give, summed: one row per category and name, in the
// order resources, items, ability bonuses, names compared byte by byte.
TEST_F(BattleResolutionXPSheetTest, LootIsSummedByCategoryAndExactName)
{
    using Fields = CBattleResolutionTest::TreasureFields;
    const Fields treasury = {{"ModType", "Player"}, {"Attribute", "Treasury"}, {"Value", "10"}};
    const Fields dust = {{"ModType", "Resource"}, {"Attribute", "Research"}, {"Value", "2.5"}};
    const Fields debt = {{"ModType", "Resource"}, {"Attribute", "Research"}, {"Value", "-5"}};
    const Fields amulet = {{"ModType", "GiveItem"}, {"Attribute", "Item_WardingAmulet"}};
    // Has no Attribute, so the item's name has to come from the loot name passed to AddLoot.
    const Fields unnamed = {{"ModType", "GiveItem"}};
    // Sits in the charm beside the amulet and yields no row of its own: the charm's expected rows
    // name only the item.
    const Fields experience = {{"ModType", "Unit"}, {"Attribute", "GiveExperience"}, {"Value", "20"}};
    SmartPtr<CTreasureDef> chest = MakeTreasure("A pay chest.", {treasury});
    SmartPtr<CTreasureDef> pouch = MakeTreasure("Gold dust.", {dust});
    SmartPtr<CTreasureDef> bill = MakeTreasure("A debt.", {debt});
    SmartPtr<CTreasureDef> charm = MakeTreasure("A charm.", {amulet, experience});
    SmartPtr<CTreasureDef> crate = MakeTreasure("A crate.", {unnamed});
    // Has no modifiers at all; its one row comes from the trophy field.
    SmartPtr<CTreasureDef> pelts = MakeTreasure("Pelts.", {}, {"City_Trophy_WolfPelts"});
    struct SCase
    {
        const char* name;
        std::vector<std::pair<SmartPtr<CTreasureDef>, const char*>> loot;
        std::vector<std::string> rows;
    };
    // Fractions are cut after every addition, not at the end: 2.5 becomes 2, then 2 + 2.5 = 4.5
    // becomes 4, where a single final cut would give 5. The -5 is skipped and not subtracted, so 2
    // stays 2. Upper case sorts before lower case in byte order, which puts Item_ ahead of item_.
    const SCase cases[] = {
        {"nothing won", {}, {}},
        {"two treasuries make one gold row", {{chest, ""}, {chest, ""}}, {"0 Gold 20 | 20 Gold"}},
        {"a half is dropped from the running sum", {{pouch, ""}}, {"0 Research 2 | 2 Research"}},
        {"and again at each step", {{pouch, ""}, {pouch, ""}}, {"0 Research 4 | 4 Research"}},
        {"a negative amount adds nothing", {{pouch, ""}, {bill, ""}}, {"0 Research 2 | 2 Research"}},
        {"only a cost: no row", {{bill, ""}}, {}},
        {"an item without a name counts under the loot's",
         {{crate, "Item_WardingAmulet"}, {charm, ""}},
         {"1 Item_WardingAmulet 2 | 2 Warding Amulet"}},
        {"names differing in case stay apart",
         {{crate, "item_wardingamulet"}, {charm, ""}},
         {"1 Item_WardingAmulet 1 | 1 Warding Amulet", "1 item_wardingamulet 1 | 1 Warding Amulet"}},
        {"resources, then items, then bonuses",
         {{pelts, ""}, {charm, ""}, {chest, ""}},
         {"0 Gold 10 | 10 Gold", "1 Item_WardingAmulet 1 | 1 Warding Amulet",
          "2 City_Trophy_WolfPelts 1 | 1 Pelt of the Great Wolf"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShowLoot(c.loot);
        EXPECT_EQ(LootRows(), c.rows);
        EXPECT_STREQ(m_Sheet->GetStaticText(XPSheet::CONTROL_LOOT_LABEL), c.rows.empty() ? " " : "Loot:");
    }
    // Loaded again because the last case left only one amulet. The crate's loot name and the
    // charm's own attribute match exactly, so 1 + 1 = 2 under one key.
    ShowLoot({{crate, "Item_WardingAmulet"}, {charm, ""}});
    EXPECT_EQ(m_Sheet->GetLootCount(LootRow::CATEGORY_ITEM, "Item_WardingAmulet"), 2u);
    // The category is part of the key: a known name under a category without loot counts 0.
    EXPECT_EQ(m_Sheet->GetLootCount(7, "Item_WardingAmulet"), 0u);
}
