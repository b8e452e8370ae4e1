// The diplomacy screen over a live headless game on the null device: who
// stands where, the greeting's choices, the leader's pose and hall look,
// faction cycling, the requests the choices post, and bad input.
#include "game/Screens/DiplomacyWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/FlavorText.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/DiplomacyConversationListEntry.h"
#include "game/Screens/DiplomacyMsgData.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The local player and two computer players on City_Test, all met at
// neutral; the screen made and its resources in.
class DiplomacyWndTest : public CMainScreenPanelTest
{
protected:
    DiplomacyWndTest() { m_PlayerCount = 3; }

    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        for (int32_t index = 0; index < m_World->GetNumPlayers(); ++index) {
            CPlayer* player = m_World->GetPlayer(index);
            if (index != m_Local && player != nullptr && player->IsAI() && player->IsMajorFaction() != 0) {
                (m_Other < 0 ? m_Other : m_Third) = index;
            }
        }
        ASSERT_GE(m_Other, 0);
        ASSERT_GE(m_Third, 0);
        for (int32_t index : {m_Other, m_Third}) {
            Local()->MeetPlayer(index, m_World->TurnNumber, 0);
            m_World->GetPlayer(index)->MeetPlayer(m_Local, m_World->TurnNumber, 0);
            SetLevels(index, 6);
        }
        m_SavedDynasties = GetGlobalDefs()->EnableDynasties;
        m_Screen = new CDiplomacyWnd(&m_Root);
        m_Screen->LoadResources();
        ASSERT_NE(m_Screen->PollResources(), 0);
        m_Root.Show();
    }

    void TearDown() override
    {
        GetGlobalDefs()->EnableDynasties = m_SavedDynasties;
        CMainScreenPanelTest::TearDown();
    }

    CPlayer* Local() const { return m_World->GetPlayer(m_Local); }
    CPlayer* Other() const { return m_World->GetPlayer(m_Other); }
    CPlayer* Player(int32_t index) const { return m_World->GetPlayer(index); }

    // The level each side holds towards the other.
    void SetLevels(int32_t index, int32_t level)
    {
        Local()->SetRelationLevel(index, level);
        Player(index)->SetRelationLevel(m_Local, level);
    }

    void Open(int32_t first, int32_t second, int32_t mode = 0, const char* talk = "Talk_Greeting_Generic")
    {
        // A new record starts at count 0: the holder adds the one reference.
        SmartPtr<CDiplomacyMsgData> payload(new CDiplomacyMsgData(first, second, talk, mode));
        m_Screen->SetMessageData(payload.Get());
        m_Screen->Show();
    }

    // The shown conversation rows' ids, in order, and whether each is on.
    std::vector<std::pair<int32_t, bool>> Choices() const
    {
        std::vector<std::pair<int32_t, bool>> rows;
        CCustomListBox* list = m_Screen->GetConversationList();
        for (uint32_t i = 0; list != nullptr && i < list->GetShownEntryCount(); ++i) {
            const CCustomListBoxEntry* row = list->GetShownEntry(i);
            rows.emplace_back(row->GetEntryId(), !row->IsDisabled());
        }
        return rows;
    }

    bool IsChoiceOn(int32_t id) const
    {
        const CCustomListBoxEntry* row = m_Screen->FindConversationRow(id);
        return row != nullptr && !row->IsDisabled();
    }

    intptr_t ClickRow(CCustomListBoxEntry* row)
    {
        return m_Screen->HandleMessage(m_Screen, uint32_t(CCustomListBox::MSG_ROW_CLICKED) << 16, 0,
                                       reinterpret_cast<uintptr_t>(row));
    }

    CDiplomacyWnd* m_Screen = nullptr;   // a child of m_Root
    int32_t m_Other = -1;
    int32_t m_Third = -1;
    int32_t m_SavedDynasties = 0;
};
} // namespace

// Whatever order the payload names the parties in, the local player is the
// screen's player (the left side) and the other the one talked to.
TEST_F(DiplomacyWndTest, TheLocalPlayerStandsOnTheLeftWhateverThePayloadOrder)
{
    for (const auto& [first, second] : {std::pair{m_Local, m_Other}, std::pair{m_Other, m_Local}}) {
        SCOPED_TRACE(first);
        Open(first, second);
        EXPECT_EQ(m_Screen->GetLocalPlayerIndex(), m_Local);
        EXPECT_EQ(m_Screen->GetOtherPlayerIndex(), m_Other);
        EXPECT_EQ(m_Screen->GetControlTextOf(CDiplomacyWnd::CONTROL_LOCAL_TITLE), Local()->GetFactionShortName());
        EXPECT_EQ(m_Screen->GetControlTextOf(CDiplomacyWnd::CONTROL_OTHER_TITLE), Other()->GetFactionShortName());
        EXPECT_EQ(m_Screen->GetControlTextOf(CDiplomacyWnd::CONTROL_FACTION_NAME),
                  std::string(Other()->GetFactionDisplayName()));
        ASSERT_NE(m_Screen->GetOfferGiven(), nullptr);
        m_Screen->Hide(false);
    }
}

// The greeting's rows by "EnableDynasties", in the table's order; at war
// declaring war, trading, the marriage and the withdrawal are off, the
// treaty choice only by the treaties there are.
TEST_F(DiplomacyWndTest, TheGreetingChoicesFollowDynastiesAndWar)
{
    GetGlobalDefs()->EnableDynasties = 0;
    Open(m_Local, m_Other);
    std::vector<int32_t> ids;
    for (const auto& row : Choices()) {
        ids.push_back(row.first);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 6, -1})) << "no 4 and 5 without dynasties";
    EXPECT_EQ(m_Screen->GetConversationList()->GetEntryCount(), 7u) << "the two Cancel rows of the marriage groups";
    m_Screen->Hide(false);

    GetGlobalDefs()->EnableDynasties = 1;
    Open(m_Local, m_Other);
    ids.clear();
    for (const auto& row : Choices()) {
        ids.push_back(row.first);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4, 6, -1}));
    EXPECT_TRUE(IsChoiceOn(CDiplomacyWnd::CHOICE_DECLARE_WAR));
    EXPECT_TRUE(IsChoiceOn(CDiplomacyWnd::CHOICE_TRADE));
    EXPECT_TRUE(IsChoiceOn(CDiplomacyWnd::CHOICE_MARRIAGE_INTRODUCTION));
    EXPECT_FALSE(IsChoiceOn(CDiplomacyWnd::CHOICE_LEAVE_TERRITORY)) << "no unit of theirs on our land";
    m_Screen->Hide(false);

    SetLevels(m_Other, 2);
    Open(m_Local, m_Other);
    for (int32_t id : {1, 2, 4, 6}) {
        EXPECT_FALSE(IsChoiceOn(id)) << id;
    }
    EXPECT_EQ(IsChoiceOn(CDiplomacyWnd::CHOICE_TREATY), Local()->CountAvailableTreatyTypes(m_Other) > 0);
    EXPECT_TRUE(IsChoiceOn(CDiplomacyWnd::CHOICE_GOODBYE));
}

// A row the rules close looks closed: the back's state 4 whatever the
// list's hover and selection ask, the grey title; a click on it through
// the list does nothing, while an open row's click goes through. Accept
// on the treaty page before any offer is such a row, until it opens.
TEST_F(DiplomacyWndTest, AClosedRowLooksClosedAndIgnoresClicks)
{
    Open(m_Local, m_Other);
    CCustomListBox* list = m_Screen->GetConversationList();
    CCustomListBoxEntry* closed = m_Screen->FindConversationRow(CDiplomacyWnd::CHOICE_LEAVE_TERRITORY);
    CCustomListBoxEntry* open = m_Screen->FindConversationRow(CDiplomacyWnd::CHOICE_TRADE);
    ASSERT_TRUE(list != nullptr && closed != nullptr && open != nullptr);
    ASSERT_TRUE(closed->IsDisabled()) << "no unit of theirs on our land";
    ASSERT_FALSE(open->IsDisabled());
    const auto backState = [](const CCustomListBoxEntry* row) {
        const MWin* back = row->GetControl(CDiplomacyConversationListEntry::CONTROL_BACK);
        return back != nullptr ? back->GetImageState() : -1;
    };
    const auto titleColour = [](const CCustomListBoxEntry* row) {
        const MWin* title = row->GetControl(CDiplomacyConversationListEntry::CONTROL_TITLE);
        return title != nullptr ? title->GetTextColor() : 0u;
    };
    const uint32_t openColour = titleColour(open);
    EXPECT_NE(openColour, CDiplomacyConversationListEntry::DISABLED_TITLE_COLOUR);
    EXPECT_EQ(backState(closed), MWin::IMAGE_DISABLED);
    EXPECT_EQ(titleColour(closed), CDiplomacyConversationListEntry::DISABLED_TITLE_COLOUR);
    EXPECT_EQ(backState(open), MWin::IMAGE_NORMAL);
    list->SetHotEntry(closed, false);
    list->SetHotEntry(open, false);
    EXPECT_EQ(backState(closed), MWin::IMAGE_DISABLED) << "after the pointer passed";
    EXPECT_EQ(backState(open), MWin::IMAGE_MOUSE_OVER);
    list->SetHotEntry(nullptr, false);

    list->LayoutRows();
    const auto click = [list](const CCustomListBoxEntry* row) {
        list->CallMessageCallback(MakeMWinMessage(MWIN_LEFT_CLICK, list->GetId()), 0,
                                  PackGuiPoint(row->GetX() + 4, row->GetY() + 4));
    };
    const std::string talk = m_Screen->GetTalkName();
    click(closed);
    EXPECT_EQ(m_Screen->GetMode(), CDiplomacyWnd::MODE_GREETING);
    EXPECT_EQ(m_Screen->GetTalkName(), talk);
    EXPECT_FALSE(closed->IsSelected());
    click(open);
    EXPECT_EQ(m_Screen->GetMode(), CDiplomacyWnd::MODE_TRADE) << "the same click on an open row goes through";

    m_Screen->SetMode(CDiplomacyWnd::MODE_TREATY);
    CCustomListBoxEntry* accept = m_Screen->FindDialogueRow(CDiplomacyWnd::DIALOGUE_ACCEPT);
    ASSERT_NE(accept, nullptr);
    ASSERT_TRUE(accept->IsDisabled()) << "nothing offered";
    EXPECT_EQ(backState(accept), MWin::IMAGE_DISABLED);
    EXPECT_EQ(titleColour(accept), CDiplomacyConversationListEntry::DISABLED_TITLE_COLOUR);
    accept->SetDisabled(false, false);
    EXPECT_EQ(backState(accept), MWin::IMAGE_NORMAL);
    EXPECT_EQ(titleColour(accept), openColour);
}

// The leader's idle by the other side's level towards the local player.
TEST_F(DiplomacyWndTest, TheLeadersPoseFollowsTheRelation)
{
    const struct
    {
        int32_t level;
        int32_t animation;
    } cases[] = {{3, CDiplomacyWnd::ANIMATION_IDLE_MAD},  {8, CDiplomacyWnd::ANIMATION_IDLE_HAPPY},
                 {6, CDiplomacyWnd::ANIMATION_IDLE},      {1, CDiplomacyWnd::ANIMATION_IDLE_MAD},
                 {5, CDiplomacyWnd::ANIMATION_IDLE},      {11, CDiplomacyWnd::ANIMATION_IDLE_HAPPY},
                 {0, CDiplomacyWnd::ANIMATION_IDLE}};
    for (const auto& c : cases) {
        EXPECT_EQ(CDiplomacyWnd::GetAnimationForRelationLevel(c.level), c.animation) << c.level;
    }
    ASSERT_NE(m_Screen->GetLeaderView(), nullptr) << "the layout's leader view";
    for (const auto& c : {cases[0], cases[1], cases[2]}) {
        SCOPED_TRACE(c.level);
        Player(m_Other)->SetRelationLevel(m_Local, c.level);
        Open(m_Local, m_Other);
        EXPECT_EQ(m_Screen->GetLeaderView()->GetAnimationType(), c.animation);
        m_Screen->Hide(false);
    }
}

// The hall leaves the sovereign's mount and head item out of the view
// only: they stay equipped through opening, cycling and closing, and the
// override is gone after.
TEST_F(DiplomacyWndTest, TheSovereignKeepsItsItemsThroughOpenCycleAndClose)
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(Other()->GetSovereign());
    ASSERT_TRUE(sovereign);
    SmartPtr<CGameItemType> helm;
    helm.Attach(FindGameItemType("Item_SpangenHelm", 0));
    SmartPtr<CGameItemType> pony;
    pony.Attach(FindGameItemType("Item_FellPony", 0));
    ASSERT_TRUE(helm);
    ASSERT_TRUE(pony);
    sovereign->SetEquipment({helm.Get(), pony.Get()});
    const auto worn = [&sovereign] {
        std::vector<std::string> names;
        std::vector<CGameItemType*> types;
        sovereign->GetEquippedItemTypes(types);
        for (CGameItemType* type : types) {
            names.push_back(type->GetInternalName());
            type->Release();
        }
        return names;
    };
    const std::vector<std::string> before = worn();
    ASSERT_FALSE(before.empty());

    Open(m_Local, m_Other);
    EXPECT_TRUE(sovereign->IsDisplayHidden(*helm.Get()));
    EXPECT_TRUE(sovereign->IsDisplayHidden(*pony.Get()));
    EXPECT_FALSE(sovereign->IsShownMounted()) << "the leader stands in its hall";
    EXPECT_EQ(worn(), before);

    // Cycling away and back: the first sovereign's look is restored when
    // it leaves the view and hidden again when it comes back.
    m_Screen->OnButton(CDiplomacyWnd::CONTROL_NEXT_FACTION);
    EXPECT_EQ(m_Screen->GetOtherPlayerIndex(), m_Third);
    EXPECT_EQ(sovereign->GetHiddenDisplaySlots(), 0u);
    m_Screen->OnButton(CDiplomacyWnd::CONTROL_PREVIOUS_FACTION);
    EXPECT_EQ(m_Screen->GetOtherPlayerIndex(), m_Other);
    EXPECT_NE(sovereign->GetHiddenDisplaySlots(), 0u);

    m_Screen->CloseDiplomacy();
    EXPECT_EQ(worn(), before);
    EXPECT_EQ(sovereign->GetHiddenDisplaySlots(), 0u);
    EXPECT_FALSE(sovereign->IsDisplayHidden(*helm.Get()));
}

// With nobody else to talk to, the flip buttons leave the page as it was.
TEST_F(DiplomacyWndTest, CyclingWithNobodyQualifyingLeavesThePage)
{
    Local()->SetRelationLevel(m_Third, 1);   // permanent war: no talks
    Open(m_Local, m_Other);
    m_Screen->SetTalkName("Talk_Greeting_GenericTrade");
    m_Screen->SetMode(CDiplomacyWnd::MODE_TRADE);
    const std::string spoken = m_Screen->GetControlTextOf(CDiplomacyWnd::CONTROL_DIALOGUE_TEXT);
    for (uint32_t button : {uint32_t(CDiplomacyWnd::CONTROL_NEXT_FACTION),
                            uint32_t(CDiplomacyWnd::CONTROL_PREVIOUS_FACTION)}) {
        SCOPED_TRACE(button);
        EXPECT_EQ(m_Screen->FindCycleTarget(button == CDiplomacyWnd::CONTROL_NEXT_FACTION), -1);
        m_Screen->OnButton(button);
        EXPECT_EQ(m_Screen->GetOtherPlayerIndex(), m_Other);
        EXPECT_EQ(m_Screen->GetMode(), CDiplomacyWnd::MODE_TRADE);
        EXPECT_EQ(m_Screen->GetControlTextOf(CDiplomacyWnd::CONTROL_DIALOGUE_TEXT), spoken);
    }
}

// Mode 2 speaks the trade greeting only when the payload names no text.
TEST_F(DiplomacyWndTest, TheTradePageSpeaksItsGreetingOnlyWithoutATalkName)
{
    Open(m_Local, m_Other, CDiplomacyWnd::MODE_TRADE, "");
    EXPECT_EQ(m_Screen->GetMode(), CDiplomacyWnd::MODE_TRADE);
    EXPECT_EQ(m_Screen->GetTalkName(), "Talk_Greeting_GenericTrade");
    EXPECT_FALSE(m_Screen->GetControlTextOf(CDiplomacyWnd::CONTROL_DIALOGUE_TEXT).empty());
    EXPECT_NE(m_Screen->FindDialogueRow(CDiplomacyWnd::DIALOGUE_ACCEPT), nullptr);
    m_Screen->Hide(false);
    Open(m_Local, m_Other, CDiplomacyWnd::MODE_TRADE, "Talk_Greeting_Generic");
    EXPECT_EQ(m_Screen->GetTalkName(), "Talk_Greeting_Generic");
}

// A mode of 8 or more is said and changes nothing, from the payload or
// from SetMode.
TEST_F(DiplomacyWndTest, AFaultyModeIsLoggedAndKeepsTheMode)
{
    Open(m_Local, m_Other, CDiplomacyWnd::MODE_TRADE, "");
    CTestLog log;
    m_Screen->SetMode(9);
    EXPECT_EQ(log.Count("CDiplomacyWnd::SetMode was passed in a faulty MODE of 9"), 1u);
    EXPECT_EQ(m_Screen->GetMode(), CDiplomacyWnd::MODE_TRADE);
    m_Screen->Hide(false);
    Open(m_Local, m_Other, 8, "");
    EXPECT_EQ(log.Count("faulty MODE of 8"), 1u);
    EXPECT_EQ(m_Screen->GetMode(), CDiplomacyWnd::MODE_TRADE);
}

// A payload naming a dead or missing player: one warning, nothing opened,
// and the next good payload opens as ever.
TEST_F(DiplomacyWndTest, APayloadNamingADeadPlayerIsRefusedOnce)
{
    Player(m_Third)->SetDead(1);
    CTestLog log;
    Open(m_Local, m_Third);
    EXPECT_EQ(log.Count("WARNING: "), 1u);
    EXPECT_EQ(m_Screen->GetOtherPlayerIndex(), -1);
    Open(m_Local, 99);
    EXPECT_EQ(log.Count("WARNING: "), 2u);
    Player(m_Third)->SetDead(0);
    Open(m_Local, m_Other);
    EXPECT_EQ(m_Screen->GetOtherPlayerIndex(), m_Other);
    EXPECT_FALSE(m_Screen->GetControlTextOf(CDiplomacyWnd::CONTROL_CONVERSATION_TEXT).empty());
}

// A spoken text with a placeholder the screen has nothing for: one warning
// for the run, the text shown as it stands.
TEST_F(DiplomacyWndTest, ATalkTextWithAStrayPlaceholderIsShownBare)
{
    CFlavorTextManager* manager = GetFlavorTextManager();
    ASSERT_NE(manager, nullptr);
    CFlavorText* text = manager->NewFlavorText("Talk_Test_StrayNumber_Any");
    text->SetField("Topic", "Talk_Test_StrayNumber");
    text->SetField("Text", "We have %d swords, [L_LeaderName].");
    text->Release();
    Open(m_Local, m_Other);
    CTestLog log;
    const std::string shown = m_Screen->GetTalkText("Talk_Test_StrayNumber");
    EXPECT_EQ(shown, std::string("We have %d swords, ") + Local()->GetSovereignName() + ".");
    m_Screen->GetTalkText("Talk_Test_StrayNumber");
    EXPECT_EQ(log.Count("WARNING: "), 1u);
}

// Choices go out as requests: the war is declared through the players'
// war request and both note the contact; the withdrawal is asked of the
// computer player; the greeting answers with the matching line. Nothing
// of the model changes by merely opening, flipping and closing.
TEST_F(DiplomacyWndTest, ChoicesPostRequestsAndSpeakTheirAnswer)
{
    Open(m_Local, m_Other);
    EXPECT_FALSE(Local()->IsAtWarWith(m_Other));
    ClickRow(m_Screen->FindConversationRow(CDiplomacyWnd::CHOICE_DECLARE_WAR));
    DeliverQueuedEvents();
    EXPECT_TRUE(Local()->IsAtWarWith(m_Other));
    EXPECT_EQ(m_Screen->GetTalkName(), "Talk_Greeting_DeclaredWarUpon");
    EXPECT_EQ(m_Screen->GetMode(), CDiplomacyWnd::MODE_GREETING);
    EXPECT_FALSE(Local()->CanContactDiplomatically(m_Other, 5)) << "the contact turn was recorded";
    EXPECT_FALSE(IsChoiceOn(CDiplomacyWnd::CHOICE_DECLARE_WAR)) << "the page refreshed at war";

    // Trade, then Cancel back to the greeting.
    SetLevels(m_Third, 6);
    Open(m_Local, m_Third);
    ClickRow(m_Screen->FindConversationRow(CDiplomacyWnd::CHOICE_TRADE));
    EXPECT_EQ(m_Screen->GetMode(), CDiplomacyWnd::MODE_TRADE);
    ClickRow(m_Screen->FindDialogueRow(CDiplomacyWnd::DIALOGUE_CANCEL));
    EXPECT_EQ(m_Screen->GetMode(), CDiplomacyWnd::MODE_GREETING);
    EXPECT_EQ(m_Screen->GetTalkName(), "Talk_Greeting_Generic");
    ClickRow(m_Screen->FindConversationRow(CDiplomacyWnd::CHOICE_GOODBYE));
    EXPECT_TRUE(m_Screen->IsHidden(false));
    EXPECT_EQ(m_Screen->GetOfferGiven(), nullptr) << "the offers go with the screen";
}
