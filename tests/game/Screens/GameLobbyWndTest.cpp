/*
 * Runs the game lobby, the chat dialog and their static text helpers against a multiplayer client
 * that has no connection. The fixture fills the client's local record and opens the lobby through
 * the popup queue. Incoming chat is packed into bytes and handed to the client as a received
 * packet, and a window shows the line once it is visible and takes it from the client. The lobby's
 * player rows are likewise built from the client's state, so a change there needs a refresh to be
 * seen.
 */
#include "game/Screens/GameLobbyWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "game/AI/AIPlayerData.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/ChatDialogWnd.h"
#include "game/Screens/LobbyPlayerEntryWnd.h"
#include "game/Shell/GameSettings.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "game/multiplayer/PlayerMPData.h"
#include "platform/net/BitStream.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The install's layouts and texts, the game constants, the game's popup
// manager over a plain root, and a client that was never started: no
// engine, no service, a local record of its own.
class GameLobbyWndTest : public ::testing::Test
{
protected:
    // Order matters here: layouts, texts and constants are in place before any window needs them,
    // the local user is set up before its record is filled, and the lobby is created last.
    GameLobbyWndTest() : m_Manager(&m_Root)
    {
        const std::string folder = GetTestDataDir();
        ScanLayoutFolder((folder + "/Screens").c_str(), 0);
        for (const char* table : {"GameLobbyWnd", "ChatDialogWnd", "MultiplayerClient"}) {
            GetStringTableManager().LoadFile((folder + "/Data/English/" + table + ".str").c_str());
        }
        m_Defs = CreateGlobalDefs();
        // No definitions file is read, so the player limit is set by hand.
        m_Defs->MaxPlayersInMultiplayerGame = 16;
        // The chat dialog's expected position is worked out from this size.
        m_Root.SetSize(1024, 768);
        SetOrvanePopupManager(&m_Manager);
        m_Client.SetQuickMatch(0);
        m_Client.SetUpLocalUser();
        m_Client.GetLocalRecord()->SetServicePlayerID(5);
        m_Client.GetLocalRecord()->SetPlayerName("Ann");
        m_Client.GetLocalRecord()->SetAllyID(1);
        m_Lobby = new CGameLobbyWnd(&m_Root);
    }
    // Takes things down from the users to what they use. The windows are deleted while the client
    // and the constants still exist, and the layout caches go only after the windows.
    ~GameLobbyWndTest() override
    {
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        // Window deletions may be put off to a list; running it now finishes them before the
        // caches and constants go.
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        m_Defs->Release();
        ReleaseGlobalDefs();
    }

    // The lobby as popup kind 13 opens it.
    void OpenLobby()
    {
        // Queuing only records the request; the manager's update is what brings the lobby up.
        QueueGamePopup(13, nullptr, false);
        m_Manager.Update();
        // An ASSERT in a helper leaves only the helper, so the calling test goes on even when the
        // lobby did not open.
        ASSERT_FALSE(m_Lobby->IsHidden(false)) << "the layout is the install's";
    }

    // One received chat line as the game server passes it on.
    void ReceiveChat(uint8_t messageId, const char* text)
    {
        // Builds the line as it would arrive over the network: the header is written to a bit
        // stream under the given message id, copied out as bytes, and passed to the client's
        // normal packet handling.
        COrvaneChatMsgHeader header(text);
        CBitStream stream;
        header.Write(stream, messageId, false);
        std::vector<uint8_t> bytes(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
        Packet packet;
        packet.data = bytes.data();
        // The bit size is counted from whole bytes, so 20 bytes give 160 bits, with any unused
        // bits of the last byte included.
        packet.length = uint32_t(bytes.size());
        packet.bitSize = packet.length * 8;
        m_Client.HandlePacket(&packet);
        // The bytes belong to the vector, so the packet lets go of them before it is destroyed.
        packet.data = nullptr;
    }

    // Delivers a single tick by hand, since no message loop runs in the tests.
    void Tick(MWin* window) { window->CallMessageCallback(MakeMWinMessage(MWIN_TICK, 0), 20, 0); }

    // Makes a null text comparable: building a std::string from null is undefined, and "(null)"
    // stays distinct from an empty text.
    static std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }

    MWin m_Root;
    COrvanePopupManager m_Manager;
    CMultiplayerClient m_Client;
    COrvaneDefs* m_Defs = nullptr;
    CGameLobbyWnd* m_Lobby = nullptr;   // the root's tree deletes it
};

// Fields are given as text and read back converted: the id "900" shows up in the lobby row as the
// number 900, and team 2 as ally number 2.
CAIPlayerData* MakeComputerPlayer(const char* name, const char* id)
{
    auto* computer = new CAIPlayerData();
    computer->SetKeepAlive(0);   // the test's own: gone at the last release
    computer->SetField("DisplayName", name);
    computer->SetField("ID", id);
    computer->SetTeamValue(2);
    return computer;
}
} // namespace

TEST_F(GameLobbyWndTest, PopupKindOpensTheLobbyWithTheLocalPlayerAComputerAndTheHostsClosedPlace)
{
    // Set before the lobby opens, as the closed place and the Options button depend on it.
    m_Client.SetLocalHost(1);
    CAIPlayerData* computer = MakeComputerPlayer("Rook", "900");
    m_Client.AddComputerPlayer(computer);
    OpenLobby();
    // One place: the local player and the computer fill it and one more;
    // the host alone sees a place to open.
    ASSERT_EQ(m_Lobby->GetShownRowCount(), 3u);
    // Rows come in a fixed order: the local player at 0, the computer at 1, the closed place at 2.
    const CLobbyPlayerEntryWnd* local = m_Lobby->GetShownRow(0);
    EXPECT_TRUE(local->IsLocal());
    EXPECT_EQ(Text(local->GetStaticText(CLobbyPlayerEntryWnd::CONTROL_NAME)), "Ann");
    EXPECT_FALSE(local->IsControlDisabled(CLobbyPlayerEntryWnd::CONTROL_READY)) << "the local row's check box";
    const CLobbyPlayerEntryWnd* ai = m_Lobby->GetShownRow(1);
    EXPECT_TRUE(ai->IsComputer());
    EXPECT_TRUE(ai->IsReady());
    EXPECT_EQ(ai->GetPlayerId(), 900u);
    EXPECT_EQ(ai->GetAllyNumber(), 2);
    EXPECT_EQ(Text(ai->GetStaticText(CLobbyPlayerEntryWnd::CONTROL_NAME)), "Rook");
    EXPECT_TRUE(ai->IsControlDisabled(CLobbyPlayerEntryWnd::CONTROL_READY));
    const CLobbyPlayerEntryWnd* closed = m_Lobby->GetShownRow(2);
    EXPECT_TRUE(closed->IsClosed());
    EXPECT_EQ(Text(closed->GetStaticText(CLobbyPlayerEntryWnd::CONTROL_CLOSED)), "Closed");
    // A closed place shows its button and label in place of a player's name.
    EXPECT_FALSE(closed->IsControlHidden(CLobbyPlayerEntryWnd::CONTROL_CLOSED_BUTTON));
    EXPECT_TRUE(closed->IsControlHidden(CLobbyPlayerEntryWnd::CONTROL_NAME));
    EXPECT_FALSE(m_Lobby->IsControlHidden(CGameLobbyWnd::CONTROL_OPTIONS)) << "the host's Options";

    // Not the host: no place to open, no Options.
    m_Client.SetLocalHost(0);
    // Changing the host flag does not by itself update an open lobby in this test; the refresh
    // rebuilds the rows, and the three become two without the closed place.
    m_Lobby->Refresh();
    EXPECT_EQ(m_Lobby->GetShownRowCount(), 2u);
    EXPECT_TRUE(m_Lobby->IsControlHidden(CGameLobbyWnd::CONTROL_OPTIONS));
    // Takes the computer out of the client again by its id; the 1 reports that it was found. The
    // pointer made above is not used after this.
    EXPECT_EQ(m_Client.RemoveAIPlayer(900, 0), 1);
}

TEST_F(GameLobbyWndTest, ReceivedLinesReachTheShownChatAndAnEmptyEntrySendsNothing)
{
    OpenLobby();
    ReceiveChat(MP_MSG_LOBBY_CHAT_MSG, "[Bo]: Hello from bo");
    Tick(m_Lobby);
    // The search below needs a real string, so a null log ends the test here.
    ASSERT_NE(m_Lobby->GetChatLogText(), nullptr);
    EXPECT_NE(std::strstr(m_Lobby->GetChatLogText(), "[Bo]: Hello from bo"), nullptr);

    // An empty entry sends nothing; a line the client could not send (no
    // game server, no service) is not shown as said.
    m_Lobby->SetEntryField(CGameLobbyWnd::CONTROL_CHAT_ENTRY, "", 0);
    // 0 means that nothing was sent. An empty entry and a failed send both return it, so the
    // result alone does not tell them apart.
    EXPECT_EQ(m_Lobby->SendChatLine(), 0);
    m_Lobby->SetEntryField(CGameLobbyWnd::CONTROL_CHAT_ENTRY, "unsent", 0);
    EXPECT_EQ(m_Lobby->SendChatLine(), 0);
    EXPECT_EQ(std::strstr(m_Lobby->GetChatLogText(), "unsent"), nullptr);
    // The entry is emptied even though the line could not be sent, so the typed text is not kept
    // for another try.
    EXPECT_EQ(Text(m_Lobby->GetEntryFieldText(CGameLobbyWnd::CONTROL_CHAT_ENTRY)), "");

    // Leaving clears the chat and asks for the game list.
    m_Lobby->Leave();
    EXPECT_TRUE(m_Lobby->IsHidden(false));
    // Expects an empty log and not a null one, which would read as "(null)".
    EXPECT_EQ(Text(m_Lobby->GetChatLogText()), "");
}

TEST_F(GameLobbyWndTest, TheChatDialogTakesTheLinesWhileShown)
{
    // Belongs to the root, whose tree deletes it with the lobby. The lobby is never opened in this
    // test, so it does not compete for the line.
    CChatDialogWnd* chat = new CChatDialogWnd(&m_Root);
    // The layout has to be loaded first, because the width and height used below come from it.
    ASSERT_NE(chat->PollResources(), 0) << "the layout is the install's";
    // At the right edge, half way down.
    EXPECT_EQ(chat->GetX(), 1024 - chat->GetWidth() - CChatDialogWnd::RIGHT_MARGIN);
    // Centred with whole-number halves: a dialog 200 high would sit at 384 - 100 = 284.
    EXPECT_EQ(chat->GetY(), 768 / 2 - chat->GetHeight() / 2);
    ReceiveChat(MP_MSG_GAME_CHAT, "<Bo> attack at dawn");
    Tick(chat);
    EXPECT_EQ(std::strstr(Text(chat->GetChatLogText()).c_str(), "attack"), nullptr) << "hidden, it takes none";
    chat->Show();
    ASSERT_FALSE(chat->IsHidden(false));
    // No second tick is needed: the line received while the dialog was hidden has been kept, and
    // Show fetches it.
    EXPECT_NE(std::strstr(Text(chat->GetChatLogText()).c_str(), "<Bo> attack at dawn"), nullptr);
    chat->SetEntryField(CChatDialogWnd::CONTROL_ENTRY, "", 0);
    EXPECT_EQ(chat->SendChatLine(), 0);
}

TEST(GameLobbyTexts, TheTurnTimerTextFollowsTheSettings)
{
    // This test has no fixture, so it loads the one table it needs itself.
    GetStringTableManager().LoadFile((std::string(GetTestDataDir()) + "/Data/English/MultiplayerClient.str").c_str());
    SmartPtr<CGameSettings> timed(new CGameSettings());
    // The time is in milliseconds and the second argument switches the timer on, so 25000 with 1
    // reads as 25 seconds.
    timed->SetTurnTimer(25000, 1);
    SmartPtr<CGameSettings> untimed(new CGameSettings());
    untimed->SetTurnTimer(25000, 0);
    // Without settings the text falls back to a 10 second turn and not to the untimed wording.
    EXPECT_EQ(CGameLobbyWnd::GetTurnTimerText(nullptr), "Each turn lasts 10 seconds.");
    EXPECT_EQ(CGameLobbyWnd::GetTurnTimerText(timed.Get()), "Each turn lasts 25 seconds.");
    // The switch decides before the time does: the same 25000 with 0 gives no limit.
    EXPECT_EQ(CGameLobbyWnd::GetTurnTimerText(untimed.Get()), "Turns have no time limit.");
}

TEST(GameLobbyTexts, ChatLinesGoByTheServiceTheLobbyOrTheGame)
{
    // An id of 0 stands for no game message at all, for lines that go through the service's
    // channel.
    struct SCase { const char* name; int connected; int started; uint8_t messageId; };
    // Whether the game has started matters only with a game server: both unconnected cases give 0,
    // while the connected ones differ between lobby and game chat.
    const SCase cases[] = {
        {"no game server: the service's channel", 0, 0, 0},
        {"no game server, started",               0, 1, 0},
        {"in the lobby",                          1, 0, MP_MSG_LOBBY_CHAT_MSG},
        {"in the game",                           1, 1, MP_MSG_GAME_CHAT},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CMultiplayerClient::GetChatMessageId(c.connected, c.started), c.messageId);
    }
}
