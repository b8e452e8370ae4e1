// The kingdom window over a live headless game on the null device, with
// its real pages: which page a payload opens, the tab captions, the
// research page left without a choice, relations without anybody to talk to, the
// hide guard and bad payloads.
#include "game/Screens/KingdomWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/ListBox.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechData.h"
#include "game/Events/GameEventCenter.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Screens/FamilyTreeSubWnd.h"
#include "game/Screens/KingdomLedgerSubWnd.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomReportSubWnd.h"
#include "game/Screens/KingdomWndMessageData.h"
#include "game/Screens/RelationsSubWnd.h"
#include "game/Screens/Research/ResearchSubWnd.h"
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"
#include "game/Screens/UnitScreens/UnitDesignsSubWnd.h"
#include "game/Shell/GameContext.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace
{
using KingdomData = CKingdomWndMessageData;

constexpr uint32_t KINGDOM_TEST_MSG_BUTTON = 0x8020;

// The local player and two computer players on City_Test, the others met
// at neutral; the window (with the unit card editor) made, its pages'
// resources in, and shown.
class KingdomWndTest : public CMainScreenPanelTest
{
protected:
    KingdomWndTest() { m_PlayerCount = 3; }

    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        for (int32_t index = 0; index < m_World->GetNumPlayers(); ++index) {
            CPlayer* player = m_World->GetPlayer(index);
            if (index != m_Local && player != nullptr && player->IsMajorFaction() != 0) {
                Local()->MeetPlayer(index, m_World->TurnNumber, 0);
                player->MeetPlayer(m_Local, m_World->TurnNumber, 0);
                Local()->SetRelationLevel(index, 6);
                player->SetRelationLevel(m_Local, 6);
            }
        }
        new CInfoCardSaveWnd(&m_Root);
        m_Kingdom = new CKingdomWnd(&m_Root);
        m_Kingdom->LoadResources();
        for (int32_t pass = 0; pass < 50 && m_Kingdom->PollResources() == 0; ++pass) {
            DeliverQueuedEvents();
        }
        ASSERT_NE(m_Kingdom->PollResources(), 0) << "every page's resources in";
        m_Root.Show();
        m_Kingdom->Show();
    }

    CPlayer* Local() const { return m_World->GetPlayer(m_Local); }

    void Open(int32_t context, int32_t subPage, int32_t playerIndex = -1)
    {
        SmartPtr<KingdomData> payload(new KingdomData(context, playerIndex, subPage));
        m_Kingdom->SetMessageData(payload.Get());
    }

    intptr_t Click(uint32_t control)
    {
        return m_Kingdom->HandleMessage(m_Kingdom, (KINGDOM_TEST_MSG_BUTTON << 16) | control, 0, 0);
    }

    static bool IsShown(const MWin* window) { return window != nullptr && !window->IsHidden(false); }

    // A technology the local player may take up that is not its research.
    std::string OtherResearchChoice()
    {
        const CTechManager* manager = Local()->GetTechManager();
        for (const CTechData* tech : manager->GetTechs()) {
            if (manager->IsTechUnlocked(tech->GetInternalName()) == 0 && tech->ArePrereqsMet(manager, 0, 0) != 0 &&
                tech->GetInternalName() != Local()->GetCurrentResearchName()) {
                return tech->GetInternalName();
            }
        }
        return std::string();
    }

    CKingdomWnd* m_Kingdom = nullptr;   // a child of m_Root
};
} // namespace

// Every page is made, filed in its global and registered as a popup window
// under its class name; the tabs carry their kingdom action's title.
TEST_F(KingdomWndTest, TheWindowMakesAndRegistersEveryPage)
{
    EXPECT_EQ(GetKingdomWnd(), m_Kingdom);
    for (const char* name : {"CKingdomWnd", "CResearchSubWnd", "CUnitDesignsSubWnd", "CRelationsSubWnd",
                             "CKingdomReportSubWnd", "CFamilyTreeSubWnd", "CKingdomLedgerSubWnd",
                             "CUnitDesignWnd", "CInfoCardSaveWnd"}) {
        EXPECT_NE(FindPopupWindow(name), nullptr) << name;
    }
    EXPECT_EQ(m_Kingdom->GetTabContexts(), (std::vector<int32_t>{0, 1, 3, 4, 6}));
    EXPECT_EQ(GetKingdomLedgerSubWnd()->GetParent(), m_Kingdom->GetControl(CKingdomWnd::CONTROL_MAIN_SHEET));
    EXPECT_STREQ(m_Kingdom->GetControl(CKingdomWnd::CONTROL_TAB_TITLE_7)->GetText(), "Ledger");
    EXPECT_STREQ(m_Kingdom->GetControl(CKingdomWnd::CONTROL_TAB_TITLE_1)->GetText(), "Design Units");
    EXPECT_EQ(m_Kingdom->GetContainerWidth(), 1024);
    EXPECT_EQ(m_Kingdom->GetContainerHeight(), 768);
    EXPECT_EQ(m_Kingdom->GetContextTitle(KingdomData::CONTEXT_DYNASTY), nullptr);
}

// The pages' controls take the pointer inside the sheet (it was empty,
// so see-through, when the window made its controls).
TEST_F(KingdomWndTest, ThePagesControlsTakeThePointer)
{
    const MWin* sheet = m_Kingdom->GetControl(CKingdomWnd::CONTROL_MAIN_SHEET);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetFlags() & MWin::FLAG_SUBTREE_TRANSPARENT, 0u);
    EXPECT_EQ(m_Kingdom->GetFlags() & MWin::FLAG_SUBTREE_TRANSPARENT, 0u);
}

// The payload's context and sub-page pick the page; the other pages hide.
TEST_F(KingdomWndTest, APayloadOpensItsPageOnItsSubPage)
{
    Open(KingdomData::CONTEXT_LEDGER, KingdomData::LEDGER_ECONOMY);
    EXPECT_EQ(m_Kingdom->GetCurrentContext(), KingdomData::CONTEXT_LEDGER);
    EXPECT_TRUE(IsShown(GetKingdomLedgerSubWnd()));
    EXPECT_EQ(GetKingdomLedgerSubWnd()->GetShownSubPage(), KingdomData::LEDGER_ECONOMY);
    EXPECT_TRUE(m_Kingdom->IsControlChecked(CKingdomWnd::CONTROL_BUTTON_7));

    Open(KingdomData::CONTEXT_REPORT, KingdomData::REPORT_QUESTS);
    EXPECT_EQ(m_Kingdom->GetCurrentContext(), KingdomData::CONTEXT_REPORT);
    EXPECT_TRUE(IsShown(GetKingdomReportSubWnd()));
    EXPECT_FALSE(IsShown(GetKingdomLedgerSubWnd()));
    EXPECT_FALSE(m_Kingdom->IsControlChecked(CKingdomWnd::CONTROL_BUTTON_7));
    EXPECT_TRUE(m_Kingdom->IsControlChecked(CKingdomWnd::CONTROL_BUTTON_5));
}

// A context no tab holds, or a sub-page past the page's: one warning and
// the window stays as it was. Context 5 still hands the dynasty page its
// player.
TEST_F(KingdomWndTest, APayloadNoTabHoldsWarnsAndChangesNothing)
{
    Open(KingdomData::CONTEXT_LEDGER, KingdomData::LEDGER_ENCHANTMENTS);
    ASSERT_EQ(GetKingdomLedgerSubWnd()->GetShownSubPage(), KingdomData::LEDGER_ENCHANTMENTS);
    const int32_t other = m_Local == 0 ? 1 : 0;
    struct SCase
    {
        int32_t context;
        int32_t subPage;
        const char* warning;
    };
    const SCase cases[] = {
        {KingdomData::CONTEXT_DYNASTY, 0,
         "WARNING: Trying to open the kingdom wnd to context 5, which is not hooked up to any tab"},
        {9, 0, "WARNING: Trying to open the kingdom wnd to context 9, which is not hooked up to any tab"},
        {KingdomData::CONTEXT_SPELLS, 0, "WARNING: Trying to open the kingdom wnd to context 2"},
        {KingdomData::CONTEXT_LEDGER, 3, "WARNING: CKingdomWnd: context 6 has no sub-page 3"},
    };
    for (const SCase& one : cases) {
        CTestLog log;
        Open(one.context, one.subPage, other);
        EXPECT_EQ(log.Count("WARNING: "), 1u) << one.context << "/" << one.subPage;
        EXPECT_EQ(log.Count(one.warning), 1u) << one.context << "/" << one.subPage;
        EXPECT_EQ(m_Kingdom->GetCurrentContext(), KingdomData::CONTEXT_LEDGER);
        EXPECT_TRUE(IsShown(GetKingdomLedgerSubWnd()));
        EXPECT_EQ(GetKingdomLedgerSubWnd()->GetShownSubPage(), KingdomData::LEDGER_ENCHANTMENTS);
        EXPECT_EQ(GetFamilyTreeSubWnd()->GetPlayerIndex(), other) << "the dynasty page has the payload's player";
        EXPECT_FALSE(IsShown(GetFamilyTreeSubWnd()));
    }
}

// A caption acts as its tab's button with sub-page -1: the ledger and the
// report open on their first sub-page; any other control selects nothing.
TEST_F(KingdomWndTest, ACaptionClickIsItsButtonsClick)
{
    Open(KingdomData::CONTEXT_LEDGER, KingdomData::LEDGER_ECONOMY);
    Open(KingdomData::CONTEXT_UNIT_DESIGN, 0);
    EXPECT_EQ(Click(CKingdomWnd::CONTROL_TAB_TITLE_7), 1);
    EXPECT_EQ(m_Kingdom->GetCurrentContext(), KingdomData::CONTEXT_LEDGER);
    EXPECT_EQ(GetKingdomLedgerSubWnd()->GetShownSubPage(), KingdomData::LEDGER_CITY_LIST);
    EXPECT_TRUE(m_Kingdom->IsControlChecked(CKingdomWnd::CONTROL_BUTTON_7));

    Open(KingdomData::CONTEXT_LEDGER, KingdomData::LEDGER_ECONOMY);
    Open(KingdomData::CONTEXT_UNIT_DESIGN, 0);
    EXPECT_EQ(Click(CKingdomWnd::CONTROL_BUTTON_7), 1);
    EXPECT_EQ(GetKingdomLedgerSubWnd()->GetShownSubPage(), KingdomData::LEDGER_CITY_LIST);

    EXPECT_EQ(Click(CKingdomWnd::CONTROL_TAB_TITLE_1), 1);
    EXPECT_EQ(m_Kingdom->GetCurrentContext(), KingdomData::CONTEXT_UNIT_DESIGN);
    EXPECT_TRUE(IsShown(GetUnitDesignsSubWnd()));
    EXPECT_FALSE(IsShown(GetKingdomLedgerSubWnd()));

    EXPECT_EQ(Click(CKingdomWnd::CONTROL_MAIN_SHEET), 1) << "handled, nothing selected";
    EXPECT_EQ(m_Kingdom->GetCurrentContext(), KingdomData::CONTEXT_UNIT_DESIGN);
}

// Only Learn chooses research: a technology selected on the research page
// and the page left for another tab posts nothing (a networked client's
// request would go to the host), nor does a later switch between tabs.
TEST_F(KingdomWndTest, LeavingResearchPostsNothing)
{
    const std::string choice = OtherResearchChoice();
    ASSERT_FALSE(choice.empty()) << "a technology to change to";
    const std::string before = Local()->GetCurrentResearchName();
    CClientRecordingTransport transport;
    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(centre, nullptr);
    const int32_t savedType = GetShellGameContext().GetGameType();
    GetShellGameContext().SetGameType(IGameContext::GAME_NETWORKED);
    centre->SetMode(GAME_EVENTS_CLIENT, &transport);

    Open(KingdomData::CONTEXT_RESEARCH, 0);
    EXPECT_EQ(GetResearchSubWnd()->SelectTechByName(choice.c_str()), 1);
    Click(CKingdomWnd::CONTROL_BUTTON_2);
    Click(CKingdomWnd::CONTROL_BUTTON_5);
    Click(CKingdomWnd::CONTROL_BUTTON_7);
    Click(CKingdomWnd::CONTROL_BUTTON_1);
    DeliverQueuedEvents();
    EXPECT_EQ(transport.m_Sent.size(), 0u);
    EXPECT_EQ(Local()->GetCurrentResearchName(), before);

    centre->SetMode(GAME_EVENTS_LOCAL, nullptr);
    GetShellGameContext().SetGameType(savedType);
}

// With nobody to talk to, the relations tab shows the notice and the
// current page stays.
TEST_F(KingdomWndTest, RelationsWithNobodyToTalkToShowTheNotice)
{
    Open(KingdomData::CONTEXT_REPORT, 0);
    ASSERT_GE(CKingdomWnd::CountRelationsPartners(), 1);
    Click(CKingdomWnd::CONTROL_BUTTON_4);
    EXPECT_EQ(m_Kingdom->GetCurrentContext(), KingdomData::CONTEXT_RELATIONS);
    EXPECT_EQ(m_Presentation.Count("ShowMessageBox"), 0u);

    Open(KingdomData::CONTEXT_REPORT, 0);
    for (int32_t index = 0; index < m_World->GetNumPlayers(); ++index) {
        if (index != m_Local) {
            Local()->SetRelationLevel(index, 1);   // permanent war
        }
    }
    EXPECT_EQ(CKingdomWnd::CountRelationsPartners(), 0);
    Click(CKingdomWnd::CONTROL_BUTTON_4);
    EXPECT_EQ(m_Kingdom->GetCurrentContext(), KingdomData::CONTEXT_REPORT);
    EXPECT_TRUE(IsShown(GetKingdomReportSubWnd()));
    EXPECT_FALSE(IsShown(GetRelationsSubWnd()));
    ASSERT_EQ(m_Presentation.Count("ShowMessageBox"), 1u);
    bool found = false;
    for (const std::string& call : m_Presentation.m_Calls) {
        found = found || call.find("Anti_Icon.png") != std::string::npos;
    }
    EXPECT_TRUE(found) << "the standard game's notice";
}

// While the game's world is not set up, Hide leaves the window shown; once
// it is, the window and its pages hide and the main game window comes back.
TEST_F(KingdomWndTest, HideWaitsForTheWorldToBeSetUp)
{
    Open(KingdomData::CONTEXT_LEDGER, 0);
    ASSERT_TRUE(IsShown(m_Kingdom));
    GetShellGameContext().ClearCurrentGame();
    m_Kingdom->Hide(true);
    EXPECT_TRUE(IsShown(m_Kingdom));

    GetShellGameContext().SetWorldRunning(1);
    m_Kingdom->Hide(true);
    EXPECT_FALSE(IsShown(m_Kingdom));
    EXPECT_FALSE(IsShown(GetKingdomLedgerSubWnd()));
    EXPECT_TRUE(IsShown(m_Window)) << "the main game window back";
    EXPECT_EQ(m_Kingdom->GetCurrentContext(), KingdomData::CONTEXT_LEDGER) << "kept for the next showing";
}
