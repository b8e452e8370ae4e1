#include "game/Shell/ShellPresentation.h"

#include "platform/gfx/NullGfxDevice.h"
#include "engine/AnimatedMouseCursor.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageCodecs.h"
#include "engine/ResourceManager.h"
#include "game/Player/Player.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/InterfaceFlags.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/World.h"

#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// What the program's presentation does without any window: the main
// screen's rebuild mark and the world's notices flag.
TEST(ShellPresentation, MarksNeedNoWindow)
{
    CShellPresentation presentation;
    presentation.RequestMainScreenRefresh();
    EXPECT_TRUE(TakeMainScreenRefreshRequest());
    EXPECT_FALSE(TakeMainScreenRefreshRequest()) << "taken once";

    SetWorldValue(1);   // no world: nothing to mark
    CreateWorldObject();
    SetWorldValue(1);
    EXPECT_EQ(GetWorld()->NoticesPending, 1);
    SetWorldValue(0);
    EXPECT_EQ(GetWorld()->NoticesPending, 0);
    // Finishing the list, window or none, takes the mark down: the next
    // frames do not finish it again.
    SetWorldValue(1);
    presentation.FinishNoticesList();
    EXPECT_EQ(GetWorld()->NoticesPending, 0);
    DestroyWorldObject();
}

TEST(ShellPresentation, TheGameInProgressIsTheCurrentGamesFlag)
{
    CShellGameEndShell shell;
    shell.SetGameInProgress(1);
    EXPECT_TRUE(GetShellGameContext().IsWorldRunning());
    EXPECT_TRUE(shell.IsGameInProgress());
    GetShellGameContext().SetWorldRunning(0);
    EXPECT_FALSE(shell.IsGameInProgress());
}

// The turn button's press: the click and the request of the new turn, but
// only for a local player whose turn is still open.
TEST(ShellPresentation, TheTurnButtonEndsOnlyAnOpenLocalTurn)
{
    CScopedRecordingPresentation recording;
    CShellGameEndShell shell;
    shell.EndLocalTurnFromMainWindow();
    EXPECT_TRUE(recording.m_Presentation.m_Calls.empty()) << "no world";

    CreateWorldObject();
    CWorld* world = GetWorld();
    CPlayer* local = new CPlayer();
    world->LocalPlayerIndex = world->AddPlayer(local);
    local->MarkTurnRequested();
    shell.EndLocalTurnFromMainWindow();
    EXPECT_EQ(recording.m_Presentation.Count("PlaySound"), 0u) << "the turn was already ended";

    CPlayer* next = new CPlayer();
    world->LocalPlayerIndex = world->AddPlayer(next);
    shell.EndLocalTurnFromMainWindow();
    const std::vector<std::string>& calls = recording.m_Presentation.m_Calls;
    EXPECT_EQ(recording.m_Presentation.Count("PlaySound"), 1u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PlaySound click_equip|1|1"), 1);
    DestroyWorldObject();
}

namespace
{
// A working directory of its own holding the default cursor folder, as an
// install folder does.
class MapCursorTest : public NullDrawManagerTest
{
protected:
    MapCursorTest()
    {
        std::error_code error;
        previous = std::filesystem::current_path(error);
        folder = std::filesystem::temp_directory_path() / ("sundermoor_mapcursor_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder, error);
        const std::filesystem::path cursors = folder / "Gfx" / "Cursors" / "Default";
        std::filesystem::create_directories(cursors);
        CImage image;
        image.Create(platform::D3DRTYPE_TEXTURE, platform::D3DFMT_A8R8G8B8, 32, 32, 1, 1);
        std::vector<uint8_t> png;
        WritePngImage(image, "cursor", png);
        for (const char* name : {"Arrow.png", "Hourglass.png"}) {
            std::ofstream(cursors / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        }
        std::filesystem::current_path(folder, error);
        EXPECT_TRUE(SUCCEEDED(CResourceManager::CreateGlobal()));
        EXPECT_TRUE(SUCCEEDED(Start()));
    }

    ~MapCursorTest() override
    {
        drawManager.Uninitialize();
        std::error_code error;
        std::filesystem::current_path(previous, error);
        std::filesystem::remove_all(folder, error);
    }

    std::filesystem::path previous;
    std::filesystem::path folder;
};
} // namespace

TEST_F(MapCursorTest, TheWorldMapCursorReachesTheDrawManager)
{
    // The draw manager starts with the default arrow.
    EXPECT_EQ(drawManager.GetMouseCursorImage(), "Arrow.png");
    CShellGameEndShell shell;
    shell.SetMapCursor("Hourglass.png");
    EXPECT_EQ(drawManager.GetMouseCursorImage(), "Hourglass.png");
    EXPECT_EQ(device->GetCursorImage().width, 32u);

    // The same image again leaves the cursor as it is.
    const CAnimatedMouseCursor* cursor = drawManager.GetMouseCursor();
    shell.SetMapCursor("HOURGLASS.PNG");
    EXPECT_EQ(drawManager.GetMouseCursor(), cursor);
    shell.SetMapCursor("Arrow.png");
    EXPECT_EQ(drawManager.GetMouseCursorImage(), "Arrow.png");
}
