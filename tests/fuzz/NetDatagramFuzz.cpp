#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NetPeer.h"
#include "platform/net/NetSocket.h"
#include "platform/net/ReliabilityLayer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// The transport's datagram readers' fuzz entry: an input is a run of
// records, each
//   target (1 byte), sender (1 byte), length (2 bytes, most significant
//   first), the bytes (cut at the end of the input).
// Target modulo 3: 0 a connection's reliability layer reads the bytes as a
// datagram and then sends what it owes, 1 the same layer queues the bytes
// as a message (reliability sender % 5, channel sender % 32) and sends,
// 2 a started peer reads the bytes as a datagram from one of four senders
// on 127.0.0.1 (sender % 4), which reaches its handshake, offline messages
// and, once a sender is connected, its connections. The layer is new for
// every input and its clock moves on by the sender byte at each record;
// the peer lives for the whole run and is drained after every input.
//
// Besides what the sanitizers catch, the checks below are the readers'
// promises: no datagram out is longer than a datagram may be, no message
// in is empty or longer than a message may be.

#define REQUIRE_DATAGRAM(condition) \
    do { \
        if (!(condition)) { \
            std::fprintf(stderr, "datagram fuzz: broken: %s (line %d)\n", #condition, __LINE__); \
            std::abort(); \
        } \
    } while (false)

namespace
{

constexpr size_t MAX_RECORDS_PER_INPUT = 64;

// Real sockets on 127.0.0.1 so the peer's threads run as they do on the
// wire; every datagram the peer sends is checked and dropped here.
class CSilentSocketLayer : public INetSocketLayer
{
public:
    NetSocket CreateBoundSocket(uint16_t port, const char*) override
    {
        NetSocket socket = NetCreateUdpSocket();
        uint32_t loopback = 0;
        NetParseDotted("127.0.0.1", &loopback);
        if (socket == INVALID_NET_SOCKET || NetSetNonBlocking(socket, true) != 0 ||
            NetBind(socket, loopback, port) != 0) {
            NetCloseSocket(socket);
            return INVALID_NET_SOCKET;
        }
        return socket;
    }
    void CloseSocket(NetSocket socket) override { NetCloseSocket(socket); }
    int RecvFrom(NetSocket, INetDatagramSink*, int* errorOut, uint32_t) override
    {
        *errorOut = 0;
        return 0;
    }
    int SendTo(NetSocket, const uint8_t* bytes, uint32_t length, uint32_t, uint16_t) override
    {
        REQUIRE_DATAGRAM(bytes != nullptr && length > 0 && length <= CReliabilityLayer::MAX_DATAGRAM_BYTES);
        return 0;
    }
    uint16_t GetLocalPort(NetSocket socket) override
    {
        uint32_t address = 0;
        uint16_t port = 0;
        return NetGetLocalAddress(socket, &address, &port) ? port : 0;
    }
};

CNetPeer& SharedPeer()
{
    static CSilentSocketLayer layer;
    static CNetPeer peer(&layer);
    static const bool started = [] {
        SSocketDescriptor descriptor;
        std::strcpy(descriptor.hostAddress, "127.0.0.1");
        if (peer.Startup(4, 5, &descriptor, 1) != NET_STARTED) {
            return false;
        }
        peer.SetMaximumIncomingConnections(4);
        return true;
    }();
    REQUIRE_DATAGRAM(started);
    return peer;
}

void CheckDelivered(const std::vector<std::vector<uint8_t>>& delivered)
{
    for (const auto& message : delivered) {
        REQUIRE_DATAGRAM(!message.empty() && message.size() <= CReliabilityLayer::MAX_MESSAGE_BYTES);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CReliabilityLayer layer(
        [](const uint8_t* bytes, uint32_t length) {
            REQUIRE_DATAGRAM(bytes != nullptr && length >= 2 && length <= CReliabilityLayer::MAX_DATAGRAM_BYTES);
            REQUIRE_DATAGRAM(bytes[0] == ID_DATAGRAM);
            return 0;
        },
        [](const SInternalPacketInfo& info, uint32_t, bool) {
            REQUIRE_DATAGRAM(info.data != nullptr && info.bitLength > 0);
        });
    NetTime now = 0;
    size_t at = 0;
    for (size_t record = 0; record < MAX_RECORDS_PER_INPUT && at + 4 <= size; ++record) {
        const uint8_t target = data[at];
        const uint8_t sender = data[at + 1];
        size_t length = (size_t(data[at + 2]) << 8) | data[at + 3];
        at += 4;
        if (length > size - at) {
            length = size - at;
        }
        // The bytes in a buffer of their own, so a read past them is caught.
        const std::vector<uint8_t> bytes(data + at, data + at + length);
        at += length;
        now += sender;
        switch (target % 3) {
            case 0: {
                std::vector<std::vector<uint8_t>> delivered;
                layer.ProcessDatagram(bytes.data(), uint32_t(bytes.size()), now, delivered);
                CheckDelivered(delivered);
                layer.Flush(now);
                break;
            }
            case 1:
                layer.QueueMessage(bytes.data(), uint32_t(bytes.size()), PacketPriority(sender % 4),
                                   PacketReliability(sender % 5), uint8_t(sender % 32), now);
                layer.Flush(now);
                break;
            default: {
                SystemAddress from;
                from.FromDotted("127.0.0.1", uint16_t(42001 + sender % 4));
                SharedPeer().ProcessNetworkDatagram(from.binaryAddress, from.port, bytes.data(),
                                                    uint32_t(bytes.size()), 0);
                break;
            }
        }
    }
    CNetPeer& peer = SharedPeer();
    while (Packet* packet = peer.Receive()) {
        REQUIRE_DATAGRAM(packet->length > 0 && packet->data != nullptr);
        peer.DeallocatePacket(packet);
    }
    return 0;
}
