/*
 * Runs the faction power panel inside the main game window of a live test world: who gets a row,
 * how the rows are ordered, when the war picture shows, and how the panel sizes, docks and grows
 * during a cast. Most tests make the local player meet a faction, rebuild the list, then change
 * player state and ask the window to update one row, since a row keeps its old look until that
 * call. The local player is index 0 here. The sizing and dead-player tests put rows into the list
 * themselves, bypassing the rebuild and its choice of players.
 */
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/Slider.h"
#include "game/Player/Player.h"
#include "game/Screens/FactionPowerWnd.h"
#include "game/Screens/FactionPowerWndEntry.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/SidePanelDocking.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "engine/Core/SmartPtr.h"
#include "tests/game/Screens/MainGameWndFixture.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace
{
class FactionPowerWndTest : public CMainGameWndTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first: the panel and m_World are both read straight after it.
        CMainGameWndTest::SetUp();
        m_Panel = GetFactionPowerWnd();
        ASSERT_NE(m_Panel, nullptr);
        ASSERT_NE(m_Panel->GetList(), nullptr);
        // The tests treat 1 and 2 as ordinary factions. A world where either is missing, or is the
        // wild creatures' or wildlands player, stops here rather than in a later row check.
        for (int32_t index : {1, 2}) {
            ASSERT_NE(m_World->GetPlayer(index), nullptr);
            ASSERT_EQ(m_World->IsWildCreaturesPlayer(index), 0);
            ASSERT_EQ(m_World->IsWildlandsPlayer(index), 0);
        }
    }

    // Both sides of a first contact between the local player and index.
    void Meet(int32_t index)
    {
        LocalPlayer()->MeetPlayer(index, m_World->TurnNumber, 0);
        m_World->GetPlayer(index)->MeetPlayer(m_World->LocalPlayerIndex, m_World->TurnNumber, 0);
    }

    std::vector<int32_t> RowOrder() const
    {
        std::vector<int32_t> order;
        CCustomListBox* list = m_Panel->GetList();
        for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
            // The cast is unchecked, so the list may hold nothing but faction rows when this is
            // called.
            order.push_back(static_cast<CFactionPowerWndEntry*>(list->GetEntry(index))->GetPlayerId());
        }
        return order;
    }

    CFactionPowerWnd* m_Panel = nullptr;
};

// Reads the control's own hidden flag, not that of its parents. A control that does not exist
// counts as not shown.
bool IsControlShown(const classEditFieldWin& window, uint32_t control)
{
    const MWin* found = window.GetControl(control);
    return found != nullptr && !found->IsHidden(false);
}
} // namespace

TEST_F(FactionPowerWndTest, SortsHighestRatingFirstAndKeepsTheOrderOfEqualRatings)
{
    Meet(1);
    Meet(2);
    LocalPlayer()->SetPowerRating(10);
    m_World->GetPlayer(1)->SetPowerRating(30);
    m_World->GetPlayer(2)->SetPowerRating(10);
    m_Window->RebuildFactionPower();
    // Player 1 leads with 30. Players 0 and 2 tie at 10, and 0 stays above 2.
    EXPECT_EQ(RowOrder(), (std::vector<int32_t>{1, 0, 2}));
    EXPECT_EQ(m_Window->GetFactionPowerEntryValue(1), 30u);

    // Player 2 overtakes both: it moves up at once; 1 and 0 keep their order.
    m_World->GetPlayer(2)->SetPowerRating(40);
    // Only row 2 is refreshed, yet it must pass two rows in one call: 40 against 30 and 10.
    m_Window->UpdateFactionPowerEntry(2);
    EXPECT_EQ(RowOrder(), (std::vector<int32_t>{2, 1, 0}));
    // Equal again: the rows stay as they are.
    m_World->GetPlayer(1)->SetPowerRating(40);
    // At 40 against 40, row 1 must not pass row 2: a row moves up only on a strictly higher
    // rating.
    m_Window->UpdateFactionPowerEntry(1);
    EXPECT_EQ(RowOrder(), (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(m_Window->GetFactionPowerEntryValue(1), 40u);
}

TEST_F(FactionPowerWndTest, ListsTheLocalPlayerAndOnlyTheFactionsItMet)
{
    Meet(1);
    m_World->GetPlayer(2)->SetDead(1);
    m_Window->RebuildFactionPower();
    const std::vector<int32_t> order = RowOrder();
    // The ratings are not set in this test, so membership is checked and not position.
    EXPECT_NE(std::find(order.begin(), order.end(), 0), order.end());
    EXPECT_NE(std::find(order.begin(), order.end(), 1), order.end());
    EXPECT_EQ(std::find(order.begin(), order.end(), 2), order.end());
    m_World->GetPlayer(2)->SetDead(0);
}

TEST_F(FactionPowerWndTest, ShowsTheWarPictureOnlyOnceAtWarAndNeverOnTheLocalRow)
{
    Meet(1);
    m_Window->RebuildFactionPower();
    CFactionPowerWndEntry* row = m_Panel->FindRow(1);
    CFactionPowerWndEntry* own = m_Panel->FindRow(0);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(IsControlShown(*row, CFactionPowerWndEntry::CONTROL_RELATIONS));
    const MWin* back = row->GetControl(CFactionPowerWndEntry::CONTROL_ENTRY);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetToolTipText(), nullptr);
    EXPECT_EQ(std::string(back->GetToolTipText()), "Relations: Neutral");

    // The relation is set from both sides, and level 2 is the one the tooltip below reads as war.
    // Neither call touches the rows.
    m_World->GetPlayer(1)->SetRelationLevel(0, 2);
    LocalPlayer()->SetRelationLevel(1, 2);
    // The picture follows the next relations update, not before.
    EXPECT_FALSE(IsControlShown(*row, CFactionPowerWndEntry::CONTROL_RELATIONS));
    m_Window->UpdateFactionPowerRelations(1);
    // The local row gets the same update, to show that its picture stays hidden even after a
    // refresh.
    m_Window->UpdateFactionPowerRelations(0);
    EXPECT_TRUE(IsControlShown(*row, CFactionPowerWndEntry::CONTROL_RELATIONS));
    EXPECT_EQ(std::string(back->GetToolTipText()), "Relations: War");
    EXPECT_FALSE(IsControlShown(*own, CFactionPowerWndEntry::CONTROL_RELATIONS));
}

TEST_F(FactionPowerWndTest, StopsGrowingAtTenRowsAndScrolls)
{
    CCustomListBox* list = m_Panel->GetList();
    int32_t rowHeight = 0;
    // The part of the panel's height outside the list, measured before any row is added. It has to
    // stay constant for the sums in the loop to hold.
    const int32_t margin = int32_t(m_Panel->GetHeight()) - int32_t(list->GetHeight());
    for (int32_t count = 1; count <= 12; ++count) {
        // All twelve rows name player 0, since only their height matters. The list takes each one
        // over, so the test deletes none.
        auto* row = new (std::nothrow) CFactionPowerWndEntry(list, 0);
        ASSERT_NE(row, nullptr);
        list->AddEntry(row, 0, false);
        rowHeight = row->GetHeight();
        m_Panel->Resize();
        SCOPED_TRACE(count);
        const int32_t shown = std::min(count, 10);
        EXPECT_EQ(int32_t(m_Panel->GetHeight()), shown * rowHeight + margin);
        EXPECT_EQ(int32_t(list->GetHeight()), shown * rowHeight);
        // Rows beyond ten become scroll steps: 12 rows show 10 and leave a maximum index of 2,
        // while up to 10 rows leave 0.
        EXPECT_EQ(list->GetMaxScrollIndex(), uint32_t(count - shown));
    }
}

TEST_F(FactionPowerWndTest, DocksWithinTwentyPixelsOfTheRightEdge)
{
    m_Window->ApplyPanelVisibility(0);
    m_Panel->Show();
    Meet(1);
    m_Window->RebuildFactionPower();
    const int32_t width = int32_t(m_Window->GetWidth());
    const int32_t panelWidth = int32_t(m_Panel->GetWidth());
    ASSERT_EQ(m_Panel->IsDocked(), 1);
    // Docked: laid out at the right edge, the notice list below it.
    m_Window->LayoutRightColumn();
    // A docked panel reaches 5 pixels past the window's right edge.
    EXPECT_EQ(int32_t(m_Panel->GetX()), width - panelWidth + 5);
    const MWin* notices = m_Window->GetControl(CMainGameWnd::CONTROL_NOTICE_LIST);
    ASSERT_NE(notices, nullptr);
    EXPECT_EQ(int32_t(notices->GetY()), int32_t(m_Panel->GetY()) + int32_t(m_Panel->GetHeight()));
    const int32_t dockedTop = notices->GetY();

    struct SCase
    {
        const char* name;
        int32_t gap;   // panel's right edge less the window's
        int32_t docked;
    };
    // The limit is 20 pixels on either side, inclusive. The order matters: each case starts from
    // the state the last one left, so the panel undocks and docks in turn.
    const SCase cases[] = {
        {"dragged 100 pixels in", -100, 0},
        {"back within 20", -20, 1},
        {"21 pixels in", -21, 0},
        {"20 pixels beyond", 20, 1},
        {"21 pixels beyond", 21, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Panel->SetPosition(width - panelWidth + c.gap, 300);
        // Ends the drag: the docking is decided here from the position just set.
        m_Panel->ReturnToOwner(false);
        EXPECT_EQ(m_Panel->IsDocked(), c.docked);
        EXPECT_EQ(m_Panel->GetParent(), m_Window);
        if (c.docked == 0) {
            // Left where it was dropped; the notices take the column back.
            EXPECT_EQ(int32_t(m_Panel->GetX()), width - panelWidth + c.gap);
            EXPECT_LT(int32_t(notices->GetY()), dockedTop);
        } else {
            // A docking panel snaps to the fixed place, whether it was dropped 20 short or 20
            // beyond.
            EXPECT_EQ(int32_t(m_Panel->GetX()), width - panelWidth + 5);
            EXPECT_EQ(int32_t(notices->GetY()), dockedTop);
        }
    }
}

TEST_F(FactionPowerWndTest, ACastingRowGrowsWithItsProgressBar)
{
    Meet(1);
    m_Window->RebuildFactionPower();
    CFactionPowerWndEntry* row = m_Panel->FindRow(1);
    ASSERT_NE(row, nullptr);
    const int32_t shortHeight = row->GetHeight();
    EXPECT_FALSE(IsControlShown(*row, CFactionPowerWndEntry::CONTROL_STATUS_BACK));
    EXPECT_GT(row->GetFullHeight(), row->GetShortHeight());

    // A spell of two turns' casting with one to go: half done.
    SmartPtr<CSpellDef> spell;
    spell.Attach(GetSpellRepository()->FindSpell("Spell_Stoneskin"));
    ASSERT_TRUE(spell);
    // The bar's numbers below rest on this casting time, so a changed spell definition fails here
    // first.
    ASSERT_EQ(int32_t(spell->GetCastTime()), 2);
    const int32_t panelHeight = m_Panel->GetHeight();
    // The bar counts turns done: 2 to cast less 1 left gives a value of 1 out of 2.
    row->SetCastingTurnsLeft(1, spell.Get());
    m_Panel->Resize();
    EXPECT_TRUE(row->IsCastingShown());
    EXPECT_TRUE(IsControlShown(*row, CFactionPowerWndEntry::CONTROL_STATUS_BACK));
    EXPECT_EQ(int32_t(row->GetHeight()), int32_t(row->GetFullHeight()));
    // The panel grows by just the difference between the row's full and short heights, as the
    // other rows keep theirs.
    EXPECT_EQ(int32_t(m_Panel->GetHeight()), panelHeight + row->GetFullHeight() - shortHeight);
    auto* bar = dynamic_cast<Slider*>(row->GetControl(CFactionPowerWndEntry::CONTROL_STATUS));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetValue(), 1);
    EXPECT_EQ(bar->GetMaximum(), 2);
    ASSERT_NE(bar->GetToolTipText(), nullptr);
    EXPECT_EQ(std::string(bar->GetToolTipText()), "1 turns until the Spell of Making is cast");
    const MWin* name = row->GetControl(CFactionPowerWndEntry::CONTROL_STATUS_TITLE);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name->GetText()), spell->GetDisplayName());

    // A negative count means no cast, even with a spell given, and the row returns to its short
    // height.
    row->SetCastingTurnsLeft(-1, spell.Get());
    EXPECT_FALSE(IsControlShown(*row, CFactionPowerWndEntry::CONTROL_STATUS_BACK));
    EXPECT_EQ(int32_t(row->GetHeight()), shortHeight);
}

TEST_F(FactionPowerWndTest, ARowOfAPlayerGoneShowsNothingAndTheClickOpensNothing)
{
    m_World->GetPlayer(2)->SetDead(1);
    // Made by hand, because a dead player's row is wanted whatever a rebuild would list.
    auto* row = new (std::nothrow) CFactionPowerWndEntry(m_Panel->GetList(), 2);
    ASSERT_NE(row, nullptr);
    m_Panel->GetList()->AddEntry(row, 0, false);
    EXPECT_EQ(row->GetPowerRating(), 0u);
    EXPECT_FALSE(IsControlShown(*row, CFactionPowerWndEntry::CONTROL_RELATIONS));
    // The message number goes in the high word. The row is converted to its base type before it
    // becomes an integer, so that the address suits a receiver that casts back to
    // CCustomListBoxEntry.
    m_Panel->HandleMessage(m_Panel, uint32_t(CCustomListBox::MSG_ROW_SELECTED) << 16, 0,
                           reinterpret_cast<uintptr_t>(static_cast<CCustomListBoxEntry*>(row)));
    EXPECT_EQ(m_Panel->GetList()->GetSelectedEntry(), nullptr);
    m_World->GetPlayer(2)->SetDead(0);
}
