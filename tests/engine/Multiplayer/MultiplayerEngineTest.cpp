/*
 * Runs engines against each other over loopback and checks what the packet helpers were handed,
 * beside smaller checks of start settings, address texts, message names, packet identifiers and
 * packet logs. Most joined tests pair a server fixture on a free port with client fixtures given
 * that port. An engine thread handles packets on its own time, so a test acts first and then polls
 * a recording helper or the engine through WaitUntil before it looks at details. A helper has to
 * live longer than the engine that calls it, which the order of declarations takes care of. Forced
 * local address and broadcast target are static settings of the socket layer, shared by the tests
 * in one process.
 */
#include "engine/Multiplayer/MultiplayerEngine.h"

#include "engine/Core/Prefs.h"
#include "tests/engine/Core/TestLog.h"
#include "engine/Multiplayer/MPEnginePacketLogger.h"
#include "engine/Multiplayer/RakPeerWrapper.h"
#include "engine/Multiplayer/SocketLayer.h"
#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "tests/engine/Multiplayer/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// A game server (mode 0) on a free port, its engine thread handling packets.
struct SEngineTestServer
{
    // The helper outlives the engine, whose thread calls it until the end.
    CRecordingPacketHelper helper;
    // Members are destroyed in reverse order of declaration, so the engine goes first and its
    // thread still finds the helper. Swapping these two members would turn that around.
    CMultiplayerEngine engine;
    // Read back from the peer after the start, because the settings ask for any free port. It
    // stays 0 when there is no peer, which tests can check before they connect.
    uint16_t port = 0;

    SEngineTestServer()
    {
        engine.SetName("TestServer");
        // Set before Startup, so the helper is in place by the time the engine can have a packet
        // to hand over.
        engine.SetPacketHelper(&helper);
        engine.EnableReceiveThread(1);
        SEngineStartSettings settings;
        settings.mode = MP_ENGINE_SERVER;
        settings.localPorts = {0};   // no non-zero port: any free port
        // Fatal assertions cannot be used in a constructor. A failed start is therefore recorded
        // and construction goes on, which is why the peer is compared with null before its port is
        // read.
        EXPECT_EQ(engine.Startup(&settings), 1);
        port = engine.GetPeer() != nullptr ? engine.GetPeer()->GetInternalID(0).port : 0;
    }
    // A client hears it is accepted before the server hears the client's
    // confirmation; until then the server sends it nothing.
    bool WaitIncoming(size_t count)
    {
        // Each poll counts the whole recording again, so notices that came before the call count
        // too. WaitIncoming(2) is met by two clients in total, not by two more.
        return WaitUntil([&] {
            size_t seen = 0;
            for (const SHandedPacket& packet : helper.Packets()) {
                seen += packet.bytes[0] == ID_NEW_INCOMING_CONNECTION ? 1 : 0;
            }
            return seen >= count;
        });
    }
};

// A client (mode 2) connected to the server's port.
struct SEngineTestClient
{
    CRecordingPacketHelper helper;
    // Declared after the helper for the same reason as in the server: it is destroyed first, while
    // the helper still exists.
    CMultiplayerEngine engine;

    explicit SEngineTestClient(uint16_t serverPort)
    {
        engine.SetPacketHelper(&helper);
        engine.EnableReceiveThread(1);
        // A result of 1 says that the start worked, not that the server has answered. The
        // connection is made later, so tests call WaitConnected before they rely on it.
        EXPECT_EQ(engine.StartAsClient("127.0.0.1", serverPort), 1);
    }
    bool WaitConnected() { return WaitUntil([this] { return helper.Find(ID_CONNECTION_REQUEST_ACCEPTED); }); }
};

// Gives the whole file as one string, or an empty one if the file cannot be opened, which then
// fails the caller's searches. Callers read only after the logger or the engine that wrote the
// file is gone.
std::string ReadEngineLogFile(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
}

// Needs no engine: the host list and the port list are plain settings that can be filled and asked
// before any start.
TEST(EngineStartSettings, HostListKeepsEachAddressOnce)
{
    SEngineStartSettings settings;
    EXPECT_TRUE(settings.AddHost(LoopbackAddress(7000), 0));
    // The socket index is no part of the comparison: the same address with index 1 instead of 0 is
    // still a duplicate.
    EXPECT_FALSE(settings.AddHost(LoopbackAddress(7000), 1));
    EXPECT_FALSE(settings.AddHost(UNASSIGNED_SYSTEM_ADDRESS, 0));
    EXPECT_TRUE(settings.AddHostText("127.0.0.1:7001", 9, 2));   // the text's port wins
    EXPECT_FALSE(settings.AddHostText("127.0.0.1", 0, 0));        // no port: nothing
    // Five attempts, two accepted: the duplicate, the unassigned address and the text without a
    // port add nothing.
    ASSERT_EQ(settings.hostCount, 2);

    std::string text;
    uint16_t port = 0;
    uint32_t socketIndex = 0;
    ASSERT_TRUE(settings.GetHost(1, text, &port, &socketIndex));
    EXPECT_EQ(text, "127.0.0.1");
    EXPECT_EQ(port, 7001);
    EXPECT_EQ(socketIndex, 2u);
    ASSERT_TRUE(settings.GetHost(0, text, nullptr, nullptr));
    EXPECT_EQ(text, "127.0.0.1:7000");
    // Valid indexes are 0 and 1 here, so 2 is the first one past the end.
    EXPECT_FALSE(settings.GetHost(2, text, &port, nullptr));

    settings.localPorts = {0, 6112};
    uint16_t localPort = 0;
    // An entry of 0 takes up a position but is not a port to hand out: index 0 fails although the
    // list has two entries, and 6112 keeps index 1.
    EXPECT_FALSE(settings.GetPort(0, localPort));
    EXPECT_TRUE(settings.GetPort(1, localPort));
    EXPECT_EQ(localPort, 6112);
    EXPECT_EQ(settings.IndexOfPort(6112), 1);
    EXPECT_EQ(settings.IndexOfPort(5), -1);

    settings.ClearHosts();
    EXPECT_EQ(settings.hostCount, 0);
    EXPECT_TRUE(settings.hosts.empty());
}

TEST(MultiplayerEngine, ParsesAddressTexts)
{
    // The forced address belongs to the process, not to an engine, so whatever was set earlier is
    // cleared before texts are parsed.
    CSocketLayer::SetForcedLocalIP(nullptr);
    struct SCase { const char* text; uint16_t port; int result; const char* expected; };
    const SCase cases[] = {
        {"",                0,    0, ""},
        {"127.0.0.1",       5,    1, "127.0.0.1:5"},
        {"127.0.0.1:7000",  5,    1, "127.0.0.1:7000"},
        {"localhost",       80,   1, "127.0.0.1:80"},
        {"10.1.2.3:0",      5,    1, "10.1.2.3:65535"},   // port 0 leaves the output's port
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        SystemAddress address;
        EXPECT_EQ(CMultiplayerEngine::ParseAddress(address, c.text, c.port), c.result);
        if (c.result != 0) {
            EXPECT_EQ(address.ToString(true), c.expected);
        }
    }
    std::string text;
    uint16_t port = 0;
    EXPECT_EQ(CMultiplayerEngine::GetAddressText(LoopbackAddress(9), text, &port), 1);
    EXPECT_EQ(text, "127.0.0.1");
    EXPECT_EQ(port, 9);
    // An unassigned address gives its fixed name, without a port, even though the port is asked
    // for.
    CMultiplayerEngine::AddressToText(UNASSIGNED_SYSTEM_ADDRESS, true, text);
    EXPECT_EQ(text, "UNASSIGNED_SYSTEM_ADDRESS");
}

TEST(MultiplayerEngine, NamesMessages)
{
    struct SCase { uint32_t identifier; const char* name; };
    // The border lies between 134, which still has a name of its own, and 135, which gets the
    // general text with its number filled in. The result is 1 on both sides of it.
    const SCase cases[] = {
        {20,  "ID_CONNECTION_LOST"},
        {103, "MP_MSG_REQUEST_AVERAGE_PING"},
        {122, "MP_MSG_VERSION_PING"},
        {134, "MP_MSG_REQUEST_REHOST"},
        {135, "Game Specific Message with ID 135"},
        {200, "Game Specific Message with ID 200"},
    };
    for (const SCase& c : cases) {
        std::string name;
        EXPECT_EQ(CMultiplayerEngine::GetMessageName(c.identifier, name), 1);
        EXPECT_EQ(name, c.name);
    }
}

TEST(MultiplayerEngine, ReadsIdentifiersOnlyWithinThePacket)
{
    struct SCase { const char* name; std::vector<uint8_t> bytes; int identifier; bool timestamped; int64_t extendedId; };
    // A time stamp is the byte 25 and eight more, so the real identifier sits at index 9. An
    // extended message is 255 and four bytes, highest first: 0, 0, 1, 2 gives 1 * 256 + 2 = 258.
    // Both together need 1 + 8 + 1 + 4 = 14 bytes.
    const SCase cases[] = {
        {"empty",                   {},                                            -1,  false, -1},
        {"plain",                   {20},                                          20,  false, -1},
        {"time stamp cut short",    {25, 0, 0, 0, 0, 0},                           -1,  false, -1},
        {"time stamp alone",        {25, 0, 0, 0, 0, 0, 0, 0, 0},                  -1,  false, -1},
        {"time-stamped 20",         {25, 0, 0, 0, 0, 0, 0, 0, 1, 20},              20,  true,  -1},
        {"extended",                {255, 0, 0, 1, 2},                             255, false, 258},
        {"extended id cut short",   {255, 0, 1},                                   255, false, -1},
        {"time-stamped extended",   {25, 0, 0, 0, 0, 0, 0, 0, 1, 255, 0, 0, 0, 7}, 255, true,  7},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = c.bytes;
        Packet packet;
        // The empty case passes null data with length 0, so the length has to be looked at before
        // the first byte.
        packet.data = bytes.empty() ? nullptr : bytes.data();
        packet.length = uint32_t(bytes.size());
        bool timestamped = false;
        EXPECT_EQ(CMultiplayerEngine::GetPacketIdentifier(&packet, &timestamped), c.identifier);
        // A message that begins with 25 but ends before an identifier is reported as not
        // time-stamped, along with the identifier -1.
        EXPECT_EQ(timestamped, c.timestamped);
        // A shortened extended id gives -1 here while the identifier above is still 255, so the
        // two results have to be checked separately.
        EXPECT_EQ(CMultiplayerEngine::GetCustomMessageId(&packet), c.extendedId);
        packet.data = nullptr;   // the vector owns the bytes
    }
}

TEST(MultiplayerEngine, ClientStartResetsItsSettings)
{
    CMultiplayerEngine engine;
    engine.SetMaxConnections(1);
    ASSERT_EQ(engine.StartAsClient(nullptr, 0), 1);
    // The 1 set before the start is gone: the setting reads 50. The peer's own limit is a separate
    // number and is 1 for a client.
    EXPECT_EQ(engine.GetMaxConnections(), 50);
    EXPECT_EQ(engine.GetPeer()->GetMaximumNumberOfPeers(), 1u);
    EXPECT_EQ(engine.GetSettings().mode, MP_ENGINE_CLIENT);
    // Without a host text the client is started all the same: it has a peer and an identifier, but
    // no host address and no connection.
    EXPECT_TRUE(engine.GetHostAddress().IsUnassigned());
    EXPECT_EQ(engine.GetPeer()->NumberOfConnections(), 0);
    EXPECT_FALSE(engine.GetOwnIdentifierText().empty());

    // A host text without a port goes to the default game server port.
    ASSERT_EQ(engine.StartAsClient("127.0.0.1", 0), 1);
    // The second start succeeds on an engine that is still running, with no Shutdown in between.
    // The host address is known as soon as the call returns, so nothing is waited for.
    EXPECT_EQ(engine.GetHostAddress(), LoopbackAddress(CMultiplayerEngine::DEFAULT_SERVER_PORT));
    EXPECT_EQ(engine.Shutdown(0), 1);
    EXPECT_TRUE(engine.GetOwnIdentifierText().empty());
    // After a shutdown there is no peer to ask, so a pointer taken from GetPeer earlier must not
    // be kept across it.
    EXPECT_EQ(engine.GetPeer(), nullptr);
}

TEST(MultiplayerEngine, NeverStartedShutdownChangesNothing)
{
    CMultiplayerEngine engine;
    EXPECT_EQ(engine.Shutdown(1), 0);
    EXPECT_EQ(engine.IsStarted(), 0);
    EXPECT_EQ(engine.Update(), 0);
    CBitStream stream;
    stream.Write(uint8_t(140));
    // The stream holds a proper message and the Connect below names a proper address, so the zeros
    // come from the engine's state and not from the arguments.
    EXPECT_EQ(engine.Send(&stream, HIGH_PRIORITY, RELIABLE_ORDERED, 2, UNASSIGNED_SYSTEM_ADDRESS, 1, 0), 0u);
    EXPECT_EQ(engine.Connect("127.0.0.1", 7000, 0, 1), 0);
}

TEST(MultiplayerEngine, RefusesAnUnknownMode)
{
    CMultiplayerEngine engine;
    SEngineStartSettings settings;
    settings.mode = 5;
    EXPECT_EQ(engine.Startup(&settings), 0);
    // A refused mode leaves the engine as it was, not started.
    EXPECT_EQ(engine.IsStarted(), 0);
}

TEST(MultiplayerEngine, ClientJoinsAndTellsTheHost)
{
    SEngineTestServer server;
    ASSERT_NE(server.port, 0);
    SEngineTestClient client(server.port);
    ASSERT_TRUE(client.WaitConnected());
    EXPECT_EQ(client.engine.IsConnectedToHost(0), 1);

    // The host hears of the new connection and gets the join data message:
    // the time stamp, the clock and 108, 10 bytes in all.
    ASSERT_TRUE(WaitUntil([&] { return server.helper.Find(MP_MSG_JOINED_GAME_REQUEST_DATA); }));
    SHandedPacket joined;
    // Find goes by the identifier behind a time stamp: the packet found for 108 has ID_TIMESTAMP
    // as its first byte, as the check below shows.
    ASSERT_TRUE(server.helper.Find(MP_MSG_JOINED_GAME_REQUEST_DATA, &joined));
    EXPECT_EQ(joined.bytes.size(), 10u);
    EXPECT_EQ(joined.bytes[0], ID_TIMESTAMP);
    // Needs no wait of its own: once the join data is recorded, the notice of the new connection
    // has come before it.
    EXPECT_TRUE(server.helper.Find(ID_NEW_INCOMING_CONNECTION));

    SystemAddress external;
    client.engine.GetExternalAddress(external, client.engine.GetHostAddress());
    // Over loopback no address translation sits between the two, so the port the host sees is the
    // port the client is bound to.
    EXPECT_EQ(external.port, client.engine.GetOwnLocalAddress().port);
}

TEST(MultiplayerEngine, LoopBackCopyReachesOwnHelper)
{
    SEngineTestServer server;
    CBitStream stream;
    stream.Write(uint8_t(150));
    stream.Write(uint32_t(0xA1B2C3D4u));
    // The last two arguments ask for a broadcast and for a copy to the engine itself. No client is
    // connected here, so the copy is what the helper receives.
    server.engine.Send(&stream, HIGH_PRIORITY, RELIABLE_ORDERED, 2, UNASSIGNED_SYSTEM_ADDRESS, 1, 1);
    ASSERT_TRUE(WaitUntil([&] { return server.helper.Find(150); }));
    SHandedPacket copy;
    server.helper.Find(150, &copy);
    // The stream writes the highest byte first: 0xA1B2C3D4 follows the identifier as A1, B2, C3,
    // D4.
    EXPECT_EQ(copy.bytes, (std::vector<uint8_t>{150, 0xA1, 0xB2, 0xC3, 0xD4}));
    // A looped-back copy comes from no connected system. A handler that looks up the sender by
    // index has to expect the unassigned index, together with the engine's own address.
    EXPECT_EQ(copy.systemIndex, UNASSIGNED_SYSTEM_INDEX);
    EXPECT_EQ(copy.sender, server.engine.GetOwnLocalAddress());
}

TEST(MultiplayerEngine, VersionPingCarriesTheQuery)
{
    SEngineTestServer server;
    CMultiplayerEngine pinger;
    pinger.SetVersion("2.5");
    // Nothing to say keeps what was set.
    pinger.SetVersion("");
    pinger.SetVersion(nullptr);
    ASSERT_EQ(pinger.StartAsClient(nullptr, 0), 1);

    ASSERT_EQ(pinger.PingServer("127.0.0.1", server.port, "x"), 1);
    ASSERT_TRUE(WaitUntil([&] { return server.helper.Find(MP_MSG_VERSION_PING); }));
    SHandedPacket ping;
    server.helper.Find(MP_MSG_VERSION_PING, &ping);
    // Behind the identifier byte come the version, a question mark and the query: "2.5", "?" and
    // "x". The version is still 2.5 after the empty and the null text.
    EXPECT_EQ(std::string(ping.bytes.begin() + 1, ping.bytes.end()), "2.5?x");

    // No host and no broadcast target set: nothing leaves the machine.
    CSocketLayer::SetBroadcastAddress("");
    EXPECT_EQ(pinger.PingServer(nullptr, server.port, "0"), 0);
    // A target standing in for the broadcast; a query beginning with '0'
    // is not sent.
    CSocketLayer::SetBroadcastAddress("127.0.0.1");
    // Lists the ping texts in the order they were recorded, so a test can tell a later ping from
    // the first one.
    auto pings = [&] {
        std::vector<std::string> texts;
        for (const SHandedPacket& packet : server.helper.Packets()) {
            if (packet.bytes[0] == MP_MSG_VERSION_PING) {
                texts.emplace_back(packet.bytes.begin() + 1, packet.bytes.end());
            }
        }
        return texts;
    };
    ASSERT_EQ(pinger.PingServer(nullptr, server.port, "0abc"), 1);
    // The count of two includes the direct ping from before, so index 1 is the new one. The query
    // "0abc" is dropped together with its question mark, which leaves "2.5".
    ASSERT_TRUE(WaitUntil([&] { return pings().size() == 2; }));
    EXPECT_EQ(pings()[1], "2.5");
    // The target is static and would stay set for later tests, so it is taken away again.
    CSocketLayer::SetBroadcastAddress("");
}

TEST(MultiplayerEngine, RequestedShutdownRestartsWithTheSameSettings)
{
    SEngineTestServer server;
    SEngineTestClient client(server.port);
    ASSERT_TRUE(client.WaitConnected());
    // Taken before the request: afterwards the engine may already be down or running under its new
    // identifier.
    const std::string firstIdentity = client.engine.GetOwnIdentifierText();

    client.engine.RequestShutdown(1, 1);
    // The restart gives the peer a new identifier and connects to the host
    // once more.
    ASSERT_TRUE(WaitUntil([&] {
        // The new identifier is what proves the restart. Until the request is handled, the engine
        // is still started and connected from its first run, and without this comparison the wait
        // could end at once. IsStarted is asked as well, because a stopped engine has an empty
        // text, which also differs.
        return client.engine.IsStarted() != 0 && client.engine.GetOwnIdentifierText() != firstIdentity &&
               client.engine.IsConnectedToHost(0) != 0;
    }));
    // The restart uses the host list again without adding the host a second time.
    EXPECT_EQ(client.engine.GetSettings().hostCount, 1);

    // Without hosts the restart makes no connection.
    client.engine.GetSettings().ClearHosts();
    // The identifier has changed since the first restart, so the comparison needs the current one;
    // the first text would differ at once.
    const std::string secondIdentity = client.engine.GetOwnIdentifierText();
    client.engine.RequestShutdown(1, 1);
    ASSERT_TRUE(WaitUntil([&] {
        return client.engine.IsStarted() != 0 && client.engine.GetOwnIdentifierText() != secondIdentity;
    }));
    EXPECT_TRUE(client.engine.GetHostAddress().IsUnassigned());
    EXPECT_EQ(client.engine.GetPeer()->NumberOfConnections(), 0);
}

TEST(MultiplayerEngine, ServerRelaysClientToClientMessages)
{
    SEngineTestServer server;
    SEngineTestClient first(server.port);
    SEngineTestClient second(server.port);
    ASSERT_TRUE(first.WaitConnected());
    ASSERT_TRUE(second.WaitConnected());
    ASSERT_TRUE(server.WaitIncoming(2));
    // The server knows the second client by this address, since both run on one machine. It serves
    // as the target text of the relay messages.
    const SystemAddress secondAddress = second.engine.GetOwnLocalAddress();

    // Builds a relay request: time stamp, relay identifier, inner identifier, first part with its
    // length, target text with its length, second part with its length, and two closing numbers.
    // The inner identifier takes four bytes here but one byte in what the target receives.
    auto relayMessage = [&](const std::string& target, int32_t body1Length, int32_t inner) {
        CBitStream stream;
        stream.Write(uint8_t(ID_TIMESTAMP));
        stream.Write(uint64_t(123456789));
        stream.Write(uint8_t(MP_MSG_CLIENT_TO_CLIENT));
        stream.Write(inner);
        // Written as claimed, not as measured: the three bytes of "abc" follow whatever this says.
        // With 1000000 the first part would reach far past the end of the message.
        stream.Write(body1Length);
        stream.Write(reinterpret_cast<const uint8_t*>("abc"), 3);
        stream.Write(int32_t(target.size()));
        stream.Write(reinterpret_cast<const uint8_t*>(target.data()), uint32_t(target.size()));
        stream.Write(int32_t(2));
        stream.Write(reinterpret_cast<const uint8_t*>("xy"), 2);
        stream.Write(int32_t(HIGH_PRIORITY));
        stream.Write(int32_t(3));
        return stream;
    };
    // A first part claiming more bytes than the message holds is refused, and
    // so is a target that is a name: the server looks up nothing a client
    // chooses. Both go before the good one on the same channel, so they
    // would have arrived first.
    CBitStream hostile = relayMessage(secondAddress.ToString(true), 1000000, 141);
    first.engine.Send(&hostile, HIGH_PRIORITY, RELIABLE_ORDERED, 3, first.engine.GetHostAddress(), 0, 0);
    // If the name were looked up, localhost with this port would lead to the second client. The
    // inner identifier 142 would then turn up there and show it.
    CBitStream named = relayMessage("localhost:" + std::to_string(secondAddress.port), 3, 142);
    first.engine.Send(&named, HIGH_PRIORITY, RELIABLE_ORDERED, 3, first.engine.GetHostAddress(), 0, 0);
    // An inner identifier of the transport's own would reach the target as a
    // notice from the server (a lost connection, an accepted one): refused.
    for (const int32_t forged : {int32_t(ID_CONNECTION_LOST), int32_t(ID_CONNECTION_REQUEST_ACCEPTED),
                                 int32_t(256 + 140)}) {
        // The third value is 256 + 140 = 396, whose lowest byte is 140. Cut to one byte it would
        // look just like the good message, so the count at the end has to be exactly 1.
        CBitStream notice = relayMessage(secondAddress.ToString(true), 3, forged);
        first.engine.Send(&notice, HIGH_PRIORITY, RELIABLE_ORDERED, 3, first.engine.GetHostAddress(), 0, 0);
    }
    CBitStream message = relayMessage(secondAddress.ToString(true), 3, 140);
    first.engine.Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, 3, first.engine.GetHostAddress(), 0, 0);

    ASSERT_TRUE(WaitUntil([&] { return second.helper.Find(140); }));
    SHandedPacket relayed;
    second.helper.Find(140, &relayed);
    // Reads the relayed form in order: 1 + 8 + 1 + 4 + 3 + 4 + 2 = 23 bytes. The target text, its
    // length and the two closing numbers are not passed on.
    CBitStream in(relayed.bytes.data(), uint32_t(relayed.bytes.size()));
    uint8_t marker = 0;
    uint64_t time = 0;
    uint8_t inner = 0;
    int32_t length1 = 0;
    uint8_t body1[3] = {};
    int32_t length2 = 0;
    uint8_t body2[2] = {};
    ASSERT_TRUE(in.Read(marker) && in.Read(time) && in.Read(inner) && in.Read(length1) && in.Read(body1, 3) &&
                in.Read(length2) && in.Read(body2, 2));
    EXPECT_EQ(marker, ID_TIMESTAMP);
    EXPECT_EQ(time, 123456789u);
    EXPECT_EQ(length1, 3);
    EXPECT_EQ(std::string(body1, body1 + 3), "abc");
    EXPECT_EQ(length2, 2);
    EXPECT_EQ(std::string(body2, body2 + 2), "xy");
    // No bits left over shows that nothing of the target or the closing numbers trails behind the
    // second part.
    EXPECT_EQ(in.GetNumberOfUnreadBits(), 0u);
    // The server consumed both: its helper saw no relay message.
    EXPECT_FALSE(server.helper.Find(MP_MSG_CLIENT_TO_CLIENT));
    EXPECT_FALSE(second.helper.Find(MP_MSG_CLIENT_TO_CLIENT));
    EXPECT_FALSE(second.helper.Find(141));
    EXPECT_FALSE(second.helper.Find(142));
    // The forged notices would arrive time-stamped, the real ones are not.
    auto relayedCount = [&](uint8_t identifier) {
        size_t count = 0;
        for (const SHandedPacket& packet : second.helper.Packets()) {
            count += packet.bytes.size() > 9 && packet.bytes[0] == ID_TIMESTAMP && packet.bytes[9] == identifier;
        }
        return count;
    };
    EXPECT_EQ(relayedCount(ID_CONNECTION_LOST), 0u);
    EXPECT_EQ(relayedCount(ID_CONNECTION_REQUEST_ACCEPTED), 0u);
    EXPECT_EQ(relayedCount(140), 1u) << "an inner identifier past one byte is not cut down to another";
}

TEST(MultiplayerEngine, PacketLogNamesEngineAndExtendedMessages)
{
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "MultiplayerEnginePacketLog";
    // Files left from an earlier run would be read along with the new ones, since the loop below
    // takes whatever is in the folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The logger calls this with the extended id, not with the 255 in front of it: the packet
    // below carries 7.
    auto namer = [](uint32_t extendedId, std::string& nameOut) {
        nameOut = extendedId == 7 ? "KIND_SEVEN" : "KIND_OTHER";
    };
    const uint8_t extended[] = {25, 0, 0, 0, 0, 0, 0, 0, 1, 255, 0, 0, 0, 7};
    SInternalPacketInfo info;
    info.data = extended;
    // The length is counted in bits: 14 bytes make 112.
    info.bitLength = sizeof(extended) * 8;
    {
        // The inner scope ends the logger before its file is read below.
        MPEnginePacketLogger named(namer);
        ASSERT_TRUE(named.StartLog((folder / "named").string().c_str()));
        named.OnInternalPacket(info, 1, LoopbackAddress(5), 10, true);
        // 110 has a name of its own, while 200 gets one shared name without its number, unlike the
        // text from GetMessageName.
        EXPECT_EQ(named.UserIDToString(110), "MP_MSG_GENERIC_LOBBY_MSG");
        EXPECT_EQ(named.UserIDToString(200), "MP_MSG_CUSTOM_MSG");
    }
    {
        MPEnginePacketLogger unnamed(nullptr);
        ASSERT_TRUE(unnamed.StartLog((folder / "unnamed").string().c_str()));
        unnamed.OnInternalPacket(info, 1, LoopbackAddress(5), 10, false);
    }
    std::string named;
    std::string unnamed;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The text given to StartLog is the beginning of the file name. Searching back from
        // position 0 tests for a prefix: "unnamed_" contains "named_" too, but not at its start.
        const std::string name = entry.path().filename().string();
        (name.rfind("named_", 0) == 0 ? named : unnamed) = ReadEngineLogFile(entry.path());
    }
    EXPECT_NE(named.find("Snd,Tms,"), std::string::npos) << named;
    EXPECT_NE(named.find(",KIND_SEVEN,"), std::string::npos) << named;
    EXPECT_NE(unnamed.find("Rcv,Tms,"), std::string::npos) << unnamed;
    // Without a namer the extended id itself stands in the column: 7.
    EXPECT_NE(unnamed.find(",7,"), std::string::npos) << unnamed;
    std::filesystem::remove_all(folder);
}

TEST(MultiplayerEngine, EngineWithPacketLogWritesItsFile)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "MultiplayerEngineLogFolder";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        // The scope ends both engines before the folder is read. Within it the client is declared
        // after its helper and so is destroyed before it.
        SEngineTestServer server;
        CRecordingPacketHelper helper;   // outlives the client's engine thread
        CMultiplayerEngine client;
        client.SetName("LoggedClient");
        // Name and folder are set before the start, as the log is opened under that name when the
        // engine starts.
        client.SetPacketLogging(1, folder.string().c_str());
        client.SetPacketHelper(&helper);
        client.EnableReceiveThread(1);
        ASSERT_EQ(client.StartAsClient("127.0.0.1", server.port), 1);
        ASSERT_TRUE(WaitUntil([&] { return helper.Find(ID_CONNECTION_REQUEST_ACCEPTED); }));
        ASSERT_TRUE(server.WaitIncoming(1));
        // A message from the server, so that the log has one delivered.
        CBitStream stream;
        stream.Write(uint8_t(160));
        // A broadcast without a copy to the server itself. It comes after WaitIncoming, since the
        // server must count the client as connected for the message to reach it.
        server.engine.Send(&stream, HIGH_PRIORITY, RELIABLE_ORDERED, 2, UNASSIGNED_SYSTEM_ADDRESS, 1, 0);
        ASSERT_TRUE(WaitUntil([&] { return helper.Find(160); }));
        client.Shutdown(1);
    }
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename().string().rfind("LoggedClient_", 0), 0u);
        EXPECT_EQ(entry.path().extension(), ".csv");
        // If the folder holds no file, the text stays empty and the searches below fail.
        log = ReadEngineLogFile(entry.path());
    }
    EXPECT_NE(log.find("Snd,Tms,"), std::string::npos) << log;
    EXPECT_NE(log.find("MP_MSG_JOINED_GAME_REQUEST_DATA"), std::string::npos) << log;
    EXPECT_NE(log.find("Rcv,Msg,"), std::string::npos) << log;
    std::filesystem::remove_all(folder);
}

TEST(MultiplayerEngine, PacketLogThatCannotBeWrittenIsReportedAndTheEngineRuns)
{
    // Set up before the engine starts, so the message written during the start is caught.
    CTestLog log;
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "NoSuchFolder" / "Below";
    CMultiplayerEngine engine;
    engine.SetName("Unlogged");
    engine.SetPacketLogging(1, folder.string().c_str());
    // A log that cannot be opened does not fail the start: the result is 1, and the error is
    // reported once.
    ASSERT_EQ(engine.StartAsClient(nullptr, 0), 1);
    EXPECT_EQ(log.Count("ERROR: CMultiplayerEngine: Unlogged cannot write its packet log"), 1u) << log.Read();
    EXPECT_EQ(engine.Shutdown(1), 1);
}

TEST(MultiplayerEngine, QueuedModeHandsPacketsToTheOwnersPass)
{
    CRecordingPacketHelper helper;   // outlives the server's engine thread
    CMultiplayerEngine server;
    server.SetPacketHelper(&helper);
    // With 0 the packets wait until the owner calls Update, which hands them to the helper on the
    // caller's thread.
    server.EnableReceiveThread(0);
    SEngineStartSettings settings;
    settings.mode = MP_ENGINE_SERVER;
    settings.localPorts = {0};
    ASSERT_EQ(server.Startup(&settings), 1);
    auto incoming = [&] {
        size_t count = 0;
        for (const SHandedPacket& packet : helper.Packets()) {
            count += packet.bytes[0] == ID_NEW_INCOMING_CONNECTION ? 1 : 0;
        }
        return count;
    };
    // The pass is part of the polled condition, so each poll first hands over what has arrived and
    // then counts. Waiting without Update would never see the count grow.
    auto passUntil = [&](size_t count) {
        return WaitUntil([&] {
            server.Update();
            return incoming() >= count;
        });
    };
    {
        SEngineTestClient client(server.GetOwnLocalAddress().port);
        ASSERT_TRUE(passUntil(1));
    }
    // The shut-down pauses the engine thread, the next start resumes it.
    ASSERT_EQ(server.Shutdown(0), 1);
    // Null keeps the settings of the first start, so the engine is a server on any free port
    // again.
    ASSERT_EQ(server.Startup(nullptr), 1);
    // The port is asked for anew, as the restart may have been given another one.
    SEngineTestClient client(server.GetOwnLocalAddress().port);
    // The helper was not cleared, so the first client's notice still counts and the second client
    // makes it 2.
    ASSERT_TRUE(passUntil(2));
}
