#include "game/Screens/Popups/CutSceneWnd.h"
#include "game/Screens/Popups/QuestPopupWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/GUI/CustomListBox.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestData.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Quests/QuestManager.h"
#include "game/Screens/Popups/QuestPopupMessageData.h"
#include "game/Shell/QuestOpeners.h"
#include "game/Shell/ShellPresentation.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainGameWndFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The quests the popups are tried on: the first without its own accept
// text, the second not to be declined and without a reward, the last with
// a threat rating below 0; one without any text at all.
constexpr const char* QUEST_POPUPS_XML = R"(<QuestDefs>
  <QuestDef InternalName="Quest_PopupMastery1">
    <DisplayName>The First Mastery</DisplayName>
    <Description>Prove your craft before the guild.</Description>
    <SuccessText>The guild bows to your craft.</SuccessText>
    <FailureText>The guild turns you away.</FailureText>
    <RewardText>A guild seal.</RewardText>
    <SpawnRating>0</SpawnRating>
  </QuestDef>
  <QuestDef InternalName="Quest_PopupMastery2">
    <DisplayName>The Second Mastery</DisplayName>
    <Description>Some tasks cannot be refused.</Description>
    <ShortTextAccept>So be it</ShortTextAccept>
    <AllowQuestRejection>0</AllowQuestRejection>
    <SpawnRating>3</SpawnRating>
  </QuestDef>
  <QuestDef InternalName="Quest_PopupMastery3">
    <DisplayName>The Third Mastery</DisplayName>
    <Description>A quiet errand.</Description>
    <SpawnRating>-4</SpawnRating>
  </QuestDef>
  <QuestDef InternalName="Quest_PopupNoTexts">
    <SpawnRating>-1</SpawnRating>
  </QuestDef>
</QuestDefs>)";

// Both quest popups over a live game, with the popup manager that routes
// the reports to them.
class QuestPopupsTest : public CMainGameWndTest
{
protected:
    static void SetUpTestSuite()
    {
        CMainGameWndTest::SetUpTestSuite();
        const std::string xml = QUEST_POPUPS_XML;
        ASSERT_EQ(GenericLoadXMLBuffer(xml.data(), xml.size(), "popup_quests.xml", nullptr, nullptr, 0), S_OK);
        FinalizeQuestDefs();
    }

    void SetUp() override
    {
        CMainGameWndTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Local = m_World->LocalPlayerIndex;
        m_Quests = LocalPlayer()->GetQuestManager();
        ASSERT_NE(m_Quests, nullptr);
        m_QuestPopup = GetQuestPopupWnd();
        ASSERT_NE(m_QuestPopup, nullptr) << "the main game window makes the quest popup";
        m_QuestPopup->LoadResources();
        ASSERT_NE(m_QuestPopup->PollResources(), 0);
        m_CutScene = new CCutSceneWnd(&m_Root);
        m_CutScene->LoadResources();
        ASSERT_NE(m_CutScene->PollResources(), 0);
    }

    void TearDown() override
    {
        SetOrvanePopupManager(nullptr);
        CMainGameWndTest::TearDown();
    }

    // An offer of the quest to the local player; its instance.
    int32_t Offer(const char* name)
    {
        SmartPtr<CQuestDef> def;
        def.Attach(FindQuestDef(name));
        EXPECT_TRUE(def) << name;
        return m_Quests->OfferQuest(def.Get(), LocalPlayer(), 0, 0, 9, -1, -1);
    }
    static SmartPtr<CQuestPopupMessageData> Report(int32_t player, int32_t quest, int32_t showText,
                                                   const char* text)
    {
        return SmartPtr<CQuestPopupMessageData>(new CQuestPopupMessageData(player, quest, showText, text));
    }
    // A button's caption, a static text's words.
    static std::string Caption(const classEditFieldWin& window, uint32_t control)
    {
        const MWin* button = window.GetControl(control);
        return button != nullptr ? button->GetText() : "";
    }
    std::string PopupText(uint32_t control) const
    {
        const char* text = m_QuestPopup->GetStaticText(control);
        return text != nullptr ? text : "";
    }
    bool IsCutSceneControlShown(uint32_t control) const
    {
        const MWin* window = m_CutScene->GetControl(control);
        return window != nullptr && !window->IsHidden(false);
    }

    int32_t m_Local = -1;
    CQuestManager* m_Quests = nullptr;
    CQuestPopupWnd* m_QuestPopup = nullptr;   // the main game window's child
    CCutSceneWnd* m_CutScene = nullptr;       // a child of m_Root
};
} // namespace

// A short report opens the quest popup, a long one (over 80 characters) the
// cut-scene popup whatever was asked; the long form always the cut-scene.
TEST_F(QuestPopupsTest, ReportsOver80CharactersGoToTheCutScenePopup)
{
    COrvanePopupManager manager(&m_Root);
    SetOrvanePopupManager(&manager);
    const int32_t quest = Offer("Quest_PopupMastery1");
    m_QuestPopup->Hide();
    m_CutScene->Hide();
    CShellPresentation shell;
    struct SCase { const char* name; size_t length; bool longForm; bool cutScene; };
    const SCase cases[] = {
        {"80 characters", 80, false, false},
        {"81 characters", 81, false, true},
        {"the long form", 10, true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text(c.length, 'x');
        if (c.longForm) {
            shell.ShowQuestPopup(m_Local, quest, text.c_str(), 0, 1);
        } else {
            shell.ShowQuestNotice(m_Local, quest, text.c_str(), 0, 1);
        }
        manager.Update();
        manager.Update();
        EXPECT_EQ(!m_CutScene->IsHidden(false), c.cutScene);
        EXPECT_EQ(!m_QuestPopup->IsHidden(false), !c.cutScene);
        m_CutScene->OnButton(CCutSceneWnd::CONTROL_DONE);
        m_QuestPopup->Hide(true);
        manager.Update();
    }
}

// The quest popup's texts by the quest's status: an offer without its own
// accept text takes the table's default, a failure shows its report or
// else the quest's failure text, and the button accepts the offer.
TEST_F(QuestPopupsTest, TheQuestPopupShowsTheStatusTextAndAccepts)
{
    const int32_t offered = Offer("Quest_PopupMastery1");
    m_QuestPopup->SetMessageData(Report(m_Local, offered, 0, nullptr).Get());
    EXPECT_EQ(PopupText(CQuestPopupWnd::CONTROL_TITLE), "The First Mastery");
    EXPECT_EQ(PopupText(CQuestPopupWnd::CONTROL_TEXT), "Prove your craft before the guild.");
    EXPECT_EQ(Caption(*m_QuestPopup, CQuestPopupWnd::CONTROL_BUTTON), "Accept");
    m_QuestPopup->Accept();
    EXPECT_EQ(m_Quests->FindOfferedQuest(offered), nullptr) << "the offer was answered";
    EXPECT_EQ(m_QuestPopup->GetQuestId(), -1);

    const int32_t failed = Offer("Quest_PopupMastery3");
    m_Quests->RespondToOffer(failed, 0);
    ASSERT_EQ(m_Quests->GetQuestState(failed), CQuestData::STATE_FAILED);
    struct SCase { const char* name; const char* report; const char* shown; };
    const SCase cases[] = {
        {"with a report", "Lost in the fog.", "Lost in the fog."},
        // The quest has no failure text: its description stands in rather
        // than the previous report's words.
        {"without one", nullptr, "A quiet errand."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_QuestPopup->SetMessageData(Report(m_Local, failed, 0, c.report).Get());
        EXPECT_EQ(PopupText(CQuestPopupWnd::CONTROL_TEXT), c.shown);
        EXPECT_EQ(Caption(*m_QuestPopup, CQuestPopupWnd::CONTROL_BUTTON), "OK");
    }
}

// A report the player's quest state does not hold (another player's
// index) hides the window; a quest without texts warns and shows nothing
// of the previous report.
TEST_F(QuestPopupsTest, AQuestNotHeldHidesAndAQuestWithoutTextsWarns)
{
    const int32_t quest = Offer("Quest_PopupMastery1");
    m_QuestPopup->SetMessageData(Report(m_Local, quest, 1, "A first report.").Get());
    m_QuestPopup->Show();
    const int32_t other = m_Local == 0 ? 1 : 0;
    CTestLog log;
    m_QuestPopup->SetMessageData(Report(other, quest + 1000, 0, nullptr).Get());
    EXPECT_TRUE(m_QuestPopup->IsHidden(false));
    EXPECT_EQ(log.Count("QuestPopupWnd: Cannot update the window, invalid Quest Def found."), 1u);

    const int32_t bare = Offer("Quest_PopupNoTexts");
    m_QuestPopup->SetMessageData(Report(m_Local, bare, 0, nullptr).Get());
    EXPECT_EQ(log.Count("WARNING: QuestPopupWnd"), 1u) << log.Read();
    EXPECT_EQ(PopupText(CQuestPopupWnd::CONTROL_TITLE), "");
    EXPECT_EQ(PopupText(CQuestPopupWnd::CONTROL_TEXT), "");

    CTestLog cutLog;
    m_CutScene->SetMessageData(Report(m_Local, bare, 0, nullptr).Get());
    EXPECT_EQ(cutLog.Count("WARNING: CCutSceneWnd"), 1u) << cutLog.Read();
}

// The threat shown is the rating less one, level 0 for ratings of 1 and
// below, a rating below 0 included (it would read as the deadliest).
TEST_F(QuestPopupsTest, TheThreatLevelIsTheRatingLessOneAndNeverBelowZero)
{
    struct SCase { int32_t rating; size_t level; };
    const SCase cases[] = {{0, 0}, {1, 0}, {3, 2}, {-4, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.rating);
        EXPECT_EQ(CCutSceneWnd::ThreatLevelIndex(c.rating), c.level);
    }
}

// An offer shows accept (and decline where the quest allows it), the
// reward only when the quest names one, the threat unless the rating is
// -1; a success after the offer shows Done alone.
TEST_F(QuestPopupsTest, TheCutSceneOfferShowsItsAnswersRewardAndThreat)
{
    struct SCase
    {
        const char* quest;
        bool decline;
        bool reward;
        const char* accept;
    };
    const SCase cases[] = {
        {"Quest_PopupMastery1", true, true, "Accept"},
        {"Quest_PopupMastery2", false, false, "So be it"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.quest);
        const int32_t quest = Offer(c.quest);
        m_CutScene->SetMessageData(Report(m_Local, quest, 0, nullptr).Get());
        EXPECT_EQ(m_CutScene->GetStatus(), CQuestData::STATE_OFFERED);
        EXPECT_TRUE(IsCutSceneControlShown(CCutSceneWnd::CONTROL_YES));
        EXPECT_EQ(Caption(*m_CutScene, CCutSceneWnd::CONTROL_YES), c.accept);
        EXPECT_EQ(IsCutSceneControlShown(CCutSceneWnd::CONTROL_NO), c.decline);
        EXPECT_FALSE(IsCutSceneControlShown(CCutSceneWnd::CONTROL_DONE));
        for (uint32_t control : {CCutSceneWnd::CONTROL_REWARD_TITLE, CCutSceneWnd::CONTROL_REWARD_VALUE,
                                 CCutSceneWnd::CONTROL_REWARD_IMAGE}) {
            EXPECT_EQ(IsCutSceneControlShown(control), c.reward) << control;
        }
        EXPECT_TRUE(IsCutSceneControlShown(CCutSceneWnd::CONTROL_THREAT_VALUE));
        ASSERT_NE(m_CutScene->GetThreatList(), nullptr);
        EXPECT_EQ(m_CutScene->GetThreatList()->GetEntryCount(), 1u);

        m_CutScene->OnButton(CCutSceneWnd::CONTROL_YES);
        EXPECT_EQ(m_CutScene->GetThreatList()->GetEntryCount(), 0u) << "the row leaves with the window";
        CQuestData* running = m_Quests->FindActiveQuest(quest);
        ASSERT_NE(running, nullptr) << "accepted";
        // Its success, reported as the quest ends.
        running->SetState(CQuestData::STATE_COMPLETED);
        m_CutScene->SetMessageData(Report(m_Local, quest, 0, nullptr).Get());
        EXPECT_TRUE(IsCutSceneControlShown(CCutSceneWnd::CONTROL_DONE));
        EXPECT_FALSE(IsCutSceneControlShown(CCutSceneWnd::CONTROL_YES));
        EXPECT_FALSE(IsCutSceneControlShown(CCutSceneWnd::CONTROL_NO));
        EXPECT_FALSE(IsCutSceneControlShown(CCutSceneWnd::CONTROL_REWARD_VALUE));
    }

    // Declined: the offer is answered with 0 and the quest counts as failed.
    const int32_t declined = Offer("Quest_PopupMastery3");
    m_CutScene->SetMessageData(Report(m_Local, declined, 0, nullptr).Get());
    m_CutScene->OnButton(CCutSceneWnd::CONTROL_NO);
    EXPECT_EQ(m_Quests->GetQuestState(declined), CQuestData::STATE_FAILED);
}
