/*
 * Exercises how the client seats computer players and how it lists, saves and loads games kept on
 * the service. Most service tests run the project's own service in process and compare the
 * client's view with the service's state; the paging test uses a small scripted service that fails
 * on a chosen page. The fixture redirects the user folder to a scratch folder and installs a save
 * manager there, so files written by a load stay inside it. A hosted game needs three things in
 * step, which HostServiceGame sets: the record on the service, the game number in the shared
 * context and the client's host flag. TearDown puts that shared state back, because it outlives
 * the client.
 */
#include "game/multiplayer/MultiplayerClient.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MessageData.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "game/AI/AIPlayerData.h"
#include "game/OrvanePopupManager.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/multiplayer/MPSaveGameMsgData.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "game/multiplayer/MultiplayerPlayerFunctors.h"
#include "platform/net/BitStream.h"
#include "platform/net/NetTypes.h"
#include "platform/online/OnlineService.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/online/LoopbackLineService.h"
#include "tests/platform/os/ScratchFolder.h"
#include "tools/onlineservice/ServiceServer.h"
#include "tools/onlineservice/ServiceState.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <pugixml.hpp>

namespace
{
const char* const SG_SERVICE_KEY = "saved-games-test-key";
// No games are listed at the start, so any game a test finds on the service is one it created.
const char* const SG_ACCOUNTS = R"({
  "users": [ { "user": "bo", "password": "bo-pass", "playerId": 6, "nick": "Bo" } ],
  "games": []
})";

// A computer player's record as the host sends it.
std::vector<uint8_t> SgAIRecord(const char* name, int32_t id, int32_t team)
{
    CAIPlayerData computer;
    computer.SetKeepAlive(0);
    // Fields are set by name and as text, so the number is converted first; the team goes through
    // its own setter as a number.
    computer.SetField("DisplayName", name);
    computer.SetField("ID", std::to_string(id).c_str());
    computer.SetField("Level", "2");
    computer.SetTeamValue(team);
    CSaveArchive archive("AIPlayer", GetSaveVersion(), GAME_BUILD_NUMBER, 1);
    computer.Save(&archive);
    // The archive lends its buffer and keeps ownership, so the bytes are copied into the result
    // before the archive goes out of scope.
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// The id travels beside the record and not just inside it, which lets a test send an empty or
// broken record that still names a player, as with 902 below.
SMPAddAIPlayerBody SgAddBody(uint32_t id, std::vector<uint8_t> record)
{
    SMPAddAIPlayerBody body;
    body.servicePlayerId = id;
    body.record = std::move(record);
    return body;
}

// A packet over the bytes (borrowed), as the engine hands it over.
Packet SgPacket(std::vector<uint8_t>& bytes)
{
    // The packet points into the vector, so the vector must outlive it and must not be resized
    // meanwhile. The size is given in bytes and in bits: 7 bytes make 56 bits.
    Packet packet;
    packet.data = bytes.data();
    packet.length = uint32_t(bytes.size());
    packet.bitSize = packet.length * 8;
    return packet;
}

// A visitor for ForEachPlayer that keeps the computer players' names in the order visited and
// passes over the human players.
class CSgComputerNames : public IMultiplayerPlayerDataFunctorHelper
{
public:
    void OnAIPlayerData(CAIPlayerData* player) override { names.push_back(player->GetDisplayName()); }
    void OnPlayerData(CPlayerMPData*) override {}

    std::vector<std::string> names;
};

// The order of the result is part of what the tests check: it shows where a replaced player ends
// up in the client's list.
std::vector<std::string> SgComputerNames(CMultiplayerClient& client)
{
    CSgComputerNames walk;
    client.ForEachPlayer(&walk);
    return walk.names;
}

// A stand-in service on 127.0.0.1 whose saved-games list fails on page 2:
// page 1 holds two saves and says more follow; page 3 would hold one.
// Every other call but "Hello" and "Login" is refused.
class CSgPagingService
{
public:
    CSgPagingService() : m_Service([this](const std::string& line) { return Answer(line); }) {}

    std::string Address() const { return m_Service.Address(); }
    int PagesAsked() const { return m_PagesAsked.load(); }
    int LaterPagesAsked() const { return m_LaterPagesAsked.load(); }

private:
    std::string Answer(const std::string& line)
    {
        const std::string id = CLoopbackLineService::RequestId(line);
        if (id.empty()) {
            return "";
        }
        // Opens the JSON object and leaves it open; each branch adds its own fields and the
        // closing brace.
        const std::string head = "{\"id\":" + id + ",\"code\":0,\"message\":\"\",";
        if (line.find("\"call\":\"Hello\"") != std::string::npos) {
            return head + "\"ok\":1}\n";
        }
        if (line.find("\"call\":\"Login\"") != std::string::npos) {
            return head + "\"ok\":1,\"playerId\":6,\"nick\":\"Bo\"}\n";
        }
        if (line.find("\"call\":\"ListSavedGames\"") != std::string::npos) {
            // Counted before the page is looked at, so refused pages count too. Together with the
            // counter for pages other than 1 and 2 this tells a client that stopped at page 2 from
            // one that skipped over it.
            ++m_PagesAsked;
            if (line.find("\"page\":1") != std::string::npos) {
                // "more" is 1, so the client has reason to ask for page 2. Of the attachments,
                // kind 5 becomes the image and kind 2 the save file. Save 13 has an image name
                // with a folder part and no save file.
                return head + "\"ok\":1,\"more\":1,\"saves\":["
                              "{\"gameId\":12,\"name\":\"Vale\",\"first\":\"Vale\",\"second\":\"Turn 3\","
                              "\"attachments\":[{\"kind\":5,\"file\":\"12.png\",\"source\":\"12/12.png\"},"
                              "{\"kind\":2,\"file\":\"12.Orvsav\",\"source\":\"12/12.Orvsav\",\"length\":40,"
                              "\"value\":1}]},"
                              "{\"gameId\":13,\"name\":\"Ford\",\"attachments\":[{\"kind\":5,\"file\":\"../13.png\","
                              "\"source\":\"13/13.png\"}]}]}\n";
            }
            if (line.find("\"page\":2") == std::string::npos) {
                ++m_LaterPagesAsked;
            }
            return head + "\"ok\":0}\n";
        }
        return "{\"id\":" + id + ",\"ok\":0,\"code\":1,\"message\":\"refused\"}\n";
    }

    // Raised on the service's thread and read on the test's, hence atomic.
    std::atomic<int> m_PagesAsked{0};
    std::atomic<int> m_LaterPagesAsked{0};
    CLoopbackLineService m_Service;   // last: its thread calls Answer
};

// A user folder of the test's own, a saves folder in it, the popups queued.
class MultiplayerClientSavedGamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* user = std::getenv("SUNDERMOOR_USER_DIR");
        // Remembers whether the variable existed at all, so that TearDown can tell an unset
        // variable from an empty one and restore either exactly.
        m_HadUser = user != nullptr;
        m_OldUser = user != nullptr ? user : "";
        // Set before the save manager and the client are made, so that both come up with the
        // test's own folder in place.
        setenv("SUNDERMOOR_USER_DIR", m_Folder.Path().c_str(), 1);
        auto manager = std::make_unique<CSaveGameFileManager>();
        manager->SetFolder((m_Folder.Path() + "/saves").c_str());
        manager->SetExtension(".OrvSav");
        // Ownership passes to the global holder, which is why TearDown passes null there instead
        // of deleting anything itself.
        SetSaveGameFileManager(std::move(manager));
        m_Root.SetSize(1024, 768);
        SetOrvanePopupManager(&m_Popups);
        GetShellGameContext().SetMultiplayerGameNumber(0);
        m_Client = std::make_unique<CMultiplayerClient>();
    }

    void TearDown() override
    {
        // The client is destroyed while the library is still connected, and the library
        // disconnects before the service stops.
        m_Client.reset();
        if (m_Connected) {
            QLNUninitializeClient();
        }
        m_Server.Stop();
        SetOrvanePopupManager(nullptr);
        SetSaveGameFileManager(nullptr);
        CGameContext& context = GetShellGameContext();
        // The host flag and game number live in the shell's shared context, not in the client.
        // Left set, they would make the next test's client start out as the host of a game that is
        // gone.
        context.SetMultiplayerHost(false);
        context.SetMultiplayerGameNumber(0);
        if (m_HadUser) {
            setenv("SUNDERMOOR_USER_DIR", m_OldUser.c_str(), 1);
        } else {
            unsetenv("SUNDERMOOR_USER_DIR");
        }
    }

    // Takes the address as a parameter because it serves both the in-process service and the
    // scripted one. It ends with the user logged in and taken over by the client.
    void Connect(const std::string& address)
    {
        SQLNInitializeData data;
        data.serviceAddress = address.c_str();
        ASSERT_NE(QLNInitializeClientExA("QLN_ORVANE", SG_SERVICE_KEY, &data), 0);
        // Set before the login is tried, so that a failed login still leaves TearDown to
        // disconnect the library.
        m_Connected = true;
        ASSERT_NE(QLNClientLoginA("bo", "bo-pass"), 0);
        m_Client->SetUpLocalUser();
    }

    void ConnectLocalService()
    {
        std::string error;
        ASSERT_TRUE(m_State.LoadAccounts(SG_ACCOUNTS, &error)) << error;
        // The accounts, key and game server are in place before Start, so the first request
        // already finds a complete state.
        m_State.SetKey(SG_SERVICE_KEY);
        m_State.SetGameServer("127.0.0.1", 4100);
        ASSERT_TRUE(m_Server.Start(0));
        Connect("127.0.0.1:" + std::to_string(m_Server.GetPort()));
    }

    // The user hosts a new game on the service; its id.
    uint32_t HostServiceGame(const char* name)
    {
        SQLNGameData record;
        record.gameName = name;
        record.mapName = "Vale";
        record.maxPlayers = 4;
        // Expectations are used here because an assertion that returns early needs a void
        // function. The callers assert instead that the returned id is not 0, which is what a
        // missing record gives.
        EXPECT_NE(QLNCreateGameExA(&record), 0);
        SQLNGameData* data = nullptr;
        // The id is read back through the library's current game. The record belongs to the
        // library, so the id is copied out before the record is handed back.
        EXPECT_NE(QLNGetGameDataExA(&data), 0);
        const uint32_t gameId = data != nullptr ? data->gameId : 0;
        QLNFreeGameDataExA(data);
        // Set by hand, in place of what the shell would do: from here on the client acts as the
        // host of this game.
        GetShellGameContext().SetMultiplayerGameNumber(int32_t(gameId));
        m_Client->SetLocalHost(1);
        return gameId;
    }

    // Reads the service's own record of the game, not the client's list, so it shows what the
    // client really reported. Players without a nonzero AIPlayer value, such as the hosting user,
    // are left out.
    std::vector<std::string> ServiceComputerPlayers(uint32_t gameId) const
    {
        pugi::xml_document document;
        document.load_string(m_State.GetGameXml(gameId).c_str());
        std::vector<std::string> names;
        for (const pugi::xml_node& player : document.child("Game").child("Players").children("Player")) {
            if (player.child("AIPlayer").text().as_int() != 0) {
                names.push_back(player.child("PlayerName").text().as_string());
            }
        }
        return names;
    }

    // Declared first and so destroyed last, after the client and the other members that may still
    // use files in it.
    CScratchFolder m_Folder;
    bool m_HadUser = false;
    std::string m_OldUser;
    CServiceState m_State;
    COnlineServiceServer m_Server{m_State};
    bool m_Connected = false;
    MWin m_Root;
    COrvanePopupManager m_Popups{&m_Root};
    std::unique_ptr<CMultiplayerClient> m_Client;
};
} // namespace

TEST_F(MultiplayerClientSavedGamesTest, AComputerPlayerOfAListedIdReplacesItsEntryAndOnlyTheHostRemovesWithNotice)
{
    CTestLog log;
    // A guest seats what the host sends.
    EXPECT_EQ(m_Client->OnAddAIPlayer(SgAddBody(900, SgAIRecord("Rook", 900, 2))), 1);
    EXPECT_EQ(m_Client->OnAddAIPlayer(SgAddBody(901, SgAIRecord("Pawn", 901, 1))), 1);
    // Id 900 is already seated, so its entry is taken out and the new one goes to the end: Rook,
    // Pawn becomes Pawn, Rook II. Editing the entry in place would have kept it first.
    EXPECT_EQ(m_Client->OnAddAIPlayer(SgAddBody(900, SgAIRecord("Rook II", 900, 3))), 1);
    EXPECT_EQ(SgComputerNames(*m_Client), (std::vector<std::string>{"Pawn", "Rook II"}));
    // Seating players also leaves a request for the lobby to redraw its player list; it is
    // collected here.
    EXPECT_EQ(m_Client->TakeLobbyPlayerListRefresh(), 1);

    // No record, or one that does not read, seats nobody.
    EXPECT_EQ(m_Client->OnAddAIPlayer(SgAddBody(902, {})), 0);
    // Three bytes are too few for a record. The log line is expected exactly once for the two
    // calls, so an empty record is turned away without it.
    EXPECT_EQ(m_Client->OnAddAIPlayer(SgAddBody(902, {1, 2, 3})), 0);
    EXPECT_EQ(log.Count("ERROR: CMultiplayerClient: the record of computer player 902 does not read"), 1u);
    EXPECT_EQ(SgComputerNames(*m_Client).size(), 2u);

    // Off the host a removal with notice is refused and changes nothing;
    // the host's own word (no notice) removes.
    EXPECT_EQ(m_Client->RemoveAIPlayer(900, 1), 0);
    EXPECT_EQ(SgComputerNames(*m_Client), (std::vector<std::string>{"Pawn", "Rook II"}));
    // The id is the one just refused; the second argument alone makes the difference.
    EXPECT_EQ(m_Client->RemoveAIPlayer(900, 0), 1);
    EXPECT_EQ(SgComputerNames(*m_Client), (std::vector<std::string>{"Pawn"}));
}

TEST_F(MultiplayerClientSavedGamesTest, TheHostsReplacedComputerPlayerLeavesTheServiceFirst)
{
    ConnectLocalService();
    const uint32_t gameId = HostServiceGame("Computers");
    ASSERT_NE(gameId, 0u);
    // On the host the same call that seats a player locally also reports it to the service, which
    // a guest's call in the test above has no service to show.
    EXPECT_EQ(m_Client->OnAddAIPlayer(SgAddBody(900, SgAIRecord("Rook", 900, 2))), 1);
    EXPECT_EQ(ServiceComputerPlayers(gameId), (std::vector<std::string>{"Rook"}));
    // The same id under a new name: the old name would stay on the service
    // were it not removed first.
    EXPECT_EQ(m_Client->OnAddAIPlayer(SgAddBody(900, SgAIRecord("Rook II", 900, 2))), 1);
    EXPECT_EQ(ServiceComputerPlayers(gameId), (std::vector<std::string>{"Rook II"}));
    // With the host flag set, a removal with notice is accepted and reaches the service as well.
    EXPECT_EQ(m_Client->RemoveAIPlayer(900, 1), 1);
    EXPECT_TRUE(ServiceComputerPlayers(gameId).empty());
}

TEST_F(MultiplayerClientSavedGamesTest, PagingStopsAtTheFirstFailingPageAndKeepsWhatWasListed)
{
    CSgPagingService service;
    Connect(service.Address());
    CTestLog log;
    // The result is the number of saves listed, not an error: the two from page 1 stay although
    // page 2 was refused.
    EXPECT_EQ(m_Client->RefreshSavedGameList(), 2);
    EXPECT_EQ(service.PagesAsked(), 2);
    EXPECT_EQ(service.LaterPagesAsked(), 0);
    // A reference to the client's own list, so neither it nor the entries may be used once the
    // client is reset below.
    const std::vector<CMPSaveGameMsgData*>& saves = m_Client->GetSavedGames();
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0]->GetSavedGameID(), 12u);
    // The service's "second" field comes out as the third text.
    EXPECT_EQ(saves[0]->GetThirdText(), "Turn 3");
    EXPECT_EQ(saves[0]->GetSaveFileSource(), "12/12.Orvsav");
    EXPECT_EQ(saves[0]->GetSaveFileLength(), 40);
    EXPECT_EQ(saves[0]->GetImageSource(), "12/12.png");
    // The local path joins the image folder under the user folder with the bare file name, 12.png;
    // the source with its folder part is kept only for asking the service.
    EXPECT_EQ(saves[0]->GetPicture(), m_Folder.Path() + "/HALYX/Images/12.png");
    // A service name with a folder part never becomes a path.
    EXPECT_TRUE(saves[1]->GetPicture().empty());
    EXPECT_EQ(log.Count("ERROR: Multiplayer client: saved game 13 names an image '../13.png'"), 1u);
    EXPECT_EQ(log.Count("WARNING: Multiplayer client: saved games page 2 was refused; 2 listed"), 1u);
    // The stand-in serves until the library hangs up.
    m_Client.reset();
    QLNUninitializeClient();
    // Keeps TearDown from disconnecting a second time.
    m_Connected = false;
}

TEST_F(MultiplayerClientSavedGamesTest, AGameSavedOnTheServiceListsAndLoadsWithItsSaveData)
{
    ConnectLocalService();
    const uint32_t gameId = HostServiceGame("Vale game");
    ASSERT_NE(gameId, 0u);
    // What the game server sends back for the in-game save.
    SMPFailedToLoadGameBody body;
    body.title = "Vale game";
    body.description = "Turn 3";
    body.saveBytes = {'O', 'R', 'V', 1, 2, 3, 4};
    body.turn = 3;
    CBitStream stream;
    // One header object writes the message and another, made from the packet, reads it, so the
    // body passes through the same stream format that a received message has.
    COrvaneGameMsgHeader out;
    out.Write(stream, MP_MSG_EXTENDED, true, ORVANE_MP_MSG_FAILED_TO_LOAD_GAME);
    WriteFailedToLoadGameBody(stream, body);
    // Copied into a vector of the test's own, because the packet and the header made from it only
    // borrow these bytes. The vector has to live until SaveFailedGameOnService has read the body.
    std::vector<uint8_t> bytes(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    COrvaneGameMsgHeader in(SgPacket(bytes));
    ASSERT_EQ(m_Client->SaveFailedGameOnService(in), 1);

    // The client's own request carries no body: nothing to save.
    CBitStream empty;
    COrvaneGameMsgHeader bare;
    bare.Write(empty, MP_MSG_EXTENDED, true, ORVANE_MP_MSG_FAILED_TO_LOAD_GAME);
    std::vector<uint8_t> bareBytes(empty.GetData(), empty.GetData() + empty.GetNumberOfBytesUsed());
    COrvaneGameMsgHeader bareIn(SgPacket(bareBytes));
    EXPECT_EQ(m_Client->SaveFailedGameOnService(bareIn), 0);

    // One save is listed, so the request without a body has left nothing behind on the service.
    ASSERT_EQ(m_Client->RefreshSavedGameList(), 1);
    CMPSaveGameMsgData* saved = m_Client->GetSavedGames()[0];
    EXPECT_EQ(saved->GetSavedGameID(), gameId);
    EXPECT_EQ(saved->GetSecondText(), "Vale game");
    EXPECT_EQ(saved->GetThirdText(), "Turn 3");
    EXPECT_EQ(saved->GetSaveFileSource(), std::to_string(gameId) + "/" + std::to_string(gameId) + ".Orvsav");

    // HostServiceGame had set the host flag. It is cleared so that finding it set afterwards shows
    // that LoadSavedGame made the user a host.
    m_Client->SetLocalHost(0);
    ASSERT_EQ(m_Client->LoadSavedGame(saved), 1);
    EXPECT_EQ(m_Client->IsLocalHost(), 1);
    EXPECT_EQ(m_Client->IsLoadingSavedGame(), 1);
    EXPECT_NE(GetShellGameContext().GetMultiplayerGameNumber(), int32_t(gameId)) << "a new game resumes it";
    std::ifstream file(m_Client->GetLoadedSavedGamePath(), std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as the
    // declaration of a function.
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The seven bytes that went out in the message come back unchanged through the service and the
    // file the client wrote.
    EXPECT_EQ(written, body.saveBytes);
    // Player 6 is the user who hosted the saved game.
    EXPECT_EQ(saved->GetPlayerIDs(), (std::vector<uint32_t>{6}));
}

TEST_F(MultiplayerClientSavedGamesTest, AFailedLoadLeavesTheGameWithTheServicesMessage)
{
    ConnectLocalService();
    EXPECT_EQ(m_Client->LoadSavedGame(nullptr), 0);
    // The smart pointer holds a reference for the length of the test, while LoadSavedGame gets the
    // bare pointer.
    SmartPtr<CMPSaveGameMsgData> missing(new CMPSaveGameMsgData());
    // The service holds no saved game at all here, so any id would be unknown to it.
    missing->SetSavedGameID(999);
    EXPECT_EQ(m_Client->LoadSavedGame(missing.Get()), 0);
    EXPECT_EQ(m_Client->IsLocalHost(), 0);
    EXPECT_EQ(m_Client->IsLoadingSavedGame(), 0);
    ASSERT_GE(m_Popups.GetQueueLength(), 1u);
    // The last popup is the one examined, because the attempt to load may have queued others
    // before it.
    const CPopupRequest& box = m_Popups.GetRequestAt(m_Popups.GetQueueLength() - 1);
    EXPECT_EQ(box.m_PopupId, 61);
    ASSERT_NE(box.GetMessageData(), nullptr);
    EXPECT_EQ(box.GetMessageData()->GetMessageText(), "No such saved game.");
}

TEST_F(MultiplayerClientSavedGamesTest, ASecondSavedGameWhileOneIsPendingChangesNothing)
{
    const uint8_t first[] = {1, 2, 3};
    const uint8_t second[] = {9, 9};
    m_Client->SetPendingSavedGame(first, sizeof(first));
    ASSERT_EQ(m_Client->HasPendingSavedGame(), 1);
    // Taken after the first save is pending, so the comparison below sees only what the second
    // call adds.
    const size_t popups = m_Popups.GetQueueLength();
    ASSERT_GE(popups, 1u);
    EXPECT_EQ(m_Popups.GetRequestAt(popups - 1).m_PopupId, 0) << "the loading screen";
    // The second save differs in length and content, so it is a new request and not a repeat. That
    // it is turned away shows in the popup queue: no second loading screen is added.
    m_Client->SetPendingSavedGame(second, sizeof(second));
    EXPECT_EQ(m_Popups.GetQueueLength(), popups);
}
