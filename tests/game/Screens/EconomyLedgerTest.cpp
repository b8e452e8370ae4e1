// The ledger's economy page on the main game window's live game: which
// units, cities and treaties get rows, the groups' folds across showings,
// the armies unfolded across a rebuild, the value texts and the row
// actions.
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/EconomyLedgerEntries.h"
#include "game/Screens/EconomyLedgerWnd.h"
#include "game/Screens/ScreenColours.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"
#include "tests/game/Screens/OpenLandCityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class EconomyLedgerTest : public CMainScreenPanelTest
{
protected:
    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Page = new CEconomyLedgerWnd(&m_Root);
        m_Page->LoadResources();
        ASSERT_NE(m_Page->PollResources(), 0);
        m_Page->Initialize();
        ASSERT_NE(m_Page->GetListBox(), nullptr);
    }

    // The unit's gold part set to the amount, by production.
    static void SetGoldPart(CUnit& unit, float part)
    {
        unit.AddResourceProduction("Gold", part - GetEconomyLedgerUnitPart(unit, "Gold"));
        ASSERT_FLOAT_EQ(GetEconomyLedgerUnitPart(unit, "Gold"), part);
    }

    // A unit of the local player standing alone on open land.
    UnitRef MakeLoneUnit(float part)
    {
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(FindOpenRow(x, y));
        UnitRef unit = MakeUnit(m_Local, x, y);
        EXPECT_TRUE(unit);
        if (unit) {
            SetGoldPart(*unit, part);
        }
        return unit;
    }

    CCustomListBox& List() const { return *m_Page->GetListBox(); }

    CEconomyLedgerItemEntryWnd* UnitRow(const CUnit& unit) const
    {
        for (uint32_t i = 0; i < List().GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CEconomyLedgerItemEntryWnd*>(List().GetEntry(i));
            if (row != nullptr && row->GetUnitId() == unit.GetObjectID()) {
                return row;
            }
        }
        return nullptr;
    }

    CEconomyLedgerHeaderEntryWnd* Header(uint32_t group) const
    {
        for (uint32_t i = 0; i < List().GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CEconomyLedgerHeaderEntryWnd*>(List().GetEntry(i));
            if (row != nullptr && row->GetGroup() == group) {
                return row;
            }
        }
        return nullptr;
    }

    // The row passes the list's filter.
    bool IsListed(const CCustomListBoxEntry* row) const
    {
        for (uint32_t i = 0; i < List().GetShownEntryCount(); ++i) {
            if (List().GetShownEntry(i) == row) {
                return true;
            }
        }
        return false;
    }

    size_t CountSubItems() const
    {
        size_t count = 0;
        for (uint32_t i = 0; i < List().GetEntryCount(); ++i) {
            count += dynamic_cast<CEconomyLedgerSubItemEntryWnd*>(List().GetEntry(i)) != nullptr ? 1 : 0;
        }
        return count;
    }

    std::string Text(const classEditFieldWin& row, uint32_t control) const
    {
        const char* text = row.GetStaticText(control);
        return text != nullptr ? text : "";
    }

    static void Click(classEditFieldWin& row, uint32_t control)
    {
        row.HandleMessage(&row, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }

    bool IsControlShown(const classEditFieldWin& row, uint32_t control) const
    {
        const MWin* window = row.GetControl(control);
        return window != nullptr && !window->IsHidden(false);
    }

    CEconomyLedgerWnd* m_Page = nullptr;   // a child of m_Root
};

// A unit gets a row only when it, or a living member of its army, earns or
// costs gold; a zero part is skipped but still counted (as zero) in the
// subtotal.
TEST_F(EconomyLedgerTest, OnlyUnitsWithANonZeroPartGetARow)
{
    UnitRef earner = MakeLoneUnit(3.0f);
    UnitRef idle = MakeLoneUnit(0.0f);
    int32_t x = 0;
    int32_t y = 0;
    std::vector<UnitRef> idleArmy = MakeArmy(2, x, y);
    ASSERT_EQ(idleArmy.size(), 2u);
    SetGoldPart(*idleArmy[0], 0.0f);
    SetGoldPart(*idleArmy[1], 0.0f);
    std::vector<UnitRef> paidArmy = MakeArmy(2, x, y);
    ASSERT_EQ(paidArmy.size(), 2u);
    SetGoldPart(*paidArmy[0], 0.0f);
    SetGoldPart(*paidArmy[1], -1.5f);

    m_Page->Show();
    struct SCase { const char* name; const CUnit* unit; bool row; float value; };
    const SCase cases[] = {
        {"earning unit", earner.Get(), true, 3.0f},
        {"part equal to upkeep", idle.Get(), false, 0.0f},
        {"army of zero parts", idleArmy[0].Get(), false, 0.0f},
        {"leader zero, member paid", paidArmy[0].Get(), true, -1.5f},
        {"member of an army", paidArmy[1].Get(), false, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CEconomyLedgerItemEntryWnd* row = UnitRow(*c.unit);
        EXPECT_EQ(row != nullptr, c.row);
        if (row != nullptr) {
            EXPECT_FLOAT_EQ(row->GetValue(), c.value);
            EXPECT_EQ(row->GetFilterKey(), uint32_t(CEconomyLedgerWnd::GROUP_UNITS));
        }
    }
    // The armies' members stay folded away until asked for.
    EXPECT_EQ(CountSubItems(), 0u);
}

// The first showing lists every group unfolded; a group folded on the page
// stays folded after hiding and showing again. Folding hides the group's
// rows and shows the header's subtotal.
TEST_F(EconomyLedgerTest, AFoldedGroupStaysFoldedAcrossShowings)
{
    SmartPtr<CCity> city = MakeOpenLandCity(*m_World, m_Taken, m_Local, "Ledgerholm");
    ASSERT_TRUE(city);
    m_Page->Show();
    EXPECT_EQ(m_Page->GetShownGroups(), (std::vector<uint32_t>{1, 2, 3, 4}));
    CEconomyLedgerHeaderEntryWnd* cities = Header(CEconomyLedgerWnd::GROUP_CITIES);
    ASSERT_NE(cities, nullptr);
    EXPECT_TRUE(cities->IsExpanded());
    EXPECT_FALSE(IsControlShown(*cities, CEconomyLedgerBaseEntryWnd::CONTROL_VALUE));
    EXPECT_GT(List().CountEntriesWithFilterKey(CEconomyLedgerWnd::GROUP_CITIES), 0u);

    Click(*cities, CEconomyLedgerHeaderEntryWnd::CONTROL_COLLAPSE);
    EXPECT_FALSE(cities->IsExpanded());
    EXPECT_TRUE(IsControlShown(*cities, CEconomyLedgerBaseEntryWnd::CONTROL_VALUE));
    for (uint32_t i = 0; i < List().GetShownEntryCount(); ++i) {
        EXPECT_NE(List().GetShownEntry(i)->GetFilterKey(), uint32_t(CEconomyLedgerWnd::GROUP_CITIES));
    }

    m_Page->Hide(false);
    EXPECT_EQ(List().GetEntryCount(), 0u);
    m_Page->Show();
    cities = Header(CEconomyLedgerWnd::GROUP_CITIES);
    ASSERT_NE(cities, nullptr);
    EXPECT_FALSE(cities->IsExpanded());
    EXPECT_TRUE(IsListed(cities));
    EXPECT_TRUE(IsControlShown(*cities, CEconomyLedgerBaseEntryWnd::CONTROL_VALUE));
    CEconomyLedgerHeaderEntryWnd* units = Header(CEconomyLedgerWnd::GROUP_UNITS);
    ASSERT_NE(units, nullptr);
    EXPECT_TRUE(units->IsExpanded());
}

// A group with no rows shows no header; without treaties of income or
// tribute there is no treaty header at all.
TEST_F(EconomyLedgerTest, EmptyGroupsShowNoHeader)
{
    // Every unit of the player is made idle: the unit group has no row.
    for (const SmartPtr<CUnit>& unit : LocalPlayer()->HoldUnits()) {
        SetGoldPart(*unit, 0.0f);
    }
    m_Page->Show();
    CEconomyLedgerHeaderEntryWnd* units = Header(CEconomyLedgerWnd::GROUP_UNITS);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->GetFilterKey(), uint32_t(CEconomyLedgerWnd::GROUP_HIDDEN));
    EXPECT_FALSE(IsListed(units));
    EXPECT_EQ(Header(CEconomyLedgerWnd::GROUP_TREATIES), nullptr);
    EXPECT_EQ(List().CountEntriesWithFilterKey(CEconomyLedgerWnd::GROUP_TREATIES), 0u);
}

// An army unfolds into its leader and members; the unfolding survives a
// rebuild (the rows are new ones) but not hiding the page.
TEST_F(EconomyLedgerTest, AnUnfoldedArmySurvivesARebuildButNotHiding)
{
    int32_t x = 0;
    int32_t y = 0;
    std::vector<UnitRef> army = MakeArmy(3, x, y);
    ASSERT_EQ(army.size(), 3u);
    SetGoldPart(*army[0], 1.0f);
    m_Page->Show();
    CEconomyLedgerItemEntryWnd* row = UnitRow(*army[0]);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsControlShown(*row, CEconomyLedgerItemEntryWnd::CONTROL_EXPAND));
    EXPECT_FALSE(IsControlShown(*row, CEconomyLedgerItemEntryWnd::CONTROL_ACTION));

    Click(*row, CEconomyLedgerItemEntryWnd::CONTROL_EXPAND);
    EXPECT_TRUE(row->IsExpanded());
    ASSERT_EQ(CountSubItems(), 3u);
    // The members follow their army, right below it, leader first.
    const int32_t at = List().IndexOfEntry(row);
    auto* first = dynamic_cast<CEconomyLedgerSubItemEntryWnd*>(List().GetEntry(uint32_t(at + 1)));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetExpandKey(), army[0]->GetObjectID());
    EXPECT_TRUE(IsListed(first));

    m_Page->Rebuild();
    row = UnitRow(*army[0]);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->IsExpanded());
    EXPECT_EQ(CountSubItems(), 3u);

    m_Page->Hide(false);
    m_Page->Show();
    row = UnitRow(*army[0]);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->IsExpanded());
    EXPECT_EQ(CountSubItems(), 0u);
}

// Values carry "+" from zero up and turn red below zero; the total carries
// "+" only above zero.
TEST_F(EconomyLedgerTest, ValuesCarryTheirSign)
{
    UnitRef unit = MakeLoneUnit(1.0f);
    m_Page->Show();
    CEconomyLedgerItemEntryWnd* row = UnitRow(*unit);
    ASSERT_NE(row, nullptr);
    const uint32_t laidOut = row->GetControl(CEconomyLedgerBaseEntryWnd::CONTROL_VALUE)->GetTextColor();
    struct SCase { float value; const char* text; bool red; };
    const SCase cases[] = {
        {0.0f, "+0", false},
        {2.5f, "+2.5", false},
        {12.0f, "+12", false},
        {-3.24f, "-3.2", true},
        {-0.5f, "-0.5", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        row->SetValue(c.value);
        EXPECT_EQ(Text(*row, CEconomyLedgerBaseEntryWnd::CONTROL_VALUE), c.text);
        EXPECT_EQ(row->GetControl(CEconomyLedgerBaseEntryWnd::CONTROL_VALUE)->GetTextColor(),
                  c.red ? SCREEN_COLOUR_LOSS : laidOut);
    }

    // Without a local player the total is 0, written without a sign.
    const int32_t local = m_World->LocalPlayerIndex;
    m_World->LocalPlayerIndex = -1;
    m_Page->Rebuild();
    m_World->LocalPlayerIndex = local;
    EXPECT_EQ(Text(*m_Page, CEconomyLedgerWnd::CONTROL_TOTALS_VALUE), "0");
    EXPECT_EQ(List().GetEntryCount(), 0u);
}

// Disband is the local player's order of the unit's own (action 27, which
// opens its confirmation); a unit gone by the click does nothing but warn.
TEST_F(EconomyLedgerTest, DisbandIsTheLocalPlayersOwnOrder)
{
    UnitRef unit = MakeLoneUnit(-2.0f);
    m_Page->Show();
    CEconomyLedgerItemEntryWnd* row = UnitRow(*unit);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(IsControlShown(*row, CEconomyLedgerItemEntryWnd::CONTROL_ACTION));
    const std::string expected = "OpenUnitActionScreen " + std::to_string(unit->GetObjectID()) + "|27|" +
                                 std::to_string(m_Local);
    Click(*row, CEconomyLedgerItemEntryWnd::CONTROL_ACTION);
    EXPECT_EQ(std::count(m_Presentation.m_Calls.begin(), m_Presentation.m_Calls.end(), expected), 1);

    const size_t before = m_Presentation.Count("OpenUnitActionScreen");
    CTestLog log;
    DisbandEconomyLedgerUnit(987654);
    EXPECT_EQ(log.Count("WARNING: CEconomyLedgerWnd: unit 987654 is gone"), 1u);
    EXPECT_EQ(m_Presentation.Count("OpenUnitActionScreen"), before);
}
} // namespace
