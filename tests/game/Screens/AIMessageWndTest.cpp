#include "game/Screens/AIMessageWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/StringTableManager.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Screens/AIMessageWndMessageData.h"
#include "game/Screens/LoreBookWndMessageData.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Shell/ShellPresentation.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainGameWndFixture.h"
#include "tests/game/World/OpenLandTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// A notice that writes down how it was answered.
class CRecordedNotice : public CAIMessageWndMessageGenericData
{
public:
    CRecordedNotice() : CAIMessageWndMessageGenericData("Question", "Do you agree?", "") {}

    void OnResult(MWin* window, int32_t result) override
    {
        results.push_back(result);
        CAIMessageWndMessageGenericData::OnResult(window, result);
    }
    void OnResultWithCheckbox(MWin* window, int32_t checkboxState, int32_t result) override
    {
        checkboxStates.push_back(checkboxState);
        CAIMessageWndMessageGenericData::OnResultWithCheckbox(window, checkboxState, result);
    }

    std::vector<int32_t> results;
    std::vector<int32_t> checkboxStates;
};

// The message window over the live game on City_Test (the local player 0
// and the computer players 1 and 2), with the game's popup manager over the
// fixture's root: its queue shows what an answer opened.
class AIMessageWndTest : public CMainGameWndTest
{
protected:
    AIMessageWndTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        CMainGameWndTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        SetOrvanePopupManager(&m_Manager);
        m_Message = new CAIMessageWnd(&m_Root);
        m_Message->LoadResources();
        ASSERT_NE(m_Message->PollResources(), 0);
        ASSERT_TRUE(m_Message->IsInitialized());
    }

    void TearDown() override
    {
        SetOrvanePopupManager(nullptr);
        CMainGameWndTest::TearDown();
    }

    void Open(CMessageData* payload)
    {
        SmartPtr<CMessageData> held(payload);
        m_Message->SetMessageData(payload);
        m_Message->Show();
    }

    intptr_t Click(uint32_t control)
    {
        return m_Message->HandleMessage(m_Message, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }

    bool Shown(uint32_t control) const
    {
        const MWin* window = m_Message->GetControl(control);
        return window != nullptr && !window->IsHidden(false);
    }

    std::string Text(uint32_t control) const
    {
        const char* text = m_Message->GetStaticText(control);
        return text != nullptr ? text : "";
    }

    std::string ButtonText(uint32_t control) const
    {
        const MWin* window = m_Message->GetControl(control);
        return window != nullptr && window->GetText() != nullptr ? window->GetText() : "";
    }

    size_t ClickSounds() const
    {
        return size_t(std::count(m_Presentation.m_Calls.begin(), m_Presentation.m_Calls.end(),
                                 std::string("PlaySound Click_Button1_1|0|0")));
    }

    COrvanePopupManager m_Manager;
    CAIMessageWnd* m_Message = nullptr;   // a child of m_Root
};
} // namespace

// A computer player's message without a unit: the sender's sovereign
// speaks in the scene, the title names the faction, one Done. Done answers
// and closes, and the sovereign is drawn as usual again.
TEST_F(AIMessageWndTest, AMessageWithoutAUnitShowsTheSendersSovereign)
{
    CPlayer* sender = m_World->GetPlayer(1);
    ASSERT_NE(sender, nullptr);
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(sender->GetSovereign());
    ASSERT_TRUE(sovereign);
    Open(new CAIMessageWndMessageData(1, 1, "Your borders are too close to ours.", nullptr));
    EXPECT_EQ(m_Message->GetSpeaker(), sovereign.Get());
    EXPECT_EQ(Text(CAIMessageWnd::CONTROL_TITLE), "A message from " + sender->GetFactionShortName());
    ASSERT_NE(m_Message->GetSceneView(), nullptr);
    EXPECT_EQ(m_Message->GetSceneView()->GetUnit(), sovereign.Get());
    EXPECT_EQ(m_Message->GetSceneView()->GetCutSceneName(), CAIMessageWnd::CUT_SCENE_NAME);
    EXPECT_EQ(sovereign->GetScreenDisplayFlag(), 1);
    EXPECT_TRUE(Shown(CAIMessageWnd::CONTROL_SCENE));
    EXPECT_FALSE(Shown(CAIMessageWnd::CONTROL_PICTURE));
    EXPECT_TRUE(Shown(CAIMessageWnd::CONTROL_DONE));
    EXPECT_FALSE(Shown(CAIMessageWnd::CONTROL_YES));
    EXPECT_FALSE(Shown(CAIMessageWnd::CONTROL_NO));
    EXPECT_FALSE(Shown(CAIMessageWnd::CONTROL_CHECKBOX));

    EXPECT_EQ(Click(CAIMessageWnd::CONTROL_DONE), 1);
    EXPECT_TRUE(m_Message->IsHidden(false));
    EXPECT_EQ(m_Message->GetSpeaker(), nullptr);
    EXPECT_EQ(m_Message->GetShownMessage(), nullptr);
    EXPECT_EQ(m_Message->GetSceneView()->GetUnit(), nullptr);
    EXPECT_EQ(sovereign->GetScreenDisplayFlag(), 0);
}

// A unit that speaks names itself in the title.
TEST_F(AIMessageWndTest, AMessageWithAUnitNamesTheUnit)
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(m_World->GetPlayer(2)->GetSovereign());
    ASSERT_TRUE(sovereign);
    Open(new CAIMessageWndMessageData(2, 2, "Well met.", sovereign.Get()));
    EXPECT_EQ(m_Message->GetSpeaker(), sovereign.Get());
    EXPECT_EQ(Text(CAIMessageWnd::CONTROL_TITLE), "A message from " + sovereign->GetName());
}

// A notice with a tutorial page offers Watch and Skip: Watch opens the lore
// book on the page (kind 56 right after the popup showing), Skip only
// closes.
TEST_F(AIMessageWndTest, ATutorialNoticeWatchOpensTheLoreBookPageAndSkipOnlyCloses)
{
    struct SCase { const char* name; uint32_t button; bool opensPage; };
    const SCase cases[] = {
        {"watch", CAIMessageWnd::CONTROL_YES, true},
        {"skip", CAIMessageWnd::CONTROL_NO, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* notice = new CAIMessageWndMessageGenericData("Your First City", "Build it here.", "");
        notice->SetTutorialPage("Tutorial_WelcomeToTheTutorialMap");
        Open(notice);
        EXPECT_FALSE(Shown(CAIMessageWnd::CONTROL_DONE));
        ASSERT_TRUE(Shown(CAIMessageWnd::CONTROL_YES));
        ASSERT_TRUE(Shown(CAIMessageWnd::CONTROL_NO));
        EXPECT_EQ(ButtonText(CAIMessageWnd::CONTROL_YES), "Watch");
        EXPECT_EQ(ButtonText(CAIMessageWnd::CONTROL_NO), "Skip");
        EXPECT_EQ(Text(CAIMessageWnd::CONTROL_TITLE), "Your First City");

        Click(c.button);
        EXPECT_TRUE(m_Message->IsHidden(false));
        ASSERT_EQ(m_Manager.GetQueueLength(), c.opensPage ? 1u : 0u);
        if (c.opensPage) {
            const CPopupRequest& request = m_Manager.GetRequestAt(0);
            EXPECT_EQ(request.m_PopupId, 56);
            EXPECT_EQ(request.m_MayOpenOver, 1);
            const auto* page = dynamic_cast<const CLoreBookWndMessageData_Tutorial*>(request.GetMessageData());
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->GetTutorialName(), "Tutorial_WelcomeToTheTutorialMap");
            m_Manager.RemoveRequestAt(0);
        }
    }
}

// A notice that waits for a result asks Yes or No: Yes answers 2 and No 0,
// and the checkbox's state, toggled on, goes to the checkbox answer alone.
TEST_F(AIMessageWndTest, AYesNoNoticeAnswersTwoAndZeroWithoutTheCheckboxInTheResult)
{
    struct SCase { const char* name; uint32_t button; int32_t result; };
    const SCase cases[] = {
        {"yes", CAIMessageWnd::CONTROL_YES, 2},
        {"no", CAIMessageWnd::CONTROL_NO, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CRecordedNotice> notice(new CRecordedNotice());
        notice->SetWaitForResult(1);
        notice->SetCheckboxText("Do not ask again");
        Open(notice.Get());
        EXPECT_FALSE(Shown(CAIMessageWnd::CONTROL_DONE));
        EXPECT_EQ(ButtonText(CAIMessageWnd::CONTROL_YES), "Yes");
        EXPECT_EQ(ButtonText(CAIMessageWnd::CONTROL_NO), "No");
        ASSERT_TRUE(Shown(CAIMessageWnd::CONTROL_CHECKBOX));
        EXPECT_EQ(Text(CAIMessageWnd::CONTROL_CHECKBOX_TITLE), "Do not ask again");
        EXPECT_EQ(m_Message->GetCheckboxState(), 0);

        Click(CAIMessageWnd::CONTROL_CHECKBOX);
        EXPECT_EQ(m_Message->GetCheckboxState(), 1);
        auto* box = dynamic_cast<PushButton*>(m_Message->GetControl(CAIMessageWnd::CONTROL_CHECKBOX));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->IsCheckedOrHighlighted());
        EXPECT_FALSE(m_Message->IsHidden(false));

        Click(c.button);
        EXPECT_TRUE(m_Message->IsHidden(false));
        EXPECT_EQ(notice->results, std::vector<int32_t>{c.result});
        EXPECT_EQ(notice->checkboxStates, std::vector<int32_t>{1});
        EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
    }
}

// Every control's click plays the click sound, the title's and the
// picture's too; mouse moves and clicks on the window stop there.
TEST_F(AIMessageWndTest, EveryControlClickPlaysTheClickSound)
{
    for (uint32_t control = 0; control < CAIMessageWnd::CONTROL_COUNT; ++control) {
        SCOPED_TRACE(control);
        Open(new CAIMessageWndMessageGenericData("Notice", "Something happened.", ""));
        const size_t before = ClickSounds();
        EXPECT_EQ(Click(control), 1);
        EXPECT_EQ(ClickSounds(), before + 1);
    }
    for (uint32_t code : {MWIN_MOUSE_MOVE, MWIN_LEFT_CLICK, MWIN_RIGHT_CLICK}) {
        EXPECT_EQ(m_Message->HandleMessage(m_Message, MakeMWinMessage(code, 0), 0, 0), 1);
    }
    EXPECT_EQ(m_Message->HandleMessage(m_Message, MakeMWinMessage(MWIN_TICK, 0), 20, 0), 0);
}

// A new message while one shows takes its place: the first is let go of
// unanswered, and the previous speaker is drawn as usual again.
TEST_F(AIMessageWndTest, ANewMessageReplacesTheOldWithoutAResult)
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(m_World->GetPlayer(1)->GetSovereign());
    ASSERT_TRUE(sovereign);
    Open(new CAIMessageWndMessageData(1, 1, "First.", nullptr));
    ASSERT_EQ(sovereign->GetScreenDisplayFlag(), 1);
    SmartPtr<CRecordedNotice> first(new CRecordedNotice());
    Open(first.Get());
    EXPECT_EQ(sovereign->GetScreenDisplayFlag(), 0);
    EXPECT_EQ(m_Message->GetSpeaker(), nullptr);
    EXPECT_TRUE(Shown(CAIMessageWnd::CONTROL_PICTURE));
    EXPECT_FALSE(Shown(CAIMessageWnd::CONTROL_SCENE));
    const int32_t held = first->GetRefCount();

    SmartPtr<CRecordedNotice> second(new CRecordedNotice());
    Open(second.Get());
    EXPECT_TRUE(first->results.empty());
    EXPECT_TRUE(first->checkboxStates.empty());
    EXPECT_EQ(first->GetRefCount(), held - 1);
    EXPECT_EQ(m_Message->GetShownMessage(), second.Get());

    Click(CAIMessageWnd::CONTROL_DONE);
    EXPECT_TRUE(first->results.empty());
    EXPECT_EQ(second->results, std::vector<int32_t>{2});
}

// A message whose sender died while it waited: one warning, the text alone
// and Done, which still answers and closes.
TEST_F(AIMessageWndTest, AMessageFromADeadPlayerWarnsOnceAndStaysUsable)
{
    CTestLog log;
    m_World->GetPlayer(1)->SetDead(1);
    Open(new CAIMessageWndMessageData(1, 1, "From beyond.", nullptr));
    EXPECT_EQ(log.Count("WARNING: "), 1u);
    EXPECT_EQ(log.Count("WARNING: CAIMessageWnd: player 1 of the message is gone"), 1u);
    EXPECT_EQ(m_Message->GetSpeaker(), nullptr);
    EXPECT_FALSE(Shown(CAIMessageWnd::CONTROL_SCENE));
    EXPECT_TRUE(Shown(CAIMessageWnd::CONTROL_DONE));
    EXPECT_FALSE(Shown(CAIMessageWnd::CONTROL_YES));
    EXPECT_EQ(Click(CAIMessageWnd::CONTROL_DONE), 1);
    EXPECT_TRUE(m_Message->IsHidden(false));
    m_World->GetPlayer(1)->SetDead(0);
}

// The caravan's notice takes the city's name into its table's format; a
// format with a placeholder of another kind warns once and shows bare.
TEST_F(AIMessageWndTest, TheCaravanNoticeFormatsTheCityAndABadFormatWarnsOnce)
{
    SmartPtr<CCity> city(new CCity(7));
    city->SetCityName("Emberfall");
    {
        SmartPtr<CRejectCaravanWarAIMessageWndData> notice(new CRejectCaravanWarAIMessageWndData(city.Get()));
        EXPECT_EQ(notice->GetTitle(), "Caravan Turned Away");
        EXPECT_NE(notice->GetMessageText().find("Emberfall"), std::string::npos);
        EXPECT_EQ(notice->GetPicture(), "Highway.png");
        Open(notice.Get());
        EXPECT_TRUE(Shown(CAIMessageWnd::CONTROL_PICTURE));
        EXPECT_TRUE(Shown(CAIMessageWnd::CONTROL_DONE));
    }
    CTestLog log;
    ASSERT_EQ(GetStringTableManager().ReadText("[TABLEALIAS RejectCaravanWarMessageBox]\n"
                                               "[Message] %d caravans turned away\n",
                                               "bad caravan notice"),
              S_OK);
    for (int pass = 0; pass < 2; ++pass) {
        SmartPtr<CRejectCaravanWarAIMessageWndData> notice(new CRejectCaravanWarAIMessageWndData(city.Get()));
        EXPECT_EQ(notice->GetMessageText(), "%d caravans turned away");
    }
    EXPECT_EQ(log.Count("WARNING: "), 1u);
    EXPECT_EQ(log.Count("\"Message\" of table \"RejectCaravanWarMessageBox\""), 1u);
    GetStringTableManager().LoadFile((std::string(GetTestDataDir()) +
                                      "/Data/English/RejectCaravanWarMessageBox.str").c_str());
}

// The game's seams reach the window as kind 35 with their payloads: a
// notice, the adviser's notice with its help page (over the popup
// showing), a computer player's message by index, the caravan's notice,
// and the developer's notice on a computer player's unit or city only.
TEST_F(AIMessageWndTest, TheSeamsQueueTheWindowWithTheirPayloads)
{
    CShellPresentation presentation;
    SmartPtr<CUnit> aiSovereign;
    aiSovereign.Attach(m_World->GetPlayer(1)->GetSovereign());
    SmartPtr<CUnit> localSovereign;
    localSovereign.Attach(LocalPlayer()->GetSovereign());
    ASSERT_TRUE(aiSovereign);
    ASSERT_TRUE(localSovereign);
    // A city of the computer player on open land.
    TakenTestTiles taken;
    int32_t x = 0;
    int32_t y = 0;
    SmartPtr<CCity> aiCity;
    for (int32_t attempt = 0; attempt < 64 && !aiCity && FindOpenLandRow(*m_World, taken, x, y); ++attempt) {
        aiCity.Attach(m_World->CreateCity(1, "Aldgate", -1, x + 1, y, "CityHub1", 0, 0, 0, -1, 0, 1));
    }
    ASSERT_TRUE(aiCity);
    ASSERT_EQ(aiCity->GetOwnerPlayerId(), 1);

    presentation.ShowAIMessage("Gold", "The treasury is empty.", "Gold.png");
    presentation.ShowNamedAIMessage("Cities", "Found a city.", "", "Help_Cities");
    presentation.ShowPlayerMessageWindow(1, "Leave our lands.", nullptr);
    presentation.ShowCaravanRejectedAtWar(aiCity.Get());
    presentation.OpenUnitActionScreen(aiSovereign.Get(), CUnit::ACTION_AI_INFO, 1);
    presentation.OpenUnitActionScreen(localSovereign.Get(), CUnit::ACTION_AI_INFO, 0);
    presentation.OpenCityActionScreen(aiCity.Get(), CCity::CITY_ACTION_AI_DEBUG);

    // The adviser's notice goes second, right after the head (the popup
    // that would be showing), ahead of those queued after it.
    ASSERT_EQ(m_Manager.GetQueueLength(), 6u);
    std::vector<std::string> shown;
    for (size_t index = 0; index < m_Manager.GetQueueLength(); ++index) {
        const CPopupRequest& request = m_Manager.GetRequestAt(index);
        EXPECT_EQ(request.m_PopupId, 35);
        const CMessageData* data = request.GetMessageData();
        if (const auto* message = dynamic_cast<const CAIMessageWndMessageData*>(data)) {
            shown.push_back("message " + std::to_string(message->GetPlayerIndex()) + " " + message->GetText());
        } else if (const auto* notice = dynamic_cast<const CAIMessageWndMessageGenericData*>(data)) {
            shown.push_back(notice->GetTitle() + (notice->GetTutorialPage().empty() ? "" : " page " +
                                                  notice->GetTutorialPage()) +
                            (request.m_MayOpenOver != 0 ? " over" : ""));
        } else {
            shown.push_back("other");
        }
    }
    const std::vector<std::string> expected = {
        "Gold", "Cities page Help_Cities over", "message 1 Leave our lands.", "Caravan Turned Away",
        "Debug AI Info", "Debug AI Info",
    };
    EXPECT_EQ(shown, expected);
    const auto* debug = dynamic_cast<const CAIMessageWndMessageGenericData*>(m_Manager.GetRequestAt(5).GetMessageData());
    ASSERT_NE(debug, nullptr);
    EXPECT_NE(debug->GetMessageText().find("Aldgate"), std::string::npos);
}
