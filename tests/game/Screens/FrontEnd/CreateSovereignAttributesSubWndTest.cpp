// The sovereign creator's attributes page: spellbook rows (one per
// spellbook name in any case, ranks in rank order, cumulative ranks charged
// and refunded, a rank the points cannot pay turned back, the allegiance
// filter removing and refunding ranks, every rank bought read back from the
// design file) and the history (the difference of two options charged, an
// option the points cannot pay refused, the ticked option left alone).
#include "game/Screens/FrontEnd/CreateSovereignAttributesSubWnd.h"

#include "engine/GUI/Spinner.h"
#include "game/Screens/FrontEnd/CreateSovereignSpellbookEntry.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/FrontEnd/CreateSovereignPageFixture.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class CreateSovereignAttributesSubWndTest : public CCreateSovereignPageTest
{
protected:
    void SetUp() override
    {
        CCreateSovereignPageTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Page = Prepare(g_pCreateSovereignAttributesSubWnd);
        ASSERT_NE(m_Page, nullptr);
        ASSERT_NE(m_Page->GetSpellbookList(), nullptr);
        ASSERT_NE(m_Page->GetHistoryList(), nullptr);
    }

    // The row of the spellbook shown in the list; null when not listed.
    CCreateSovereignSpellbookEntry* ListedSpellbook(const char* name) const
    {
        const CCustomListBox* list = m_Page->GetSpellbookList();
        for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CCreateSovereignSpellbookEntry*>(list->GetEntry(i));
            if (row != nullptr && row->MatchesSpellbookName(name)) {
                return row;
            }
        }
        return nullptr;
    }

    // The spinner as the player steps it.
    void Spin(CCreateSovereignSpellbookEntry& row, int32_t rank)
    {
        ASSERT_NE(row.GetSpinner(), nullptr);
        row.SelectSpinnerRank(rank);
    }

    void Refill(int32_t points)
    {
        m_Creator->SetPointsRemaining(points);
        m_Page->Refresh();
    }

    CCreateSovereignAttributesSubWnd* m_Page = nullptr;
};
} // namespace

TEST_F(CreateSovereignAttributesSubWndTest, OneRowPerSpellbookNameWithItsRanksInRankOrder)
{
    CTestLog log;
    Refill(0);
    size_t frostRows = 0;
    for (const CCreateSovereignSpellbookEntry* row : m_Page->GetSpellbookRows()) {
        frostRows += row->MatchesSpellbookName("test frost") ? 1 : 0;
    }
    EXPECT_EQ(frostRows, 1u);
    CCreateSovereignSpellbookEntry* frost = ListedSpellbook("Test Frost");
    ASSERT_NE(frost, nullptr);
    ASSERT_EQ(frost->GetRankCount(), 3);
    EXPECT_STREQ(frost->GetRankOption(1)->GetInternalName(), "Test_Frost_1");
    EXPECT_STREQ(frost->GetRankOption(2)->GetInternalName(), "Test_Frost_2");
    EXPECT_STREQ(frost->GetRankOption(3)->GetInternalName(), "Test_Frost_3");
    EXPECT_EQ(frost->GetRankCost(3), 9);
    EXPECT_EQ(log.Count("WARNING: CCreateSovereignSpellbookEntry::AddSpellRankBonusOption trying to add spellbook "
                        "perk Test_Frost_Broken with an invalid rank"),
              1u);
    // "None" and the three ranks by display name; nothing chosen.
    ASSERT_NE(frost->GetSpinner(), nullptr);
    EXPECT_EQ(frost->GetSpinner()->GetValueCount(), 4u);
    EXPECT_STREQ(frost->GetSpinner()->GetSelectedText(), "None");
    EXPECT_EQ(frost->GetSelectedRank(), 0);

    // A second fill makes no row of its own.
    const size_t rows = m_Page->GetSpellbookRows().size();
    const size_t histories = m_Page->GetHistoryRows().size();
    m_Page->Refresh();
    EXPECT_EQ(m_Page->GetSpellbookRows().size(), rows);
    EXPECT_EQ(m_Page->GetHistoryRows().size(), histories);
}

TEST_F(CreateSovereignAttributesSubWndTest, RanksAreBoughtTogetherRefusedWhenShortAndRefundedWhenLowered)
{
    Take("Test_Frost_1");
    Refill(6);
    CCreateSovereignSpellbookEntry* frost = ListedSpellbook("Test Frost");
    ASSERT_NE(frost, nullptr);
    ASSERT_EQ(frost->GetSelectedRank(), 1);
    EXPECT_STREQ(frost->GetSpinner()->GetSelectedText(), "Frost I");

    // Ranks 2 and 3 cost 3 + 4: six points are one short.
    Spin(*frost, 3);
    EXPECT_EQ(frost->GetSelectedRank(), 1);
    EXPECT_EQ(frost->GetSpinnerRank(), 1);
    EXPECT_EQ(m_Creator->GetPointsRemaining(), 6);
    EXPECT_FALSE(Holds("Test_Frost_2"));
    EXPECT_FALSE(Holds("Test_Frost_3"));

    m_Creator->SetPointsRemaining(7);
    m_Page->UpdateEntryPoints();
    Spin(*frost, 3);
    EXPECT_EQ(frost->GetSelectedRank(), 3);
    EXPECT_EQ(m_Creator->GetPointsRemaining(), 0);
    // Ranks 1 and 2 share a bonus: each rank is held beside the others.
    EXPECT_TRUE(Holds("Test_Frost_1"));
    EXPECT_TRUE(Holds("Test_Frost_2"));
    EXPECT_TRUE(Holds("Test_Frost_3"));

    Spin(*frost, 2);
    EXPECT_EQ(frost->GetSelectedRank(), 2);
    EXPECT_EQ(m_Creator->GetPointsRemaining(), 4);
    EXPECT_TRUE(Holds("Test_Frost_2"));
    EXPECT_FALSE(Holds("Test_Frost_3"));

    Spin(*frost, 0);
    EXPECT_EQ(m_Creator->GetPointsRemaining(), 9);
    EXPECT_FALSE(Holds("Test_Frost_1"));
    EXPECT_FALSE(Holds("Test_Frost_2"));
}

TEST_F(CreateSovereignAttributesSubWndTest, RanksBoughtTogetherReadBackFromTheDesignFile)
{
    Refill(9);
    CCreateSovereignSpellbookEntry* frost = ListedSpellbook("Test Frost");
    ASSERT_NE(frost, nullptr);
    Spin(*frost, 3);
    ASSERT_EQ(frost->GetSelectedRank(), 3);
    CScratchFolder user;
    ASSERT_EQ(m_Type->WriteDesignFile(user.Path().c_str(), "Frost Reader", 1), S_OK);
    SmartPtr<CUnitType> read;
    read.Attach(CUnitType::ReadDesignFile(CUnitType::MakeDesignFilePath(user.Path().c_str(), "Frost Reader").c_str()));
    ASSERT_TRUE(read);
    read->SetKeepAlive(0);
    // Ranks 1 and 2 of one bonus both come back: the sovereign keeps what
    // he paid for.
    for (const char* rank : {"Test_Frost_1", "Test_Frost_2", "Test_Frost_3"}) {
        SCOPED_TRACE(rank);
        EXPECT_TRUE(read->HasAbilityBonusOptionNamed(rank));
    }
    m_Page->SetUnitType(read.Get());
    m_Page->Refresh();
    EXPECT_EQ(ListedSpellbook("Test Frost")->GetSelectedRank(), 3);
    m_Page->SetUnitType(nullptr);
}

TEST_F(CreateSovereignAttributesSubWndTest, ASpellbookOfAnotherAllegianceIsHiddenAndItsRanksRefunded)
{
    struct SCase { const char* name; const char* faction; bool listed; int32_t points; bool held; };
    const SCase cases[] = {
        {"empire lists it", "Faction_Karthuun", true, 5, true},
        {"kingdom drops and refunds it", "Faction_Brightwater", false, 6, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Type = MakeSovereign(c.faction);
        m_Page->SetUnitType(m_Type.Get());
        Take("Test_Shadow_1");
        Refill(5);
        EXPECT_EQ(ListedSpellbook("Test Shadow") != nullptr, c.listed);
        EXPECT_EQ(m_Creator->GetPointsRemaining(), c.points);
        EXPECT_EQ(Holds("Test_Shadow_1"), c.held);
        EXPECT_NE(ListedSpellbook("Test Frost"), nullptr);
    }
}

TEST_F(CreateSovereignAttributesSubWndTest, ARowLeftFromAnotherSovereignRefundsNothing)
{
    // The empire's sovereign took the shadow's rank; the next sovereign
    // (a kingdom's, without it) must not get those points back.
    m_Type = MakeSovereign("Faction_Karthuun");
    m_Page->SetUnitType(m_Type.Get());
    Take("Test_Shadow_1");
    Refill(5);
    ASSERT_NE(ListedSpellbook("Test Shadow"), nullptr);
    m_Type = MakeSovereign("Faction_Brightwater");
    m_Page->SetUnitType(m_Type.Get());
    Refill(5);
    EXPECT_EQ(ListedSpellbook("Test Shadow"), nullptr);
    EXPECT_EQ(m_Creator->GetPointsRemaining(), 5);
}

TEST_F(CreateSovereignAttributesSubWndTest, AHistoryReplacesTheOtherForTheDifferenceOrIsRefused)
{
    Take("Test_History_Farmer");
    Refill(5);
    CCustomListBox* list = m_Page->GetHistoryList();
    CCreateSovereignCheckboxEntryWnd* farmer = TickRow(list, "Test_History_Farmer");
    ASSERT_NE(farmer, nullptr);
    EXPECT_EQ(farmer->IsTicked(), 1);

    // The ticked option: nothing changes.
    Click(farmer);
    EXPECT_EQ(m_Creator->GetPointsRemaining(), 5);
    EXPECT_TRUE(Holds("Test_History_Farmer"));

    Click(TickRow(list, "Test_History_Scholar"));
    EXPECT_EQ(m_Creator->GetPointsRemaining(), 3);
    EXPECT_TRUE(Holds("Test_History_Scholar"));
    EXPECT_FALSE(Holds("Test_History_Farmer"));
    EXPECT_EQ(TickRow(list, "Test_History_Scholar")->IsTicked(), 1);
    EXPECT_EQ(TickRow(list, "Test_History_Farmer")->IsTicked(), 0);
    // The choice shows by its tick: no row stays selected.
    EXPECT_EQ(list->GetSelectedEntry(), nullptr);

    // The knight costs 4 more than the scholar: three points cannot pay.
    CCreateSovereignCheckboxEntryWnd* knight = TickRow(list, "Test_History_Knight");
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->IsMarkedDisabled(), 1);
    Click(knight);
    EXPECT_EQ(m_Creator->GetPointsRemaining(), 3);
    EXPECT_TRUE(Holds("Test_History_Scholar"));
    EXPECT_FALSE(Holds("Test_History_Knight"));
    EXPECT_EQ(m_Page->ApplyHistoryRow(*knight), 0);

    // Going back to the free option refunds the scholar.
    Click(TickRow(list, "Test_History_Farmer"));
    EXPECT_EQ(m_Creator->GetPointsRemaining(), 5);
    EXPECT_TRUE(Holds("Test_History_Farmer"));
}

TEST_F(CreateSovereignAttributesSubWndTest, TheHotRowShowsItsDescription)
{
    Refill(5);
    CCreateSovereignCheckboxEntryWnd* farmer = TickRow(m_Page->GetHistoryList(), "Test_History_Farmer");
    ASSERT_NE(farmer, nullptr);
    m_Page->ShowRowDetails(farmer);
    const MWin* details = m_Page->GetControl(CCreateSovereignAttributesSubWnd::CONTROL_HISTORY_DETAILS);
    ASSERT_NE(details, nullptr);
    EXPECT_STREQ(details->GetText(), "Grew turnips.");
}
