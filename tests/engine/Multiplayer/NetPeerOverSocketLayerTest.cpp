/*
 * Sends a thousand ordered messages between two peers that share one socket layer, while that
 * layer drops a tenth of the datagrams. The connection is made before the loss is switched on, so
 * the messages have to cope with it and the handshake does not. A guard object ends the loss when
 * the test is left, even by a failed assertion.
 */
#include "engine/Multiplayer/SocketLayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NetPeer.h"

namespace
{

constexpr uint8_t ID_TEST = ID_USER_PACKET_ENUM + 9;

bool Start(CNetPeer& peer, uint16_t maxIncoming)
{
    SSocketDescriptor descriptor;
    std::strcpy(descriptor.hostAddress, "127.0.0.1");
    if (peer.Startup(4, 10, &descriptor, 1) != NET_STARTED) {
        return false;
    }
    peer.SetMaximumIncomingConnections(maxIncoming);
    return true;
}

// Returns the first packet with the wanted identifier, or null after the time limit. The caller
// has to give the packet back to the same peer. Packets with other identifiers are freed on the
// way and cannot be waited for later.
Packet* WaitFor(CNetPeer& peer, uint8_t identifier, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        Packet* packet = peer.Receive();
        if (packet == nullptr) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else if (packet->data[0] == identifier) {
            return packet;
        } else {
            peer.DeallocatePacket(packet);
        }
    }
    return nullptr;
}

// Restores the process-wide test hooks whatever the test's outcome.
struct SDropGuard
{
    explicit SDropGuard(int percent) { SetSocketLayerDropPercent(percent); }
    ~SDropGuard() { SetSocketLayerDropPercent(0); }
};

} // namespace

// The peer behind the game's socket layer: relay header on every datagram,
// 10 % of them dropped by the layer's hook, ordered messages of every size
// still arrive once and in order.
TEST(NetPeerOverSocketLayer, OrderedMessagesSurviveTheRelayHeaderAndLoss)
{
    CSocketLayer layer;
    CNetPeer server(&layer);
    CNetPeer client(&layer);
    ASSERT_TRUE(Start(server, 2));
    ASSERT_TRUE(Start(client, 0));
    const uint16_t port = server.GetInternalID(0).port;
    ASSERT_EQ(client.Connect("127.0.0.1", port, nullptr, 0), CONNECTION_ATTEMPT_STARTED);
    Packet* accepted = WaitFor(client, ID_CONNECTION_REQUEST_ACCEPTED, 5000);
    ASSERT_NE(accepted, nullptr);
    client.DeallocatePacket(accepted);

    SDropGuard drop(10);
    constexpr uint32_t COUNT = 1000;
    for (uint32_t i = 0; i < COUNT; ++i) {
        // Sizes run from 5 bytes, just the identifier and the four index bytes, to at most 5004:
        // message 200 has 5 + 7400 % 5000 = 2405.
        std::vector<uint8_t> message(5 + (i * 37) % 5000, uint8_t(i));
        message[0] = ID_TEST;
        std::memcpy(&message[1], &i, 4);
        ASSERT_NE(client.Send(message.data(), uint32_t(message.size()), PacketPriority(i % 4), RELIABLE_ORDERED,
                              uint8_t(i % 3), server.GetInternalID(0), false),
                  0u);
    }
    // Order holds within a channel only. Message i travels on channel i % 3, so channel 1 must
    // bring 1, 4, 7 and so on.
    uint32_t next[3] = {0, 1, 2};
    uint32_t received = 0;
    while (received < COUNT) {
        Packet* packet = WaitFor(server, ID_TEST, 20000);
        ASSERT_NE(packet, nullptr) << "after " << received;
        uint32_t index = 0;
        std::memcpy(&index, &packet->data[1], 4);
        EXPECT_EQ(index, next[index % 3]);
        EXPECT_EQ(packet->length, 5 + (index * 37) % 5000);
        next[index % 3] = index + 3;
        ++received;
        server.DeallocatePacket(packet);
    }
    client.Shutdown(300);
    Packet* notice = WaitFor(server, ID_DISCONNECTION_NOTIFICATION, 5000);
    EXPECT_NE(notice, nullptr);
    server.DeallocatePacket(notice);
}
