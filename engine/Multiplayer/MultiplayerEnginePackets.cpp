// The engine's packet handling: identifiers and names, the connection
// notices and engine messages it consumes, and the client-to-client relay.
#include "engine/Multiplayer/MultiplayerEngine.h"

#include "engine/Multiplayer/IMPPacketHelper.h"
#include "engine/Multiplayer/RakPeerWrapper.h"
#include "engine/Multiplayer/UDPProxyServer.h"
#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
const char* const ENGINE_MESSAGE_NAMES[] = {
    "MP_MSG_REQUEST_AVERAGE_PING",
    "MP_MSG_RETURN_AVERAGE_PING",
    "MP_MSG_DATABASE_UPDATED",
    "MP_MSG_CLIENT_TO_CLIENT",
    "MP_MSG_JOIN_GAME_REQUEST",
    "MP_MSG_JOINED_GAME_REQUEST_DATA",
    "MP_MSG_GENERIC_GAMEDATA_MSG",
    "MP_MSG_GENERIC_LOBBY_MSG",
    "MP_MSG_LOBBY_CHAT_MSG",
    "MP_MSG_GAME_CHAT",
    "MP_MSG_PLAYER_READY",
    "MP_MSG_LAN_SERVER_DATA",
    "MP_MSG_NAT_COMPLETE",
    "MP_MSG_NAT_FAILED",
    "MP_MSG_PLAYER_KICKED",
    "MP_MSG_PLAYER_QUIT",
    "MP_MSG_GAME_CANCELLED",
    "MP_MSG_START_GAME",
    "MP_MSG_INCOMPATIBLE_VERSION",
    "MP_MSG_VERSION_PING",
    "MP_MSG_VERSION_PONG",
    "MP_MSG_NAT_PLAYER_ID_PING",
    "MP_MSG_NAT_PLAYER_ID_PONG",
    "MP_MSG_NAT_PLAYER_ID_COMPLETE",
    "MP_MSG_PLAYER_DISCONNECTED_FROM_NAT_FACILITATOR",
    "MP_MSG_OTHER_PLAYERS_CONNECTED",
    "MP_MSG_PLAYER_DATA",
    "MP_MSG_PLAYER_RECONNECTED",
    "MP_MSG_PLAYER_LOST_CONNECTION",
    "MP_MSG_REQUEST_HOST_TOKEN",
    "MP_MSG_RESPOND_HOST_TOKEN",
    "MP_MSG_REQUEST_REHOST",
};
static_assert(sizeof(ENGINE_MESSAGE_NAMES) / sizeof(ENGINE_MESSAGE_NAMES[0]) == 134 - 103 + 1);

constexpr int LAST_ENGINE_MESSAGE = MP_MSG_REQUEST_REHOST;
constexpr uint32_t TIMESTAMP_HEADER_BYTES = 9;   // ID_TIMESTAMP and the 64-bit clock
constexpr uint16_t RELAY_DEFAULT_PORT = 6000;

// Reads an int32 length and then that many bytes; refuses a length past
// what the stream still holds, so a hostile length allocates nothing.
bool ReadClientRelayPart(CBitStream& stream, std::vector<uint8_t>& bytesOut)
{
    int32_t length = 0;
    if (!stream.Read(length) || length < 0 || uint32_t(length) > stream.GetNumberOfUnreadBits() / 8) {
        return false;
    }
    bytesOut.resize(size_t(length));
    return length == 0 || stream.Read(bytesOut.data(), uint32_t(length));
}
}

int CMultiplayerEngine::GetMessageName(uint32_t identifier, std::string& nameOut)
{
    if (identifier < ID_USER_PACKET_ENUM) {
        nameOut = GetTransportMessageName(uint8_t(identifier));
    } else if (identifier <= uint32_t(LAST_ENGINE_MESSAGE)) {
        nameOut = ENGINE_MESSAGE_NAMES[identifier - ID_USER_PACKET_ENUM];
    } else {
        char text[64];
        std::snprintf(text, sizeof(text), "Game Specific Message with ID %lu",
                      static_cast<unsigned long>(identifier));
        nameOut = text;
    }
    return 1;
}

int CMultiplayerEngine::GetPacketIdentifier(const Packet* packet, bool* timestampedOut)
{
    if (timestampedOut != nullptr) {
        *timestampedOut = false;
    }
    if (packet == nullptr || packet->data == nullptr || packet->length == 0) {
        return -1;
    }
    if (packet->data[0] != ID_TIMESTAMP) {
        return packet->data[0];
    }
    // A time-stamp header cut short holds no identifier at all.
    if (packet->length <= TIMESTAMP_HEADER_BYTES) {
        return -1;
    }
    if (timestampedOut != nullptr) {
        *timestampedOut = true;
    }
    return packet->data[TIMESTAMP_HEADER_BYTES];
}

int64_t CMultiplayerEngine::GetCustomMessageId(const Packet* packet)
{
    bool timestamped = false;
    if (GetPacketIdentifier(packet, &timestamped) != MP_MSG_EXTENDED) {
        return -1;
    }
    const uint32_t idOffset = (timestamped ? TIMESTAMP_HEADER_BYTES : 0) + 1;
    if (packet->length < idOffset + 4) {
        return -1;
    }
    const uint8_t* bytes = packet->data + idOffset;
    return int64_t((uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
                   uint32_t(bytes[3]));
}

int CMultiplayerEngine::ProcessPacket(Packet* packet, std::string* nameOut)
{
    if (packet == nullptr) {
        return 0;
    }
    const int identifier = GetPacketIdentifier(packet, nullptr);
    // Nothing of a packet too short for an identifier can be read, by the
    // engine or the helper: it is dropped.
    if (identifier < 0) {
        if (nameOut != nullptr) {
            nameOut->clear();
        }
        return 1;
    }
    if (nameOut != nullptr) {
        const int64_t extendedId = identifier == MP_MSG_EXTENDED ? GetCustomMessageId(packet) : -1;
        if (identifier == MP_MSG_EXTENDED && m_ExtendedMessageNamer != nullptr && extendedId >= 0) {
            m_ExtendedMessageNamer(uint32_t(extendedId), *nameOut);
        } else {
            GetMessageName(uint32_t(identifier), *nameOut);
        }
    }
    if (identifier > LAST_ENGINE_MESSAGE || HandleEnginePacket(packet) == 0) {
        DeliverPacket(packet);
    }
    return 1;
}

int CMultiplayerEngine::HandleEnginePacket(Packet* packet)
{
    const int identifier = GetPacketIdentifier(packet, nullptr);
    if (identifier < 0) {
        return 1;
    }
    if (identifier <= ID_INTERNAL_RESERVED_12) {
        return 1;
    }
    switch (identifier) {
    case ID_CONNECTION_REQUEST_ACCEPTED:
        m_ConnectionFailed = 0;
        m_ConnectionAttempts = 0;
        if (m_RunningAsServer.load() == 0 && m_DatabaseClient == nullptr) {
            SendEngineMessage(MP_MSG_JOINED_GAME_REQUEST_DATA, 1, 0, MEDIUM_PRIORITY);
        }
        if (IsUDPProxyServerEnabled() && m_ProxyServer != nullptr &&
            IsProxyCoordinatorAddress(packet->systemAddress)) {
            m_ProxyServer->LoginToCoordinator(m_CoordinatorPassword.c_str(), packet->systemAddress);
        }
        return 0;
    case ID_CONNECTION_ATTEMPT_FAILED: {
        const uint32_t attempts = ++m_ConnectionAttempts;
        if (attempts < m_ConnectionAttemptLimit) {
            const std::string host = packet->systemAddress.ToString(false);
            std::shared_lock<std::shared_mutex> hold(m_PeerLock);
            if (m_Peer != nullptr) {
                m_Peer->Connect(host.c_str(), packet->systemAddress.port, nullptr, 0, 0, CONNECTION_ATTEMPTS,
                                CONNECTION_ATTEMPT_INTERVAL_MS);
            }
            return 1;
        }
        m_ConnectionFailed = 1;
        return 0;
    }
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
    case ID_REMOTE_CONNECTION_LOST:
        if (IsUDPProxyServerEnabled() && IsProxyCoordinatorAddress(packet->systemAddress)) {
            StartCoordinatorReconnect();
        }
        return 0;
    case ID_NAT_PUNCHTHROUGH_SUCCEEDED:
        return ConnectToAddress(packet->systemAddress, 0, 0) != 0 ? 1 : 0;
    case ID_DATABASE_QUERY_REPLY:
        HandleDatabaseReply(packet);
        return 0;
    case MP_MSG_DATABASE_UPDATED:
        if (m_RunningAsServer.load() != 0) {
            CBitStream stream(packet->data, packet->length);
            Send(&stream, HIGH_PRIORITY, RELIABLE_ORDERED, 5, UNASSIGNED_SYSTEM_ADDRESS, 1, 0);
        }
        return 0;
    case MP_MSG_CLIENT_TO_CLIENT:
        if (m_RunningAsServer.load() != 0) {
            RelayClientToClient(packet);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

int CMultiplayerEngine::DeliverPacket(Packet* packet)
{
    if (m_PacketHelper != nullptr && m_PacketHelper->HandlePacket(packet) != 0) {
        return 1;
    }
    bool timestamped = false;
    const int identifier = GetPacketIdentifier(packet, &timestamped);
    if (identifier >= 0) {
        CallRawPacketCallback(packet->systemIndex, timestamped ? 1 : 0, uint8_t(identifier), packet->data,
                              packet->length);
    }
    return 1;
}

int CMultiplayerEngine::CallRawPacketCallback(uint32_t systemIndex, int hasTimestamp, uint8_t identifier,
                                              const uint8_t* data, uint32_t length)
{
    const MPRawPacketCallback callback = m_RawPacketCallback.load();
    if (data == nullptr || length == 0 || callback == nullptr) {
        return 0;
    }
    return callback(systemIndex, hasTimestamp, identifier, data, length);
}

void CMultiplayerEngine::RelayClientToClient(Packet* packet)
{
    CBitStream in(packet->data, packet->length);
    uint8_t marker = 0;
    uint64_t time = 0;
    if (!in.Read(marker)) {
        return;
    }
    // A message without a time stamp is relayed with the server's clock: the
    // relayed form always carries one.
    if (marker == ID_TIMESTAMP) {
        if (!in.Read(time) || !in.Read(marker)) {
            return;
        }
    } else {
        time = GetNetTimeMs();
    }
    int32_t innerId = 0;
    std::vector<uint8_t> body1;
    std::vector<uint8_t> target;
    std::vector<uint8_t> body2;
    int32_t priority = 0;
    int32_t channel = 0;
    if (marker != MP_MSG_CLIENT_TO_CLIENT || !in.Read(innerId) || !ReadClientRelayPart(in, body1) ||
        !ReadClientRelayPart(in, target) || !ReadClientRelayPart(in, body2) || !in.Read(priority) ||
        !in.Read(channel)) {
        return;
    }
    // The relayed message reaches its target as sent by this server: an
    // inner identifier of the transport's own would pass for one of its
    // notices (a lost or accepted connection), and one past a byte would be
    // cut down to any other.
    if (innerId < ID_USER_PACKET_ENUM || innerId > 0xFF) {
        return;
    }
    // A sender's priority or channel outside the transport's would be
    // refused by the peer anyway; refusing here keeps the relay's rule plain.
    if (priority < 0 || priority >= NUMBER_OF_PRIORITIES || channel < 0 ||
        uint32_t(channel) >= NUMBER_OF_ORDERED_STREAMS) {
        return;
    }
    // Dotted text only: a name from the network would have the engine
    // thread wait on look-ups that a hostile client chooses.
    std::string host(target.begin(), target.end());
    uint16_t port = RELAY_DEFAULT_PORT;
    const size_t colon = host.find(':');
    if (colon != std::string::npos) {
        port = uint16_t(std::atol(host.c_str() + colon + 1));
        host.resize(colon);
    }
    SystemAddress address;
    if (port == 0 || !address.FromDotted(host.c_str(), port)) {
        return;
    }
    CBitStream out;
    out.Write(uint8_t(ID_TIMESTAMP));
    out.Write(time);
    out.Write(uint8_t(innerId));
    out.Write(int32_t(body1.size()));
    out.Write(body1.data(), uint32_t(body1.size()));
    out.Write(int32_t(body2.size()));
    out.Write(body2.data(), uint32_t(body2.size()));
    Send(&out, PacketPriority(priority), RELIABLE_ORDERED, uint8_t(channel), address, 0, 0);
}
