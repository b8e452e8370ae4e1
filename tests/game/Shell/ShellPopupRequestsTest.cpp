/*
 * Drives the shell's popup requests through a real popup manager and checks what lands in its
 * queue. The fixture builds a root window, makes the movie window its child, registers that window
 * for the movie popup and installs the manager globally, so the shell objects under test reach it
 * without being handed a pointer. One test reads the queued requests back in order without
 * updating the manager. The other calls Update by hand, one call standing for a frame, to follow a
 * movie popup from queued to shown to ended.
 */
#include "game/Shell/ShellPresentation.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/MovieFiles.h"
#include "engine/GUI/MovieWindow.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Shell/AnchorWindow.h"
#include "game/Shell/FullScreenMovie.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/Shell/WindowGameStart.h"
#include "platform/video/Movie.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

namespace
{
// Reads 0 at every call, so no time passes for a movie while a test runs.
uint32_t ReadPopupStoppedClock()
{
    return 0;
}

// The shell's root with the full-screen movie window registered as the
// movie popup's window, and the game's popup manager over the root.
class ShellPopupRequestsTest : public ::testing::Test
{
protected:
    ShellPopupRequestsTest() : m_Manager(&m_Root)
    {
        platform::SetMovieClock(&ReadPopupStoppedClock);
        InitVideoSystem(nullptr);
        AddMovieFolder((std::filesystem::path(GetTestDataDir()) / "Movies" / "*.mkv").string().c_str());
        m_Root.SetSize(1920, 1080);
        // The skip in the movie test is sent to the root, so it is this callback that has to
        // handle it.
        m_Root.SetMessageCallback(&AnchorWindowCallback);
        m_Movie = CreateFullScreenMovieWindow(&m_Root, 1920, 1080);
        RegisterPopupWindow("classBinkWin", m_Movie);
        SetOrvanePopupManager(&m_Manager);
    }
    ~ShellPopupRequestsTest() override
    {
        // The global pointer and the registered window are dropped first, while what they point at
        // still exists. The root then deletes the movie window before the video system shuts down.
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        MWin::ClearKeyboardFocus();
        m_Root.DeleteAllChildren();
        ShutdownVideoSystem();
        platform::SetMovieClock(nullptr);
    }

    // Must stay declared before the manager, which is built with the root's address and is
    // destroyed before it.
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CMovieWindow* m_Movie = nullptr;   // a child of the root
};
} // namespace

TEST_F(ShellPopupRequestsTest, ThePresentationAndTheStartScreensQueueRealRequests)
{
    CShellPresentation presentation;
    CShellGameEndShell gameEnd;
    presentation.ShowMessageBox("Title", "", nullptr, 0);
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u) << "nothing without a text";

    presentation.ShowMessageBox("Title", "Text", "Gfx/Icons/Anti_Icon.png", 0);
    presentation.ShowMessageBox("Over", "Text", nullptr, 1);
    gameEnd.QueuePopup(48);
    // The start screens are installed just for the next two calls. Their requests belong to the
    // manager's queue, so they are still there after the removal.
    InstallWindowGameStart();
    GetGameStartScreens().QueuePopup(55);
    GetGameStartScreens().QueueMessageBox(61, "Warnings", "Warning", "BadGameSave", "Anti_Icon.png");
    RemoveWindowGameStart();
    struct SExpected
    {
        int32_t kind;
        bool hasData;
        const char* picture;
        const char* text;   // the start screens' texts come from tables the test has not loaded
        int32_t over;
    };
    // The box asked to show next is the second, over the first.
    const SExpected expected[] = {{61, true, "Gfx/Icons/Anti_Icon.png", "Text", 0},
                                  {61, true, "", "Text", 1},
                                  {48, false, "", "", 0},
                                  {55, false, "", "", 0},
                                  {61, true, "Anti_Icon.png", "", 0}};
    // Fatal on a mismatch, because the loop below reads the queue by index.
    ASSERT_EQ(m_Manager.GetQueueLength(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const CPopupRequest& request = m_Manager.GetRequestAt(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(request.m_PopupId, expected[i].kind);
        EXPECT_EQ(request.m_MayOpenOver, expected[i].over);
        // Fatal too, since the record is dereferenced next. For the kinds queued without one, 48
        // and 55, picture and text are not compared.
        ASSERT_EQ(request.GetMessageData() != nullptr, expected[i].hasData);
        if (expected[i].hasData) {
            EXPECT_EQ(request.GetMessageData()->GetPicture(), expected[i].picture);
            EXPECT_EQ(request.GetMessageData()->GetMessageText(), expected[i].text);
        }
    }
}

TEST_F(ShellPopupRequestsTest, AFullScreenMovieIsAPopupUntilItsSkipOrAMissingMovieEndsIt)
{
    CTestLog log;
    CShellGameEndShell gameEnd;
    gameEnd.PlayFullScreenMovie("Movies/Bars320.mkv");
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    // Queueing alone does not show the window; the first Update does.
    EXPECT_TRUE(m_Movie->IsHidden(false)) << "behind the popups before it";
    m_Manager.Update();
    EXPECT_FALSE(m_Movie->IsHidden(false));
    EXPECT_TRUE(m_Movie->IsMovieOpen());
    EXPECT_EQ(m_Manager.GetCurrentPopupId(), 22);
    // The skip, sent as the movie window's own message. It hides the window at once, and after the
    // next Update the queue is empty and the current popup id is back at -1.
    m_Root.CallMessageCallback(MakeMWinMessage(0x0401, m_Movie->GetId()), 0, 0);
    EXPECT_TRUE(m_Movie->IsHidden(false));
    m_Manager.Update();
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
    EXPECT_EQ(m_Manager.GetCurrentPopupId(), -1);

    // A movie that does not open ends at once; one without a name is dropped.
    gameEnd.PlayFullScreenMovie("Movies/Missing.mkv");
    QueueGamePopup(22, nullptr, false);
    for (int frame = 0; frame < 3; ++frame) {
        m_Manager.Update();
    }
    EXPECT_TRUE(m_Movie->IsHidden(false));
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
    // The missing movie does have a name, so only the request queued with a null one accounts for
    // the single warning.
    EXPECT_EQ(log.Count("WARNING: COrvanePopupManager: popup kind 22 without a movie name"), 1u) << log.Read();
}
