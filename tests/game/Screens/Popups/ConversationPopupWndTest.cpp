#include "game/Screens/Popups/ConversationPopupWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/FlavorText.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/ConversationTagSets.h"
#include "game/Player/Player.h"
#include "game/Screens/Popups/ConversationPopupEntryWnd.h"
#include "game/Screens/Popups/ConversationPopupWndMessageData.h"
#include "game/Screens/Popups/SovereignDialogScene.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/IGameContext.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainGameWndFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The popup with the quest's answers written down instead of sent.
class CRecordedConversationPopupWnd : public CConversationPopupWnd
{
public:
    using CConversationPopupWnd::CConversationPopupWnd;

    std::vector<std::pair<int32_t, int32_t>> answers;   // quest id, option

protected:
    void AnswerQuestChoice(int32_t /*playerIndex*/, int32_t questId, int32_t option) override
    {
        answers.emplace_back(questId, option);
    }
};

using ConversationFields = std::vector<std::pair<const char*, const char*>>;

// The popup over the live game on City_Test: the local player 0 is spoken
// to by the computer player 1.
class ConversationPopupWndTest : public CMainGameWndTest
{
protected:
    static constexpr int32_t LOCAL = 0;
    static constexpr int32_t SPEAKER = 1;

    ConversationPopupWndTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        CMainGameWndTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        SetOrvanePopupManager(&m_Manager);
        ASSERT_NE(Speaker(), nullptr);
        ASSERT_TRUE(Speaker()->IsAI());
        m_Gold.Attach(FindResourceType("Gold"));
        ASSERT_TRUE(m_Gold);
        m_Popup = new CRecordedConversationPopupWnd(&m_Root);
        m_Popup->LoadResources();
        for (int attempt = 0; attempt < 100 && m_Popup->PollResources() == 0; ++attempt) {
            m_Popup->LoadResources();
        }
        ASSERT_NE(m_Popup->PollResources(), 0);
        ASSERT_TRUE(m_Popup->IsInitialized());
        ASSERT_NE(m_Popup->GetResponseList(), nullptr);
    }

    void TearDown() override
    {
        m_Gold.Reset();
        SetOrvanePopupManager(nullptr);
        CMainGameWndTest::TearDown();
    }

    CPlayer* Speaker() const { return m_World->GetPlayer(SPEAKER); }
    CPlayer* Local() const { return m_World->GetPlayer(LOCAL); }

    void SetGold(CPlayer* player, float amount)
    {
        player->AdjustResourceOfType(m_Gold.Get(), amount - player->GetResourceAmountOfType(m_Gold.Get()), 0, 0.0f,
                                     0);
    }
    float Gold(CPlayer* player) const { return player->GetResourceAmountOfType(m_Gold.Get()); }

    // A text of the game's flavour-text manager for this run.
    static void AddText(const char* name, const ConversationFields& fields)
    {
        CFlavorTextManager* manager = GetFlavorTextManager();
        ASSERT_NE(manager, nullptr);
        CFlavorText* text = manager->NewFlavorText(name);
        ASSERT_NE(text, nullptr);
        for (const auto& [tag, value] : fields) {
            text->SetField(tag, value);
        }
        text->Release();
        manager->IndexNewTexts();
    }

    void Open(CMessageData* payload)
    {
        SmartPtr<CMessageData> held(payload);
        m_Popup->SetMessageData(payload);
        m_Popup->Show();
    }

    CConversationPopupWndMessageData* Conversation(const char* topic)
    {
        return new CConversationPopupWndMessageData(topic, SPEAKER, LOCAL);
    }

    std::vector<std::string> Keys() const
    {
        std::vector<std::string> keys;
        const CCustomListBox* list = m_Popup->GetResponseList();
        for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
            if (const auto* row = dynamic_cast<const CConversationPopupEntryWnd*>(list->GetEntry(index))) {
                keys.push_back(row->GetKey());
            }
        }
        return keys;
    }

    CConversationPopupEntryWnd* Row(const std::string& key) const
    {
        const CCustomListBox* list = m_Popup->GetResponseList();
        for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
            auto* row = dynamic_cast<CConversationPopupEntryWnd*>(list->GetEntry(index));
            if (row != nullptr && row->GetKey() == key) {
                return row;
            }
        }
        return nullptr;
    }

    // The row selected in its list, as a click selects it: the list tells
    // the popup.
    void Choose(const std::string& key)
    {
        CConversationPopupEntryWnd* row = Row(key);
        ASSERT_NE(row, nullptr) << key;
        m_Popup->GetResponseList()->SetSelectedEntry(row, true, false);
    }

    std::string Question() const
    {
        const MWin* text = m_Popup->GetControl(CConversationPopupWnd::CONTROL_QUESTION_TEXT);
        return text != nullptr && text->GetText() != nullptr ? text->GetText() : "";
    }

    void Tribute(int32_t gold)
    {
        SConversationSubject subject;
        subject.tribute = gold;
        Speaker()->SetConversationSubject(subject);
    }

    COrvanePopupManager m_Manager;
    SmartPtr<CResourceType> m_Gold;
    CRecordedConversationPopupWnd* m_Popup = nullptr;   // a child of m_Root
};
} // namespace

// What the computer player says is filled from both players and the world;
// the trade proposal's set leaves out what only a conversation says.
TEST_F(ConversationPopupWndTest, TagSetsFillBothPlayersAndTheWorld)
{
    Tribute(150);
    SConversationTagInputs inputs;
    inputs.otherPlayer = LOCAL;
    inputs.goldOffer = 99.7f;
    CFlavorText_GenericTagReplacer conversation;
    FillConversationTags(conversation, *Speaker(), *Local(), inputs);
    std::string out;
    conversation.ReplaceTags("[S_FactionName]>[L_FactionShortName]|[S_TributeDemand]=[S_PeaceOffering]|"
                             "[S_OtherPlayer]|[S_GoldOffer]|[S_GoldDemand]|[WorldName]",
                             out);
    EXPECT_EQ(out, std::string(Speaker()->GetFactionDisplayName()) + ">" + Local()->GetFactionShortName() +
                       "|150=150|" + Local()->GetFactionDisplayName() + "|99|[S_GoldDemand]|" + m_World->MapName);
    // Without a monster in the world the texts name the fallback, and the
    // distance to it has nothing to measure.
    SmartPtr<CUnit> monster;
    monster.Attach(m_World->GetBestMonster());
    ASSERT_FALSE(monster);
    conversation.ReplaceTags("[BEST_MONSTER] [DISTANCE_L_CAPITAL]", out);
    EXPECT_EQ(out, "Brennik [DISTANCE_L_CAPITAL]");

    inputs.conversation = false;
    CFlavorText_GenericTagReplacer proposal;
    FillConversationTags(proposal, *Speaker(), *Local(), inputs);
    EXPECT_FALSE(proposal.HasTag("[BEST_MONSTER]"));
    EXPECT_FALSE(proposal.HasTag("[BEST_CHAMPION]"));
    EXPECT_TRUE(proposal.HasTag("[S_MONEY]"));
    // The other player the payload names is a conversation's only.
    EXPECT_FALSE(proposal.HasTag("[S_OtherPlayer]"));

    CFlavorText_GenericTagReplacer faction;
    FillFactionTags(faction, *Local());
    faction.ReplaceTags("[FactionNameShort]/[LeaderName]", out);
    EXPECT_EQ(out, Local()->GetFactionShortName() + "/" + Local()->GetSovereignName());
}

// A text that requires the last technology is chosen only for a speaker
// that has researched one.
TEST_F(ConversationPopupWndTest, TheLastTechnologyTextWaitsForAResearchedTechnology)
{
    CFlavorTextManager* manager = GetFlavorTextManager();
    for (CPlayer* speaker : {Speaker(), Local()}) {
        CFlavorText_GenericTagReplacer replacer;
        FillConversationTags(replacer, *speaker, *(speaker == Local() ? Speaker() : Local()), {});
        std::string out;
        const CFlavorText* chosen =
            manager->GetFlavorText("Talk_WeHaveNewTechs", out, speaker, Local(), nullptr, &replacer);
        ASSERT_NE(chosen, nullptr);
        const bool researched = speaker->GetLastUnlockedTechDisplayName() != nullptr;
        SCOPED_TRACE(researched ? "researched" : "nothing researched");
        EXPECT_EQ(std::string(chosen->GetInternalName()),
                  researched ? "Talk_WeHaveNewTechs_Learned" : "Talk_WeHaveNewTechs_Any");
        EXPECT_EQ(out.find("[S_LastResearchedTech]"), std::string::npos);
    }
}

// The responses each topic offers.
TEST_F(ConversationPopupWndTest, ResponsesFollowTheTopic)
{
    AddText("Test_Silent", {{"Topic", "Talk_Test_Silent"}, {"Text", "We have nothing to ask."}});
    struct SCase
    {
        const char* topic;
        bool bound;
        int32_t otherPlayer;
        std::vector<std::string> keys;
        std::string pending;
    };
    const SCase cases[] = {
        {"Talk_DeclareWar", false, -1, {"R_OK"}, ""},
        {"Talk_EnteringForeignTerritory", false, -1, {"R_LeaveTile", "R_DeclareWar"}, ""},
        // Bound by a pact (allies here) the speaker cannot threaten war.
        {"Talk_EnteringForeignTerritory", true, -1, {"R_LeaveTile"}, ""},
        {"Talk_ThreatenPlayer", false, -1, {"R_YES", "R_NO"}, "Talk_ThreatenPlayer"},
        {"Talk_AskForPeace", false, -1, {"R_YES", "R_NO"}, "Talk_AskForPeace"},
        {"Talk_WeHaveNewTechs", false, -1, {"R_Goodbye"}, "Talk_WeHaveNewTechs"},
        {"Talk_RequestAttackOnPlayer", false, 2, {"R_YES", "R_NO"}, "Talk_RequestAttackOnPlayer"},
        // No answer written for the topic: the goodbye row alone.
        {"Talk_Test_Silent", false, -1, {"R_Goodbye"}, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.topic) + (c.bound ? " bound" : ""));
        Speaker()->SetRelationLevel(LOCAL, c.bound ? 10 : 6);
        CConversationPopupWndMessageData* payload = Conversation(c.topic);
        payload->SetOtherPlayer(c.otherPlayer);
        Open(payload);
        EXPECT_EQ(m_Popup->GetMode(), CConversationPopupWnd::MODE_CONVERSATION);
        EXPECT_EQ(Keys(), c.keys);
        EXPECT_EQ(m_Popup->GetPendingProposal(), c.pending);
        EXPECT_FALSE(Question().empty());
        m_Popup->Hide(true);
    }
}

// In a network game a request for passage between two people is theirs to
// settle elsewhere: only the goodbye row. A computer player still asks.
TEST_F(ConversationPopupWndTest, PassageBetweenTwoPeopleOffersOnlyGoodbye)
{
    auto* person = new CPlayer();
    const int32_t personIndex = m_World->AddPlayer(person);
    ASSERT_GE(personIndex, 0);
    person->Initialize();
    struct SNetworkGame
    {
        SNetworkGame() { GetShellGameContext().SetGameType(IGameContext::GAME_NETWORKED); }
        ~SNetworkGame() { GetShellGameContext().SetGameType(IGameContext::GAME_STANDARD); }
    } network;
    ASSERT_TRUE(GetGameContext().IsMultiplayer());
    Open(new CConversationPopupWndMessageData("Talk_Greeting_RequestingPassage", personIndex, LOCAL));
    EXPECT_EQ(Keys(), std::vector<std::string>{"R_Goodbye"});
    m_Popup->Hide(true);
    Open(Conversation("Talk_Greeting_RequestingPassage"));
    EXPECT_EQ(Keys(), std::vector<std::string>{"R_Talk_Passage"});
}

// A topic without any text shows nothing to answer; a payload of another
// kind neither; a flavour text written as a format is left out with a
// warning rather than shown.
TEST_F(ConversationPopupWndTest, BrokenConversationsShowNothingToAnswer)
{
    AddText("Test_Format", {{"Topic", "Talk_Test_Format"}, {"Text", "Hand over %s gold, [L_LeaderName]."}});
    AddText("Test_Format_Answer", {{"Topic", "Talk_Test_Format_R_OK"}, {"Text", "Never %d times."}});
    CTestLog log;
    Open(Conversation("Talk_Test_NoSuchTopic"));
    EXPECT_TRUE(Keys().empty());
    Open(new CMessageData());
    EXPECT_TRUE(Keys().empty());
    Open(Conversation("Talk_Test_Format"));
    EXPECT_EQ(Question(), "");
    // The answer is broken too: only the goodbye row is left.
    EXPECT_EQ(Keys(), std::vector<std::string>{"R_Goodbye"});
    const std::string text = log.Read();
    EXPECT_NE(text.find("No Conversation Text found for Talk_Test_NoSuchTopic"), std::string::npos);
    EXPECT_NE(text.find("Couldn't add response for Goodbye/R_Goodbye, no listening player."), std::string::npos);
    EXPECT_NE(text.find("WARNING: ConversationWnd: the flavour text 'Test_Format' of 'Talk_Test_Format' holds a "
                        "format conversion"),
              std::string::npos);
    EXPECT_NE(text.find("'Test_Format_Answer'"), std::string::npos);
}

// A threat accepted pays the tribute once, through the deal's event, never
// more than the listener holds; a tribute of 0 pays nothing but the main
// screen still refreshes. Refused, the speaker declares war.
TEST_F(ConversationPopupWndTest, AcceptedTributeMovesGoldOnceByEvent)
{
    struct SCase
    {
        const char* name;
        int32_t tribute;
        float held;
        float paid;
    };
    const SCase cases[] = {
        {"paid", 120, 500.0f, 120.0f},
        {"no more than held", 900, 300.0f, 300.0f},
        {"nothing asked", 0, 500.0f, 0.0f},
        {"a negative demand asks nothing", -50, 500.0f, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetGold(Local(), c.held);
        SetGold(Speaker(), 1000.0f);
        Tribute(c.tribute);
        m_Presentation.m_Calls.clear();
        Open(Conversation("Talk_ThreatenPlayer"));
        Choose("R_YES");
        EXPECT_TRUE(m_Popup->IsHidden(false));
        // Nothing moves until the deal's event is applied.
        EXPECT_FLOAT_EQ(Gold(Local()), c.held);
        DeliverQueuedEvents();
        DeliverQueuedEvents();
        EXPECT_FLOAT_EQ(Gold(Local()), c.held - c.paid);
        EXPECT_FLOAT_EQ(Gold(Speaker()), 1000.0f + c.paid);
        EXPECT_EQ(m_Presentation.Count("RequestMainScreenRefresh") > 0, true);
    }
    EXPECT_FALSE(Speaker()->IsAtWarWith(LOCAL));
    Tribute(50);
    Open(Conversation("Talk_ThreatenPlayer"));
    Choose("R_NO");
    DeliverQueuedEvents();
    EXPECT_TRUE(Speaker()->IsAtWarWith(LOCAL));
}

// A proposal whose treaty type has gone since it was made signs nothing and
// moves no gold.
TEST_F(ConversationPopupWndTest, AVanishedTreatyTypeDoesNothing)
{
    AddText("Test_Treaty", {{"Topic", "Talk_Test_Treaty"}, {"Text", "Sign [TreatyName]."}});
    AddText("Test_Treaty_Yes", {{"Topic", "Talk_Test_Treaty_R_YES"}, {"Text", "Yes."}});
    SetGold(Local(), 400.0f);
    SetGold(Speaker(), 400.0f);
    CConversationPopupWndMessageData* payload = Conversation("Talk_Test_Treaty");
    payload->SetTreatyTypeId(100000);
    payload->SetGoldOffer(100.0f);
    payload->SetGoldDemand(300.0f);
    Open(payload);
    EXPECT_EQ(Question(), "Sign [TreatyName].");
    ASSERT_NE(Row("R_YES"), nullptr);
    Choose("R_YES");
    DeliverQueuedEvents();
    EXPECT_FLOAT_EQ(Gold(Local()), 400.0f);
    EXPECT_FLOAT_EQ(Gold(Speaker()), 400.0f);
    EXPECT_FALSE(Local()->HasTreatyWith(SPEAKER));
}

// The sovereign is shown without its head and mount items, in the view
// only: the items stay equipped, and the view is as before once closed.
TEST_F(ConversationPopupWndTest, TheSceneHidesTheSovereignsItemsInTheViewOnly)
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(Speaker()->GetSovereign());
    ASSERT_TRUE(sovereign);
    std::vector<CGameItemType*> before;
    sovereign->GetEquippedItemTypes(before);
    const size_t equipped = before.size();
    for (CGameItemType* type : before) {
        type->Release();
    }
    Open(Conversation("Talk_DeclareWar"));
    EXPECT_EQ(sovereign->GetHiddenDisplaySlots() & CSovereignDialogScene::HIDDEN_SLOTS,
              CSovereignDialogScene::HIDDEN_SLOTS);
    EXPECT_EQ(sovereign->GetScreenDisplayFlag(), 1);
    ASSERT_NE(m_Popup->GetSceneView(), nullptr);
    EXPECT_EQ(m_Popup->GetSceneView()->GetUnit(), sovereign.Get());
    EXPECT_EQ(m_Popup->GetSceneView()->GetCutSceneName(), CSovereignDialogScene::CUT_SCENE_NAME);
    std::vector<CGameItemType*> during;
    sovereign->GetEquippedItemTypes(during);
    EXPECT_EQ(during.size(), equipped);
    for (CGameItemType* type : during) {
        type->Release();
    }
    Choose("R_OK");
    EXPECT_EQ(sovereign->GetHiddenDisplaySlots(), 0u);
    EXPECT_EQ(sovereign->GetScreenDisplayFlag(), 0);
}

// A quest's choice: a closed option cannot be taken; closed unchosen the
// quest hears -1; chosen, the option, and closing afterwards sends nothing
// more.
TEST_F(ConversationPopupWndTest, QuestChoiceAnswersTheOptionOrMinusOne)
{
    auto makeChoice = [] {
        auto* payload = new CConversationPopupQuestChoiceWndMessageData();
        payload->questTitle = "The Ford";
        payload->questionText = "Which way?";
        payload->questId = 7;
        payload->options = {"North", "East", "South"};
        payload->available = {1, 0};
        return payload;
    };
    Open(makeChoice());
    EXPECT_EQ(m_Popup->GetMode(), CConversationPopupWnd::MODE_QUEST_CHOICE);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"0", "1", "2"}));
    ASSERT_NE(Row("1"), nullptr);
    EXPECT_TRUE(Row("1")->IsDisabled());
    EXPECT_FALSE(Row("2")->IsDisabled());
    m_Popup->OnResponseChosen(Row("1")->GetId());
    EXPECT_TRUE(m_Popup->answers.empty());
    m_Popup->OnCancel(m_Popup, 0, 0);
    EXPECT_EQ(m_Popup->answers, (std::vector<std::pair<int32_t, int32_t>>{{7, -1}}));

    m_Popup->answers.clear();
    Open(makeChoice());
    Choose("2");
    EXPECT_TRUE(m_Popup->IsHidden(false));
    m_Popup->Hide(true);
    EXPECT_EQ(m_Popup->answers, (std::vector<std::pair<int32_t, int32_t>>{{7, 2}}));
}

// While automatic turns run the popup does not stay up.
TEST_F(ConversationPopupWndTest, AutomaticTurnsHideItAtOnce)
{
    m_World->AutoTurn = 1;
    Open(Conversation("Talk_DeclareWar"));
    EXPECT_TRUE(m_Popup->IsHidden(false));
    m_World->AutoTurn = 0;
}
