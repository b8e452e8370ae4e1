#include "game/Screens/FrontEnd/BGBinkWnd.h"

#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MovieFiles.h"
#include "engine/GUI/MovieWindow.h"
#include "engine/ResourceManager.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "platform/video/Movie.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
uint32_t g_BGBinkClockMs = 0;
uint32_t ReadBGBinkClock()
{
    return g_BGBinkClockMs;
}

// A shell of the display's size for the layout's screen-sized records, the
// install's layouts, the game's popup manager over a plain root beside
// another top-level window, the title movie window as the front end makes
// it, and a movie clock the test steps. The movies are added by each test.
class BGBinkWndTest : public ::testing::Test
{
protected:
    BGBinkWndTest() : m_Manager(&m_Root)
    {
        SetBasicGameShell(&m_Shell);
        g_BGBinkClockMs = 0;
        platform::SetMovieClock(&ReadBGBinkClock);
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        SetOrvanePopupManager(&m_Manager);
        InitVideoSystem(nullptr);
        m_Other = new MWin(&m_Root);
        m_Other->Show();
        m_Window = new CBGBinkWnd(&m_Root);
    }
    ~BGBinkWndTest() override
    {
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ShutdownVideoSystem();
        platform::SetMovieClock(nullptr);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        SetBasicGameShell(nullptr);
    }

    static void AddInstallMovies()
    {
        AddMovieFolder((std::filesystem::path(GetTestDataDir()) / "Movies" / "*.mkv").string().c_str());
    }

    // Popup kind 21 as start-up queues it: the layout loads, then it shows.
    void ShowThroughPopup()
    {
        QueueGamePopup(21, nullptr, false);
        m_Manager.Update();
        m_Manager.Update();
        ASSERT_FALSE(m_Window->IsHidden(true)) << "the layout is the install's";
    }

    // The movie plays on for ms.
    void Play(uint32_t ms)
    {
        g_BGBinkClockMs += ms;
        m_Window->GetMovie()->AdvanceFrame();
    }

    CEmptyGameShell m_Shell;
    MWin m_Root;
    COrvanePopupManager m_Manager;
    MWin* m_Other = nullptr;   // the root's tree deletes both
    CBGBinkWnd* m_Window = nullptr;
};
} // namespace

TEST_F(BGBinkWndTest, ItsKindClearsTheScreenAndLoopsTheMovieFittedToTheHeight)
{
    AddInstallMovies();
    ShowThroughPopup();
    EXPECT_TRUE(m_Other->IsHidden(false)) << "every other top-level window goes";
    CMovieWindow* movie = m_Window->GetMovie();
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->IsMovieOpen());
    EXPECT_TRUE(movie->IsLooping());
    EXPECT_TRUE(movie->IsFullScreen());
    EXPECT_EQ(movie->GetMoviePath(), CBGBinkWnd::MOVIE_NAME);
    EXPECT_FALSE(movie->IsHidden(false));
    MWin* still = m_Window->GetControl(CBGBinkWnd::CONTROL_PICTURE);
    ASSERT_NE(still, nullptr);
    EXPECT_TRUE(still->IsHidden(false));
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u) << "the request is done once the movie shows";
}

TEST_F(BGBinkWndTest, AShowWhileShownKeepsTheMoviePlayingAndAHideCloses)
{
    AddInstallMovies();
    ShowThroughPopup();
    CMovieWindow* movie = m_Window->GetMovie();
    ASSERT_NE(movie, nullptr);
    Play(200);
    const uint32_t playing = movie->GetShownFrame();
    ASSERT_GT(playing, 1u);
    m_Window->Show();
    EXPECT_EQ(movie->GetShownFrame(), playing) << "not opened again";

    m_Window->Hide(true);
    EXPECT_FALSE(movie->IsMovieOpen());
    m_Window->Show();
    EXPECT_TRUE(movie->IsMovieOpen());
    EXPECT_LT(movie->GetShownFrame(), playing) << "from its start again";

    // The kind queued while the movie plays hides and shows it: a restart.
    Play(200);
    const uint32_t again = movie->GetShownFrame();
    ShowThroughPopup();
    EXPECT_LT(movie->GetShownFrame(), again);
}

TEST_F(BGBinkWndTest, AMissingMovieIsReportedAndTheWindowStillShows)
{
    // The program's file index, which knows no picture of the movie's name
    // either: without one the name would be taken as a still's file.
    CResourceManager::CreateGlobal();
    CTestLog log;
    ShowThroughPopup();
    ASSERT_NE(m_Window->GetMovie(), nullptr);
    EXPECT_FALSE(m_Window->GetMovie()->IsMovieOpen());
    EXPECT_NE(log.Read().find("ERROR: Movie not found: Movies//TitleSceenBGMovie.bik"), std::string::npos)
        << log.Read();
    m_Window->Hide(true);
    CResourceManager::ReleaseGlobal();
}
