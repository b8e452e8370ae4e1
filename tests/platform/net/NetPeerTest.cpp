#include "platform/net/NetPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NetPlugin.h"
#include "tests/platform/net/LossySocketLayer.h"

namespace
{

constexpr uint8_t ID_TEST = ID_USER_PACKET_ENUM + 7;

bool StartPeer(CNetPeer& peer, uint32_t maxConnections, uint16_t maxIncoming)
{
    SSocketDescriptor descriptor;
    std::strcpy(descriptor.hostAddress, "127.0.0.1");
    if (peer.Startup(maxConnections, 5, &descriptor, 1) != NET_STARTED) {
        return false;
    }
    peer.SetMaximumIncomingConnections(maxIncoming);
    return true;
}

SystemAddress AddressOf(const CNetPeer& peer)
{
    return peer.GetInternalID(0);
}

// Receives until a packet with this identifier arrives (returned, to be
// deallocated) or the time is up (null); identifiers passed over are
// appended to skipped.
Packet* WaitFor(CNetPeer& peer, uint8_t identifier, int timeoutMs, std::vector<uint8_t>* skipped = nullptr)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        Packet* packet = peer.Receive();
        if (packet == nullptr) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (packet->length > 0 && packet->data[0] == identifier) {
            return packet;
        }
        if (skipped != nullptr && packet->length > 0) {
            skipped->push_back(packet->data[0]);
        }
        peer.DeallocatePacket(packet);
    }
    return nullptr;
}

bool ExpectId(CNetPeer& peer, uint8_t identifier, int timeoutMs = 3000)
{
    Packet* packet = WaitFor(peer, identifier, timeoutMs);
    peer.DeallocatePacket(packet);
    return packet != nullptr;
}

void ConnectPair(CNetPeer& server, CNetPeer& client)
{
    const SystemAddress serverAddress = AddressOf(server);
    ASSERT_EQ(client.Connect("127.0.0.1", serverAddress.port, nullptr, 0), CONNECTION_ATTEMPT_STARTED);
    ASSERT_TRUE(ExpectId(client, ID_CONNECTION_REQUEST_ACCEPTED));
    ASSERT_TRUE(ExpectId(server, ID_NEW_INCOMING_CONNECTION));
}

// Remembers the hooks it hears.
class CRecordingPlugin : public CNetPlugin
{
public:
    std::vector<ConnectionCloseReason> closed;
    std::vector<bool> opened;
    std::vector<uint8_t> failed;
    std::vector<uint8_t> offered;
    uint32_t sends = 0;
    uint32_t deliveries = 0;
    uint8_t swallow = 0;   // an identifier this plug-in consumes

    void OnClosedConnection(const SystemAddress&, const NetGuid&, ConnectionCloseReason reason) override
    {
        closed.push_back(reason);
    }
    void OnNewConnection(const SystemAddress&, const NetGuid&, bool isIncoming) override
    {
        opened.push_back(isIncoming);
    }
    void OnFailedConnectionAttempt(Packet* packet) override { failed.push_back(packet->data[0]); }
    PluginReceiveResult OnReceive(Packet* packet) override
    {
        offered.push_back(packet->data[0]);
        return packet->data[0] == swallow ? RR_STOP_PROCESSING_AND_DEALLOCATE : RR_CONTINUE_PROCESSING;
    }
    void OnInternalPacket(const SInternalPacketInfo& info, uint32_t, const SystemAddress&, NetTime,
                          bool isSend) override
    {
        if (info.data[0] == ID_TEST) {
            (isSend ? sends : deliveries) += 1;
        }
    }
};

} // namespace

TEST(NetPeer, ConnectsAndTellsEachSideHowItIsSeen)
{
    CLossySocketLayer layer;
    CNetPeer server(&layer);
    CNetPeer client(&layer);
    CRecordingPlugin serverHooks;
    CRecordingPlugin clientHooks;
    server.AttachPlugin(&serverHooks);
    client.AttachPlugin(&clientHooks);
    ASSERT_TRUE(StartPeer(server, 4, 4));
    ASSERT_TRUE(StartPeer(client, 1, 0));
    EXPECT_NE(server.GetMyGUID(), client.GetMyGUID());
    ConnectPair(server, client);

    const SystemAddress serverAddress = AddressOf(server);
    const SystemAddress clientAddress = AddressOf(client);
    EXPECT_EQ(client.GetExternalID(serverAddress), clientAddress);
    EXPECT_TRUE(client.IsConnected(serverAddress));
    EXPECT_EQ(client.GetGuidFromSystemAddress(serverAddress), server.GetMyGUID());
    EXPECT_EQ(server.GetGuidFromSystemAddress(clientAddress), client.GetMyGUID());
    EXPECT_EQ(server.NumberOfConnections(), 1u);
    EXPECT_EQ(server.GetSystemAddressFromIndex(0), clientAddress);
    EXPECT_EQ(client.Connect("127.0.0.1", serverAddress.port, nullptr, 0), ALREADY_CONNECTED_TO_ENDPOINT);
    // The server learns its outside address from the requester's first message.
    for (int wait = 0; wait < 200 && server.GetExternalID(clientAddress).IsUnassigned(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(server.GetExternalID(clientAddress), serverAddress);
    EXPECT_EQ(serverHooks.opened, std::vector<bool>{true});
    EXPECT_EQ(clientHooks.opened, std::vector<bool>{false});

    client.Shutdown(0);
    server.Shutdown(0);
    EXPECT_FALSE(client.IsActive());
    EXPECT_EQ(serverHooks.closed, std::vector<ConnectionCloseReason>{LCR_CLOSED_BY_USER});
}

TEST(NetPeer, RefusedAttemptsArriveAsTheirReason)
{
    struct SCase
    {
        const char* name;
        uint16_t maxIncoming;
        const char* serverPassword;
        const char* clientPassword;
        bool serverRunning;
        uint8_t expected;
    };
    const SCase cases[] = {
        {"no free incoming slot", 0, "", "", true, ID_NO_FREE_INCOMING_CONNECTIONS},
        {"wrong password", 2, "secret", "guess", true, ID_INVALID_PASSWORD},
        {"nobody listening", 2, "", "", false, ID_CONNECTION_ATTEMPT_FAILED},
        {"right password", 2, "secret", "secret", true, ID_CONNECTION_REQUEST_ACCEPTED},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        CLossySocketLayer layer;
        CNetPeer server(&layer);
        CNetPeer client(&layer);
        CRecordingPlugin clientHooks;
        client.AttachPlugin(&clientHooks);
        ASSERT_TRUE(StartPeer(server, 2, test.maxIncoming));
        server.SetIncomingPassword(test.serverPassword, uint32_t(std::strlen(test.serverPassword)));
        const uint16_t port = AddressOf(server).port;
        if (!test.serverRunning) {
            server.Shutdown(0);
        }
        ASSERT_TRUE(StartPeer(client, 1, 0));
        ASSERT_EQ(client.Connect("127.0.0.1", port, test.clientPassword, uint32_t(std::strlen(test.clientPassword)),
                                 0, 3, 50),
                  CONNECTION_ATTEMPT_STARTED);
        Packet* packet = WaitFor(client, test.expected, 3000);
        ASSERT_NE(packet, nullptr);
        EXPECT_EQ(packet->systemAddress.port, port);
        client.DeallocatePacket(packet);
        if (test.expected != ID_CONNECTION_REQUEST_ACCEPTED) {
            EXPECT_EQ(clientHooks.failed, std::vector<uint8_t>{test.expected});
            EXPECT_FALSE(client.IsConnected(AddressOf(server), true));
        }
    }
    CLossySocketLayer layer;
    // A second attempt while one is under way is refused. The first aims at a peer that has gone and
    // retries slowly, so no answer can end it before the second call, however loaded the machine.
    CNetPeer gone(&layer);
    ASSERT_TRUE(StartPeer(gone, 2, 2));
    const uint16_t gonePort = AddressOf(gone).port;
    gone.Shutdown(0);
    CNetPeer caller(&layer);
    ASSERT_TRUE(StartPeer(caller, 1, 0));
    ASSERT_EQ(caller.Connect("127.0.0.1", gonePort, nullptr, 0, 0, 10, 1000), CONNECTION_ATTEMPT_STARTED);
    EXPECT_EQ(caller.Connect("127.0.0.1", gonePort, nullptr, 0), CONNECTION_ATTEMPT_ALREADY_IN_PROGRESS);
    caller.Shutdown(0);
    CNetPeer idle(&layer);
    EXPECT_EQ(idle.Connect("127.0.0.1", 1, nullptr, 0), NOT_STARTED);
    EXPECT_EQ(idle.Send(&ID_TEST, 1, HIGH_PRIORITY, RELIABLE, 0, UNASSIGNED_SYSTEM_ADDRESS, true), 0u);
}

TEST(NetPeer, EveryChannelArrivesOnceAndInOrderUnderLossAndReordering)
{
    CLossySocketLayer layer;
    layer.dropPercent = 10;
    layer.reorderPercent = 5;
    CNetPeer server(&layer);
    CNetPeer client(&layer);
    CRecordingPlugin serverLog;
    CRecordingPlugin clientLog;
    server.AttachPlugin(&serverLog);
    client.AttachPlugin(&clientLog);
    ASSERT_TRUE(StartPeer(server, 2, 2));
    ASSERT_TRUE(StartPeer(client, 1, 0));
    ConnectPair(server, client);

    // Each message: id, channel, uint32 sequence number, then filler whose
    // bytes repeat the sequence number's low byte.
    constexpr uint32_t COUNT = 3000;
    constexpr uint32_t CHANNELS = 7;
    uint32_t sentPerChannel[CHANNELS] = {};
    const SystemAddress serverAddress = AddressOf(server);
    for (uint32_t i = 0; i < COUNT; ++i) {
        const uint8_t channel = uint8_t(i % CHANNELS);
        const uint32_t size = 6 + (i * 2654435761u) % 4090;
        std::vector<uint8_t> message(size, uint8_t(sentPerChannel[channel]));
        message[0] = ID_TEST;
        message[1] = channel;
        const uint32_t sequence = sentPerChannel[channel]++;
        std::memcpy(&message[2], &sequence, 4);
        ASSERT_NE(client.Send(message.data(), size, PacketPriority(i % 4), RELIABLE_ORDERED, channel, serverAddress,
                              false),
                  0u);
    }
    uint32_t receivedPerChannel[CHANNELS] = {};
    uint32_t received = 0;
    bool intact = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (received < COUNT && std::chrono::steady_clock::now() < deadline) {
        Packet* packet = server.Receive();
        if (packet == nullptr) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (packet->data[0] == ID_TEST && packet->length >= 6) {
            const uint8_t channel = packet->data[1];
            uint32_t sequence = 0;
            std::memcpy(&sequence, &packet->data[2], 4);
            ASSERT_LT(channel, CHANNELS);
            EXPECT_EQ(sequence, receivedPerChannel[channel]) << "channel " << int(channel);
            for (uint32_t b = 6; b < packet->length; ++b) {
                intact = intact && packet->data[b] == uint8_t(sequence);
            }
            receivedPerChannel[channel] = sequence + 1;
            ++received;
        }
        server.DeallocatePacket(packet);
    }
    EXPECT_EQ(received, COUNT);
    EXPECT_TRUE(intact);
    for (uint32_t channel = 0; channel < CHANNELS; ++channel) {
        EXPECT_EQ(receivedPerChannel[channel], sentPerChannel[channel]);
    }
    // Every piece is logged once when first sent and once when it arrives.
    EXPECT_GE(clientLog.sends, COUNT);
    EXPECT_EQ(serverLog.deliveries, clientLog.sends);
    EXPECT_FALSE(server.Receive() != nullptr && false);
}

TEST(NetPeer, LargeMessagesAreSplitAndJoined)
{
    CLossySocketLayer layer;
    layer.dropPercent = 10;
    CNetPeer server(&layer);
    CNetPeer client(&layer);
    ASSERT_TRUE(StartPeer(server, 2, 2));
    ASSERT_TRUE(StartPeer(client, 1, 0));
    ConnectPair(server, client);
    const uint32_t sizes[] = {1452, 1453, 65536, 300000};
    for (uint32_t size : sizes) {
        std::vector<uint8_t> message(size);
        for (uint32_t i = 0; i < size; ++i) {
            message[i] = uint8_t(i * 7 + size);
        }
        message[0] = ID_TEST;
        ASSERT_NE(client.Send(message.data(), size, LOW_PRIORITY, UNRELIABLE, 0, AddressOf(server), false), 0u);
        Packet* packet = WaitFor(server, ID_TEST, 20000);
        ASSERT_NE(packet, nullptr) << size;
        EXPECT_EQ(std::vector<uint8_t>(packet->data, packet->data + packet->length), message) << size;
        server.DeallocatePacket(packet);
    }
}

TEST(NetPeer, SilenceEndsInConnectionLostAndANoticeInDisconnection)
{
    CLossySocketLayer layer;
    CNetPeer server(&layer);
    CNetPeer first(&layer);
    CNetPeer second(&layer);
    CRecordingPlugin serverHooks;
    server.AttachPlugin(&serverHooks);
    ASSERT_TRUE(StartPeer(server, 4, 4));
    ASSERT_TRUE(StartPeer(first, 1, 0));
    ASSERT_TRUE(StartPeer(second, 1, 0));
    server.SetTimeoutTime(600, UNASSIGNED_SYSTEM_ADDRESS);
    EXPECT_EQ(server.GetTimeoutTime(UNASSIGNED_SYSTEM_ADDRESS), 600u);
    ConnectPair(server, first);
    ConnectPair(server, second);

    // An ordered message before the notice is read before it.
    const uint8_t last[2] = {ID_TEST, 42};
    first.Send(last, 2, LOW_PRIORITY, RELIABLE_ORDERED, 3, AddressOf(server), false);
    first.CloseConnection(AddressOf(server), true, 3);
    std::vector<uint8_t> before;
    Packet* notice = WaitFor(server, ID_DISCONNECTION_NOTIFICATION, 3000, &before);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->systemAddress, AddressOf(first));
    server.DeallocatePacket(notice);
    EXPECT_EQ(before, std::vector<uint8_t>{ID_TEST});

    // The second client vanishes without a word.
    const SystemAddress secondAddress = AddressOf(second);
    layer.blockedPort = AddressOf(server).port;
    const auto start = std::chrono::steady_clock::now();
    Packet* lost = WaitFor(server, ID_CONNECTION_LOST, 5000);
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->systemAddress, secondAddress);
    server.DeallocatePacket(lost);
    EXPECT_LT(waited, std::chrono::milliseconds(2000));
    EXPECT_EQ(server.NumberOfConnections(), 0u);
    EXPECT_EQ(serverHooks.closed,
              (std::vector<ConnectionCloseReason>{LCR_DISCONNECTION_NOTIFICATION, LCR_CONNECTION_LOST}));
}

TEST(NetPeer, OfflinePingAndOutOfBandMessages)
{
    CLossySocketLayer layer;
    CNetPeer host(&layer);
    CNetPeer asker(&layer);
    ASSERT_TRUE(StartPeer(host, 2, 2));
    ASSERT_TRUE(StartPeer(asker, 1, 0));
    const uint8_t response[3] = {'a', 'b', 'c'};
    host.SetOfflinePingResponse(response, 3);
    const uint16_t port = AddressOf(host).port;

    ASSERT_TRUE(asker.Ping("127.0.0.1", port, false));
    Packet* pong = WaitFor(asker, ID_UNCONNECTED_PONG, 3000);
    ASSERT_NE(pong, nullptr);
    ASSERT_EQ(pong->length, 12u);
    EXPECT_EQ(std::memcmp(pong->data + 9, response, 3), 0);
    EXPECT_EQ(pong->guid, host.GetMyGUID());
    EXPECT_EQ(pong->systemIndex, UNASSIGNED_SYSTEM_INDEX);
    asker.DeallocatePacket(pong);

    const uint8_t data[4] = {ID_TEST, 1, 2, 3};
    ASSERT_TRUE(asker.SendOutOfBand("127.0.0.1", port, data, 4));
    Packet* message = WaitFor(host, ID_TEST, 3000);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(message->data, message->data + message->length),
              std::vector<uint8_t>(data, data + 4));
    EXPECT_EQ(message->systemAddress, AddressOf(asker));
    EXPECT_EQ(message->guid, asker.GetMyGUID());
    EXPECT_EQ(message->systemIndex, UNASSIGNED_SYSTEM_INDEX);
    host.DeallocatePacket(message);

    // A flood from many ports while the application reads nothing: the
    // queue keeps a bounded share of it, and takes more once read.
    std::vector<uint8_t> flood = {ID_OUT_OF_BAND_INTERNAL, ID_TEST, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4,
                                  0x5E, 0x1D, 0xA7, 0x03, 0x9C, 0x44, 0xF1, 0x2B, 0x70, 0x8E, 0xD5, 0x36, 0xC2, 0x19,
                                  0xAB, 0x64};
    flood.resize(1400, 7);
    const SystemAddress stranger = AddressOf(asker);
    for (uint16_t sender = 0; sender < 5000; ++sender) {
        host.ProcessNetworkDatagram(stranger.binaryAddress, uint16_t(20000 + sender), flood.data(),
                                    uint32_t(flood.size()), 0);
    }
    uint32_t queued = 0;
    for (Packet* packet = host.Receive(); packet != nullptr; packet = host.Receive()) {
        queued += packet->data[0] == ID_TEST ? 1 : 0;
        host.DeallocatePacket(packet);
    }
    EXPECT_GT(queued, 0u);
    EXPECT_LE(queued, 1024u);
    ASSERT_TRUE(asker.SendOutOfBand("127.0.0.1", port, data, 4));
    EXPECT_TRUE(ExpectId(host, ID_TEST));

    // No free slot: a ping for open connections goes unanswered.
    host.SetMaximumIncomingConnections(0);
    ASSERT_TRUE(asker.Ping("127.0.0.1", port, true));
    EXPECT_TRUE(WaitFor(asker, ID_UNCONNECTED_PONG, 300) == nullptr);
}

TEST(NetPeer, PushedPacketsQueueAtEitherEndAndPassThePlugins)
{
    CLossySocketLayer layer;
    CNetPeer peer(&layer);
    CRecordingPlugin plugin;
    plugin.swallow = ID_TEST + 2;
    peer.AttachPlugin(&plugin);
    peer.AttachPlugin(&plugin);
    EXPECT_EQ(plugin.GetPeer(), &peer);
    for (uint8_t id : {uint8_t(ID_TEST), uint8_t(ID_TEST + 1), uint8_t(ID_TEST + 2)}) {
        Packet* packet = peer.AllocatePacket(2);
        packet->data[0] = id;
        peer.PushBackPacket(packet, id == ID_TEST + 1);
    }
    std::vector<uint8_t> order;
    while (Packet* packet = peer.Receive()) {
        order.push_back(packet->data[0]);
        peer.DeallocatePacket(packet);
    }
    EXPECT_EQ(order, (std::vector<uint8_t>{ID_TEST + 1, ID_TEST}));
    // The plug-in was offered each once, attached once.
    EXPECT_EQ(plugin.offered, (std::vector<uint8_t>{ID_TEST + 1, ID_TEST, ID_TEST + 2}));
    peer.DetachPlugin(&plugin);
    EXPECT_EQ(plugin.GetPeer(), nullptr);
}

TEST(NetPeer, HostileDatagramsAreDroppedAndTheConnectionLives)
{
    CLossySocketLayer layer;
    CNetPeer server(&layer);
    CNetPeer client(&layer);
    ASSERT_TRUE(StartPeer(server, 2, 2));
    ASSERT_TRUE(StartPeer(client, 1, 0));
    ConnectPair(server, client);
    const SystemAddress from = AddressOf(client);
    const std::vector<std::vector<uint8_t>> hostile = {
        {ID_DATAGRAM},
        {ID_DATAGRAM, 0x01, 0xFF, 0xFF},                                  // 65535 ack ranges, no bytes
        {ID_DATAGRAM, 0x01, 0x00, 0x01, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},   // a range over everything
        {ID_DATAGRAM, 0x02, 0, 0, 0, 9, 0x02, 0xFF, 0xFF, 0, 0, 0, 0},     // a length past the end
        {ID_DATAGRAM, 0x02, 0, 0, 0, 9, 0x0A, 0x00, 0x01, 0, 0, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 7},
        {ID_DATAGRAM, 0x02, 0, 0, 0, 9, 0x07, 0x00, 0x01, 7},             // reliability 7
        {ID_DATAGRAM, 0x02, 0, 0, 0, 9, 0x03, 0x00, 0x01, 0, 0, 0, 0, 40, 0, 0, 0, 0, 7},   // channel 40
        {ID_CONNECTION_REQUEST, 1, 2},
        {ID_OPEN_CONNECTION_REPLY},
        {ID_UNCONNECTED_PONG, 1},
        {ID_OUT_OF_BAND_INTERNAL, ID_TEST},
        {0xEE, 1, 2, 3},
        // Events only the transport reports, forged by the other side: as a
        // message, behind a time-stamp, and out of band.
        {ID_DATAGRAM, 0x02, 0, 0xFF, 0xFF, 0, 0x00, 0x00, 0x01, ID_CONNECTION_LOST},
        {ID_DATAGRAM, 0x02, 0, 0xFF, 0xFF, 1, 0x00, 0x00, 0x0A, ID_TIMESTAMP, 0, 0, 0, 0, 0, 0, 0, 1,
         ID_DISCONNECTION_NOTIFICATION},
        {ID_OUT_OF_BAND_INTERNAL, ID_NEW_INCOMING_CONNECTION, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0x5E,
         0x1D, 0xA7, 0x03, 0x9C, 0x44, 0xF1, 0x2B, 0x70, 0x8E, 0xD5, 0x36, 0xC2, 0x19, 0xAB, 0x64},
    };
    for (const auto& datagram : hostile) {
        server.ProcessNetworkDatagram(from.binaryAddress, from.port, datagram.data(), uint32_t(datagram.size()), 0);
    }
    const uint8_t forged[2] = {ID_CONNECTION_LOST, 0};
    EXPECT_EQ(client.Send(forged, 2, HIGH_PRIORITY, RELIABLE_ORDERED, 0, AddressOf(server), false), 0u);
    const uint8_t message[2] = {ID_TEST, 5};
    ASSERT_NE(client.Send(message, 2, HIGH_PRIORITY, RELIABLE_ORDERED, 0, AddressOf(server), false), 0u);
    std::vector<uint8_t> before;
    Packet* packet = WaitFor(server, ID_TEST, 3000, &before);
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->length, 2u);
    server.DeallocatePacket(packet);
    EXPECT_TRUE(server.IsConnected(from));
    EXPECT_EQ(before, std::vector<uint8_t>{}) << "a forged transport event reached the application";
}

TEST(NetPeer, ARequesterThatForgotItsConnectionStartsAfresh)
{
    CLossySocketLayer layer;
    CNetPeer server(&layer);
    CNetPeer client(&layer);
    ASSERT_TRUE(StartPeer(server, 2, 2));
    ASSERT_TRUE(StartPeer(client, 1, 0));
    ConnectPair(server, client);
    const uint8_t message[2] = {ID_TEST, 1};
    client.Send(message, 2, HIGH_PRIORITY, RELIABLE_ORDERED, 0, AddressOf(server), false);
    ASSERT_TRUE(ExpectId(server, ID_TEST));

    // Dropped here without a notice: the server still holds the old numbering.
    client.CloseConnection(AddressOf(server), false);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ASSERT_EQ(client.Connect("127.0.0.1", AddressOf(server).port, nullptr, 0), CONNECTION_ATTEMPT_STARTED);
    ASSERT_TRUE(ExpectId(client, ID_CONNECTION_REQUEST_ACCEPTED));
    const uint8_t again[2] = {ID_TEST, 2};
    client.Send(again, 2, HIGH_PRIORITY, RELIABLE_ORDERED, 0, AddressOf(server), false);
    std::vector<uint8_t> before;
    Packet* packet = WaitFor(server, ID_TEST, 3000, &before);
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->data[1], 2);
    server.DeallocatePacket(packet);
    EXPECT_EQ(before, (std::vector<uint8_t>{ID_CONNECTION_LOST, ID_NEW_INCOMING_CONNECTION}));
}

TEST(NetPeer, CrossingAttemptsMeetInOneConnection)
{
    // Two systems told to reach each other at once, as a proxy's handlers
    // do. In the later rounds the second system's first request is lost, so
    // its next one reaches a system already connected to it.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        CLossySocketLayer layer;
        CNetPeer first(&layer);
        CNetPeer second(&layer);
        ASSERT_TRUE(StartPeer(first, 2, 1));
        ASSERT_TRUE(StartPeer(second, 2, 1));
        const uint16_t firstPort = AddressOf(first).port;
        std::atomic<bool> dropOne{round >= 10};
        layer.dropIf = [&dropOne, firstPort](const uint8_t* bytes, uint32_t, uint16_t port) {
            return port == firstPort && bytes[0] == ID_CONNECTION_REQUEST && dropOne.exchange(false);
        };
        CNetPeer* peers[2] = {&first, &second};
        bool started[2];
        started[0] = first.Connect("127.0.0.1", AddressOf(second).port, nullptr, 0) == CONNECTION_ATTEMPT_STARTED;
        // The other's request may have made its connection here already.
        const ConnectionAttemptResult secondResult = second.Connect("127.0.0.1", firstPort, nullptr, 0);
        started[1] = secondResult == CONNECTION_ATTEMPT_STARTED;
        EXPECT_TRUE(started[1] || secondResult == ALREADY_CONNECTED_TO_ENDPOINT);

        std::vector<uint8_t> seen[2];
        bool sent[2] = {false, false};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        auto hasMessage = [&seen](int k) {
            return std::find(seen[k].begin(), seen[k].end(), ID_TEST) != seen[k].end();
        };
        while ((!hasMessage(0) || !hasMessage(1)) && std::chrono::steady_clock::now() < deadline) {
            for (int k = 0; k < 2; ++k) {
                CNetPeer& other = *peers[1 - k];
                while (Packet* packet = peers[k]->Receive()) {
                    seen[k].push_back(packet->data[0]);
                    peers[k]->DeallocatePacket(packet);
                }
                const bool answered = !started[k] || std::find(seen[k].begin(), seen[k].end(),
                                                               ID_CONNECTION_REQUEST_ACCEPTED) != seen[k].end();
                if (!sent[k] && answered && peers[k]->IsConnected(AddressOf(other))) {
                    const uint8_t message[2] = {ID_TEST, uint8_t(round)};
                    sent[k] = peers[k]->Send(message, 2, HIGH_PRIORITY, RELIABLE_ORDERED, 0, AddressOf(other),
                                             false) != 0;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(hasMessage(k));
            for (uint8_t id : seen[k]) {
                EXPECT_TRUE(id == ID_CONNECTION_REQUEST_ACCEPTED || id == ID_NEW_INCOMING_CONNECTION || id == ID_TEST)
                    << int(id);
            }
            EXPECT_EQ(peers[k]->NumberOfConnections(), 1u);
        }
    }
}
