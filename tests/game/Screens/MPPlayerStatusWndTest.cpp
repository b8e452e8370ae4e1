/*
 * Drives the multiplayer status panel mainly through the main game window's calls and reads the
 * results back from the panel, its list and its rows. The fixture takes the panel from the running
 * window, so a row added by player index can then be looked up on the panel by that same index.
 * One test builds a panel of its own instead, because it needs the moment before the panel has a
 * list.
 */
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EditFieldFrame.h"
#include "game/Player/Player.h"
#include "game/Screens/MPPlayerStatusEntryWnd.h"
#include "game/Screens/MPPlayerStatusWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "tests/game/Screens/MainGameWndFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class MPPlayerStatusWndTest : public CMainGameWndTest
{
protected:
    // The base set-up has to run first, since the panel is looked up after it. A failed assertion
    // here keeps the test body from running, so the tests use the panel and its list without
    // checking them again.
    void SetUp() override
    {
        CMainGameWndTest::SetUp();
        m_Panel = GetMPPlayerStatusWnd();
        ASSERT_NE(m_Panel, nullptr);
        ASSERT_NE(m_Panel->GetList(), nullptr);
    }

    std::string NameOf(const CMPPlayerStatusEntryWnd& row) const
    {
        const MWin* name = row.GetControl(CMPPlayerStatusEntryWnd::CONTROL_VALUE);
        return name != nullptr ? name->GetText() : "(no name control)";
    }
    // A missing control yields a text of its own, so it cannot pass for an icon whose picture was
    // taken away.
    std::string PictureOf(const CMPPlayerStatusEntryWnd& row) const
    {
        const auto* icon = dynamic_cast<const classEFFrame*>(row.GetControl(CMPPlayerStatusEntryWnd::CONTROL_ICON));
        return icon != nullptr ? icon->GetPictureFile() : "(no icon control)";
    }

    CMPPlayerStatusWnd* m_Panel = nullptr;
};
} // namespace

TEST_F(MPPlayerStatusWndTest, StopsGrowingAtEightLinesAndScrolls)
{
    CCustomListBox* list = m_Panel->GetList();
    // Empty, the panel is its title and rim alone.
    m_Window->RefreshPlayerStatus();
    m_Panel->Resize();
    // Measured before any row exists; the loop adds this height to that of the visible rows.
    const int32_t margin = m_Panel->GetHeight();
    EXPECT_GT(margin, 0);
    for (int32_t count = 1; count <= 10; ++count) {
        m_Window->AddPlayerStatusRow(count - 1);
        SCOPED_TRACE(count);
        ASSERT_EQ(m_Panel->GetRowCount(), size_t(count));
        const int32_t rowHeight = m_Panel->FindRow(0)->GetHeight();
        const int32_t lines = std::min(count, 8);
        EXPECT_EQ(int32_t(m_Panel->GetHeight()), lines * rowHeight + margin);
        // The scroll range is the number of rows that do not fit: 8 rows give 8 - 8 = 0, 10 rows
        // give 10 - 8 = 2.
        EXPECT_EQ(list->GetMaxScrollIndex(), uint32_t(count - lines));
    }
}

TEST_F(MPPlayerStatusWndTest, EndingATurnDropsTheHourglassAndDimsTheName)
{
    m_Window->AddPlayerStatusRow(0);
    CMPPlayerStatusEntryWnd* row = m_Panel->FindRow(0);
    ASSERT_NE(row, nullptr);
    const MWin* name = row->GetControl(CMPPlayerStatusEntryWnd::CONTROL_VALUE);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(NameOf(*row), LocalPlayer()->GetName());
    EXPECT_NE(PictureOf(*row).find("HourGlass_Icon.png"), std::string::npos);
    EXPECT_EQ(name->GetTextColor(), 0xFF000000u);

    m_Window->SetPlayerStatus(0, 1);
    EXPECT_EQ(PictureOf(*row), "");
    // Only the top byte changes, from 0xFF to 0x64; the colour below it stays zero.
    EXPECT_EQ(name->GetTextColor(), 0x64000000u);

    // The next turn brings both back.
    m_Window->SetPlayerStatus(0, 0);
    EXPECT_NE(PictureOf(*row).find("HourGlass_Icon.png"), std::string::npos);
    EXPECT_EQ(name->GetTextColor(), 0xFF000000u);
}

TEST_F(MPPlayerStatusWndTest, NamesAComputerPlayerWithTheAIPlayerText)
{
    ASSERT_TRUE(m_World->GetPlayer(1)->IsAI());
    m_Window->AddPlayerStatusRow(1);
    const CMPPlayerStatusEntryWnd* row = m_Panel->FindRow(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(NameOf(*row), std::string(m_World->GetPlayer(1)->GetName()) + " (Computer)");
    EXPECT_EQ(CMPPlayerStatusEntryWnd::FormatPlayerName("Ada", false), "Ada");
    // A null name counts as empty, which leaves just the suffix with its leading space.
    EXPECT_EQ(CMPPlayerStatusEntryWnd::FormatPlayerName(nullptr, true), " (Computer)");
}

TEST_F(MPPlayerStatusWndTest, AddsAPlayerOnceAndRemovesOnlyWhatItHas)
{
    m_Window->AddPlayerStatusRow(0);
    m_Window->AddPlayerStatusRow(0);
    EXPECT_EQ(m_Panel->GetRowCount(), 1u);
    EXPECT_EQ(m_Panel->GetList()->GetEntryCount(), 1u);
    // Player 5 has no row: removing it or setting its status must neither touch player 0's row nor
    // create one.
    m_Window->RemovePlayerStatusRow(5);
    m_Window->SetPlayerStatus(5, 1);
    EXPECT_EQ(m_Panel->GetRowCount(), 1u);
    m_Window->RemovePlayerStatusRow(0);
    EXPECT_EQ(m_Panel->GetRowCount(), 0u);
    EXPECT_EQ(m_Panel->GetList()->GetEntryCount(), 0u);
}

TEST_F(MPPlayerStatusWndTest, RowsAddedBeforeTheLayoutJoinTheListAtInitialize)
{
    MWin root;
    auto* panel = new CMPPlayerStatusWnd(&root);
    panel->AddStatusPlayer(0);
    panel->AddStatusPlayer(1);
    // The list does not exist until Initialize, so the two rows have to wait in the panel and be
    // handed over there.
    EXPECT_EQ(panel->GetList(), nullptr);
    panel->Initialize();
    ASSERT_NE(panel->GetList(), nullptr);
    EXPECT_EQ(panel->GetList()->GetEntryCount(), 2u);
    EXPECT_EQ(panel->FindRow(1)->GetOwnerList(), panel->GetList());
    // The panel was made with new as a child of root and is deleted through it.
    root.DeleteAllChildren();
}

TEST_F(MPPlayerStatusWndTest, FillsTheLivingPlayersWithTheirTurnStates)
{
    LocalPlayer()->SetTurnEnded(1);
    m_Window->FillPlayerStatus();
    ASSERT_NE(m_Panel->FindRow(0), nullptr);
    ASSERT_NE(m_Panel->FindRow(1), nullptr);
    EXPECT_EQ(m_Panel->FindRow(0)->IsTurnDone(), 1);
    // Any nonzero turn flag of the player is expected as exactly 1 in the row.
    EXPECT_EQ(m_Panel->FindRow(1)->IsTurnDone(), m_World->GetPlayer(1)->IsTurnEnded() != 0 ? 1 : 0);
    for (int32_t index = 0; index < m_World->GetNumPlayers(); ++index) {
        if (m_World->IsWildCreaturesPlayer(index) != 0 || m_World->IsWildlandsPlayer(index) != 0) {
            EXPECT_EQ(m_Panel->FindRow(index), nullptr) << index;
        }
    }
    LocalPlayer()->SetTurnEnded(0);
}
