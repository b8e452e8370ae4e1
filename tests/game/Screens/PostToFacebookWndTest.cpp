#include "game/Screens/PostToFacebookWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/Renderer/Handles/TexturePainterBuffer.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/FacebookPopupWnd.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/Shell/ShellSocialPosting.h"
#include "game/platform/FacebookService.h"
#include "game/processes/SocialPopupProcesses.h"
#include "platform/os/IniFile.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/platform/WebClientTestServer.h"
#include "tests/game/processes/ProcessTestShell.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const POST_DEFAULT_MESSAGE = "A moment from my game of Sundermoor.";
const char* const POST_PLACEHOLDER = "Say something about this picture...";
const char* const POST_TITLE_ERROR = "The picture could not be posted";

// The snapshot process queues its popup through the game's start screens.
class CPostPopupScreens : public IGameStartScreens
{
public:
    void QueuePopup(int32_t popupId) override { QueueGamePopup(popupId, nullptr, false); }
};

// The install's layouts and strings, the game's popup manager over a plain
// root holding both posting windows, the shell's processes, and the
// social-network service on one of the mock's scenarios with the shell's
// result handler (its browser pages recorded).
class PostToFacebookWndTest : public ::testing::Test
{
protected:
    PostToFacebookWndTest() : m_Popups(&m_Root)
    {
        const std::string folder = GetTestDataDir();
        ScanLayoutFolder((folder + "/Screens").c_str(), 0);
        GetStringTableManager().LoadFile((folder + "/Data/English/PostToFacebookWnd.str").c_str());
        GetStringTableManager().LoadFile((folder + "/Data/English/FacebookPopupWnd.str").c_str());
        m_Root.SetSize(1024, 768);
        SetOrvanePopupManager(&m_Popups);
        SetGameStartScreens(&m_Screens);
        m_Window = new PostToFacebookWnd(&m_Root);
        m_Popup = new FacebookPopupWnd(&m_Root);
        m_Image = m_Scratch.Path() + "/facebook_1.png";
        std::ofstream(m_Image) << "picture";
    }
    ~PostToFacebookWndTest() override
    {
        SetFacebookService(nullptr);
        SetGameStartScreens(nullptr);
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        MWin::ClearKeyboardFocus();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        // The draw manager's frame collects the picture's geometry buffers
        // in the game; no frame is drawn here.
        CollectTexturePainterBuffers();
        ClearLayoutCache();
        ClearLayoutFileIndex();
    }

    // A service on the scenario; with a stored token it signs in without the browser.
    void StartService(const std::string& scenario, bool storedToken)
    {
        const std::string store = m_Scratch.Path() + "/SocialPostingState.ini";
        if (storedToken) {
            platform::IniWriteString(store, "FacebookSettings", "FacebookUid", "install-7");
            platform::IniWriteString(store, "FacebookSettings", "FacebookUserAccessToken", "stored-token");
        }
        auto service = std::make_unique<CFacebookService>();
        const std::string base = m_Server.Url("/social/" + scenario);
        service->Configure(base + "/fbauth/getguid.aspx", base + "/fbauth/savedata.aspx",
                           base + "/fbauth/getauth.aspx", "-2", "-1", "123456789012345",
                           "0123456789abcdef0123456789abcdef", "1716");
        service->SetGraphAddresses(base + "/graph", base);
        ASSERT_TRUE(service->SetStoreFile(store));
        service->SetResultHandler(&OnShellSocialResult);
        service->SetBrowserOpener([this](const std::string& url) {
            m_Pages.push_back(url);
            return true;
        });
        SetFacebookService(std::move(service));
    }
    void SignIn()
    {
        GetFacebookService()->RefreshSignIn();
        RunFrames(3);
        ASSERT_EQ(GetFacebookService()->GetState(), 3);
    }

    // Frames as the shell runs them: the service takes its answers, the
    // processes run, the popups open.
    void RunFrames(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            if (CFacebookService* service = GetFacebookService(); service != nullptr && !service->IsIdle()) {
                service->WaitForRequests(10000);
            }
            if (CFacebookService* service = GetFacebookService()) {
                service->Update(0.05f);
            }
            m_Shell.Step(16);
            m_Popups.Update();
        }
    }

    // The screenshot offered as the shell's snapshot step offers it.
    void OfferSnapshot(CTextureWrapper* snapshot)
    {
        m_Shell.AddProcess(new FacebookSnapshotPopupProcess(snapshot, m_Image.c_str()));
        RunFrames(2);
    }
    void Press(classEditFieldWin* window, uint32_t control)
    {
        window->HandleMessage(window, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }
    void ExpectUsable(bool usable)
    {
        EXPECT_EQ(m_Window->IsControlDisabled(PostToFacebookWnd::CONTROL_POST), !usable);
        EXPECT_EQ(m_Window->IsControlDisabled(PostToFacebookWnd::CONTROL_CANCEL), !usable);
        const auto* field = dynamic_cast<const EntryField*>(m_Window->GetControl(PostToFacebookWnd::CONTROL_MESSAGE));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->IsReadOnly(), !usable);
    }
    const char* Title() const { return m_Window->GetStaticText(PostToFacebookWnd::CONTROL_TITLE); }
    std::string ButtonText() const
    {
        const MWin* button = m_Window->GetControl(PostToFacebookWnd::CONTROL_POST);
        return button != nullptr ? button->GetText() : "";
    }
    // The body of the last photo upload; empty when none was sent.
    std::string LastUpload()
    {
        std::string body;
        for (const SHttpMockRequest& request : m_Server.Server().GetRequests()) {
            if (request.path.find("/photos") != std::string::npos) {
                body = request.body;
            }
        }
        return body;
    }

    CScratchFolder m_Scratch;
    CWebClientTestServer m_Server;
    CProcessTestShell m_Shell;
    CPostPopupScreens m_Screens;
    MWin m_Root;
    COrvanePopupManager m_Popups;
    PostToFacebookWnd* m_Window = nullptr;   // the root's tree deletes both
    FacebookPopupWnd* m_Popup = nullptr;
    std::string m_Image;
    std::vector<std::string> m_Pages;
};
} // namespace

// Signed in, Post uploads at once; the message is "DefaultMessage" while the
// placeholder shows, never the placeholder. The result comes back as the
// post process: posted hides the window, a failure shows the error state.
TEST_F(PostToFacebookWndTest, AnUntouchedFieldPostsTheDefaultMessageAndTheResultReachesTheWindow)
{
    struct SCase { const char* name; const char* scenario; bool hidden; const char* title; };
    const SCase cases[] = {
        {"posted", "token", true, "Share Your Screenshot"},
        {"refused by the network", "notjson", false, POST_TITLE_ERROR},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartService(c.scenario, true);
        SignIn();
        OfferSnapshot(nullptr);
        ASSERT_FALSE(m_Window->IsHidden(false)) << "the layout is the install's";
        EXPECT_STREQ(Title(), "Share Your Screenshot");
        EXPECT_STREQ(m_Window->GetEntryFieldText(PostToFacebookWnd::CONTROL_MESSAGE), POST_PLACEHOLDER);
        EXPECT_EQ(m_Window->GetImagePath(), m_Image);

        Press(m_Window, PostToFacebookWnd::CONTROL_POST);
        EXPECT_STREQ(Title(), "Posting...");
        ExpectUsable(false);
        RunFrames(3);
        EXPECT_EQ(m_Window->IsHidden(false), c.hidden);
        EXPECT_STREQ(Title(), c.title);
        const std::string body = LastUpload();
        EXPECT_NE(body.find(POST_DEFAULT_MESSAGE), std::string::npos);
        EXPECT_EQ(body.find(POST_PLACEHOLDER), std::string::npos);
        if (!c.hidden) {
            EXPECT_EQ(ButtonText(), "Try Again");
            ExpectUsable(true);
        }
        m_Window->Hide(true);
    }
}

// The first focus on the field takes the placeholder away; later focus
// changes keep what was typed, and the typed text is what is posted.
TEST_F(PostToFacebookWndTest, TheFirstFocusEmptiesTheFieldOnceAndTheTypedTextIsPosted)
{
    StartService("token", true);
    SignIn();
    OfferSnapshot(nullptr);
    MWin* field = m_Window->GetControl(PostToFacebookWnd::CONTROL_MESSAGE);
    ASSERT_NE(field, nullptr);
    MWin::SetKeyboardFocus(field);
    EXPECT_STREQ(m_Window->GetEntryFieldText(PostToFacebookWnd::CONTROL_MESSAGE), "");
    EXPECT_FALSE(m_Window->IsPlaceholderShown());

    m_Window->SetEntryField(PostToFacebookWnd::CONTROL_MESSAGE, "Held the bridge", 0);
    MWin::ClearKeyboardFocus();
    MWin::SetKeyboardFocus(field);
    EXPECT_STREQ(m_Window->GetEntryFieldText(PostToFacebookWnd::CONTROL_MESSAGE), "Held the bridge");

    Press(m_Window, PostToFacebookWnd::CONTROL_POST);
    RunFrames(3);
    EXPECT_NE(LastUpload().find("Held the bridge"), std::string::npos);
    EXPECT_EQ(LastUpload().find(POST_DEFAULT_MESSAGE), std::string::npos);
}

// Post without a sign-in hides the window behind the sign-in popup; a
// time-out keeps the popup with its text; Cancel brings the window back in
// its error state with the typed message, and nothing was uploaded.
TEST_F(PostToFacebookWndTest, CancellingTheSignInShowsTheErrorStateWithTheTypedMessage)
{
    StartService("pending", false);
    OfferSnapshot(nullptr);
    MWin::SetKeyboardFocus(m_Window->GetControl(PostToFacebookWnd::CONTROL_MESSAGE));
    m_Window->SetEntryField(PostToFacebookWnd::CONTROL_MESSAGE, "Before the storm", 0);

    Press(m_Window, PostToFacebookWnd::CONTROL_POST);
    EXPECT_TRUE(m_Window->IsHidden(false));
    EXPECT_STREQ(Title(), "Signing In...");
    RunFrames(3);
    ASSERT_FALSE(m_Popup->IsHidden(false));
    EXPECT_STREQ(m_Popup->GetStaticText(FacebookPopupWnd::CONTROL_TITLE), "Please sign in in your web browser.");
    EXPECT_EQ(m_Pages.size(), 1u) << "the browser dialog opened";
    EXPECT_EQ(GetFacebookService()->GetState(), 2);

    OnShellSocialResult(ESocialResult::TIMED_OUT);
    EXPECT_FALSE(m_Popup->IsHidden(false));
    EXPECT_STREQ(m_Popup->GetStaticText(FacebookPopupWnd::CONTROL_TITLE), "The sign-in timed out.");

    Press(m_Popup, FacebookPopupWnd::CONTROL_BUTTON);
    EXPECT_TRUE(m_Popup->IsHidden(false));
    ASSERT_FALSE(m_Window->IsHidden(false));
    EXPECT_STREQ(Title(), POST_TITLE_ERROR);
    EXPECT_EQ(ButtonText(), "Try Again");
    ExpectUsable(true);
    EXPECT_STREQ(m_Window->GetEntryFieldText(PostToFacebookWnd::CONTROL_MESSAGE), "Before the storm");
    EXPECT_EQ(m_Popup->GetWaitingWindow(), nullptr);
    EXPECT_EQ(LastUpload(), "");
}

// A stored token signs in without the browser: the signed-in report closes
// the popup, the window shows again and uploads.
TEST_F(PostToFacebookWndTest, ASignInFromAStoredTokenClosesThePopupAndUploads)
{
    StartService("token", true);
    OfferSnapshot(nullptr);
    Press(m_Window, PostToFacebookWnd::CONTROL_POST);
    RunFrames(6);
    EXPECT_TRUE(m_Pages.empty());
    EXPECT_TRUE(m_Popup->IsHidden(false));
    EXPECT_TRUE(m_Window->IsHidden(false)) << "posted";
    EXPECT_FALSE(m_Window->IsSignInPending());
    EXPECT_NE(LastUpload().find(POST_DEFAULT_MESSAGE), std::string::npos);
}

// Without social settings nothing can sign in: Post brings the window back
// in its error state at once, without the popup, the browser or a request.
TEST_F(PostToFacebookWndTest, WithoutSettingsPostShowsTheErrorAndSendsNothing)
{
    CTestLog log;
    SetFacebookService(std::make_unique<CFacebookService>());
    OfferSnapshot(nullptr);
    Press(m_Window, PostToFacebookWnd::CONTROL_POST);
    RunFrames(2);
    EXPECT_FALSE(m_Window->IsHidden(false));
    EXPECT_STREQ(Title(), POST_TITLE_ERROR);
    EXPECT_TRUE(m_Popup->IsHidden(false));
    EXPECT_TRUE(m_Pages.empty());
    EXPECT_TRUE(m_Server.Server().GetRequests().empty());
    EXPECT_EQ(log.Count("WARNING: PostOrSignIn: social posting is not set up"), 1u);
}

// A second screenshot takes the picture's place and the first is let go:
// only the window and its picture still hold the second.
TEST_F(PostToFacebookWndTest, ASecondScreenshotReplacesTheFirstAndReleasesIt)
{
    SmartPtr<CTextureWrapper> first(new CTextureWrapper());
    first->SetName("Snapshot_1");
    SmartPtr<CTextureWrapper> second(new CTextureWrapper());
    second->SetName("Snapshot_2");
    const int32_t alone = first->GetRefCount();
    OfferSnapshot(first.Get());
    ASSERT_EQ(m_Window->GetSnapshot(), first.Get());
    auto* picture = dynamic_cast<classEFFrame*>(m_Window->GetControl(PostToFacebookWnd::CONTROL_IMAGE));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetPictureFile(), "Snapshot_1");
    const int16_t x = picture->GetX();
    const int16_t y = picture->GetY();

    OfferSnapshot(second.Get());
    EXPECT_EQ(m_Window->GetSnapshot(), second.Get());
    EXPECT_EQ(picture->GetPictureFile(), "Snapshot_2");
    EXPECT_EQ(first->GetRefCount(), alone) << "the window and its picture let the first go";
    EXPECT_GT(second->GetRefCount(), alone);
    EXPECT_EQ(picture->GetX(), x);
    EXPECT_EQ(picture->GetY(), y);
}
