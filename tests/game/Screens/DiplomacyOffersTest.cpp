/*
 * Exercises bargaining on the diplomacy screen with a computer player, from a click on a row to
 * the gold that changes hands. A clicked resource row queues a request in the popup manager; the
 * fixture takes it out, hands its data to a real amount popup and presses the step buttons. Each
 * step runs through that data into the screen's offers, trade lists and scroll rows, and the
 * offers' worth settles the reply and whether the deal can be accepted. Accepting only posts an
 * event, so queued events must be delivered before a test looks for moved gold or a signed treaty.
 */
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/Player/TradeOffer.h"
#include "game/Screens/BuyPopupWnd.h"
#include "game/Screens/BuyPopupWndMessageData_Diplomacy.h"
#include "game/Screens/DiplomacyScrollItemEntryWnd.h"
#include "game/Screens/DiplomacyTradeListEntry.h"
#include "game/Screens/DiplomacyWnd.h"
#include "game/Shell/BuyPopupOpeners.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// "RELATIONS_WARM" and "RELATIONS_CLOSE": the trade treaty's minimum and
// the alliance's required level.
constexpr int32_t RELATION_WARM = 7;
constexpr int32_t RELATION_CLOSE = 9;

// The diplomacy screen between the local player (0) and the first computer
// player of the live game, met at a warm level, with the amount popup the
// screen's payloads reach and a popup manager that keeps what is queued.
class DiplomacyOffersTest : public CMainScreenPanelTest
{
protected:
    // m_Root belongs to the base class and is therefore constructed before the manager takes its
    // address.
    DiplomacyOffersTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The screen reaches the manager through this global, so it is set before a page is
        // opened. TearDown has to clear it, because the manager goes away with the fixture.
        SetOrvanePopupManager(&m_Manager);
        // The other of the first two seats: 1 when the local player is 0, otherwise 0. The two
        // assertions then make sure that a computer player sits there.
        m_Other = m_Local == 0 ? 1 : 0;
        ASSERT_NE(m_World->GetPlayer(m_Other), nullptr);
        ASSERT_TRUE(m_World->GetPlayer(m_Other)->IsAI());
        SetRelation(RELATION_WARM);
        m_Gold.Attach(FindResourceType("Gold"));
        ASSERT_TRUE(m_Gold);
        // These stocks are behind the figures in the tests: 60 gold given away leaves 140 here and
        // makes 360 there.
        SetGold(m_Local, 200.0f);
        SetGold(m_Other, 300.0f);

        m_Popup = new CBuyPopupWnd(&m_Root);
        m_Popup->LoadResources();
        ASSERT_NE(m_Popup->PollResources(), 0);
        m_Screen = new CDiplomacyWnd(&m_Root);
        m_Screen->LoadResources();
        // Loading may take more than one poll, so it is asked for up to 100 more times. The
        // assertion after the loop tells a screen that is ready from one that ran out of tries.
        for (int attempt = 0; attempt < 100 && m_Screen->PollResources() == 0; ++attempt) {
            m_Screen->LoadResources();
        }
        ASSERT_NE(m_Screen->PollResources(), 0);
        m_Screen->Initialize();
    }

    void TearDown() override
    {
        // The global is cleared while the manager still exists, and the gold type is let go before
        // the base class takes the game down.
        SetOrvanePopupManager(nullptr);
        m_Gold.Reset();
        CMainScreenPanelTest::TearDown();
    }

    CPlayer* Local() const { return m_World->GetPlayer(m_Local); }
    CPlayer* Other() const { return m_World->GetPlayer(m_Other); }

    // Both ways, as a long acquaintance leaves it.
    void SetRelation(int32_t level)
    {
        Local()->SetRelationLevel(m_Other, level);
        Other()->SetRelationLevel(m_Local, level);
    }

    void SetGold(int32_t player, float amount)
    {
        CPlayer* owner = m_World->GetPlayer(player);
        // The player's method takes a change, not a total, so the difference is passed: from 200
        // to 50 it is -150.
        owner->AdjustResourceOfType(m_Gold.Get(), amount - owner->GetResourceAmountOfType(m_Gold.Get()), 0, 0.0f, 0);
    }

    // The page of the mode for the two players, as the conversation choice
    // opens it.
    void OpenPage(int32_t mode)
    {
        // Opening the conversation anew also starts with empty offers. Tests that call this twice
        // rely on it: the second round of the value test expects 150 and not 300.
        m_Screen->OpenConversation(m_Local, m_Other);
        DeliverQueuedEvents();
        m_Screen->SetMode(mode, false);
        m_Screen->SetTalkName(nullptr);
        m_Screen->Refresh();
    }

    CDiplomacyScrollItemEntryWnd* GoldRow(bool left) const
    {
        // Looked up afresh on every call, so that no test holds on to a row across a rebuild of
        // the scroll.
        return m_Screen->FindScrollRowForResource(left ? m_Screen->GetLeftScroll() : m_Screen->GetRightScroll(),
                                                  m_Gold.Get());
    }

    CDiplomacyScrollItemEntryWnd* TreatyRow(const char* name) const
    {
        CCustomListBox* scroll = m_Screen->GetLeftScroll();
        // The scroll is tested for null in the loop's condition, so a page without one ends in the
        // same null result as a treaty that isn't listed.
        for (uint32_t index = 0; scroll != nullptr && index < scroll->GetEntryCount(); ++index) {
            auto* row = dynamic_cast<CDiplomacyScrollItemEntryWnd*>(scroll->GetEntry(index));
            SmartPtr<CTreatyType> type;
            if (row != nullptr) {
                type.Attach(row->GetTreatyType());
            }
            // Compared by internal name, which doesn't depend on the title shown. Rows that carry
            // no treaty type are passed over.
            if (type && std::strcmp(type->GetInternalName(), name) == 0) {
                return row;
            }
        }
        return nullptr;
    }

    // The amount popups queued since the last call, in order (kind 40).
    std::vector<CBuyPopupWndMessageData*> TakeQueuedPopups()
    {
        std::vector<CBuyPopupWndMessageData*> popups;
        for (size_t index = 0; index < m_Manager.GetQueueLength(); ++index) {
            const CPopupRequest& request = m_Manager.GetRequestAt(index);
            if (request.m_PopupId == POPUP_KIND_BUY_POPUP) {
                // Data of another class gives null but is still added, so the caller's count stays
                // right and the null is caught by its own check.
                popups.push_back(dynamic_cast<CBuyPopupWndMessageData*>(request.GetMessageData()));
            }
        }
        // References are taken before the requests are removed, since the returned pointers own
        // nothing. They stay good until the next call, which replaces m_Held.
        m_Held.assign(popups.begin(), popups.end());
        while (m_Manager.GetQueueLength() != 0) {
            m_Manager.RemoveRequestAt(0);
        }
        return popups;
    }

    // The row clicked, its popup opened and the steps pressed (buttons 4..7:
    // -50, -10, +10, +50); the popup stays open.
    void Step(CDiplomacyScrollItemEntryWnd* row, const std::vector<uint32_t>& buttons)
    {
        ASSERT_NE(row, nullptr);
        m_Screen->SelectScrollItem(row);
        std::vector<CBuyPopupWndMessageData*> popups = TakeQueuedPopups();
        // One click must queue exactly one popup. In this helper a failed assertion ends only the
        // helper, not the test that called it.
        ASSERT_EQ(popups.size(), 1u);
        ASSERT_NE(popups[0], nullptr);
        m_Popup->SetMessageData(popups[0]);
        m_Popup->Show();
        for (uint32_t button : buttons) {
            // Sends the popup the message of a pressed button. Neither Confirm nor Cancel follows
            // here, so the caller chooses how the popup ends.
            m_Popup->HandleMessage(m_Popup, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(button)), 0, 0);
        }
    }

    std::string Text(uint32_t control) const { return m_Screen->GetControlTextOf(control); }

    CDiplomacyTradeListEntry* LeftGoldEntry() const
    {
        return m_Screen->FindTradeEntryForResource(m_Screen->GetLeftTradeList(), m_Gold.Get());
    }

    bool IsAcceptEnabled() const
    {
        const CCustomListBoxEntry* accept = m_Screen->FindDialogueRow(CDiplomacyWnd::DIALOGUE_ACCEPT);
        // A missing accept row counts as not enabled, so the callers need no check of their own.
        return accept != nullptr && !accept->IsDisabled();
    }

    static constexpr uint32_t MINUS_50 = CBuyPopupWnd::CONTROL_STEP_FIRST;
    static constexpr uint32_t MINUS_10 = CBuyPopupWnd::CONTROL_STEP_FIRST + 1;
    static constexpr uint32_t PLUS_10 = CBuyPopupWnd::CONTROL_STEP_FIRST + 2;
    static constexpr uint32_t PLUS_50 = CBuyPopupWnd::CONTROL_STEP_FIRST + 3;

    COrvanePopupManager m_Manager;
    // Keeps the data of the popups taken last alive while m_Popup still works with it.
    std::vector<SmartPtr<CBuyPopupWndMessageData>> m_Held;
    CDiplomacyWnd* m_Screen = nullptr;   // a child of m_Root
    CBuyPopupWnd* m_Popup = nullptr;     // a child of m_Root
    SmartPtr<CResourceType> m_Gold;
    int32_t m_Other = -1;
};
} // namespace

// The popup's steps follow into the offer, its entry and the scroll row at
// once; back to 0 the entry goes and the row shows the whole stock again.
TEST_F(DiplomacyOffersTest, AmountsFollowThePopupAndZeroRemovesTheEntry)
{
    OpenPage(CDiplomacyWnd::MODE_TRADE);
    ASSERT_NE(GoldRow(true), nullptr);
    // 10 + 50 offers 60 and leaves 200 - 60 = 140 in the row. All three places are read before
    // Confirm, because the steps themselves must have changed them.
    Step(GoldRow(true), {PLUS_10, PLUS_50});
    EXPECT_EQ(m_Screen->GetOfferGiven()->GetResourceAmount(m_Gold.Get()), 60);
    ASSERT_NE(LeftGoldEntry(), nullptr);
    EXPECT_FLOAT_EQ(LeftGoldEntry()->GetResourceAmount(), 60.0f);
    EXPECT_FLOAT_EQ(GoldRow(true)->GetResourceAmount(), 140.0f);

    // The same popup is still open; -50 and -10 take the 60 back to 0.
    m_Popup->HandleMessage(m_Popup, MakeMWinMessage(MWIN_BUTTON_CLICKED, MINUS_50), 0, 0);
    m_Popup->HandleMessage(m_Popup, MakeMWinMessage(MWIN_BUTTON_CLICKED, MINUS_10), 0, 0);
    m_Popup->Confirm();
    EXPECT_EQ(LeftGoldEntry(), nullptr);
    EXPECT_EQ(m_Screen->GetLeftTradeList()->GetEntryCount(), 0u);
    EXPECT_FLOAT_EQ(GoldRow(true)->GetResourceAmount(), 200.0f);
    EXPECT_TRUE(m_Screen->GetOfferGiven()->IsEmpty());
}

TEST_F(DiplomacyOffersTest, CancelTakesBackEveryStepAndATradeEntryGivesItsAmountBack)
{
    OpenPage(CDiplomacyWnd::MODE_TRADE);
    Step(GoldRow(true), {PLUS_10, PLUS_50});
    // The 60 had already reached the offer, so Cancel has to undo it there and not merely close
    // the popup.
    m_Popup->Cancel();
    EXPECT_EQ(LeftGoldEntry(), nullptr);
    EXPECT_FLOAT_EQ(GoldRow(true)->GetResourceAmount(), 200.0f);
    EXPECT_TRUE(m_Screen->GetOfferGiven()->IsEmpty());

    // The second way back: this amount is confirmed, and it returns to the row when its entry is
    // removed from the trade list.
    Step(GoldRow(true), {PLUS_50});
    m_Popup->Confirm();
    ASSERT_NE(LeftGoldEntry(), nullptr);
    m_Screen->RemoveTradeEntry(LeftGoldEntry());
    EXPECT_EQ(LeftGoldEntry(), nullptr);
    EXPECT_FLOAT_EQ(GoldRow(true)->GetResourceAmount(), 200.0f);
    EXPECT_TRUE(m_Screen->GetOfferGiven()->IsEmpty());
}

TEST_F(DiplomacyOffersTest, ARowWithNothingLeftOpensNoPopup)
{
    // Exactly one +50 step, so confirming it leaves 0 in the row.
    SetGold(m_Local, 50.0f);
    OpenPage(CDiplomacyWnd::MODE_TRADE);
    Step(GoldRow(true), {PLUS_50});
    m_Popup->Confirm();
    ASSERT_FLOAT_EQ(GoldRow(true)->GetResourceAmount(), 0.0f);
    // Clicked directly and not through Step, which insists on one queued popup.
    m_Screen->SelectScrollItem(GoldRow(true));
    EXPECT_TRUE(TakeQueuedPopups().empty());
}

// Worth comes from the offer's totals: the computer player's premium on
// bulk counts the same for +50 +50 +50 as for one +150.
TEST_F(DiplomacyOffersTest, TheShownValueComesFromTheTotalHoweverStepped)
{
    std::vector<std::string> shown;
    // Two ways to the same total: 3 x 50 = 150, and 4 x 50 - 50 = 150. Adding up the worth of
    // single steps could give different sums, the total can't.
    for (const std::vector<uint32_t>& steps : {std::vector<uint32_t>{PLUS_50, PLUS_50, PLUS_50},
                                               std::vector<uint32_t>{PLUS_50, PLUS_50, PLUS_50, PLUS_50, MINUS_50}}) {
        OpenPage(CDiplomacyWnd::MODE_TRADE);
        Step(GoldRow(false), steps);
        m_Popup->Confirm();
        ASSERT_EQ(m_Screen->GetOfferReceived()->GetResourceAmount(m_Gold.Get()), 150);
        shown.push_back(Text(CDiplomacyWnd::CONTROL_RECEIVED_VALUE));
    }
    // The yardstick: an offer from the other player to the local one, like the one received on the
    // screen, with the 150 added in one go.
    CTradeOffer once(m_Other, m_Local);
    once.SetWorld(m_World);
    once.AddResource(m_Gold.Get(), 150);
    char expected[32];
    // No decimals, as the screen shows its values, so the texts can be compared directly.
    std::snprintf(expected, sizeof(expected), "%.0f", double(once.GetWorth()));
    EXPECT_EQ(shown[0], expected);
    EXPECT_EQ(shown[1], expected);
}

TEST_F(DiplomacyOffersTest, BothOffersEmptyKeepAcceptDisabledAndTheLine)
{
    OpenPage(CDiplomacyWnd::MODE_TRADE);
    const std::string line = Text(CDiplomacyWnd::CONTROL_DIALOGUE_TEXT);
    const std::string talk = m_Screen->GetTalkName();
    // With nothing on either side there is no deal to judge, so the reply must stay as the page
    // opened with it.
    m_Screen->UpdateOfferValues();
    EXPECT_FALSE(IsAcceptEnabled());
    EXPECT_EQ(Text(CDiplomacyWnd::CONTROL_DIALOGUE_TEXT), line);
    EXPECT_EQ(m_Screen->GetTalkName(), talk);
}

// A treaty that allows nothing beside it empties both treaty lists (the
// scroll rows get their stock back), greys the resource rows and hides the
// balance; withdrawing it brings the resource rows back.
TEST_F(DiplomacyOffersTest, AnExclusiveTreatyClearsTheOffersUntilWithdrawn)
{
    // The alliance asks for this level, and the rows are made when the page opens, so it is raised
    // first.
    SetRelation(RELATION_CLOSE);
    OpenPage(CDiplomacyWnd::MODE_TREATY);
    CDiplomacyScrollItemEntryWnd* alliance = TreatyRow("AllianceTreaty");
    ASSERT_NE(alliance, nullptr);
    // Puts something on the table for the treaty to clear: the row goes from 200 to 150 and has to
    // be back at 200 once the alliance is chosen.
    Step(GoldRow(true), {PLUS_50});
    m_Popup->Confirm();
    ASSERT_EQ(m_Screen->GetLeftTreatyList()->GetEntryCount(), 1u);
    ASSERT_FLOAT_EQ(GoldRow(true)->GetResourceAmount(), 150.0f);

    m_Screen->SelectScrollItem(alliance);
    EXPECT_EQ(m_Screen->GetLeftTreatyList()->GetEntryCount(), 0u);
    EXPECT_EQ(m_Screen->GetRightTreatyList()->GetEntryCount(), 0u);
    EXPECT_FLOAT_EQ(GoldRow(true)->GetResourceAmount(), 200.0f);
    EXPECT_TRUE(GoldRow(true)->IsDisabled());
    EXPECT_TRUE(GoldRow(false)->IsDisabled());
    EXPECT_TRUE(m_Screen->IsControlHidden(CDiplomacyWnd::CONTROL_TREATY_VALUE_TITLE) ||
                m_Screen->GetControl(CDiplomacyWnd::CONTROL_TREATY_VALUE_TITLE)->IsHidden(false));
    EXPECT_EQ(Text(CDiplomacyWnd::CONTROL_TREATY_VALUE), "");
    EXPECT_TRUE(m_Screen->GetOfferGiven()->HasExclusiveTreaty());

    m_Screen->HandleMessage(m_Screen, MakeMWinMessage(MWIN_BUTTON_CLICKED, CDiplomacyWnd::CONTROL_TREATY_BUTTON), 0,
                            0);
    EXPECT_FALSE(GoldRow(true)->IsDisabled());
    EXPECT_FALSE(GoldRow(false)->IsDisabled());
    EXPECT_TRUE(m_Screen->GetOfferGiven()->GetTreatyTypes().empty());
}

TEST_F(DiplomacyOffersTest, ARejectedDemandOfSurrenderIsTooEarlyAgainstStrongEnemies)
{
    SmartPtr<CTreatyType> surrender;
    surrender.Attach(FindTreatyTypeByName("DemandSurrenderTreaty"));
    ASSERT_TRUE(surrender);
    struct SCase { const char* name; int32_t enemyUnits; const char* talk; };
    // The smaller army has to come first: units are only added between the cases, so the first
    // runs with none and the second with 40.
    const SCase cases[] = {
        {"no strong enemies", 0, "Talk_Potential_Trade_Rejected_Demand_Surrender"},
        {"enemies twice as strong", 40, "Talk_Potential_Trade_Rejected_Demand_Surrender_TooEarly"},
    };
    SetRelation(CPlayerRelationsType::LEVEL_WAR);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    std::vector<UnitRef> army;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        while (int32_t(army.size()) < c.enemyUnits) {
            // The units belong to the local player, who is the enemy from the point of view of the
            // side asked to surrender.
            army.push_back(MakeUnit(m_Local, x, y));
        }
        // Needed after the army has grown and before the values are updated, as the reply depends
        // on how strong the two sides are.
        Local()->RecalculateMilitaryPower();
        OpenPage(CDiplomacyWnd::MODE_TREATY);
        // Worth nothing to the computer player: it refuses.
        m_Screen->GetOfferGiven()->SetTreaty(surrender.Get(), -1.0f);
        // SetTreaty went straight to the offer without a click on a row, so the update that
        // decides the reply is called by hand.
        m_Screen->UpdateOfferValues();
        EXPECT_FALSE(IsAcceptEnabled());
        EXPECT_EQ(m_Screen->GetTalkName(), c.talk);
    }
}

TEST_F(DiplomacyOffersTest, AnAcceptedDemandOfSurrenderEndsOnTheSurrenderPage)
{
    SmartPtr<CTreatyType> surrender;
    surrender.Attach(FindTreatyTypeByName("DemandSurrenderTreaty"));
    ASSERT_TRUE(surrender);
    SetRelation(CPlayerRelationsType::LEVEL_WAR);
    OpenPage(CDiplomacyWnd::MODE_TREATY);
    // The same offer as in the refusal test, now valued at 100 in place of -1, which turns the
    // answer into a yes.
    m_Screen->GetOfferGiven()->SetTreaty(surrender.Get(), 100.0f);
    m_Screen->UpdateOfferValues();
    ASSERT_TRUE(IsAcceptEnabled());
    EXPECT_EQ(m_Screen->GetTalkName(), "TALK_POTENTIAL_TRADE_ACCEPTED_I_WILL_SURRENDER");
    m_Screen->AcceptDeal();
    // Read without delivering events: the page changes on accepting and does not wait for the deal
    // to be applied.
    EXPECT_EQ(m_Screen->GetMode(), CDiplomacyWnd::MODE_SURRENDER_ACCEPTED);
    EXPECT_EQ(m_Screen->GetTalkName(), "Talk_Offer_Surrender_Accepted");
    CCustomListBox* dialogue = m_Screen->GetDialogueList();
    ASSERT_NE(dialogue, nullptr);
    ASSERT_EQ(dialogue->GetEntryCount(), 1u);
    EXPECT_EQ(dialogue->GetEntry(0)->GetEntryId(), CDiplomacyWnd::DIALOGUE_GOODBYE);
}

// Accepting changes nothing here: one "Event_ApplyTradeOffer" carries both
// halves, and only its application moves the gold (once) and signs.
TEST_F(DiplomacyOffersTest, AcceptingPostsTheDealOnceAndItsApplicationSigns)
{
    OpenPage(CDiplomacyWnd::MODE_TREATY);
    CDiplomacyScrollItemEntryWnd* trade = TreatyRow("TradeTreaty");
    ASSERT_NE(trade, nullptr);
    m_Screen->SelectScrollItem(trade);
    Step(GoldRow(true), {PLUS_10, PLUS_50});
    m_Popup->Confirm();
    ASSERT_TRUE(IsAcceptEnabled()) << Text(CDiplomacyWnd::CONTROL_DIALOGUE_TEXT);
    EXPECT_EQ(m_Screen->GetTalkName(), "Talk_Potential_Trade_Accepted");

    // As a networked client: what leaves for the host.
    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(centre, nullptr);
    // In client mode the events leave through this transport, which records them, so the test can
    // count what was sent without a host.
    CClientRecordingTransport transport;
    centre->SetMode(GAME_EVENTS_CLIENT, &transport);
    m_Screen->AcceptDeal();
    // Back to local mode before the counting, so that the centre doesn't keep a pointer to a
    // transport that lives only in this test.
    centre->SetMode(GAME_EVENTS_LOCAL, nullptr);
    const uint32_t dealType = MakeEventTypeID(CEventData_ApplyTradeOffer::EVENT_NAME);
    size_t deals = 0;
    for (const auto& sent : transport.m_Sent) {
        uint32_t type = 0;
        // The type id is read from the first four bytes of a message. A shorter one is not read at
        // all, and its type stays 0.
        if (sent.second.size() >= sizeof(type)) {
            std::memcpy(&type, sent.second.data(), sizeof(type));
        }
        deals += type == dealType ? 1 : 0;
    }
    EXPECT_EQ(deals, 1u);
    // The deal was sent and not applied, so gold and treaties are as before and the second half
    // starts from the same 200.
    EXPECT_FLOAT_EQ(Local()->GetResourceAmountOfType(m_Gold.Get()), 200.0f);
    EXPECT_FALSE(Local()->HasActiveTreaty(m_Other, "TradeTreaty"));

    // The same deal in a game of this machine alone: applied on the tick.
    OpenPage(CDiplomacyWnd::MODE_TREATY);
    m_Screen->SelectScrollItem(TreatyRow("TradeTreaty"));
    Step(GoldRow(true), {PLUS_10, PLUS_50});
    m_Popup->Confirm();
    ASSERT_TRUE(IsAcceptEnabled());
    m_Screen->AcceptDeal();
    EXPECT_FLOAT_EQ(Local()->GetResourceAmountOfType(m_Gold.Get()), 200.0f) << "nothing before the tick";
    DeliverQueuedEvents();
    // 200 - 60 = 140 for the giver and 300 + 60 = 360 for the receiver.
    EXPECT_FLOAT_EQ(Local()->GetResourceAmountOfType(m_Gold.Get()), 140.0f);
    EXPECT_FLOAT_EQ(Other()->GetResourceAmountOfType(m_Gold.Get()), 360.0f);
    EXPECT_TRUE(Local()->HasActiveTreaty(m_Other, "TradeTreaty"));
    // A second delivery would show a deal posted twice: the gold would then fall to 80.
    DeliverQueuedEvents();
    EXPECT_FLOAT_EQ(Local()->GetResourceAmountOfType(m_Gold.Get()), 140.0f) << "applied once";
}

// A popup whose side's player died meanwhile changes nothing and says so
// once; the screen goes on.
TEST_F(DiplomacyOffersTest, APayloadOfADeadPlayerIsDroppedWithAWarning)
{
    OpenPage(CDiplomacyWnd::MODE_TRADE);
    // Built by hand in place of a click, so that the player can die between the opening of the
    // popup and its step.
    SmartPtr<CBuyPopupWndMessageData_DiplomacyResourceTrading> payload(
        new CBuyPopupWndMessageData_DiplomacyResourceTrading(m_Gold.Get(), 100.0f, 0.0f, m_Other, 1, nullptr, 0));
    ASSERT_TRUE(m_Screen->GetOfferReceived()->IsEmpty());
    Other()->SetDead(1);
    CTestLog log;
    // What a step in the popup would call. The player is revived right after it, and the checks
    // then look at what the call left behind.
    payload->OnValueChanged(50, 0);
    Other()->SetDead(0);
    EXPECT_EQ(log.Count("WARNING: "), 1u) << log.Read();
    EXPECT_TRUE(m_Screen->GetOfferReceived()->IsEmpty()) << log.Read();
    // The same payload works again once the player lives: the refusal holds for the one call and
    // leaves nothing behind, so 50 goes into the offer.
    payload->OnValueChanged(50, 0);
    EXPECT_EQ(m_Screen->GetOfferReceived()->GetResourceAmount(m_Gold.Get()), 50);
}
