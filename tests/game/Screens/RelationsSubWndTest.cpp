// The kingdom window's relations tab over a live headless game: who the
// faction list offers, Speak in and out of a campaign, the computer
// player's reasons, the treaty lines and a gone faction.
#include "game/Screens/RelationsSubWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "game/AI/AIOpponent.h"
#include "game/AI/AIRelationWeight.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/Screens/DiplomacyWnd.h"
#include "game/Screens/RelationsSubWndEntries.h"
#include "game/Shell/DiplomacyOpeners.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/KingdomPagesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class RelationsSubWndTest : public CKingdomPagesTest
{
protected:
    void SetUp() override
    {
        CKingdomPagesTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Page = GetRelationsSubWnd();
        ASSERT_NE(m_Page, nullptr);
        // The diplomacy screen stands registered, so that its kind queues.
        m_Diplomacy = new CDiplomacyWnd(&m_Root);
        m_Page->LoadResources();
        ASSERT_NE(m_Page->PollResources(), 0);
        m_Page->Initialize();
    }

    std::vector<int32_t> ListedIds() const
    {
        std::vector<int32_t> ids;
        const CCustomListBox* list = m_Page->GetFactionList();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            ids.push_back(list->GetEntry(i)->GetEntryId());
        }
        return ids;
    }

    CRelationsSubWndEntry* Row(int32_t playerIndex) const
    {
        return dynamic_cast<CRelationsSubWndEntry*>(m_Page->GetFactionList()->FindEntryById(playerIndex));
    }

    intptr_t Send(uint32_t code, CCustomListBoxEntry* row)
    {
        return m_Page->HandleMessage(m_Page, code << 16, 0, reinterpret_cast<uintptr_t>(row));
    }

    std::vector<std::string> RelationsTitles() const
    {
        std::vector<std::string> titles;
        const CCustomListBox* list = m_Page->GetRelationsList();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            const CCustomListBoxEntry* row = list->GetEntry(i);
            const char* text = nullptr;
            if (const auto* stat = dynamic_cast<const CRelationsSubStatEntry*>(row)) {
                text = stat->GetStaticText(CRelationsSubStatEntry::CONTROL_TITLE);
            } else if (const auto* header = dynamic_cast<const CRelationsLongSubHeaderEntry*>(row)) {
                text = header->GetStaticText(CRelationsLongSubHeaderEntry::CONTROL_TITLE);
            }
            titles.emplace_back(text != nullptr ? text : "");
        }
        return titles;
    }

    std::string ValueOfRow(const std::string& title) const
    {
        const CCustomListBox* list = m_Page->GetRelationsList();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            const auto* stat = dynamic_cast<const CRelationsSubStatEntry*>(list->GetEntry(i));
            const char* text = stat != nullptr ? stat->GetStaticText(CRelationsSubStatEntry::CONTROL_TITLE) : nullptr;
            if (text != nullptr && title == text) {
                const char* value = stat->GetStaticText(CRelationsSubStatEntry::CONTROL_VALUE);
                return value != nullptr ? value : "";
            }
        }
        return "<no row>";
    }

    static std::string Text(const char* table, const char* key)
    {
        const char* text = classEditFieldWin::GetTableString(table, key, 0, 0);
        return text != nullptr ? text : "";
    }

    CRelationsSubWnd* m_Page = nullptr;       // the kingdom window's
    CDiplomacyWnd* m_Diplomacy = nullptr;     // a child of m_Root
};
} // namespace

// Only met, living major factions that are not at permanent war are
// offered; the others stay off the list whatever their place in the world.
TEST_F(RelationsSubWndTest, TheFactionListLeavesOutPermanentWarTheUnmetAndTheDead)
{
    struct SCase
    {
        const char* name;
        int32_t level;   // the other's level towards the local player
        bool dead;
        bool listed;
    };
    const SCase cases[] = {
        {"neutral", 6, false, true},
        {"at war", 2, false, true},
        {"permanent war", 1, false, false},
        {"never met", 0, false, false},
        {"dead", 6, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetLevels(m_Other, c.level);
        Player(m_Other)->SetDead(c.dead ? 1 : 0);
        m_Page->Refresh();
        const std::vector<int32_t> ids = ListedIds();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), m_Other), c.listed ? 1 : 0);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), m_Third), 1) << "the untouched faction stays";
        EXPECT_EQ(std::count(ids.begin(), ids.end(), m_Local), 0);
        if (c.listed) {
            const CRelationsSubWndEntry* row = Row(m_Other);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->GetRelationLevel(), c.level);
            EXPECT_STREQ(row->GetStaticText(CRelationsSubWndEntry::CONTROL_NAME),
                         Player(m_Other)->GetFactionShortName().c_str());
        }
    }
    Player(m_Other)->SetDead(0);
}

// A click shows the faction and turns Speak on, except in a campaign; a
// double click speaks in either, and the kingdom window goes.
TEST_F(RelationsSubWndTest, ACampaignKeepsSpeakOffYetADoubleClickSpeaks)
{
    for (bool campaign : {false, true}) {
        SCOPED_TRACE(campaign ? "campaign" : "standard");
        if (campaign) {
            UseCampaign();
        }
        m_Kingdom->Show();
        m_Page->Refresh();
        CRelationsSubWndEntry* row = Row(m_Other);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Send(CCustomListBox::MSG_ROW_SELECTED, row), 1);
        EXPECT_EQ(m_Page->GetShownPlayerIndex(), m_Other);
        EXPECT_EQ(m_Page->IsControlDisabled(CRelationsSubWnd::CONTROL_SPEAK), campaign);
        EXPECT_FALSE(m_Manager.IsPopupQueued(POPUP_KIND_DIPLOMACY));
        EXPECT_EQ(Send(CCustomListBox::MSG_ROW_DOUBLE_CLICKED, row), 1);
        EXPECT_TRUE(m_Manager.IsPopupQueued(POPUP_KIND_DIPLOMACY));
        EXPECT_TRUE(m_Kingdom->IsHidden(false));
        while (m_Manager.GetQueueLength() > 0) {
            m_Manager.RemoveRequestAt(0);
        }
    }
}

// The computer player's reasons come under "RelationsWithUs", signed and
// coloured; a human has no such section.
TEST_F(RelationsSubWndTest, OnlyAComputerPlayerShowsItsReasons)
{
    auto* computer = dynamic_cast<CAIOpponent*>(Player(m_Other));
    ASSERT_NE(computer, nullptr);
    SmartPtr<CAIRelationWeight> liked(new CAIRelationWeight());
    liked->SetKeepAlive(0);
    liked->SetField("Description", "Shared borders");
    liked->SetField("Weight", "2");
    SmartPtr<CAIRelationWeight> feared(new CAIRelationWeight());
    feared->SetKeepAlive(0);
    feared->SetField("Description", "Your armies");
    feared->SetField("Weight", "-3");
    CAIOpponent::RelationWeightMap map;
    map[m_Local] = {liked, feared};
    computer->SetRelationWeights(map);

    const std::string header = Text("RelationsSubWnd", "RelationsWithUs");
    m_Page->ShowFactionDetails(Player(m_Other));
    std::vector<std::string> titles = RelationsTitles();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), header);
    EXPECT_EQ(ValueOfRow("Shared borders"), "+2");
    EXPECT_EQ(ValueOfRow("Your armies"), "-3");

    m_Page->ShowFactionDetails(Local());
    titles = RelationsTitles();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), header), 0);
    EXPECT_EQ(ValueOfRow("Your armies"), "<no row>");
}

// The treaty line's value: a lasting treaty, a 10-turn treaty 3 turns on,
// and the line standing in for none.
TEST_F(RelationsSubWndTest, TreatiesShowTheirDurationOrThatThereAreNone)
{
    const std::string header = Text("RelationsSubWnd", "TreatiesHeader");
    m_Page->ShowFactionDetails(Player(m_Other));
    std::vector<std::string> titles = RelationsTitles();
    auto at = std::find(titles.begin(), titles.end(), header);
    ASSERT_NE(at, titles.end());
    ASSERT_NE(at + 1, titles.end());
    EXPECT_EQ(*(at + 1), Text("RelationsSubWnd", "NoTreatyInfo"));

    SmartPtr<CTreatyType> type;
    type.Attach(FindTreatyTypeByName("TradeTreaty"));
    ASSERT_TRUE(type);
    ASSERT_EQ(type->GetDuration(), -1);
    const std::string title = type->GetDisplayName() + " (" + Local()->GetFactionShortName() + ")";
    Player(m_Other)->AddTreaty(Local(), type.Get(), 0);
    m_Page->ShowFactionDetails(Player(m_Other));
    EXPECT_EQ(ValueOfRow(title), Text("RelationsSubWnd", "InfiniteDuration"));

    Player(m_Other)->RemoveTreatiesWith(m_Local);
    // A 10-turn treaty: the player's copy keeps the duration it was signed with.
    type->SetField("Duration", "10");
    Player(m_Other)->AddTreaty(Local(), type.Get(), 0);
    type->SetField("Duration", "-1");
    m_World->TurnNumber += 3;
    m_Page->ShowFactionDetails(Player(m_Other));
    EXPECT_EQ(ValueOfRow(title), Text("General", "Turn") + " 3/10");
    m_World->TurnNumber -= 3;
}

// A faction gone between the list and the double click: one warning, no
// talk queued, the kingdom window stays.
TEST_F(RelationsSubWndTest, AFactionGoneBeforeTheClickIsSkippedWithAWarning)
{
    m_Kingdom->Show();
    m_Page->Refresh();
    SmartPtr<CPlayerRelationsType> relation;
    relation.Attach(Player(m_Other)->GetRelationWith(m_Local));
    // A row for a player the world does not have.
    CRelationsSubWndEntry stray(m_Page->GetFactionList());
    stray.SetRelation(relation.Get(), nullptr);
    ASSERT_NE(stray.GetRelationLevel(), 0);
    CTestLog log;
    EXPECT_EQ(Send(CCustomListBox::MSG_ROW_DOUBLE_CLICKED, &stray), 1);
    EXPECT_EQ(log.Count("WARNING: CRelationsSubWnd: player -1 is gone"), 1u);
    EXPECT_FALSE(m_Manager.IsPopupQueued(POPUP_KIND_DIPLOMACY));
    EXPECT_FALSE(m_Kingdom->IsHidden(false));
}
