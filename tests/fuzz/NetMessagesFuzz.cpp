#include "engine/Multiplayer/BitStreamFields.h"
#include "engine/Multiplayer/IMPPacketHelper.h"
#include "engine/Multiplayer/MPGameRecord.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "engine/Multiplayer/RelayTables.h"
#include "engine/Multiplayer/SocketLayer.h"
#include "engine/Multiplayer/UDPProxyClient.h"
#include "engine/Multiplayer/UDPProxyCoordinator.h"
#include "engine/Multiplayer/UDPProxyMessages.h"
#include "engine/Multiplayer/UDPProxyServer.h"
#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NetPeer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// The network messages' fuzz entry: an input is a run of packets, each
// handed to one receiver, so the receivers' state (the coordinator's servers
// and records, the proxy server's log-ins) carries from one packet to the
// next as it does on the wire. Each packet is
//   selector (1 byte), sender (1 byte), length (2 bytes, most significant
//   first), the packet's bytes (cut at the end of the input).
// Selector modulo 8: 0 the engine's packet pass (no peer: the packet pass as
// a client sees it, game list replies included), 1 the proxy coordinator,
// 2 the proxy server, 3 the proxy client, 4 the bit-stream field reads over
// the bytes, 5 the relay header of the socket layer, 6 the sender's
// connection closes, 7 the plug-ins' periodic update. Sender modulo 4 picks
// one of four fixed addresses on 127.0.0.1; sender 0 is the coordinator the
// proxy server has asked to log in to.
//
// The plug-ins sit on a peer that is never started: their answers are
// refused by it, so nothing is sent. The proxy server is never handed a
// forwarding request (sub id 6): it would open real sockets and threads for
// every input; the forwarder has tests of its own.
//
// Besides what the sanitizers catch, the checks below are the readers'
// promises to their callers.

#define REQUIRE_NET(condition) \
    do { \
        if (!(condition)) { \
            std::fprintf(stderr, "net fuzz: broken: %s (line %d)\n", #condition, __LINE__); \
            std::abort(); \
        } \
    } while (false)

namespace
{

constexpr size_t MAX_PACKETS_PER_INPUT = 64;

SystemAddress SenderAddress(uint8_t sender)
{
    SystemAddress address;
    address.FromDotted("127.0.0.1", uint16_t(41001 + sender % 4));
    return address;
}

// Touches every byte handed out, so a reader that hands out more than it
// holds shows up under the address sanitizer.
uint32_t TouchBytes(const uint8_t* bytes, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < length; ++i) {
        sum += bytes[i];
    }
    return sum;
}

class CCheckingGameRecord : public CMPGameRecord
{
public:
    void SetNumericValue(const char* columnName, double) override { REQUIRE_NET(columnName != nullptr); }
    void SetTextValue(const char* columnName, const char* text) override
    {
        REQUIRE_NET(columnName != nullptr && text != nullptr);
        m_Sum += TouchBytes(reinterpret_cast<const uint8_t*>(text), std::strlen(text));
    }
    void SetBinaryValue(const char* columnName, const uint8_t* bytes, uint32_t length) override
    {
        REQUIRE_NET(columnName != nullptr && (bytes != nullptr || length == 0));
        m_Sum += TouchBytes(bytes, length);
    }
    void SetPointerValue(const char* columnName, void*) override { REQUIRE_NET(columnName != nullptr); }

private:
    uint32_t m_Sum = 0;
};

CMPGameRecord* MakeCheckingRecord()
{
    return new CCheckingGameRecord();
}

class CCheckingPacketHelper : public IMPPacketHelper
{
public:
    int HandlePacket(Packet* packet) override
    {
        REQUIRE_NET(packet != nullptr && packet->data != nullptr && packet->length != 0);
        TouchBytes(packet->data, packet->length);
        return 1;
    }
};

// A packet whose buffer is exactly its length, as the peer hands them out.
struct SFuzzPacket
{
    std::unique_ptr<uint8_t[]> bytes;
    Packet packet;

    SFuzzPacket(const uint8_t* data, size_t length, uint8_t sender)
        : bytes(new uint8_t[length])
    {
        if (length != 0) {
            std::memcpy(bytes.get(), data, length);
        }
        packet.data = bytes.get();
        packet.length = uint32_t(length);
        packet.bitSize = uint32_t(length * 8);
        packet.systemAddress = SenderAddress(sender);
        packet.systemIndex = uint16_t(sender % 4);
    }
};

void ReadFields(const uint8_t* data, size_t length)
{
    CBitStream stream(data, uint32_t(length));
    while (stream.GetNumberOfUnreadBits() >= 8) {
        uint8_t operation = 0;
        stream.Read(operation);
        const uint32_t before = stream.GetReadOffset();
        switch (operation % 4) {
        case 0: {
            char* text = nullptr;
            uint32_t characters = 0;
            const int read = ReadText(stream, &text, &characters);
            if (read == 0) {
                // Refused: back where the field began; empty (no characters):
                // past its two counts.
                REQUIRE_NET(text == nullptr);
                REQUIRE_NET(stream.GetReadOffset() == before || stream.GetReadOffset() == before + 64);
            } else {
                REQUIRE_NET(text != nullptr);
                // Never more bytes than the stream held.
                REQUIRE_NET(std::strlen(text) <= length * 3);
            }
            delete[] text;
            break;
        }
        case 1: {
            std::string text = "stale";
            const int read = ReadText(stream, text);
            REQUIRE_NET((read != 0) == !text.empty());
            break;
        }
        case 2: {
            uint8_t* bytes = nullptr;
            uint32_t blobLength = 7;
            const int read = ReadBlob(stream, &bytes, &blobLength);
            if (read == 0) {
                REQUIRE_NET(bytes == nullptr && blobLength == 0);
                REQUIRE_NET(stream.GetReadOffset() == before);
            } else {
                REQUIRE_NET(blobLength <= length);
                REQUIRE_NET((bytes == nullptr) == (blobLength == 0));
                if (bytes != nullptr) {
                    TouchBytes(bytes, blobLength);
                    REQUIRE_NET(bytes[blobLength] == 0);
                }
            }
            delete[] bytes;
            break;
        }
        default: {
            int peek = 1;
            {
                CBitStreamPeekHelper helper(stream, &peek);
                std::string ignored;
                ReadText(stream, ignored);
            }
            REQUIRE_NET(peek == 0 && stream.GetReadOffset() == before);
            // Past the peeked field, so the loop moves on.
            stream.IgnoreBytes(1);
            break;
        }
        }
    }
}

// The relay tables of the fuzz: senders 1 and 2 are direct players, sender 3
// a routed one, so forwarding and relayed senders are reached.
CRelayTables& FuzzRelayTables()
{
    static CRelayTables tables;
    static const bool filled = [] {
        tables.SetLocalPlayerId(9);
        tables.AddPlayer(CRelayTables::DIRECT_TABLE, 1, SenderAddress(1));
        tables.AddPlayer(CRelayTables::DIRECT_TABLE, 2, SenderAddress(2));
        tables.AddPlayer(CRelayTables::ROUTED_TABLE, 3, SenderAddress(3));
        return true;
    }();
    (void)filled;
    return tables;
}

void ReadRelayHeader(CSocketLayer& layer, const uint8_t* data, size_t length, uint8_t sender)
{
    // The layer reads at most a datagram's size.
    const uint32_t size = uint32_t(length < CSocketLayer::MAX_DATAGRAM_SIZE ? length : CSocketLayer::MAX_DATAGRAM_SIZE);
    const std::unique_ptr<uint8_t[]> datagram(new uint8_t[size]);
    if (size != 0) {
        std::memcpy(datagram.get(), data, size);
    }
    const uint8_t* start = datagram.get();
    uint32_t left = size;
    SystemAddress from = SenderAddress(sender);
    bool forwarded = false;
    uint8_t flag = 0;
    // The invalid socket: a datagram that would be sent on is refused by
    // the system, never sent.
    layer.RelayReceive(INVALID_NET_SOCKET, &start, &left, &from.binaryAddress, &from.port, &forwarded, &flag);
    if (size < CSocketLayer::RELAY_HEADER_SIZE) {
        REQUIRE_NET(!forwarded && start == datagram.get() && left == size);
    } else if (!forwarded) {
        REQUIRE_NET(start == datagram.get() + CSocketLayer::RELAY_HEADER_SIZE);
        REQUIRE_NET(left == size - CSocketLayer::RELAY_HEADER_SIZE);
        TouchBytes(start, left);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCheckingPacketHelper helper;
    CMultiplayerEngine engine;
    engine.SetGameRecordFactory(MakeCheckingRecord);
    engine.SetPacketHelper(&helper);

    // Declared before the peer, so the peer lets go of them first.
    UDPProxyCoordinator coordinator;
    UDPProxyServer server;
    UDPProxyClient client;
    CSocketLayer layer(&FuzzRelayTables());
    CNetPeer peer(&layer);
    coordinator.SetRemoteLoginPassword("pw");
    coordinator.SetRecordLimits(2, 4);
    peer.AttachPlugin(&coordinator);
    peer.AttachPlugin(&server);
    peer.AttachPlugin(&client);
    server.LoginToCoordinator("pw", SenderAddress(0));

    size_t at = 0;
    for (size_t count = 0; count < MAX_PACKETS_PER_INPUT && size - at >= 4; ++count) {
        const uint8_t selector = data[at];
        const uint8_t sender = data[at + 1];
        size_t length = (size_t(data[at + 2]) << 8) | data[at + 3];
        at += 4;
        if (length > size - at) {
            length = size - at;
        }
        const uint8_t* bytes = data + at;
        at += length;

        SFuzzPacket fuzzPacket(bytes, length, sender);
        Packet* packet = &fuzzPacket.packet;
        switch (selector % 8) {
        case 0: {
            std::string name;
            REQUIRE_NET(engine.ProcessPacket(packet, &name) == 1);
            break;
        }
        case 1:
            coordinator.OnReceive(packet);
            REQUIRE_NET(coordinator.GetForwardingCount() <= 4);
            break;
        case 2:
            if (length >= 2 && bytes[0] == ID_UDP_PROXY_GENERAL &&
                bytes[1] == ID_UDP_PROXY_FORWARDING_REQUEST_FROM_COORDINATOR_TO_SERVER) {
                break;
            }
            server.OnReceive(packet);
            break;
        case 3:
            client.OnReceive(packet);
            break;
        case 4:
            ReadFields(bytes, length);
            break;
        case 5:
            ReadRelayHeader(layer, bytes, length, sender);
            break;
        case 6:
            coordinator.OnClosedConnection(packet->systemAddress, UNASSIGNED_NET_GUID, LCR_CONNECTION_LOST);
            server.OnClosedConnection(packet->systemAddress, UNASSIGNED_NET_GUID, LCR_CONNECTION_LOST);
            client.OnClosedConnection(packet->systemAddress, UNASSIGNED_NET_GUID, LCR_CONNECTION_LOST);
            break;
        default:
            coordinator.Update();
            client.Update();
            break;
        }
    }
    // No server may be listed twice, however often it logged in.
    const std::vector<SystemAddress>& servers = coordinator.GetServerList();
    for (size_t i = 0; i < servers.size(); ++i) {
        for (size_t j = i + 1; j < servers.size(); ++j) {
            REQUIRE_NET(servers[i] != servers[j]);
        }
    }
    return 0;
}
