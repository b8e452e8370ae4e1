#include "game/Shell/RootWindowKeys.h"

#include "engine/Core/MemManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/KeyMapManager.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "engine/Shell/ShellSystemQueries.h"
#include "game/OrvaneShell.h"
#include "game/Screens/ChatDialogWnd.h"
#include "game/Shell/AnchorWindow.h"
#include "game/Shell/GameContext.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "tests/TestPaths.h"
#include "tests/engine/NullDrawManager.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace
{
constexpr uintptr_t ROOT_TEST_CONTROL = 0x4000;
constexpr uintptr_t ROOT_TEST_F3 = 0x112;
constexpr uintptr_t ROOT_TEST_PRINT_SCREEN = 0x2C;

std::vector<int32_t> g_RootKeyCommands;

int RootKeyMapHeard(void*, int32_t command, intptr_t state)
{
    if (command >= 0 && state == 0) {
        g_RootKeyCommands.push_back(command);
    }
    return 0;
}

// The game shell in a scratch user folder, its root window the anchor with
// the shell's callback, and a key map that hears D and Print Screen.
class RootWindowKeysTest : public NullDrawManagerTest
{
protected:
    RootWindowKeysTest()
        : m_User("SUNDERMOOR_USER_DIR", (m_Folder.Path() + "/user").c_str()),
          m_Registry("SUNDERMOOR_REGISTRY_DIR", (m_Folder.Path() + "/user").c_str())
    {
        m_Shell.reset(static_cast<COrvaneShell*>(CreateGameShell()));
        m_Shell->GetRootWindow()->SetMessageCallback(&AnchorWindowCallback);
        SetKeyMapManager(&m_KeyMaps);
        const SKeyBinding table[] = {{'D', 0x4000, 1, 1, 0},
                                     {int32_t(ROOT_TEST_PRINT_SCREEN), 0, 2, 1, 0},
                                     {int32_t(ROOT_TEST_F3), 0, 3, 1, 0},
                                     {0, 0, 0, KEY_BINDING_END, 0}};
        m_KeyMaps.CreateKeyMap("RootKeysTest", &RootKeyMapHeard, nullptr, table, 0);
        m_KeyMaps.ActivateKeyMap("RootKeysTest", false);
        g_RootKeyCommands.clear();
    }
    ~RootWindowKeysTest() override
    {
        ResetGuiState();
        SetKeyMapManager(nullptr);
        m_Shell.reset();
    }

    // The key's release as the shell hands it to the root (Ctrl in the
    // key word and in the flags).
    intptr_t Release(uintptr_t key, bool control = false)
    {
        const uintptr_t flags = control ? ROOT_TEST_CONTROL : 0;
        const uintptr_t param = (flags << 16) | flags | key;
        return m_Shell->GetRootWindow()->CallMessageCallback(MakeMWinMessage(MWIN_KEY_UP, 0), param, flags);
    }

    std::string ShotFolder() const { return m_Folder.Path() + "/user/ScreenShots"; }

    CScratchFolder m_Folder;
    CScopedEnvironment m_User;
    CScopedEnvironment m_Registry;
    std::unique_ptr<COrvaneShell> m_Shell;
    CKeyMapManager m_KeyMaps;
};
} // namespace

// The picture's name: the folder, the game folder's name, the seconds and
// the format's extension; a format the options screen does not offer has
// no name, so nothing is written.
TEST(RootWindowKeys, TheScreenshotIsNamedAfterTheGameTheSecondAndTheFormat)
{
    struct SCase
    {
        int32_t format;
        const char* name;
    };
    const SCase cases[] = {{0, "shots/Sundermoor_43200.jpg"}, {1, "shots/Sundermoor_43200.bmp"},
                           {2, "shots/Sundermoor_43200.tga"}, {3, "shots/Sundermoor_43200.png"},
                           {4, "shots/Sundermoor_43200.dib"}, {5, ""},
                           {-1, ""}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatShellScreenshotName("shots/", "Sundermoor", 43200, c.format), c.name);
    }
}

// F3 switches the effect lines (off empties the debug text), with or
// without Ctrl; Ctrl+D the statistics overlay. Neither uses the key up: the
// key maps still hear both.
TEST_F(RootWindowKeysTest, F3AndCtrlDSwitchTheOverlaysAndGoOnToTheKeyMaps)
{
    EXPECT_EQ(m_Shell->IsStatisticsDisplayOn(), 0) << "off at start";
    m_Shell->SetDebugText("left from before");
    Release(ROOT_TEST_F3);
    EXPECT_EQ(m_Shell->IsEffectDebugOn(), 1);
    EXPECT_EQ(m_Shell->GetDebugText(), "left from before");
    Release(ROOT_TEST_F3, true);
    EXPECT_EQ(m_Shell->IsEffectDebugOn(), 0);
    EXPECT_EQ(m_Shell->GetDebugText(), "") << "switching the lines off empties the text";

    Release('D', true);
    EXPECT_EQ(m_Shell->IsStatisticsDisplayOn(), 1);
    EXPECT_EQ(m_Shell->IsEffectDebugOn(), 0);
    Release('D');
    EXPECT_EQ(m_Shell->IsStatisticsDisplayOn(), 1) << "D without Ctrl is no toggle";
    Release('D', true);
    EXPECT_EQ(m_Shell->IsStatisticsDisplayOn(), 0);
    EXPECT_EQ(g_RootKeyCommands, (std::vector<int32_t>{3, 1, 1}));
}

// Print Screen writes a 1024 x 768 picture of the back buffer into the
// user folder's ScreenShots, named after the game and the time, in the
// preferences' format; the key goes no further. A format beyond the list
// writes nothing.
TEST_F(RootWindowKeysTest, PrintScreenSavesTheBackBufferInTheUsersScreenShots)
{
    ASSERT_EQ(Start(), S_OK);
    ASSERT_EQ(drawManager.Render(), S_OK);
    m_Shell->SetScreenshotFormat(3);
    EXPECT_EQ(Release(ROOT_TEST_PRINT_SCREEN), 1);
    EXPECT_TRUE(g_RootKeyCommands.empty()) << "the key is used up";

    std::vector<std::filesystem::path> shots;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ShotFolder(), error)) {
        shots.push_back(entry.path());
    }
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(std::regex_match(shots[0].filename().string(), std::regex("Sundermoor_[0-9]+\\.png")))
        << shots[0].filename();
    CImage read;
    ASSERT_TRUE(SUCCEEDED(ReadImageFromFile(shots[0].string().c_str(), read)));
    EXPECT_EQ(read.GetWidth(), 1024u);
    EXPECT_EQ(read.GetHeight(), 768u);

    std::filesystem::remove_all(ShotFolder(), error);
    m_Shell->SetScreenshotFormat(7);
    EXPECT_EQ(Release(ROOT_TEST_PRINT_SCREEN), 1);
    EXPECT_FALSE(std::filesystem::exists(ShotFolder())) << "an unknown format writes nothing";
}

// Ctrl+C, Ctrl+X and Ctrl+V on the focused entry field through the
// clipboard: copy keeps the text, cut empties the field, paste inserts the
// clipboard's first line at the caret; a password field gives nothing away
// and a read-only one takes nothing in.
TEST_F(RootWindowKeysTest, CtrlXCAndVUseTheClipboardOnTheFocusedEntryField)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(platform::InitializeWindowSystem()) << platform::GetWindowSystemError();
    MemManager pool("RootWindowKeysTest");
    EntryField* field = new EntryField(m_Shell->GetRootWindow(), &pool, 7);
    field->SetText("Brightwater");
    field->SetCursor(11);
    MWin::SetKeyboardFocus(field);
    std::string clipboard;

    Release('C', true);
    ASSERT_TRUE(GetClipboardText(clipboard));
    EXPECT_EQ(clipboard, "Brightwater");
    EXPECT_STREQ(field->GetBuffer(), "Brightwater");
    Release('X', true);
    EXPECT_STREQ(field->GetBuffer(), "") << "cut empties the field";
    Release('V', true);
    Release('V', true);
    EXPECT_STREQ(field->GetBuffer(), "BrightwaterBrightwater");

    SetClipboardText("North\nSouth");
    field->SetText("to the ");
    field->SetCursor(7);
    Release('V', true);
    EXPECT_STREQ(field->GetBuffer(), "to the North") << "one line: the first";

    field->SetPrivate(true);
    Release('C', true);
    Release('X', true);
    ASSERT_TRUE(GetClipboardText(clipboard));
    EXPECT_EQ(clipboard, "North\nSouth") << "a password stays in its field";
    EXPECT_STREQ(field->GetBuffer(), "to the North");
    field->SetPrivate(false);
    field->SetReadOnly(true);
    Release('V', true);
    Release('X', true);
    EXPECT_STREQ(field->GetBuffer(), "to the North") << "a read-only field is neither cut nor pasted into";

    MWin::ClearKeyboardFocus();
    Release('V', true);   // no focused field: nothing to do
    // The field goes before the pool that holds its buffer.
    m_Shell->GetRootWindow()->DeleteAllChildren();
    RunDeferredDeletion(1);
    platform::ShutdownWindowSystem();
}

// The apostrophe shows the hidden chat dialog, in front, only in a
// networked game whose world runs.
TEST_F(RootWindowKeysTest, TheApostropheShowsTheChatOfARunningNetworkedGame)
{
    // The install's layout and texts, as the shell makes the dialog; its
    // textures are not drawn here, so no draw manager loads them.
    SetDrawManager(nullptr);
    ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
    GetStringTableManager().LoadFile((std::string(GetTestDataDir()) + "/Data/English/ChatDialogWnd.str").c_str());
    MWin* root = m_Shell->GetRootWindow();
    root->SetSize(1024, 768);
    CChatDialogWnd* chat = new CChatDialogWnd(root);
    ASSERT_NE(chat->PollResources(), 0) << "the layout is the install's";
    MWin* later = new MWin(root);
    chat->Hide();
    CGameContext& context = GetShellGameContext();
    context.SetGameType(IGameContext::GAME_STANDARD);
    context.SetWorldRunning(1);
    Release(platform::VK_OEM_7);
    EXPECT_TRUE(chat->IsHidden(false)) << "not a networked game";
    context.SetGameType(IGameContext::GAME_NETWORKED);
    context.SetWorldRunning(0);
    Release(platform::VK_OEM_7);
    EXPECT_TRUE(chat->IsHidden(false)) << "its world does not run";
    context.SetWorldRunning(1);
    Release(platform::VK_OEM_7);
    EXPECT_FALSE(chat->IsHidden(false));
    EXPECT_GT(root->IndexOfChild(chat), root->IndexOfChild(later)) << "brought in front";
    context.SetWorldRunning(0);
    context.SetGameType(IGameContext::GAME_STANDARD);
    root->DeleteAllChildren();
    RunDeferredDeletion(1);
    ClearLayoutCache();
    ClearLayoutFileIndex();
    SetDrawManager(&drawManager);
}

// While another application is active, mouse codes and keys are answered
// as handled and reach nothing.
TEST_F(RootWindowKeysTest, AnInactiveApplicationSwallowsTheMouseAndTheKeys)
{
    m_Shell->OnActivate(0);
    EXPECT_EQ(Release('D', true), 1);
    EXPECT_EQ(m_Shell->IsStatisticsDisplayOn(), 0);
    EXPECT_EQ(m_Shell->GetRootWindow()->CallMessageCallback(MakeMWinMessage(MWIN_LEFT_CLICK, 0), 0, 0), 1);
    EXPECT_TRUE(g_RootKeyCommands.empty());
    m_Shell->OnActivate(1);
    Release('D', true);
    EXPECT_EQ(m_Shell->IsStatisticsDisplayOn(), 1);
    EXPECT_EQ(m_Shell->GetRootWindow()->CallMessageCallback(MakeMWinMessage(MWIN_LEFT_CLICK, 0), 0, 0), 0);
}

namespace
{
class CRootQueuedTask : public CDrawManagerTask
{
public:
    bool PerformTask() override { return false; }
};
} // namespace

// Code 0x403: the draw manager takes its queued tasks into its working list
// when this thread is the device's; handled either way.
TEST_F(RootWindowKeysTest, QueuedDrawTasksAreTakenOnTheirMessage)
{
    ASSERT_EQ(Start(), S_OK);
    drawManager.SetGraphicsThreadEnabled(true);   // queued, not performed at once
    SmartPtr<CRootQueuedTask> task(new CRootQueuedTask());
    drawManager.AddTask(task.Get());
    EXPECT_EQ(drawManager.GetTaskCount(), 0u);
    EXPECT_EQ(m_Shell->GetRootWindow()->CallMessageCallback(MakeMWinMessage(0x403, 0), 0, 0), 1);
    EXPECT_EQ(drawManager.GetTaskCount(), 1u);
    drawManager.SetGraphicsThreadEnabled(false);
    drawManager.ReleaseAllTasks();
}
