#include "game/Shell/FullScreenMovie.h"

#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MovieFiles.h"
#include "engine/GUI/MovieWindow.h"
#include "game/Shell/AnchorWindow.h"
#include "platform/video/Movie.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
uint32_t ReadStoppedClock()
{
    return 0;
}

// The shell's root window with its callback and the full-screen movie
// window under it, the install's sample movies registered.
class FullScreenMovieTest : public ::testing::Test
{
protected:
    FullScreenMovieTest()
    {
        platform::SetMovieClock(&ReadStoppedClock);
        InitVideoSystem(nullptr);
        AddMovieFolder((std::filesystem::path(GetTestDataDir()) / "Movies" / "*.mkv").string().c_str());
        root.SetSize(1920, 1080);
        root.SetMessageCallback(&AnchorWindowCallback);
        window = CreateFullScreenMovieWindow(&root, 1920, 1080);
    }
    ~FullScreenMovieTest() override
    {
        MWin::ClearKeyboardFocus();
        root.DeleteAllChildren();
        ShutdownVideoSystem();
        platform::SetMovieClock(nullptr);
    }

    MWin root;
    CMovieWindow* window = nullptr;   // a child of root
};
} // namespace

TEST_F(FullScreenMovieTest, PlaysOverEverythingUntilItsSkipOrEndReachesTheRoot)
{
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CreateFullScreenMovieWindow(&root, 800, 600), window);
    EXPECT_EQ(window->GetName(), "FullScreenMovie");
    EXPECT_TRUE(window->IsHidden(false));

    for (uint32_t code : {0x0401u, 0x0400u}) {
        SCOPED_TRACE(code);
        ASSERT_EQ(PlayFullScreenMovie("Movies/Bars320.mkv"), 1);
        EXPECT_FALSE(window->IsHidden(false));
        EXPECT_TRUE(window->IsMovieOpen());
        EXPECT_TRUE(window->IsFullScreen());
        EXPECT_EQ(MWin::GetKeyboardFocus(), window);
        // 4:3 on a 16:9 screen: fitted to the height, not run off the bottom.
        ASSERT_EQ(window->GetTileQuads().size(), 4u);
        EXPECT_FLOAT_EQ(window->GetTileQuads()[1].y, -0.5f);
        EXPECT_FLOAT_EQ(window->GetTileQuads()[0].y, 1079.5f);

        // Another movie window's skip or end (an end without an owner
        // carries no id) leaves it playing.
        EXPECT_EQ(root.CallMessageCallback(MakeMWinMessage(code, uint16_t(window->GetId() + 1)), 0, 0), 1);
        EXPECT_EQ(root.CallMessageCallback(MakeMWinMessage(0x0400, 0), 0, 0), 1);
        EXPECT_FALSE(window->IsHidden(false));
        EXPECT_TRUE(window->IsMovieOpen());

        // Its own skip hides it; its end comes once its movie is over.
        if (code == 0x0400) {
            window->CloseMovie();
        }
        EXPECT_EQ(root.CallMessageCallback(MakeMWinMessage(code, window->GetId()), 0, 0), 1);
        EXPECT_TRUE(window->IsHidden(false));
        EXPECT_FALSE(window->IsMovieOpen());
    }
}

TEST_F(FullScreenMovieTest, AMovieThatCannotPlayLeavesTheWindowHidden)
{
    EXPECT_EQ(PlayFullScreenMovie("Movies/NoSuchMovie.mkv"), 0);
    EXPECT_EQ(PlayFullScreenMovie(""), 0);
    EXPECT_EQ(PlayFullScreenMovie(nullptr), 0);
    EXPECT_TRUE(window->IsHidden(false));
}
