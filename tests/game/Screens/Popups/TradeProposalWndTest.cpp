#include "game/Screens/Popups/TradeProposalWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/Slider.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Events/GameEventCenter.h"
#include "game/Player/Player.h"
#include "game/Objects/Unit.h"
#include "game/Screens/Popups/SovereignDialogScene.h"
#include "game/Screens/Popups/TradeProposalWndMessageData.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "tests/game/Screens/MainGameWndFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The list index of the treaty type of that name; -1 when none.
int32_t TradeProposalTreatyIndex(const char* name)
{
    for (int32_t index = 0; index < GetTreatyTypeCount(); ++index) {
        SmartPtr<CTreatyType> type;
        type.Attach(GetTreatyTypeByIndex(index));
        if (type && std::string(type->GetInternalName()) == name) {
            return index;
        }
    }
    return -1;
}

// The proposal popup over a live game: the computer player proposes to
// the local human; both start with 1000 gold.
class TradeProposalWndTest : public CMainGameWndTest
{
protected:
    void SetUp() override
    {
        CMainGameWndTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Local = m_World->LocalPlayerIndex;
        for (int32_t index = 0; index < m_World->GetNumPlayers(); ++index) {
            if (index != m_Local && m_World->IsMajorPlayer(index) != 0) {
                m_Rival = index;
                break;
            }
        }
        ASSERT_GE(m_Rival, 0);
        SetGold(m_Local, 1000.0f);
        SetGold(m_Rival, 1000.0f);
        m_Popup = new CTradeProposalWnd(&m_Root);
        m_Popup->LoadResources();
        ASSERT_NE(m_Popup->PollResources(), 0);
    }

    void SetGold(int32_t player, float gold)
    {
        CPlayer* holder = m_World->GetPlayer(player);
        holder->AddGold(gold - holder->GetGold());
    }
    float Gold(int32_t player) const { return m_World->GetPlayer(player)->GetGold(); }

    void Open(const char* topic, int32_t treaty, float offer, float demand)
    {
        SmartPtr<CTradeProposalWndMessageData> proposal(
            new CTradeProposalWndMessageData(topic, m_Rival, m_Local, treaty, offer, demand));
        m_Popup->SetMessageData(proposal.Get());
    }
    // The popup's button pressed and every posted event delivered (the
    // deal's judgement posts its outcome on).
    void Press(uint32_t control)
    {
        m_Popup->OnButton(control);
        DeliverEvents();
    }
    static void DeliverEvents()
    {
        for (int pass = 0; pass < 8 && GetGameEventCenter()->GetQueuedCount() != 0; ++pass) {
            GetGameEventCenter()->ProcessQueue();
        }
    }
    bool IsButtonShown(uint32_t control) const
    {
        const MWin* button = m_Popup->GetControl(control);
        return button != nullptr && !button->IsHidden(false);
    }
    std::string Text(uint32_t control) const
    {
        const char* text = m_Popup->GetStaticText(control);
        return text != nullptr ? text : "";
    }

    int32_t m_Local = -1;
    int32_t m_Rival = -1;
    CTradeProposalWnd* m_Popup = nullptr;   // a child of m_Root
};
} // namespace

// Without a treaty the proposal only needs acknowledging: one button, the
// "R_OK" answer, whose press moves nothing.
TEST_F(TradeProposalWndTest, AProposalOfNoTreatyHasOnlyTheOkAnswerAndChangesNothing)
{
    Open("Talk_RequestGenericTreaty", -1, 100.0f, 300.0f);
    EXPECT_TRUE(IsButtonShown(CTradeProposalWnd::CONTROL_ACCEPT));
    EXPECT_FALSE(IsButtonShown(CTradeProposalWnd::CONTROL_REFUSE));
    EXPECT_EQ(m_Popup->GetAcceptKey(), "R_OK");
    EXPECT_EQ(Text(CTradeProposalWnd::CONTROL_TREATY_VALUE), "");
    Press(CTradeProposalWnd::CONTROL_ACCEPT);
    EXPECT_FLOAT_EQ(Gold(m_Local), 1000.0f);
    EXPECT_FLOAT_EQ(Gold(m_Rival), 1000.0f);
}

// A treaty asking 300 and offering 100 reads as a demand of 300; accepted,
// the treaty is signed and each side's gold moves once, by event.
TEST_F(TradeProposalWndTest, AcceptingMovesTheOfferAndTheDemandOnce)
{
    const int32_t pact = TradeProposalTreatyIndex("Non-Aggression Pact");
    ASSERT_GE(pact, 0);
    Open("Talk_RequestGenericTreaty", pact, 100.0f, 300.0f);
    EXPECT_TRUE(IsButtonShown(CTradeProposalWnd::CONTROL_ACCEPT));
    EXPECT_TRUE(IsButtonShown(CTradeProposalWnd::CONTROL_REFUSE));
    EXPECT_EQ(Text(CTradeProposalWnd::CONTROL_GOLD_TITLE), "They ask:");
    EXPECT_EQ(Text(CTradeProposalWnd::CONTROL_GOLD_VALUE), "300 gildar");
    EXPECT_EQ(Text(CTradeProposalWnd::CONTROL_TREATY_VALUE), "Non-Aggression Pact");
    EXPECT_EQ(m_Popup->GetPendingTopic(), "Talk_RequestGenericTreaty");

    ASSERT_FALSE(m_World->GetPlayer(m_Rival)->HasTreatyWith(m_Local));
    Press(CTradeProposalWnd::CONTROL_REFUSE);
    EXPECT_FLOAT_EQ(Gold(m_Local), 1000.0f) << "refusing changes nothing";
    EXPECT_FLOAT_EQ(Gold(m_Rival), 1000.0f);

    Press(CTradeProposalWnd::CONTROL_ACCEPT);
    EXPECT_FLOAT_EQ(Gold(m_Local), 800.0f);
    EXPECT_FLOAT_EQ(Gold(m_Rival), 1200.0f);
    EXPECT_TRUE(m_World->GetPlayer(m_Rival)->HasTreatyWith(m_Local));
    DeliverEvents();
    EXPECT_FLOAT_EQ(Gold(m_Local), 800.0f) << "the answer applies once";
    EXPECT_FLOAT_EQ(Gold(m_Rival), 1200.0f);
}

// Terms set turns before the answer: a listener who holds less than the
// demand pays what it holds and never goes below nothing; a treaty type
// gone since signs nothing and moves no gold.
TEST_F(TradeProposalWndTest, TheAnswerPaysNoMoreThanThePayerHoldsAndNothingForAVanishedTreaty)
{
    const int32_t peace = TradeProposalTreatyIndex("PeaceTreaty");
    ASSERT_GE(peace, 0);
    SetGold(m_Local, 120.0f);
    Open("Talk_RequestPeace", peace, 0.0f, 300.0f);
    Press(CTradeProposalWnd::CONTROL_ACCEPT);
    EXPECT_GE(Gold(m_Local), 0.0f);
    EXPECT_LE(Gold(m_Rival) - 1000.0f, 120.0f);
    EXPECT_FLOAT_EQ(Gold(m_Local) + Gold(m_Rival), 1120.0f) << "no gold is made or lost";

    SetGold(m_Local, 1000.0f);
    SetGold(m_Rival, 1000.0f);
    Open("Talk_RequestGenericTreaty", GetTreatyTypeCount() + 5, 100.0f, 300.0f);
    EXPECT_EQ(Text(CTradeProposalWnd::CONTROL_TREATY_VALUE), "");
    Press(CTradeProposalWnd::CONTROL_ACCEPT);
    EXPECT_FLOAT_EQ(Gold(m_Local), 1000.0f);
    EXPECT_FLOAT_EQ(Gold(m_Rival), 1000.0f);
}

// A request without its players, or of another kind, leaves the window
// empty: no buttons to answer with. While automatic turns run a proposal
// that shows hides again at once.
TEST_F(TradeProposalWndTest, AProposalWithoutPlayersHasNoButtonsAndAutomaticTurnsHideIt)
{
    SmartPtr<CTradeProposalWndMessageData> orphan(
        new CTradeProposalWndMessageData("Talk_RequestPeace", 17, m_Local, -1, 0.0f, 0.0f));
    m_Popup->SetMessageData(orphan.Get());
    EXPECT_FALSE(IsButtonShown(CTradeProposalWnd::CONTROL_ACCEPT));
    EXPECT_FALSE(IsButtonShown(CTradeProposalWnd::CONTROL_REFUSE));
    EXPECT_EQ(m_Popup->GetProposal(), nullptr);

    Open("Talk_RequestGenericTreaty", -1, 0.0f, 0.0f);
    m_World->AutoTurn = 1;
    m_Popup->Show();
    EXPECT_TRUE(m_Popup->IsHidden(false));
    m_World->AutoTurn = 0;
}

// The gauge reads the proposer's attitude towards the listener: its name,
// the level's words and the level as the gauge's position.
TEST_F(TradeProposalWndTest, TheGaugeShowsTheProposersAttitude)
{
    CPlayer* rival = m_World->GetPlayer(m_Rival);
    ASSERT_NE(rival->SetRelationLevel(m_Local, 8), 0);
    Open("Talk_RequestGenericTreaty", -1, 0.0f, 0.0f);
    EXPECT_TRUE(IsButtonShown(CTradeProposalWnd::CONTROL_FACTION_NAME));
    EXPECT_EQ(Text(CTradeProposalWnd::CONTROL_FACTION_NAME), rival->GetFactionShortName());
    EXPECT_EQ(Text(CTradeProposalWnd::CONTROL_RELATION_TEXT),
              classEditFieldWin::GetTableString("General", "RelationsText8", 0, 0));
    const auto* gauge = dynamic_cast<const Slider*>(m_Popup->GetControl(CTradeProposalWnd::CONTROL_GAUGE));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->GetValue(), 8);
}

// The proposer's sovereign stands in the popup's own scene view, shown, as
// in a conversation: a view left unset draws nothing.
TEST_F(TradeProposalWndTest, TheProposersSovereignStandsInTheShownSceneView)
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(m_World->GetPlayer(m_Rival)->GetSovereign());
    ASSERT_TRUE(sovereign);
    Open("Talk_RequestGenericTreaty", TradeProposalTreatyIndex("Non-Aggression Pact"), 100.0f, 300.0f);
    CUnitSceneViewWindow* view = m_Popup->GetSceneView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetOwner(), m_Popup);
    EXPECT_FALSE(view->IsHidden(false));
    EXPECT_EQ(view->GetUnit(), sovereign.Get());
    EXPECT_EQ(view->GetCutSceneName(), CSovereignDialogScene::CUT_SCENE_NAME);
}
