#include "engine/GUI/MovieWindow.h"

#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/GuiKeyCodes.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MovieFiles.h"
#include "engine/GUI/MovieWindowNode.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXSamplerStates.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "platform/video/Movie.h"
#include "platform/video/MovieClipWriter.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/GuiDrawFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t MOVIE_ENDED = 0x0400;
constexpr uint32_t MOVIE_SKIPPED = 0x0401;
// One frame of a 30 fps movie on the stepped clock, and a little more.
constexpr uint32_t FRAME_MS = 34;

uint32_t g_ClockMs = 0;
uint32_t ReadTestClock()
{
    return g_ClockMs;
}

// What the movie window's parent heard, in order.
std::vector<uint32_t> g_Heard;
intptr_t RecordParent(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    g_Heard.push_back(message);
    return 0;
}

size_t CountHeard(uint32_t message)
{
    size_t count = 0;
    for (uint32_t heard : g_Heard) {
        count += heard == message ? 1 : 0;
    }
    return count;
}

// A 320 x 240 movie window at (16, 40) of a screen-sized parent, over the
// null device: its draw tasks run at once. The movies are the install's
// sample clips and the broken clips of the decoder's tests; the clock moves
// only when a test steps it.
class MovieWindowTest : public GuiDrawTest
{
protected:
    MovieWindowTest()
    {
        g_ClockMs = 0;
        g_Heard.clear();
        platform::SetMovieClock(&ReadTestClock);
        InitVideoSystem(nullptr);
        const std::filesystem::path data = GetTestDataDir();
        AddMovieFolder((data / "Movies" / "*.mkv").string().c_str());
        AddMovieFolder((std::filesystem::path(GetTestSourceDir()) / "platform/video/data/*.mkv").string().c_str());
        screen.SetSize(800, 600);
        screen.SetMessageCallback(&RecordParent);
        window = new CMovieWindow(&screen, NextControlId());
        window->SetPosition(16, 40);
        window->SetSize(320, 240);
        window->RecalculateRects();
        window->Show();
    }
    ~MovieWindowTest() override
    {
        screen.DeleteAllChildren();
        ShutdownVideoSystem();
        platform::SetMovieClock(nullptr);
    }

    uint32_t Message(uint32_t code) const { return MakeMWinMessage(code, window->GetId()); }

    intptr_t Send(uint32_t code, uintptr_t param = 0)
    {
        return window->CallMessageCallback(Message(code), param, PackGuiPoint(100, 100));
    }

    // One frame of the shell: the clock moves, the update tick, the node.
    void Step(uint32_t ms = FRAME_MS)
    {
        g_ClockMs += ms;
        Send(MWIN_TICK, ms);
        window->UpdateNodeTree(nullptr, true);
    }

    // The frame number the tile texture shows: its part of the card read
    // back from the texture's pixels. 0 when it cannot be read.
    uint32_t FrameInTexture(uint32_t tile)
    {
        SmartPtr<CTextureWrapper> handle;
        handle.Attach(CResourceManager::GetGlobal()->GetUnmanagedTexture(window->GetTileTextureName(tile).c_str(), 0,
                                                                         0, 0, 0, 0, false, false));
        SmartPtr<IGFXTexture> texture;
        if (handle) {
            texture.Attach(handle->GetTexture());
        }
        GFXLockedRect locked;
        if (!texture || FAILED(texture->LockRect(GFXLOCK_READ, 0, &locked, nullptr)) || locked.bits == nullptr) {
            return 0;
        }
        const SMovieTileRect& rect = window->GetTilePlan().tiles[tile];
        std::vector<uint32_t> pixels(size_t(rect.width) * rect.height);
        for (uint32_t row = 0; row < rect.height; ++row) {
            const auto* source = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.bits) +
                                                                   size_t(row) * size_t(locked.pitch));
            std::copy(source, source + rect.width, pixels.begin() + size_t(row) * rect.width);
        }
        texture->UnlockRect(0);
        return platform::ReadMovieFrameCode(pixels.data(), rect.width, rect.height);
    }

    CMovieWindowNode* Node()
    {
        SmartPtr<CMWinNode> node;
        node.Attach(window->GetNode());
        return dynamic_cast<CMovieWindowNode*>(node.Get());
    }

    MWin screen;
    CMovieWindow* window = nullptr;   // a child of screen
};
} // namespace

TEST_F(MovieWindowTest, SampleMoviesOpenIntoTheirTiles)
{
    struct SCase
    {
        const char* name;
        uint32_t tiles;
        uint32_t tileWidth;
        uint32_t tileHeight;
    };
    const SCase cases[] = {
        {"Movies/Bars320.mkv", 1, 512, 256},
        // Any folder and letter case: only the name counts.
        {"elsewhere\\WIDE3000.avi", 2, 2048, 512},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(window->OpenMovie(c.name, 30, false, false), S_OK);
        EXPECT_TRUE(window->IsMovieOpen());
        EXPECT_TRUE(window->GetFlags() & MWin::FLAG_SELF_CHANGING);
        ASSERT_EQ(window->GetTilePlan().tiles.size(), c.tiles);
        EXPECT_EQ(window->GetTileQuads().size(), c.tiles * 4);
        for (uint32_t tile = 0; tile < c.tiles; ++tile) {
            SmartPtr<CTextureWrapper> texture;
            texture.Attach(CResourceManager::GetGlobal()->GetUnmanagedTexture(
                window->GetTileTextureName(tile).c_str(), 0, 0, 0, 0, 0, false, false));
            ASSERT_TRUE(texture);
            EXPECT_EQ(texture->GetDescription().width, c.tileWidth);
            EXPECT_EQ(texture->GetDescription().height, c.tileHeight);
        }
        Step();
        ASSERT_NE(Node(), nullptr);
        EXPECT_EQ(Node()->GetPendingTileCount(), c.tiles);
        EXPECT_FALSE(Node()->HasPendingWindowQuad());
    }
    EXPECT_EQ(window->GetTileTextureName(1), "Movie Win_movie_" + std::to_string(window->GetId()) +
                                                 "_texture_2048X512_1");
    window->CloseMovie();
    EXPECT_FALSE(window->IsMovieOpen());
    EXPECT_FALSE(window->GetFlags() & MWin::FLAG_SELF_CHANGING);
}

TEST_F(MovieWindowTest, FramesFollowTheClockAndCatchingUpStopsAtTheLast)
{
    ASSERT_EQ(window->OpenMovie("Bars320", 30, false, false), S_OK);
    const uint32_t count = window->GetFrameCount();
    ASSERT_EQ(count, 60u);
    EXPECT_EQ(window->GetCurrentFrame(), 1u);
    Step(0);
    EXPECT_EQ(window->GetShownFrame(), 1u);   // the next one waits for its time
    EXPECT_EQ(FrameInTexture(0), 1u);
    Step(0);
    EXPECT_EQ(window->GetShownFrame(), 1u);
    Step(100);
    EXPECT_EQ(window->GetShownFrame(), 4u);   // due at 100 ms
    EXPECT_EQ(FrameInTexture(0), 4u);
    // A clock an hour ahead skips to the last frame, and no further.
    Step(3600 * 1000);
    EXPECT_EQ(window->GetCurrentFrame(), count);
    EXPECT_TRUE(window->HasEnded());
}

TEST_F(MovieWindowTest, FullScreenClickSkipsOnlyAfterTheFirstTenFrames)
{
    window->SetFullScreen(true);
    ASSERT_EQ(window->OpenMovie("Bars320", 30, false, false), S_OK);
    while (window->GetShownFrame() < CMovieWindow::LAST_UNSKIPPABLE_FRAME) {
        Step();
    }
    ASSERT_EQ(window->GetShownFrame(), CMovieWindow::LAST_UNSKIPPABLE_FRAME);
    Send(MWIN_LEFT_CLICK);
    EXPECT_TRUE(window->IsMovieOpen());
    EXPECT_EQ(CountHeard(Message(MWIN_LEFT_CLICK)), 1u);

    Step();
    ASSERT_GT(window->GetShownFrame(), CMovieWindow::LAST_UNSKIPPABLE_FRAME);
    EXPECT_EQ(Send(MWIN_LEFT_CLICK), 1);
    EXPECT_FALSE(window->IsMovieOpen());
    EXPECT_EQ(CountHeard(Message(MOVIE_SKIPPED)), 1u);

    // Inside a screen a click is the screen's, however far the movie is.
    window->SetFullScreen(false);
    ASSERT_EQ(window->OpenMovie("Bars320", 30, false, false), S_OK);
    Step(1000);
    Send(MWIN_LEFT_CLICK);
    EXPECT_TRUE(window->IsMovieOpen());
    EXPECT_EQ(CountHeard(Message(MWIN_LEFT_CLICK)), 2u);
}

TEST_F(MovieWindowTest, SpaceEscapeAndEnterSkip)
{
    struct SCase
    {
        const char* name;
        uint32_t code;
        uintptr_t param;
        bool skips;
    };
    const SCase cases[] = {
        {"Space", MWIN_KEY_DOWN, 32, true},
        {"Escape", MWIN_KEY_DOWN, GUI_KEY_ESCAPE, true},
        {"Enter", MWIN_KEY_DOWN, GUI_KEY_ENTER, true},
        {"Space typed", MWIN_CHAR, 32, true},
        {"Shift+Enter", MWIN_KEY_DOWN, GUI_KEY_ENTER | (0x8000u << 16), true},
        {"A", MWIN_KEY_DOWN, 'A', false},
        {"Ctrl+Space", MWIN_KEY_DOWN, 32 | GUI_KEY_CONTROL_BIT, false},
        {"Escape released", MWIN_KEY_UP, GUI_KEY_ESCAPE, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_Heard.clear();
        ASSERT_EQ(window->OpenMovie("Bars320", 30, false, false), S_OK);
        Send(c.code, c.param);
        EXPECT_EQ(window->IsMovieOpen(), !c.skips);
        EXPECT_EQ(CountHeard(Message(MOVIE_SKIPPED)), c.skips ? 1u : 0u);
    }
}

TEST_F(MovieWindowTest, UseAlphaAfterOpeningWaitsForTheNextMovie)
{
    CTestLog log;
    ASSERT_EQ(window->OpenMovie("Bars320", 30, false, false), S_OK);
    const uint32_t format = window->GetTextureFormat();
    EXPECT_NE(format, 0u);
    EXPECT_EQ(window->SetUseAlpha(true), 0);
    EXPECT_EQ(log.Count("WARNING: Movie window set to use alpha but the movie is already loaded"), 1u);
    EXPECT_EQ(window->GetTextureFormat(), format);
    ASSERT_EQ(window->OpenMovie("Bars320", 30, false, false), S_OK);
    EXPECT_EQ(window->GetTextureFormat(), uint32_t(GFXFMT_A8R8G8B8));
    window->CloseMovie();
    EXPECT_EQ(window->SetUseAlpha(false), 1);
}

TEST_F(MovieWindowTest, CountedLoopsPlayAgainThenTheOwnerHearsTheEndOnce)
{
    struct SCase
    {
        const char* name;
        bool loop;
        int32_t count;
        int expectedRestarts;   // -1: never ends
    };
    const SCase cases[] = {
        {"no loop", false, -1, 0},
        {"two more times", false, 2, 2},
        {"counted loops end a looping movie too", true, 1, 1},
        {"loop", true, -1, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_Heard.clear();
        ASSERT_EQ(window->OpenMovie("Bars320", 30, c.loop, false), S_OK);
        window->SetLoopCount(c.count);
        int restarts = 0;
        uint32_t previous = window->GetCurrentFrame();
        for (int frame = 0; frame < 60 * 5 && !window->HasEnded(); ++frame) {
            Step();
            restarts += window->GetCurrentFrame() < previous ? 1 : 0;
            previous = window->GetCurrentFrame();
        }
        if (c.expectedRestarts < 0) {
            EXPECT_FALSE(window->HasEnded());
            EXPECT_GE(restarts, 4);
            continue;
        }
        EXPECT_EQ(restarts, c.expectedRestarts);
        ASSERT_TRUE(window->HasEnded());
        for (int frame = 0; frame < 10; ++frame) {
            Step();
        }
        EXPECT_EQ(CountHeard(Message(MOVIE_ENDED)), 1u);
        // An ended movie shows the window's own quad only.
        ASSERT_NE(Node(), nullptr);
        EXPECT_TRUE(Node()->HasPendingWindowQuad());
        EXPECT_EQ(Node()->GetPendingTileCount(), 0u);
    }
}

TEST_F(MovieWindowTest, StopAtEndHoldsTheLastFrame)
{
    ASSERT_EQ(window->OpenMovie("Bars320", 30, false, false), S_OK);
    window->SetStopAtEnd(true);
    for (int frame = 0; frame < 70; ++frame) {
        Step();
    }
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(window->GetCurrentFrame(), window->GetFrameCount());
    EXPECT_EQ(CountHeard(Message(MOVIE_ENDED)), 1u);
    ASSERT_NE(Node(), nullptr);
    EXPECT_EQ(Node()->GetPendingTileCount(), 1u);
    // The movie rewound plays on again.
    window->Rewind();
    Step();
    EXPECT_FALSE(window->IsFinished());
    EXPECT_GE(window->GetShownFrame(), 1u);
    EXPECT_LE(window->GetShownFrame(), 2u);
}

TEST_F(MovieWindowTest, NameThatIsNoMovieShowsItsStillAndPassesEverythingButItsTicksOn)
{
    AddResourceFilePath((std::filesystem::path(GetTestDataDir()) / "Gfx" / "Models").string().c_str(), "*.png");
    // Without a painter there is nothing to show it with.
    EXPECT_EQ(window->OpenMovie("Gfx/Models/Tree_Bark.png", 30, false, false), E_FAIL);
    EXPECT_FALSE(window->IsImageMode());

    // A painter made from a layout record, with the layout's pack and atlas.
    SmartPtr<CTexturePainter> painter(new CTexturePainter());
    painter->SetImageFile("Screens/ViewsWnd.zudedo");
    painter->SetSourceName("Screens/ViewsWnd.zudedo");
    window->SetPainter(painter.Get());
    EXPECT_EQ(window->OpenMovie("Gfx/Models/No_Such_Still.png", 30, false, false), E_FAIL);
    ASSERT_EQ(window->OpenMovie("Gfx/Models/Tree_Bark.png", 30, false, false), S_OK);
    EXPECT_TRUE(window->IsImageMode());
    EXPECT_FALSE(window->IsMovieOpen());
    EXPECT_TRUE(painter->HasState(1));
    EXPECT_EQ(painter->GetImageFile(), "");
    EXPECT_EQ(painter->GetSourceName(), "");
    SmartPtr<CTextureWrapper> still;
    still.Attach(painter->GetStateTexture(1));
    ASSERT_TRUE(still);
    EXPECT_NE(still->GetName().find("Tree_Bark.png"), std::string::npos) << still->GetName();
    EXPECT_EQ(still->GetPackPath(), "");
    for (uint32_t code : {uint32_t(MWIN_KEY_DOWN), uint32_t(MWIN_LEFT_CLICK), uint32_t(MWIN_MOUSE_MOVE)}) {
        Send(code, 32);
        EXPECT_EQ(CountHeard(Message(code)), 1u);
    }
    // The parent has update ticks of its own.
    Send(MWIN_TICK, 16);
    EXPECT_EQ(CountHeard(Message(MWIN_TICK)), 0u);
    EXPECT_EQ(CountHeard(Message(MOVIE_SKIPPED)), 0u);
}

TEST_F(MovieWindowTest, BadMoviesAreRefusedWithTheDecodersReason)
{
    for (const char* name : {"Truncated", "NoVideo", "ZeroSize", "HugeSize"}) {
        SCOPED_TRACE(name);
        CTestLog log;
        EXPECT_EQ(window->OpenMovie(name, 30, false, false), E_FAIL);
        EXPECT_FALSE(window->IsMovieOpen());
        EXPECT_FALSE(window->IsImageMode());
        const std::string text = log.Read();
        EXPECT_NE(text.find("ERROR: Movie failed to load: "), std::string::npos) << text;
        EXPECT_NE(text.find(std::string(name) + ".mkv  Error: "), std::string::npos) << text;
        // Ticks and frames of a window without movie do nothing.
        Step();
    }
    EXPECT_EQ(window->OpenMovie("NoSuchMovie", 30, false, false), E_FAIL);
}

TEST_F(MovieWindowTest, CopiesQueuedBeforeTheMovieClosedOrTheWindowWentDoNothing)
{
    drawManager.SetGraphicsThreadEnabled(true);
    ASSERT_EQ(window->OpenMovie("Wide3000", 30, false, false), S_OK);
    drawManager.RunTaskPass();   // the tile textures
    Step();
    Step();
    const uint32_t before = drawManager.GetTasksWaiting();
    EXPECT_GE(before, 2u);
    // Hiding closes the movie; deleting the window leaves the tasks alone
    // with what they share with it.
    window->Hide();
    EXPECT_FALSE(window->IsMovieOpen());
    screen.DeleteAllChildren();
    window = nullptr;
    drawManager.RunTaskPass();
    EXPECT_EQ(drawManager.GetTasksWaiting(), 0u);
    drawManager.SetGraphicsThreadEnabled(false);
}

TEST_F(MovieWindowTest, TheNodeDrawsEachTileOverTheLetterboxAndPutsTheStatesBack)
{
    window->SetFullScreen(true);
    ASSERT_EQ(window->OpenMovie("Wide3000", 30, false, false), S_OK);
    Step();
    CMovieWindowNode* node = Node();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->GetPendingTileCount(), 2u);
    ASSERT_TRUE(node->HasPendingWindowQuad());
    node->OnDrawTreeHandedOver();
    node->OnDrawTreeSwappedIn();
    uint32_t addressU = 0;
    ASSERT_EQ(renderer->SetSamplerState(0, GFXSAMP_ADDRESSU, GFXTADDRESS_WRAP), S_OK);
    device->ResetCallRecords();
    EXPECT_EQ(node->Render(nullptr), S_OK);
    // The letterbox, then one strip of two triangles a tile.
    EXPECT_EQ(DrawCalls(), 3u);
    const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE);
    EXPECT_EQ(draw.args[0], uint32_t(platform::D3DPT_TRIANGLESTRIP));
    EXPECT_EQ(draw.args[1], 4u);   // the second tile's first vertex
    EXPECT_EQ(draw.args[2], 2u);
    ASSERT_EQ(renderer->GetSamplerState(0, GFXSAMP_ADDRESSU, &addressU), S_OK);
    EXPECT_EQ(addressU, uint32_t(GFXTADDRESS_WRAP));

    // A closed movie's node draws as any window's: no tiles.
    window->CloseMovie();
    window->UpdateNodeTree(nullptr, true);
    ASSERT_NE(Node(), nullptr);
    EXPECT_EQ(Node()->GetPendingTileCount(), 0u);
    EXPECT_FALSE(Node()->HasPendingWindowQuad());
}
