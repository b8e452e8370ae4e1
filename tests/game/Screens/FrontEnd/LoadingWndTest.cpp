/*
 * Drives the loading screen from world creation's side and the player's: progress steps, hiding,
 * waiting, the choice of title, picture and tip, clicks, and the movie. The fixture fills
 * process-wide state (layout index, strings, popup manager, video system, flavour texts, progress
 * observer) before each test and undoes it afterwards. Each test calls MakeWindow before
 * ShowThroughPopup, because the popup shows a window that must already exist. Results come back by
 * three paths: the frame count of the shell, the reports the observer collects, and the controls
 * of the window itself.
 */
#include "game/Screens/FrontEnd/LoadingWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MovieFiles.h"
#include "engine/GUI/MovieWindow.h"
#include "engine/GUI/Slider.h"
#include "engine/GUI/StaticText.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Defs/FlavorText.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/MedallionBox.h"
#include "game/Shell/CreateWorldProcess.h"
#include "game/Shell/GameContext.h"
#include "game/Triggers/CampaignDef.h"
#include "platform/os/CrtRandom.h"
#include "tests/TestPaths.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
// One pair per report: the bar's value, then 0 for a progress step or 1 for a hide. It sits at
// file scope because the observer is a plain function that carries no object with it.
std::vector<std::pair<int32_t, int32_t>> g_LoadingReports;

void RecordLoadingReport(int32_t bar, int32_t hidden)
{
    g_LoadingReports.emplace_back(bar, hidden);
}

// The engine shell, counting the frames its pump would draw.
class CFrameCountingShell : public CEmptyGameShell
{
public:
    // The loading code finds the shell through this global registration, so the object registers
    // itself while it lives and takes the pointer back before it dies.
    CFrameCountingShell() { SetBasicGameShell(this); }
    ~CFrameCountingShell() override { SetBasicGameShell(nullptr); }
    void PumpMessages() override { ++m_Frames; }

    int32_t m_Frames = 0;
};

// Several tips, so that a test can see the random choice change. The same array fills the manager
// and gives the set of accepted answers.
const char* const LOADING_GENERAL_TIPS[] = {"Feed your cities.", "Guard your sovereign.", "Scout the ruins."};

// The install's layouts, movies and the screen's strings; the game's popup
// manager over a plain root; a flavour-text manager with three general tips
// and a campaign topic of one; the loading screen made by MakeWindow, as
// the front end makes it.
class LoadingWndTest : public ::testing::Test
{
protected:
    LoadingWndTest() : m_Manager(&m_Root)
    {
        const std::string data = GetTestDataDir();
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        GetStringTableManager().LoadFile((data + "/Data/English/LoadingWnd.str").c_str());
        SetOrvanePopupManager(&m_Manager);
        InitVideoSystem(nullptr);
        AddMovieFolder((std::filesystem::path(data) / "Movies" / "*.mkv").string().c_str());
        CFlavorTextManager* texts = CreateFlavorTextManager();
        CFlavorText* general = texts->NewFlavorText("Tips");
        general->SetField("Topic", CLoadingWnd::GENERAL_TIPS_TOPIC);
        for (const char* tip : LOADING_GENERAL_TIPS) {
            // Setting Text again adds another text to the topic and does not replace the one
            // before, which is how one object holds three tips.
            general->SetField("Text", tip);
        }
        general->Release();
        CFlavorText* campaign = texts->NewFlavorText("ValeTips");
        // Lookup goes by this topic, not by the object's name: PlayCampaign has to pass
        // "ValeLoadingTips", and "ValeTips" plays no part.
        campaign->SetField("Topic", "ValeLoadingTips");
        campaign->SetField("Text", "The Vale floods in spring.");
        campaign->Release();
        // The vector outlives each fixture, so reports of the test before are dropped before the
        // observer is connected.
        g_LoadingReports.clear();
        CLoadingWnd::SetProgressObserver(&RecordLoadingReport);
    }
    ~LoadingWndTest() override
    {
        // Disconnected first, so nothing the teardown does to the windows is recorded.
        CLoadingWnd::SetProgressObserver(nullptr);
        GetShellGameContext().SetCampaign(nullptr);
        GetShellGameContext().SetGameType(IGameContext::GAME_STANDARD);
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        // The windows go before the texts, movies and layouts they use. The deferred deletion must
        // run as well, since deleting a window may only queue it.
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        DestroyFlavorTextManager();
        ShutdownVideoSystem();
        ClearLayoutCache();
        ClearLayoutFileIndex();
    }

    // Makes the screen without showing it. A second call replaces the pointer, so the test that
    // makes two windows deletes the first one beforehand.
    CLoadingWnd* MakeWindow()
    {
        m_Loading = new CLoadingWnd(&m_Root);
        return m_Loading;
    }

    // Popup kind 0 as world creation queues it: the first update loads the
    // layout, the next shows the screen.
    void ShowThroughPopup()
    {
        QueueGamePopup(0, nullptr, false);
        m_Manager.Update();
        m_Manager.Update();
        ASSERT_TRUE(CLoadingWnd::IsLoadingScreenVisible()) << "the layout is the install's";
    }

    // An empty image or topic stands for a campaign that defines none. The game type is set here
    // too, so callers need not set it.
    void PlayCampaign(const char* displayName, const char* image, const char* tipsTopic)
    {
        SmartPtr<CCampaignDef> campaign(new CCampaignDef());
        campaign->SetKeepAlive(0);   // no definition list holds it: the context's reference is the last
        campaign->SetField("DisplayName", displayName);
        campaign->SetField("Image_Square", image);
        campaign->SetField("LoadingScreenTips", tipsTopic);
        GetShellGameContext().SetGameType(IGameContext::GAME_CAMPAIGN);
        GetShellGameContext().SetCampaign(campaign.Get());
    }

    std::string Text(uint32_t control) const { return m_Loading->GetStaticText(control); }
    // Null when the control is missing or is of another type, so tests check the pointer before
    // reading from it.
    const CMedallionBox* Picture() const
    {
        return dynamic_cast<const CMedallionBox*>(m_Loading->GetControl(CLoadingWnd::CONTROL_PICTURE));
    }

    // A random pick cannot be predicted, so the tests accept any name the screen's own list
    // contains.
    static bool IsRandomPicture(const std::string& name)
    {
        for (uint32_t i = 0; i < CLoadingWnd::RANDOM_PICTURE_COUNT; ++i) {
            if (name == CLoadingWnd::GetRandomPicture(i)) {
                return true;
            }
        }
        return false;
    }

    // The order of these members matters. The shell is registered before the others are built, and
    // m_Root exists when m_Manager takes its address; destruction runs in reverse, so the manager
    // goes before the root and the shell last.
    CFrameCountingShell m_Shell;
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CLoadingWnd* m_Loading = nullptr;   // the root's tree deletes it
};
} // namespace

TEST_F(LoadingWndTest, ProgressDrawsAFrameEachStepAndStopsAtTheMaximum)
{
    // Before the front end made its windows nothing moves and nothing draws.
    CLoadingWnd::AdvanceProgress(1);
    EXPECT_EQ(m_Shell.m_Frames, 0);
    EXPECT_TRUE(g_LoadingReports.empty());

    MakeWindow();
    ShowThroughPopup();
    ASSERT_NE(m_Loading->GetProgressSlider(), nullptr) << "the layout's bar is a slider";
    EXPECT_EQ(m_Loading->GetProgressSlider()->GetMaximum(), CLoadingWnd::PROGRESS_MAXIMUM);
    // Thirty steps against a bar that ends at 26: the last four leave it there, yet each still
    // draws a frame and sends a report.
    for (int32_t i = 0; i < 30; ++i) {
        CLoadingWnd::AdvanceProgress(1);
    }
    EXPECT_EQ(CLoadingWnd::GetProgress(), 26);
    EXPECT_EQ(m_Shell.m_Frames, 30);
    ASSERT_EQ(g_LoadingReports.size(), 30u);
    // Index 25 is the 26th step, the first to reach the maximum; index 29 is the last step, with
    // the value unchanged.
    EXPECT_EQ(g_LoadingReports[25], std::make_pair(26, 0));
    EXPECT_EQ(g_LoadingReports[29], std::make_pair(26, 0));

    // A second show without a hide continues from the bar left; the hide
    // empties it and reports what it was.
    m_Loading->Show();
    EXPECT_EQ(CLoadingWnd::GetProgress(), 26);
    CLoadingWnd::HideLoadingScreen();
    EXPECT_EQ(CLoadingWnd::GetProgress(), 0);
    // The report carries the value from before the reset, 26, although GetProgress already returns
    // 0.
    EXPECT_EQ(g_LoadingReports.back(), std::make_pair(26, 1));
}

TEST_F(LoadingWndTest, OnlyTheHideThatTakesTheScreenDownLiftsTheInputBlock)
{
    MakeWindow();
    ShowThroughPopup();
    CLoadingWnd::AdvanceProgress(5);
    m_Shell.SetInputBlocked(1);
    CLoadingWnd::HideLoadingScreen();
    EXPECT_EQ(m_Shell.IsInputBlocked(), 0);
    EXPECT_EQ(CLoadingWnd::GetProgress(), 0);
    EXPECT_FALSE(CLoadingWnd::IsLoadingScreenVisible());

    // Hidden already: the block a new world creation set and the bar stay.
    CLoadingWnd::AdvanceProgress(3);
    m_Shell.SetInputBlocked(1);
    // Counted after the step above, which sends a report of its own.
    const size_t reports = g_LoadingReports.size();
    m_Loading->Hide(true);
    EXPECT_EQ(m_Shell.IsInputBlocked(), 1);
    EXPECT_EQ(CLoadingWnd::GetProgress(), 3);
    EXPECT_EQ(g_LoadingReports.size(), reports) << "no hide was reported";
}

TEST_F(LoadingWndTest, WorldCreationWaitsOnlyForALoadingScreenThatCanShow)
{
    // True here means that there is nothing to wait for, which is not the same as visible: it
    // holds without a window, fails for one made but still hidden, and holds again once it shows.
    EXPECT_TRUE(IsLoadingScreenShown()) << "no loading screen in this program";
    MakeWindow();
    EXPECT_FALSE(IsLoadingScreenShown()) << "made and hidden";
    ShowThroughPopup();
    EXPECT_TRUE(IsLoadingScreenShown());
    // One whose layout the install lacks is never waited for.
    m_Root.DeleteAllChildren();
    RunDeferredDeletion(1);
    ClearLayoutFileIndex();
    MakeWindow();
    EXPECT_TRUE(IsLoadingScreenShown());
}

TEST_F(LoadingWndTest, TitleAndPictureComeFromTheCampaignOrFallBack)
{
    struct SCase
    {
        const char* name;
        // Read only when withDefinition is false; otherwise PlayCampaign sets the campaign type
        // itself.
        int32_t gameType;
        bool withDefinition;
        const char* image;
        const char* title;     // null: the random-picture title
        bool randomPicture;
    };
    const SCase cases[] = {
        {"standard game", IGameContext::GAME_STANDARD, false, "", "Preparing your realm...", true},
        {"campaign picture", IGameContext::GAME_CAMPAIGN, true, "Gfx\\Medallions\\HeroSlain.png", "The Vale", false},
        {"campaign without picture", IGameContext::GAME_CAMPAIGN, true, "", "The Vale", true},
        // A campaign game whose definition is missing keeps the title shown before.
        {"campaign without definition", IGameContext::GAME_CAMPAIGN, false, "", "Previous", true},
    };
    MakeWindow();
    ShowThroughPopup();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One window serves all cases, so a known title is planted each time. Only the campaign
        // without a definition should leave it standing.
        m_Loading->SetStaticText(CLoadingWnd::CONTROL_TITLE, "Previous");
        if (c.withDefinition) {
            PlayCampaign("The Vale", c.image, "");
        } else {
            GetShellGameContext().SetCampaign(nullptr);
            GetShellGameContext().SetGameType(c.gameType);
        }
        m_Loading->Refresh();
        EXPECT_EQ(Text(CLoadingWnd::CONTROL_TITLE), c.title);
        ASSERT_NE(Picture(), nullptr);
        if (c.randomPicture) {
            EXPECT_TRUE(IsRandomPicture(Picture()->GetImageName())) << Picture()->GetImageName();
        } else {
            EXPECT_EQ(Picture()->GetImageName(), c.image);
        }
        EXPECT_EQ(Picture()->GetFrameName(), CLoadingWnd::PICTURE_FRAME);
    }
}

TEST_F(LoadingWndTest, TipComesFromTheCampaignTopicOrTheGeneralTips)
{
    struct SCase
    {
        const char* name;
        const char* topic;        // null: no campaign
        bool general;             // else the campaign's one tip
    };
    const SCase cases[] = {
        {"campaign tips", "ValeLoadingTips", false},
        {"campaign topic without texts", "NoSuchTips", true},
        {"campaign without a topic", "", true},
        {"standard game", nullptr, true},
    };
    MakeWindow();
    ShowThroughPopup();
    const std::set<std::string> general(std::begin(LOADING_GENERAL_TIPS), std::end(LOADING_GENERAL_TIPS));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.topic != nullptr) {
            PlayCampaign("The Vale", "", c.topic);
        } else {
            GetShellGameContext().SetCampaign(nullptr);
            GetShellGameContext().SetGameType(IGameContext::GAME_STANDARD);
        }
        // Emptied so that a tip left by the case before cannot pass for a new one.
        m_Loading->SetStaticText(CLoadingWnd::CONTROL_TIP, "");
        // The game's random stream is the game's: a tip must not move it.
        platform::CrtSrand(1234);
        // A separate stream with the same seed tells what the shared one will give first. Had
        // RefreshTip drawn from the shared stream, the CrtRand below would return the second
        // number instead.
        const int32_t nextDraw = platform::CCrtRandomStream(1234).Next();
        m_Loading->RefreshTip();
        EXPECT_EQ(platform::CrtRand(), nextDraw);
        if (c.general) {
            EXPECT_EQ(general.count(Text(CLoadingWnd::CONTROL_TIP)), 1u) << Text(CLoadingWnd::CONTROL_TIP);
        } else {
            EXPECT_EQ(Text(CLoadingWnd::CONTROL_TIP), "The Vale floods in spring.");
        }
    }
    // With no text anywhere the tip keeps what it showed.
    DestroyFlavorTextManager();
    // An empty manager takes the place of the old one, so the lookup runs and finds neither
    // campaign nor general tips.
    CreateFlavorTextManager();
    m_Loading->SetStaticText(CLoadingWnd::CONTROL_TIP, "Kept");
    m_Loading->RefreshTip();
    EXPECT_EQ(Text(CLoadingWnd::CONTROL_TIP), "Kept");
}

TEST_F(LoadingWndTest, AClickOnTheTipShowsAnotherWhileOtherInputGoesNowhere)
{
    MakeWindow();
    ShowThroughPopup();
    std::set<std::string> shown;
    // One click may pick the same tip again, hence twelve. With even, independent picks among
    // three tips, all twelve would agree once in 3^11 = 177147 runs.
    for (int32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(m_Loading->HandleMessage(m_Loading, MakeMWinMessage(StaticText::MSG_CLICKED,
                                                                      uint16_t(CLoadingWnd::CONTROL_TIP)), 0, 0),
                  1);
        shown.insert(Text(CLoadingWnd::CONTROL_TIP));
    }
    EXPECT_GT(shown.size(), 1u) << "the clicks chose the tip anew";

    // The last random tip is remembered, so that any new choice in the loop below shows up as a
    // change.
    const std::string tip = Text(CLoadingWnd::CONTROL_TIP);
    // The first entry is the same click message as above with another control's id, so the id has
    // to decide. All of them still return 1, as handled.
    const uint32_t swallowed[] = {
        MakeMWinMessage(StaticText::MSG_CLICKED, uint16_t(CLoadingWnd::CONTROL_TITLE)),
        MakeMWinMessage(Slider::MSG_CLICKED, uint16_t(CLoadingWnd::CONTROL_PROGRESS)),
        MakeMWinMessage(MWIN_MOUSE_MOVE, 0),
        MakeMWinMessage(MWIN_RIGHT_CLICK, 0),
        MakeMWinMessage(MWIN_BUTTON_CLICKED, 0),
    };
    for (uint32_t message : swallowed) {
        SCOPED_TRACE(message >> 16);
        EXPECT_EQ(m_Loading->HandleMessage(m_Loading, message, 0, 0), 1);
        EXPECT_EQ(Text(CLoadingWnd::CONTROL_TIP), tip);
        EXPECT_TRUE(CLoadingWnd::IsLoadingScreenVisible());
    }
}

TEST_F(LoadingWndTest, EveryShowOpensTheLoadingIconWithAlpha)
{
    MakeWindow();
    ShowThroughPopup();
    CMovieWindow* movie = m_Loading->GetMovie();
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->IsMovieOpen());
    EXPECT_TRUE(movie->IsLooping());
    EXPECT_TRUE(movie->IsUsingAlpha());
    EXPECT_EQ(movie->GetMoviePath(), CLoadingWnd::MOVIE_NAME);
    CLoadingWnd::HideLoadingScreen();
    EXPECT_FALSE(movie->IsMovieOpen()) << "nothing decodes behind a hidden screen";
    // The hide closed the movie but kept its window, so the same pointer serves to check that a
    // second show opens it again.
    m_Loading->Show();
    EXPECT_TRUE(movie->IsMovieOpen());
}
