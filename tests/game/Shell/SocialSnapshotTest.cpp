#include "game/Shell/SocialSnapshot.h"

#include "engine/Core/Prefs.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/RenderMWinTextureTask.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/Renderer/Handles/TexturePainterBuffer.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/PostToFacebookWnd.h"
#include "game/Shell/IGameStartScreens.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/GuiDrawFixture.h"
#include "tests/game/processes/ProcessTestShell.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
class CSnapshotPopupScreens : public IGameStartScreens
{
public:
    void QueuePopup(int32_t popupId) override { QueueGamePopup(popupId, nullptr, false); }
};

// The width and height a PNG file's header gives; 0, 0 for anything else.
void ReadPngSize(const std::string& path, uint32_t& width, uint32_t& height)
{
    width = 0;
    height = 0;
    unsigned char head[24] = {};
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(head), sizeof(head)) || head[1] != 'P' || head[2] != 'N' ||
        head[3] != 'G') {
        return;
    }
    width = uint32_t(head[16]) << 24 | uint32_t(head[17]) << 16 | uint32_t(head[18]) << 8 | head[19];
    height = uint32_t(head[20]) << 24 | uint32_t(head[21]) << 16 | uint32_t(head[22]) << 8 | head[23];
}

// The draw manager over the null device, the user folder and preferences
// in a scratch folder, the shell's processes, the install's post window
// under a root with the game's popup manager, and a small card away from
// the screen's corner to take the snapshot of.
class SocialSnapshotTest : public GuiDrawTest
{
protected:
    SocialSnapshotTest() : m_UserDir("SUNDERMOOR_USER_DIR", m_Scratch.Path().c_str()), m_Popups(&m_Root)
    {
        // The task begins its own scene.
        renderer->EndScene();
        EXPECT_EQ(CreateDeferredTextRenderer(100), S_OK);
        SetPrefs(std::make_unique<CPrefs>(m_Scratch.Path() + "/Prefs.ini", 0));
        const std::string folder = GetTestDataDir();
        ScanLayoutFolder((folder + "/Screens").c_str(), 0);
        GetStringTableManager().LoadFile((folder + "/Data/English/PostToFacebookWnd.str").c_str());
        m_Root.SetSize(1024, 768);
        SetOrvanePopupManager(&m_Popups);
        SetGameStartScreens(&m_Screens);
        m_Window = new PostToFacebookWnd(&m_Root);
        m_Card = new MWin(&m_Root);
        m_Card->SetName("SnapshotCard");
        m_Card->SetPosition(300, 200);
        m_Card->SetSize(64, 32);
        m_Root.RecalculateRects();
    }
    ~SocialSnapshotTest() override
    {
        SetGameStartScreens(nullptr);
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        CRenderMWinTextureTask::PrepareWindowTextures();
        CollectTexturePainterBuffers();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        SetPrefs(nullptr);
        ReleaseDeferredTextRenderer();
        renderer->BeginScene();
    }

    // The frames after the snapshot: the offer's process runs, the popup opens.
    void RunFrames(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            CRenderMWinTextureTask::PrepareWindowTextures();
            m_Shell.Step(16);
            m_Popups.Update();
        }
    }
    int32_t SnapshotCount() { return GetPrefs()->GetInt("FacebookSettings", "SnapshotCount", 0); }

    CScratchFolder m_Scratch;
    CScopedEnvironment m_UserDir;
    CProcessTestShell m_Shell;
    CSnapshotPopupScreens m_Screens;
    MWin m_Root;
    COrvanePopupManager m_Popups;
    PostToFacebookWnd* m_Window = nullptr;   // the root's tree deletes both
    MWin* m_Card = nullptr;
};
} // namespace

// Each snapshot takes the next number: the card is saved as that PNG at its
// own size, and the post window opens with the file as the picture to post
// and the drawn texture on show; a second snapshot replaces the first.
TEST_F(SocialSnapshotTest, TheWindowIsSavedUnderTheNextNumberAndOfferedToThePostWindow)
{
    for (int32_t n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        std::string path;
        ASSERT_EQ(SnapshotForFacebook(m_Card, &path), 1);
        EXPECT_EQ(std::filesystem::path(path), std::filesystem::path(m_Scratch.Path()) /
                                                   ("facebook_" + std::to_string(n) + ".png"));
        EXPECT_EQ(SnapshotCount(), n + 1);
        RunFrames(3);
        uint32_t width = 0;
        uint32_t height = 0;
        ReadPngSize(path, width, height);
        EXPECT_EQ(width, 64u);
        EXPECT_EQ(height, 32u);
        EXPECT_EQ(m_Window->GetImagePath(), path);
        ASSERT_NE(m_Window->GetSnapshot(), nullptr);
        EXPECT_EQ(m_Window->GetSnapshot()->GetName(), m_Card->GetUniqueName());
        EXPECT_FALSE(m_Window->IsHidden(false)) << "the post window did not open";
        m_Window->Hide(true);
    }
}

// A snapshot that cannot be drawn offers nothing, not even a picture left
// under its number by an earlier run (the preferences were reset); the
// number is used up all the same. Without a window nothing is counted.
TEST_F(SocialSnapshotTest, ASnapshotThatIsNotDrawnOffersNothing)
{
    CTestLog log;
    EXPECT_EQ(SnapshotForFacebook(nullptr), 0);
    EXPECT_EQ(SnapshotCount(), 0);

    const std::string stale = (std::filesystem::path(m_Scratch.Path()) / "facebook_0.png").string();
    std::ofstream(stale) << "an earlier run's picture";
    m_Card->SetSize(0, 0);
    ASSERT_EQ(SnapshotForFacebook(m_Card), 1);
    RunFrames(3);
    EXPECT_EQ(SnapshotCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(m_Window->GetImagePath().empty());
    EXPECT_EQ(m_Window->GetSnapshot(), nullptr);
    EXPECT_TRUE(m_Window->IsHidden(false));
    EXPECT_NE(log.Read().find("WARNING: FacebookSnapshotPopupTask: the snapshot " + stale +
                              " was not saved; nothing is offered"),
              std::string::npos);
}
