/*
 * Runs the password dialog, the join and auto-login prompts and the game list window against an
 * online service in the same process. Tests mostly queue a popup id with its data, call Update on
 * the popup manager until the window shows, then fake the answer through button, key or message
 * handlers. Results are read back from the shell game context, the client, the preferences, the
 * controls and the popup queue. The context and the popup manager pointer are global, so the
 * fixture resets them around each test. Within one test they carry over, which makes the order of
 * cases matter.
 */
#include "game/Screens/PasswordDialogWnd.h"

#include "platform/online/OnlineService.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/StringTableManager.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Screens/MessageBoxNameWnd.h"
#include "game/Screens/MessageBoxWnd.h"
#include "game/Screens/MultiplayerGameListWnd.h"
#include "game/Screens/MultiplayerPrompts.h"
#include "game/Shell/GameContext.h"
#include "game/multiplayer/AvailableGameMsgData.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "tests/TestPaths.h"
#include "tests/platform/os/ScratchFolder.h"
#include "tools/onlineservice/ServiceServer.h"
#include "tools/onlineservice/ServiceState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
const char* const PASSWORD_SERVICE_KEY = "password-test-key";

// bo, and one game behind the password "rivers".
const char* const PASSWORD_ACCOUNTS = R"({
  "users": [ { "user": "bo", "password": "bo-pass", "playerId": 6, "nick": "Bo" } ],
  "games": [ { "gameId": 8, "name": "Locked", "mapName": "Vale", "mapId": 1, "maxPlayers": 2, "creatorId": 5,
               "password": "rivers" } ]
})";

// The local online service in process with bo logged in, the client, the
// install's layouts and strings, and the game's popup manager over a plain
// root holding the dialog: the dialog, the client's prompts and the game
// list's road to the service.
class PasswordDialogWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_State.LoadAccounts(PASSWORD_ACCOUNTS, &error)) << error;
        m_State.SetKey(PASSWORD_SERVICE_KEY);
        m_State.SetGameServer("127.0.0.1", 4100);
        ASSERT_TRUE(m_Server.Start(0));
        // The server is started with port 0 and asked for its port afterwards, so the address can
        // be built only once Start has succeeded. The string is a named local because the pointer
        // from c_str() must still be valid when the client library is initialised below.
        const std::string address = "127.0.0.1:" + std::to_string(m_Server.GetPort());
        SQLNInitializeData data;
        data.serviceAddress = address.c_str();
        ASSERT_NE(QLNInitializeClientExA("QLN_ORVANE", PASSWORD_SERVICE_KEY, &data), 0);
        ASSERT_NE(QLNClientLoginA("bo", "bo-pass"), 0);

        const std::string folder = GetTestDataDir();
        ScanLayoutFolder((folder + "/Screens").c_str(), 0);
        GetStringTableManager().LoadFile((folder + "/Data/English/PasswordDialogWnd.str").c_str());
        GetStringTableManager().LoadFile((folder + "/Data/English/MultiplayerGameListWnd.str").c_str());
        GetStringTableManager().LoadFile((folder + "/Data/English/MessageBoxWnd.str").c_str());
        m_Root.SetSize(1024, 768);
        // QueueGamePopup takes no manager argument, so requests reach m_Popups through this global
        // pointer. It has to be set before a test queues anything.
        SetOrvanePopupManager(&m_Popups);
        CGameContext& context = GetShellGameContext();
        context.BeginGame();
        // The password and game number start out empty and 0, so a later check for those values
        // shows that nothing was joined in this test.
        context.SetGamePassword(nullptr);
        context.SetMultiplayerGameNumber(0);
        m_Client = std::make_unique<CMultiplayerClient>();
        m_Client->SetUpLocalUser();
        m_Dialog = new CPasswordDialogWnd(&m_Root);
    }

    void TearDown() override
    {
        // The client object goes first, then the online library, then the server, the reverse of
        // the order in which SetUp brought them up.
        m_Client.reset();
        QLNUninitializeClient();
        m_Server.Stop();
        // m_Popups is a member and dies with the fixture, so the global pointer must not outlive
        // it.
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        CGameContext& context = GetShellGameContext();
        context.SetMultiplayerHost(false);
        context.SetMultiplayerGameNumber(0);
        context.SetGamePassword(nullptr);
        context.EndGame(0);
    }

    // The listed game, as the game list hands it over: only its password flag.
    static SmartPtr<CAvailableGameMsgData> LockedGame()
    {
        SmartPtr<CAvailableGameMsgData> entry(new CAvailableGameMsgData());
        // The id, name and port repeat those given to the service in SetUp. A join ends with game
        // number 8 because of this id.
        entry->SetGameID(8);
        entry->SetGameName("Locked");
        // The flag is 1 but the text is null, so the right password has to come from what a test
        // types.
        entry->SetPassword(1, nullptr);
        entry->SetHostAddress("127.0.0.1", 4100);
        return entry;
    }

    // The dialog opened through its popup kind, as the game list opens it.
    void OpenFor(CAvailableGameMsgData* game)
    {
        // The game is passed as a bare pointer. Callers keep their own SmartPtr to it for the
        // whole test.
        QueueGamePopup(16, game, false);
        m_Popups.Update();
        m_Popups.Update();
    }

    void Type(const char* password) { m_Dialog->SetEntryField(CPasswordDialogWnd::CONTROL_PASSWORD, password, 0); }

    // Members are built in this order and destroyed in reverse: m_State must stay above m_Server,
    // and m_Root above m_Popups, since the later one is constructed from the earlier.
    CServiceState m_State;
    COnlineServiceServer m_Server{m_State};
    MWin m_Root;
    COrvanePopupManager m_Popups{&m_Root};
    // Held by pointer so that SetUp can create it after the login and TearDown can destroy it
    // before the online library is shut down.
    std::unique_ptr<CMultiplayerClient> m_Client;
    CPasswordDialogWnd* m_Dialog = nullptr;   // the root's tree deletes it
};
} // namespace

TEST_F(PasswordDialogWndTest, AWrongPasswordKeepsTheDialogWithItsTextAndTheRightOneJoins)
{
    SmartPtr<CAvailableGameMsgData> game = LockedGame();
    OpenFor(game.Get());
    ASSERT_FALSE(m_Dialog->IsHidden(false)) << "the layout is the install's";
    EXPECT_STREQ(m_Dialog->GetStaticText(CPasswordDialogWnd::CONTROL_TITLE), "Join a Protected Game");
    EXPECT_TRUE(m_Dialog->IsControlHidden(CPasswordDialogWnd::CONTROL_INCORRECT_PASSWORD));

    Type("wrong");
    m_Dialog->OnButton(CPasswordDialogWnd::CONTROL_DONE);
    m_Popups.Update();
    EXPECT_FALSE(m_Dialog->IsHidden(false));
    EXPECT_FALSE(m_Dialog->IsControlHidden(CPasswordDialogWnd::CONTROL_INCORRECT_PASSWORD));
    EXPECT_STREQ(m_Dialog->GetStaticText(CPasswordDialogWnd::CONTROL_INCORRECT_PASSWORD),
                 "Incorrect password. Please try again.");
    // A refusal empties the password field but keeps the game's name and record, so the player can
    // retype at once.
    EXPECT_STREQ(m_Dialog->GetEntryFieldText(CPasswordDialogWnd::CONTROL_PASSWORD), "");
    EXPECT_STREQ(m_Dialog->GetEntryFieldText(CPasswordDialogWnd::CONTROL_NAME), "Locked");
    EXPECT_EQ(m_Dialog->GetGame(), game.Get());
    EXPECT_EQ(GetShellGameContext().GetGamePassword(), "") << "a refused password is not kept";
    // The service's second request is the one shown: nothing waits behind it.
    EXPECT_EQ(m_Popups.GetQueueLength(), 1u);
    EXPECT_EQ(GetShellGameContext().GetMultiplayerGameNumber(), 0);

    Type("rivers");
    m_Dialog->OnButton(CPasswordDialogWnd::CONTROL_DONE);
    // No Update is run after the button: the join is complete, and the dialog hidden, when
    // OnButton returns.
    EXPECT_TRUE(m_Dialog->IsHidden(false));
    EXPECT_EQ(GetShellGameContext().GetMultiplayerGameNumber(), 8);
}

TEST_F(PasswordDialogWndTest, CancellingAJoinReturnsToTheGameList)
{
    SmartPtr<CAvailableGameMsgData> game = LockedGame();
    OpenFor(game.Get());
    ASSERT_FALSE(m_Dialog->IsHidden(false));
    // The right password is typed before cancelling, so the empty password and number 0 below come
    // from the cancel and not from a refusal.
    Type("rivers");
    m_Dialog->OnButton(CPasswordDialogWnd::CONTROL_CANCEL);
    EXPECT_TRUE(m_Dialog->IsHidden(false));
    EXPECT_EQ(GetShellGameContext().GetGamePassword(), "");
    EXPECT_EQ(GetShellGameContext().GetMultiplayerGameNumber(), 0);
    // Guards the index below: with an empty queue, length minus 1 would not be a valid position.
    ASSERT_GE(m_Popups.GetQueueLength(), 1u);
    EXPECT_EQ(m_Popups.GetRequestAt(m_Popups.GetQueueLength() - 1).m_PopupId, 14);
}

TEST_F(PasswordDialogWndTest, TheJoinPromptJoinsOnlyWithATypedText)
{
    struct SCase
    {
        const char* name;
        const char* text;
        int32_t result;
        int joined;
    };
    const SCase cases[] = {
        {"no text", nullptr, MESSAGE_BOX_RESULT_ACCEPT, 0},
        {"nothing typed", "", MESSAGE_BOX_RESULT_ACCEPT, 0},
        {"cancelled", "rivers", MESSAGE_BOX_RESULT_CANCEL, 0},
        {"typed", "rivers", MESSAGE_BOX_RESULT_ACCEPT, 1},
    };
    // The game number is not reset between cases, so the joining case must stay last. Placed
    // earlier, its 8 would still be there when a later case expects 0.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The SmartPtr returned by LockedGame() is gone at the end of this statement, so the
        // prompt must hold its own reference or copy what Answer needs.
        SmartPtr<CJoinGamePrompt> prompt(new CJoinGamePrompt("The game is full.", LockedGame().Get()));
        EXPECT_EQ(prompt->GetMessageText(), "The game is full.");
        EXPECT_EQ(prompt->GetTitle(), "Online Game");
        EXPECT_EQ(prompt->Answer(c.text, c.result), c.joined);
        EXPECT_EQ(GetShellGameContext().GetMultiplayerGameNumber(), c.joined != 0 ? 8 : 0);
    }
}

TEST_F(PasswordDialogWndTest, OnlyYesToTheAutoLoginPromptTurnsAutoLoginOn)
{
    struct SCase
    {
        const char* name;
        int32_t result;
        int32_t autoLogin;
    };
    // RESULT_OK is expected to leave auto-login at 0: the prompt looks for the yes result in
    // particular, not for just any confirmation.
    const SCase cases[] = {
        {"OK of the plain box", CMessageBoxWnd::RESULT_OK, 0},
        {"cancelled", CMessageBoxWnd::RESULT_CANCEL, 0},
        {"yes", MESSAGE_BOX_RESULT_YES, 1},
    };
    CScratchFolder folder;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file name, so the yes case stays last and no later case can read its
        // 1 back.
        SetPrefs(std::make_unique<CPrefs>(folder.File("Prefs.ini"), 0));
        m_Client->SetAutoLogin(0, 0);
        SmartPtr<CAutoLoginPrompt> prompt(new CAutoLoginPrompt());
        EXPECT_EQ(prompt->GetWaitForResult(), 1);
        prompt->OnMessageBoxResult(nullptr, 0, c.result);
        EXPECT_EQ(m_Client->GetAutoLogin(), c.autoLogin);
        // The default is 0, so the refusing cases pass whether the key was written as 0 or not
        // written at all.
        EXPECT_EQ(GetPrefs()->GetInt("GameOptions", "AutoLogin", 0), c.autoLogin);
    }
    // Drops the preferences while the scratch folder holding their file still exists; the folder
    // is destroyed at the end of the scope.
    SetPrefs(nullptr);
}

TEST_F(PasswordDialogWndTest, TheAutoLoginPromptIsAQuestionOfTheMessageBox)
{
    enum EAnswer
    {
        YES_BUTTON,
        NO_BUTTON,
        KEY_Y,
        ESCAPE
    };
    struct SCase
    {
        const char* name;
        EAnswer answer;
        int32_t autoLogin;
    };
    const SCase cases[] = {
        {"Yes", YES_BUTTON, 1},
        {"No", NO_BUTTON, 0},
        {"the key Y", KEY_Y, 1},
        {"Esc", ESCAPE, 0},
    };
    auto* box = new CMessageBoxWnd(&m_Root);
    CScratchFolder folder;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case its own preferences: a Yes before would be read back.
        SetPrefs(std::make_unique<CPrefs>(folder.File(std::string(c.name) + ".ini"), 0));
        m_Client->SetAutoLogin(0, 0);
        SmartPtr<CAutoLoginPrompt> prompt(new CAutoLoginPrompt());
        QueueGamePopup(61, prompt.Get(), false);
        m_Popups.Update();
        ASSERT_FALSE(box->IsHidden(false)) << "the layout is the install's";
        // The prompt relabels the box's OK and Cancel controls. A click on OK must then reach the
        // prompt as the yes result, since a plain OK would leave auto-login off.
        EXPECT_STREQ(box->GetControl(CMessageBoxWnd::CONTROL_OK)->GetText(), "Yes");
        EXPECT_STREQ(box->GetControl(CMessageBoxWnd::CONTROL_CANCEL)->GetText(), "No");
        EXPECT_FALSE(box->IsControlHidden(CMessageBoxWnd::CONTROL_CANCEL));
        switch (c.answer) {
        case YES_BUTTON:
            box->HandleMessage(box, MakeMWinMessage(MWIN_BUTTON_CLICKED, CMessageBoxWnd::CONTROL_OK), 0, 0);
            break;
        case NO_BUTTON:
            box->HandleMessage(box, MakeMWinMessage(MWIN_BUTTON_CLICKED, CMessageBoxWnd::CONTROL_CANCEL), 0, 0);
            break;
        case KEY_Y:
            // The key cases call the box's handlers directly instead of sending a key message, so
            // the mapping from key to handler is not covered here.
            box->OnResult3(box, 0, 0);
            break;
        case ESCAPE:
            box->OnCancel(box, 0, 0);
            break;
        }
        EXPECT_TRUE(box->IsHidden(false));
        EXPECT_EQ(m_Client->GetAutoLogin(), c.autoLogin);
        EXPECT_EQ(GetPrefs()->GetInt("GameOptions", "AutoLogin", 0), c.autoLogin);
        // The answered request leaves the queue, so the next case starts from an empty one with
        // the same box.
        m_Popups.Update();
        EXPECT_EQ(m_Popups.GetQueueLength(), 0u);
    }
    SetPrefs(nullptr);
}

TEST_F(PasswordDialogWndTest, TheJoinPromptsPasswordTypedIntoTheNameBoxReachesTheJoin)
{
    auto* box = new CMessageBoxNameWnd(&m_Root);
    // Cancel first: nothing joins and the typed text is not kept.
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        SmartPtr<CJoinGamePrompt> prompt(new CJoinGamePrompt("The game is full.", LockedGame().Get()));
        QueueGamePopup(63, prompt.Get(), false);
        m_Popups.Update();
        ASSERT_FALSE(box->IsHidden(false)) << "the layout is the install's";
        EXPECT_STREQ(box->GetStaticText(CMessageBoxNameWnd::CONTROL_TITLE), "Online Game");
        EXPECT_STREQ(box->GetControl(CMessageBoxNameWnd::CONTROL_OK)->GetText(), "Accept");
        EXPECT_FALSE(box->IsControlHidden(CMessageBoxNameWnd::CONTROL_CANCEL));
        // This also holds on the second pass, although the first typed into the same box: opening
        // it clears the field.
        EXPECT_STREQ(box->GetEntryFieldText(CMessageBoxNameWnd::CONTROL_VALUE), "");
        box->SetEntryField(CMessageBoxNameWnd::CONTROL_VALUE, "rivers", 0);
        if (accept) {
            box->HandleMessage(box, MakeMWinMessage(MWIN_BUTTON_CLICKED, CMessageBoxNameWnd::CONTROL_OK), 0, 0);
        } else {
            box->OnCancel(box, 0, 0);
        }
        EXPECT_TRUE(box->IsHidden(false));
        // Accepting stores the typed text as the game password, while cancelling leaves it empty.
        // The accepting pass comes second because neither value is reset in between.
        EXPECT_EQ(GetShellGameContext().GetGamePassword(), accept ? "rivers" : "");
        EXPECT_EQ(GetShellGameContext().GetMultiplayerGameNumber(), accept ? 8 : 0)
            << "joined on the service with the typed password";
        m_Popups.Update();
        EXPECT_EQ(m_Popups.GetQueueLength(), 0u);
    }
}

TEST_F(PasswordDialogWndTest, TheGameListTalksInTheLobbyChannelOnlyWhileShown)
{
    auto* list = new CMultiplayerGameListWnd(&m_Root);
    QueueGamePopup(14, nullptr, false);
    m_Popups.Update();
    m_Popups.Update();
    ASSERT_FALSE(list->IsHidden(false));
    EXPECT_EQ(m_Client->IsInLobbyChannel(), 1);
    const MWin* log = list->GetControl(CMultiplayerGameListWnd::CONTROL_CHAT_LOG);
    ASSERT_NE(log, nullptr);
    // The service's reader thread hands the line to the client; the list
    // takes it on its next tick.
    CMultiplayerClient::OnLobbyChatMessage("#orvane_lobby", "Ann", "Ann: hello\r");
    list->HandleMessage(list, MakeMWinMessage(MWIN_TICK, 0), 10, 0);
    // The carriage return that ended the incoming line appears as a newline in the log.
    EXPECT_EQ(std::string(log->GetText()), "Ann: hello\n");

    list->Hide(true);
    EXPECT_EQ(m_Client->IsInLobbyChannel(), 0);
    // Hiding leaves the channel and empties the log, yet the control itself remains, so the
    // pointer taken earlier is still good.
    EXPECT_EQ(std::string(log->GetText()), "");
    CMultiplayerClient::OnLobbyChatMessage("#orvane_lobby", "Ann", "Ann: too late");
    // A line arriving after the channel was left is not stored, so it cannot turn up when the list
    // is next shown.
    EXPECT_TRUE(m_Client->TakeLobbyChatLines().empty());
}
