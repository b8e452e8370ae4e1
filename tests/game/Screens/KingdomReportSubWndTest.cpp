// The kingdom window's report tab over a live headless game: the tab sets
// of a standard and a campaign game, the sub-pages, Done, and the lore
// book forgetting its players when one is removed.
#include "game/Screens/KingdomReportSubWnd.h"

#include "game/Screens/LoreBook/LoreBookWnd.h"
#include "game/Screens/Popups/KingdomVictorySubWnd.h"
#include "game/Shell/ShellPresentation.h"
#include "game/Quests/QuestManager.h"
#include "tests/game/Screens/KingdomPagesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class KingdomReportSubWndTest : public CKingdomPagesTest
{
protected:
    void SetUp() override
    {
        CKingdomPagesTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Page = GetKingdomReportSubWnd();
        ASSERT_NE(m_Page, nullptr);
        m_Page->LoadResources();
        ASSERT_NE(m_Page->PollResources(), 0);
        m_Page->Initialize();
        ASSERT_NE(m_Page->GetLoreBook(), nullptr);
        ASSERT_NE(m_Page->GetVictoryPage(), nullptr);
    }

    bool Shown(const MWin* window) const { return window != nullptr && !window->IsHidden(false); }
    bool Tab(uint32_t control) const { return m_Page->IsControlChecked(control); }

    CKingdomReportSubWnd* m_Page = nullptr;   // the kingdom window's
};
} // namespace

// Which tab each sub-page selects and which page it shows, in a standard
// game (tabs 4, 5) and in a campaign (tabs 6, 7, 8).
TEST_F(KingdomReportSubWndTest, ASubPageSelectsItsTabAndPage)
{
    using R = CKingdomReportSubWnd;
    struct SCase
    {
        const char* name;
        bool campaign;
        int32_t subPage;
        uint32_t selected;
        std::vector<uint32_t> unselected;
        bool bookShown;
        int32_t bookMode;
    };
    const SCase cases[] = {
        {"standard main", false, 0, R::CONTROL_TAB_MAIN, {R::CONTROL_TAB_QUESTS}, false, 0},
        {"standard quests", false, 1, R::CONTROL_TAB_QUESTS, {R::CONTROL_TAB_MAIN}, true, CLoreBookWnd::PAGE_MODE_QUESTS},
        {"campaign main", true, 0, R::CONTROL_ALT_TAB_MAIN,
         {R::CONTROL_ALT_TAB_QUESTS, R::CONTROL_ALT_TAB_CAMPAIGN, R::CONTROL_TAB_MAIN}, false, 0},
        {"campaign quests", true, 1, R::CONTROL_ALT_TAB_QUESTS,
         {R::CONTROL_ALT_TAB_MAIN, R::CONTROL_ALT_TAB_CAMPAIGN}, true, CLoreBookWnd::PAGE_MODE_QUESTS},
        {"campaign log", true, 2, R::CONTROL_ALT_TAB_CAMPAIGN, {R::CONTROL_ALT_TAB_MAIN, R::CONTROL_ALT_TAB_QUESTS},
         true, CLoreBookWnd::PAGE_MODE_CAMPAIGN_LOG},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetGameContext(c.campaign ? &m_Campaign : nullptr);
        m_Page->SelectSubPage(c.subPage);
        EXPECT_EQ(m_Page->IsCampaign(), c.campaign);
        EXPECT_TRUE(Tab(c.selected));
        for (uint32_t other : c.unselected) {
            EXPECT_FALSE(Tab(other)) << other;
        }
        // The other game's tab set is hidden.
        EXPECT_EQ(Shown(m_Page->GetControl(R::CONTROL_TAB_MAIN)), !c.campaign);
        EXPECT_EQ(Shown(m_Page->GetControl(R::CONTROL_ALT_TAB_CAMPAIGN)), c.campaign);
        EXPECT_EQ(Shown(m_Page->GetLoreBook()), c.bookShown);
        EXPECT_EQ(Shown(m_Page->GetVictoryPage()), !c.bookShown);
        if (c.bookShown) {
            EXPECT_EQ(m_Page->GetLoreBook()->GetPageMode(), c.bookMode);
            EXPECT_EQ(m_Page->GetLoreBook()->GetCurrentPage(), 1);
        }
    }
}

// The quest page lists every quest of the local player's record, active,
// completed and failed; a page past the pages changes nothing.
TEST_F(KingdomReportSubWndTest, TheQuestPageListsTheLocalPlayersQuests)
{
    const CQuestManager* quests = Local()->GetQuestManager();
    const size_t expected = quests == nullptr ? 0u
                                              : size_t(quests->GetNumActiveQuests() + quests->GetNumCompletedQuests() +
                                                       quests->GetNumFailedQuests());
    m_Page->SelectSubPage(CKingdomReportSubWnd::SUB_PAGE_QUESTS);
    CLoreBookWnd* book = m_Page->GetLoreBook();
    EXPECT_EQ(book->GetQuestCount(), expected);
    ASSERT_EQ(book->GetPlayerList().size(), 1u);
    EXPECT_EQ(book->GetPlayerList().front(), m_Local);
    const char* title = book->GetStaticText(CLoreBookWnd::CONTROL_OBJECT_TITLE);
    ASSERT_NE(title, nullptr);
    EXPECT_STRNE(title, "");
    ASSERT_NE(book->GetLeftGrid(), nullptr);
    EXPECT_GT(book->GetLeftGrid()->GetEntryCount(), 0u);

    m_Page->SelectSubPage(7);
    EXPECT_EQ(book->GetPageMode(), CLoreBookWnd::PAGE_MODE_QUESTS);
    EXPECT_TRUE(Tab(CKingdomReportSubWnd::CONTROL_TAB_QUESTS));
}

// Done closes the whole kingdom window; the report's lore book keeps its
// close button hidden.
TEST_F(KingdomReportSubWndTest, DoneClosesTheKingdomWindow)
{
    m_Kingdom->Show();
    ASSERT_FALSE(m_Kingdom->IsHidden(false));
    EXPECT_FALSE(Shown(m_Page->GetLoreBook()->GetControl(CLoreBookWnd::CONTROL_CLOSE_BUTTON)));
    EXPECT_EQ(m_Page->HandleMessage(m_Page, (uint32_t(0x8020) << 16) | CKingdomReportSubWnd::CONTROL_DONE, 0, 0), 1);
    EXPECT_TRUE(m_Kingdom->IsHidden(false));
}

// A player removed from the game: the shell tells the report, whose lore
// book forgets the players of its pages.
TEST_F(KingdomReportSubWndTest, AKilledPlayerEmptiesTheLoreBooksPlayers)
{
    m_Page->SelectSubPage(CKingdomReportSubWnd::SUB_PAGE_QUESTS);
    ASSERT_FALSE(m_Page->GetLoreBook()->GetPlayerList().empty());
    // The world says so once, through the presentation.
    EXPECT_EQ(m_World->KillPlayer(m_Other, nullptr, 0), 1);
    const std::string call = "OnPlayerKilled " + std::to_string(m_Other);
    EXPECT_EQ(std::count(m_Presentation.m_Calls.begin(), m_Presentation.m_Calls.end(), call), 1);
    // The shell's answer reaches the report.
    CShellPresentation shell;
    shell.OnPlayerKilled(m_Other);
    EXPECT_TRUE(m_Page->GetLoreBook()->GetPlayerList().empty());
}
