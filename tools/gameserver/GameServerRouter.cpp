/*
 * Relays game messages between the connections of one server and keeps the state each game needs
 * for that. HandlePacket takes a packet under m_Lock and either deals with it itself or finds its
 * connection and calls OnMessage, which queues messages until Bind has tied the connection to a
 * player and a game; from then on Route picks the targets, rebuilds the header and has Deliver
 * send. Tick, under the same lock, moves m_NowMs on, expires unbound connections and unused
 * tokens, and runs the turn clocks. Connections, games and tokens live in three maps, so a private
 * method that touches them relies on its caller holding the lock.
 */
#include "tools/gameserver/GameServerRouter.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "engine/Multiplayer/MPMessageIds.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "engine/Multiplayer/RakPeerWrapper.h"
#include "game/multiplayer/MessageFields.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "game/multiplayer/PlayerMPData.h"
#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"

namespace
{
// The turn clock tells the time left this often.
constexpr uint64_t TURN_COUNT_INTERVAL_MS = 1000;
// The channel of what the server itself sends and of messages the
// transport table does not list.
constexpr uint8_t SERVER_CHANNEL = 2;

// The extended id is looked at only for MP_MSG_EXTENDED, so callers that have none pass -1.
std::string NameOf(uint8_t messageId, int32_t extendedId)
{
    std::string name;
    if (messageId == MP_MSG_EXTENDED) {
        GetMPMessageKindName(uint32_t(extendedId), name);
    } else {
        CMultiplayerEngine::GetMessageName(messageId, name);
    }
    return name;
}

// Gives "[1,3]" for the ids 1 and 3, and "[]" when a message found no target.
std::string IdList(const std::vector<uint32_t>& ids)
{
    std::string text = "[";
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) {
            text += ",";
        }
        text += std::to_string(ids[i]);
    }
    return text + "]";
}

// A whole decimal service id of 1 to 4294967295; false for anything else.
bool ParseServiceId(const std::string& text, uint32_t& idOut)
{
    // The digit test refuses the signs and leading spaces that strtoull would accept. Ten
    // characters are enough for 4294967295, and even 9999999999 fits 64 bits, so the conversion
    // below cannot overflow.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    // Ten digits can still exceed 32 bits: "4294967296" passes the length test and is refused
    // here. Zero is refused because it marks a connection without a player. On failure idOut keeps
    // its old value, which AnswerVersionPing relies on.
    if (value == 0 || value > 0xFFFFFFFFull) {
        return false;
    }
    idOut = uint32_t(value);
    return true;
}

// Messages that only a game server sends: a player sending one is lying.
bool IsServerMessage(uint8_t messageId)
{
    switch (messageId) {
    case MP_MSG_PLAYER_QUIT:
    case MP_MSG_INCOMPATIBLE_VERSION:
    case MP_MSG_VERSION_PONG:
    case MP_MSG_PLAYER_RECONNECTED:
    case MP_MSG_PLAYER_LOST_CONNECTION:
    case MP_MSG_RESPOND_HOST_TOKEN:
    case MP_MSG_REQUEST_REHOST:
        return true;
    default:
        return false;
    }
}
} // namespace

// The clock is read once here so that connections and tokens arriving before the first Tick get a
// time on the same scale as Tick's nowMs. After that only Tick changes m_NowMs.
CGameServerRouter::CGameServerRouter(CMultiplayerEngine& engine, const SGameServerSettings& settings)
    : m_Engine(engine), m_Settings(settings), m_NowMs(GetNetTimeMs())
{
}

CGameServerRouter::~CGameServerRouter() = default;

// Returns 1 when the router has dealt with the packet, dropped ones included, and 0 when it leaves
// the packet alone.
int CGameServerRouter::HandlePacket(Packet* packet)
{
    if (packet == nullptr || packet->data == nullptr || packet->length == 0) {
        return 0;
    }
    const int identifier = CMultiplayerEngine::GetPacketIdentifier(packet, nullptr);
    // Held until the return, so one packet is handled completely before a Tick or another packet
    // can change the maps. The mutex is not recursive: nothing called from here may use Tick,
    // GetPlayerCount or GetHostOf, and that includes the line sink.
    std::lock_guard<std::mutex> hold(m_Lock);
    switch (identifier) {
    case ID_NEW_INCOMING_CONNECTION:
        OnNewConnection(packet->systemAddress);
        return 1;
    case ID_DISCONNECTION_NOTIFICATION:
        OnConnectionEnded(packet->systemAddress, false);
        return 1;
    case ID_CONNECTION_LOST:
        OnConnectionEnded(packet->systemAddress, true);
        return 1;
    // Pings and token requests are answered ahead of the connection lookup below, because the
    // asking address need not be connected yet.
    case MP_MSG_VERSION_PING:
        AnswerVersionPing(*packet);
        return 1;
    case MP_MSG_REQUEST_HOST_TOKEN:
        GrantHostToken(*packet);
        return 1;
    case MP_MSG_JOINED_GAME_REQUEST_DATA:
        // The client engine's own request on connecting: the world settings
        // go to a player once its player data names its game.
        return 1;
    default:
        break;
    }
    // Lower identifiers that the switch does not name are not game messages to route, so they are
    // left to the caller.
    if (identifier < MP_MSG_REQUEST_AVERAGE_PING) {
        return 0;
    }
    const auto found = m_Connections.find(packet->systemAddress);
    if (found == m_Connections.end()) {
        Print("WARNING: a message from %s, which is not connected, was dropped",
              packet->systemAddress.ToString(true).c_str());
        return 1;
    }
    OnMessage(found->second, packet->data, packet->length);
    return 1;
}

// Handles one message of a known connection, both fresh from HandlePacket and replayed from the
// waiting list. A serviceId of 0 means the connection is not bound: its messages are queued, and
// player data tries to bind it.
void CGameServerRouter::OnMessage(SConnection& connection, const uint8_t* bytes, uint32_t length)
{
    // The header class parses a Packet, so the bytes are wrapped in one. The view only borrows
    // them, and its pointer is cleared again once the header is built.
    Packet view;
    view.systemAddress = connection.address;
    view.length = length;
    view.bitSize = length * 8;
    view.data = const_cast<uint8_t*>(bytes);
    COrvaneGameMsgHeader header(view);
    view.data = nullptr;
    if (!header.IsValid()) {
        Print("WARNING: a message of %u bytes from %s holds no whole header: dropped", length,
              connection.address.ToString(true).c_str());
        return;
    }
    const uint8_t messageId = header.GetMessageId();
    if (IsServerMessage(messageId)) {
        Print("WARNING: %s from %s is the server's own: dropped", NameOf(messageId, -1).c_str(),
              connection.address.ToString(true).c_str());
        return;
    }
    // Remembered so that Route can write the outgoing message with a time stamp exactly when the
    // incoming one had it.
    const bool timeStamped = bytes[0] == MP_MSG_TIMESTAMP_MARKER;
    if (connection.serviceId == 0) {
        if (messageId != MP_MSG_PLAYER_DATA) {
            if (connection.waiting.size() >= m_Settings.maxWaitingMessages) {
                Print("WARNING: %s sent more than %u messages before its player data: dropped",
                      connection.address.ToString(true).c_str(), m_Settings.maxWaitingMessages);
                return;
            }
            // waitingBytes never exceeds maxWaitingBytes, because this test runs before each
            // addition, so the subtraction cannot wrap. With a bound of 65536 and 65000 bytes
            // waiting, a message of 536 bytes still fits and one of 537 closes the connection.
            if (length > m_Settings.maxWaitingBytes - connection.waitingBytes) {
                Print("WARNING: %s sent more than %u bytes before its player data: closed",
                      connection.address.ToString(true).c_str(), m_Settings.maxWaitingBytes);
                // The connection goes: nothing of it may be used after this.
                CloseAnonymous(connection.address);
                return;
            }
            connection.waiting.emplace_back(bytes, bytes + length);
            connection.waitingBytes += length;
            return;
        }
        // After a failed Bind the connection stays unbound with its queue intact. It may send
        // player data again until the time limit closes it.
        if (!Bind(connection, header)) {
            return;
        }
        // What came before the player data goes on now, in its order.
        std::vector<std::vector<uint8_t>> waiting;
        // The queue is moved to a local list and its byte count reset before anything is replayed.
        // As the connection is now bound, the nested OnMessage calls go straight to Route and
        // neither queue again nor close the connection, so the reference stays valid throughout
        // the loop.
        waiting.swap(connection.waiting);
        connection.waitingBytes = 0;
        // The player data goes out ahead of the messages that waited for it. If A and B waited and
        // then player data P came, the order sent is P, A, B, so the others learn of the player
        // before its messages reach them.
        Route(connection, header, timeStamped);
        for (const std::vector<uint8_t>& message : waiting) {
            OnMessage(connection, message.data(), uint32_t(message.size()));
        }
        return;
    }
    if (messageId == MP_MSG_PLAYER_DATA) {
        CBitStream& stream = header.GetStream();
        const uint32_t bodyStart = stream.GetReadOffset();
        uint32_t hasRecord = 0;
        CPlayerMPData record;
        if (stream.Read(hasRecord) && hasRecord != 0 && record.Read(stream) != 0 &&
            record.GetServicePlayerID() != connection.serviceId) {
            Print("WARNING: player %u sent the player data of %u: dropped", connection.serviceId,
                  record.GetServicePlayerID());
            return;
        }
        // Route takes the body from the stream's read offset. Without this rewind it would pass
        // the message on without the part just read for the check.
        stream.SetReadOffset(bodyStart);
    }
    Route(connection, header, timeStamped);
}

// Ties a connection to the player and game its player data names, or returns false and leaves the
// connection, the tokens and the games unchanged. It also settles who hosts the game and sends a
// newcomer the world settings, so it has to run before Route handles the same message.
bool CGameServerRouter::Bind(SConnection& connection, COrvaneGameMsgHeader& header)
{
    CBitStream& stream = header.GetStream();
    const uint32_t bodyStart = stream.GetReadOffset();
    uint32_t hasRecord = 0;
    CPlayerMPData record;
    const bool read = stream.Read(hasRecord) && hasRecord != 0 && record.Read(stream) != 0;
    // Rewound before the result is examined, since OnMessage hands the same stream to Route, which
    // copies the body from this offset.
    stream.SetReadOffset(bodyStart);
    if (!read || record.GetServicePlayerID() == 0) {
        Print("WARNING: the player data from %s names no player: dropped",
              connection.address.ToString(true).c_str());
        return false;
    }
    const uint32_t serviceId = record.GetServicePlayerID();
    // A service id belongs to one connection at a time across all games, not just within one, so
    // the search ignores the game id. A second connection naming a connected player is turned down
    // and the first one keeps its place.
    for (const auto& [address, other] : m_Connections) {
        if (other.serviceId == serviceId) {
            Print("WARNING: player %u is connected already at %s: the player data from %s was dropped", serviceId,
                  address.ToString(true).c_str(), connection.address.ToString(true).c_str());
            return false;
        }
    }
    const auto token = m_Tokens.find(serviceId);
    if (token != m_Tokens.end() && token->second.address != connection.address) {
        Print("WARNING: the host token of player %u is held by %s: the player data from %s was dropped", serviceId,
              token->second.address.ToString(true).c_str(), connection.address.ToString(true).c_str());
        return false;
    }
    // Tokens this address asked for other ids lapse: it is this player now.
    for (auto other = m_Tokens.begin(); other != m_Tokens.end();) {
        // The entry for serviceId itself is skipped, and erasing from a std::map invalidates only
        // iterators to the erased element. That keeps the token iterator usable for the test
        // further down.
        other = other->second.address == connection.address && other->first != serviceId ? m_Tokens.erase(other)
                                                                                          : std::next(other);
    }
    connection.serviceId = serviceId;
    connection.gameId = header.GetGameID();
    connection.name = record.GetPlayerName();
    // Counts up from 1, so a smaller number means bound earlier. OnConnectionEnded compares these
    // when a game needs a new host.
    connection.order = ++m_BindCount;
    SGame& game = m_Games[connection.gameId];
    const bool hasToken = token != m_Tokens.end();
    // The host's seat is open when none was named or the named one is not connected in this game.
    // A connected host is never displaced, whether the newcomer has a token or its record claims
    // to be host. If neither holds, the seat stays open for a later player.
    if (game.hostId == 0 || FindPlayer(connection.gameId, game.hostId) == nullptr) {
        if (hasToken || record.IsHost()) {
            game.hostId = serviceId;
        }
    }
    Print("player %u \"%s\" of game %u at %s%s", serviceId, connection.name.c_str(), connection.gameId,
          connection.address.ToString(true).c_str(), game.hostId == serviceId ? " (host)" : "");
    // The settings are sent from here, before OnMessage routes the player data, so the newcomer is
    // given the world ahead of anything the others send in reply.
    if (game.hostId != serviceId && !game.worldSettings.empty()) {
        SendWorldSettings(connection, game);
    }
    return true;
}

// Works in three steps: choose the targets, update what the server keeps of the game, then send a
// rebuilt copy. The targets come from the game the sender was bound to, so a message cannot cross
// into another game whatever its header says. The sender must already be bound.
void CGameServerRouter::Route(SConnection& sender, COrvaneGameMsgHeader& header, bool timeStamped)
{
    const uint8_t messageId = header.GetMessageId();
    // -1 stands for no extended id, so the comparisons below are skipped for plain messages.
    const int32_t extendedId = messageId == MP_MSG_EXTENDED ? header.GetExtendedId() : -1;
    SGame& game = m_Games[sender.gameId];
    const bool fromHost = game.hostId == sender.serviceId;
    std::vector<SConnection*> targets;
    // Named recipients take precedence over the rules for single message kinds below. Unknown ids,
    // ids of other games, repeats and the sender itself fall away: recipients 2, 3, 3 and 9 from
    // player 2, with no player 9, leave only 3. If none remain the message goes nowhere; it does
    // not turn into a broadcast.
    if (!header.GetRecipients().empty()) {
        for (const uint32_t recipient : header.GetRecipients()) {
            SConnection* target = recipient == sender.serviceId ? nullptr : FindPlayer(sender.gameId, recipient);
            if (target != nullptr && std::find(targets.begin(), targets.end(), target) == targets.end()) {
                targets.push_back(target);
            }
        }
    } else if (extendedId == ORVANE_MP_MSG_SEND_EVENT) {
        // The host applies every player's events; its own go out by name.
        SConnection* host = fromHost ? nullptr : FindPlayer(sender.gameId, game.hostId);
        // With no host connected, or when the host is the sender, the list stays empty and nothing
        // is sent.
        if (host != nullptr) {
            targets.push_back(host);
        }
    } else if (extendedId == ORVANE_MP_MSG_FAILED_TO_LOAD_GAME) {
        // The host keeps the game: it saves it on the service, its own
        // request included.
        SConnection* host = fromHost ? &sender : FindPlayer(sender.gameId, game.hostId);
        if (host != nullptr) {
            targets.push_back(host);
        }
    } else if (messageId == MP_MSG_START_GAME) {
        if (!fromHost) {
            Print("WARNING: player %u, not the host of game %u, sent MP_MSG_START_GAME: dropped", sender.serviceId,
                  sender.gameId);
            return;
        }
        // Every player starts on the server's word, the host too.
        targets = PlayersOf(sender.gameId);
    } else {
        for (SConnection* player : PlayersOf(sender.gameId)) {
            if (player != &sender) {
                targets.push_back(player);
            }
        }
    }

    CBitStream& in = header.GetStream();
    // The read offset counts bits and the copies below need bytes, hence the division by 8: an
    // offset of 160 bits means the body starts at byte 20. What remains of the used bytes is the
    // body, possibly none.
    const uint32_t bodyStart = in.GetReadOffset() / 8;
    const uint32_t bodyLength = in.GetNumberOfBytesUsed() - bodyStart;
    if (fromHost && extendedId == ORVANE_MP_MSG_TURN_STATE) {
        KeepTurnState(game, in, in.GetReadOffset());
    }
    // Kept as raw bytes with the build number that came with them, so Bind can later have
    // SendWorldSettings give them to newcomers. Each new set replaces the last, and the host's
    // message is still routed to the others as usual.
    if (fromHost && extendedId == ORVANE_MP_MSG_CHANGE_WORLD_SETTINGS) {
        game.worldSettings.assign(in.GetData() + bodyStart, in.GetData() + bodyStart + bodyLength);
        game.worldBuild = header.GetBuildNumber();
    }
    // Only the first start sets the clock; a repeated one leaves the running turn alone.
    // lastCountMs starts at the same moment, so the first count follows one interval later.
    if (fromHost && messageId == MP_MSG_START_GAME && !game.started) {
        game.started = true;
        game.turnStartMs = m_NowMs;
        game.lastCountMs = m_NowMs;
    }

    // The same header, the sender's id in the reserved word, the body as it came.
    COrvaneGameMsgHeader out;
    out.SetBuildNumber(header.GetBuildNumber());
    out.SetGameID(header.GetGameID());
    for (const uint32_t recipient : header.GetRecipients()) {
        out.AddRecipient(recipient);
    }
    out.SetReserved(sender.serviceId);
    CBitStream message;
    out.Write(message, messageId, timeStamped, extendedId);
    if (extendedId == ORVANE_MP_MSG_FAILED_TO_LOAD_GAME && bodyLength == 0) {
        // A save request: the host gets the game's save data with it.
        AddSaveData(message, sender, game);
    } else if (bodyLength > 0) {
        message.Write(in.GetData() + bodyStart, bodyLength);
    }
    // The values here serve for a message the table does not list. Of the result only the channel
    // is used, because Deliver fixes priority and reliability itself; keeping a message on its own
    // channel keeps its order among the others there.
    SMPMessageTransport transport{HIGH_PRIORITY, RELIABLE_ORDERED, SERVER_CHANNEL};
    GetMPMessageTransport(messageId, extendedId, transport);
    Deliver(targets, message, transport.channel);

    std::vector<uint32_t> ids;
    for (const SConnection* target : targets) {
        ids.push_back(target->serviceId);
    }
    Print("route %s from %u to %s", NameOf(messageId, extendedId).c_str(), sender.serviceId, IdList(ids).c_str());
}

void CGameServerRouter::Deliver(const std::vector<SConnection*>& to, const CBitStream& message, uint8_t channel)
{
    for (const SConnection* target : to) {
        // Send returns 0 on failure. That is only reported, and the remaining targets still get
        // the message.
        if (m_Engine.Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, channel, target->address, 0, 0) == 0) {
            Print("WARNING: a message to player %u at %s was not sent", target->serviceId,
                  target->address.ToString(true).c_str());
        }
    }
}

// Forgets a connection, tells the rest of its game, and then either drops the empty game or names
// a new host. An address without an entry is ignored, which covers connections CloseAnonymous has
// already removed.
void CGameServerRouter::OnConnectionEnded(const SystemAddress& address, bool lost)
{
    const auto found = m_Connections.find(address);
    if (found == m_Connections.end()) {
        return;
    }
    // The entry is moved out and erased first, so that PlayersOf below no longer finds the player
    // who left and the values needed for the notices outlive the erase.
    const SConnection gone = std::move(found->second);
    m_Connections.erase(found);
    if (gone.serviceId == 0) {
        DropTokensOf(address);
        Print("%s %s", lost ? "lost" : "disconnected", address.ToString(true).c_str());
        return;
    }
    // One erase is enough: Bind lapses the address's tokens for other ids, and MayHoldToken
    // refuses a bound player any id but its own.
    m_Tokens.erase(gone.serviceId);
    const std::vector<SConnection*> others = PlayersOf(gone.gameId);
    Print("%s player %u of game %u", lost ? "lost" : "quit", gone.serviceId, gone.gameId);

    // The others hear who went, as a player-data message of that player.
    CPlayerMPData record;
    record.SetServicePlayerID(gone.serviceId);
    record.SetPlayerName(gone.name);
    COrvanePlayerDataHeader notice(&record);
    notice.SetGameID(gone.gameId);
    notice.SetReserved(gone.serviceId);
    CBitStream message;
    notice.Write(message, lost ? MP_MSG_PLAYER_LOST_CONNECTION : MP_MSG_PLAYER_QUIT, true);
    Deliver(others, message, SERVER_CHANNEL);

    const auto game = m_Games.find(gone.gameId);
    if (game == m_Games.end()) {
        return;
    }
    if (others.empty()) {
        // The world settings, saved turn state and clock go with the last player. If someone later
        // binds to the same game id, the game begins anew with no host.
        m_Games.erase(game);
        return;
    }
    if (game->second.hostId != gone.serviceId) {
        return;
    }
    // The longest-connected player takes the game over.
    SConnection* next = *std::min_element(others.begin(), others.end(),
                                          [](const SConnection* a, const SConnection* b) { return a->order < b->order; });
    // The list was found non-empty above, so min_element has a valid result. The seat is filled
    // here at once: hostId is already the successor's when the request goes out, so messages for
    // the host reach that player without waiting for an answer.
    game->second.hostId = next->serviceId;
    COrvaneGameMsgHeader rehost;
    rehost.SetGameID(gone.gameId);
    CBitStream request;
    rehost.Write(request, MP_MSG_REQUEST_REHOST, true);
    Deliver({next}, request, SERVER_CHANNEL);
    Print("rehost game %u: player %u", gone.gameId, next->serviceId);
}

void CGameServerRouter::AnswerVersionPing(const Packet& packet)
{
    // The text begins after the one-byte message id. HandlePacket has refused empty packets, so
    // the length cannot fall below zero.
    const std::string text(reinterpret_cast<const char*>(packet.data) + 1, packet.length - 1);
    // "?GameID=N" in the ping asks about that game; else the first one.
    uint32_t gameId = 0;
    const size_t key = text.find("?GameID=");
    if (key != std::string::npos) {
        const size_t start = key + 8;
        // In "?GameID=7?Name=x" the key is at 0, the number starts at 8 and the next "?" is at 9,
        // giving "7". Without a further "?" the count is huge and substr stops at the end of the
        // text. A value that does not parse leaves gameId at 0.
        ParseServiceId(text.substr(start, text.find('?', start) - start), gameId);
    }
    if (gameId == 0 || m_Games.count(gameId) == 0) {
        gameId = 0;
        // The map is ordered by id, so this picks the lowest game id that has a player. With no
        // such game the reply carries game 0 and a count of 0.
        for (const auto& [id, game] : m_Games) {
            if (!PlayersOf(id).empty()) {
                gameId = id;
                break;
            }
        }
    }
    const uint32_t current = gameId == 0 ? 0 : uint32_t(PlayersOf(gameId).size());
    char reply[256];
    // With 3 of 8 players in game 7 the fields read "?GameID=7", "?Curr=3", "?Max=8" and
    // "?Open=1"; at 8 players Open becomes 0.
    std::snprintf(reply, sizeof(reply), "?GameID=%lu?Name=%s?Curr=%lu?Max=%ld?Open=%d",
                  static_cast<unsigned long>(gameId), m_Settings.name.c_str(), static_cast<unsigned long>(current),
                  static_cast<long>(m_Settings.maxPlayers), int32_t(current) < m_Settings.maxPlayers ? 1 : 0);
    const std::string pong = reply;
    if (m_Engine.SendOutOfBand(packet.systemAddress, MP_MSG_VERSION_PONG, reinterpret_cast<const uint8_t*>(pong.data()),
                               uint32_t(pong.size()), 0) == 0) {
        Print("WARNING: the version pong to %s was not sent", packet.systemAddress.ToString(true).c_str());
        return;
    }
    Print("pong %s: %s", packet.systemAddress.ToString(true).c_str(), pong.c_str());
}

void CGameServerRouter::GrantHostToken(const Packet& packet)
{
    const std::string text(reinterpret_cast<const char*>(packet.data) + 1, packet.length - 1);
    uint32_t serviceId = 0;
    if (!ParseServiceId(text, serviceId)) {
        Print("WARNING: a host token request from %s names no player: not answered",
              packet.systemAddress.ToString(true).c_str());
        return;
    }
    if (!MayHoldToken(packet.systemAddress, serviceId)) {
        return;
    }
    // A repeated request from the same address overwrites its own token and so restarts the time
    // limit.
    m_Tokens[serviceId] = SToken{packet.systemAddress, m_NowMs};
    const auto asking = m_Connections.find(packet.systemAddress);
    // An asker who is already bound has passed Bind, where a token normally decides the host, so
    // an open seat is filled here instead. A host who is still connected keeps it.
    if (asking != m_Connections.end() && asking->second.serviceId == serviceId) {
        SGame& game = m_Games[asking->second.gameId];
        if (FindPlayer(asking->second.gameId, game.hostId) == nullptr) {
            game.hostId = serviceId;
        }
    }
    const std::string reply = std::to_string(serviceId);
    if (m_Engine.SendOutOfBand(packet.systemAddress, MP_MSG_RESPOND_HOST_TOKEN,
                               reinterpret_cast<const uint8_t*>(reply.data()), uint32_t(reply.size()), 0) == 0) {
        Print("WARNING: the host token reply to %s was not sent", packet.systemAddress.ToString(true).c_str());
        return;
    }
    Print("host token %u to %s", serviceId, packet.systemAddress.ToString(true).c_str());
}

bool CGameServerRouter::MayHoldToken(const SystemAddress& from, uint32_t serviceId)
{
    const std::string fromText = from.ToString(true);
    const auto asking = m_Connections.find(from);
    // An asker that is not connected, or is connected but not yet bound, gets past this test; the
    // two checks below then make sure that no other address has the id.
    if (asking != m_Connections.end() && asking->second.serviceId != 0 && asking->second.serviceId != serviceId) {
        Print("WARNING: player %u at %s asked for the host token of player %u: not answered", asking->second.serviceId,
              fromText.c_str(), serviceId);
        return false;
    }
    for (const auto& [address, connection] : m_Connections) {
        if (connection.serviceId == serviceId && address != from) {
            Print("WARNING: %s asked for the host token of player %u, who is connected at %s: not answered",
                  fromText.c_str(), serviceId, address.ToString(true).c_str());
            return false;
        }
    }
    const auto held = m_Tokens.find(serviceId);
    if (held != m_Tokens.end() && held->second.address != from) {
        Print("WARNING: %s asked for the host token of player %u, which %s holds: not answered", fromText.c_str(),
              serviceId, held->second.address.ToString(true).c_str());
        return false;
    }
    return true;
}

void CGameServerRouter::OnNewConnection(const SystemAddress& address)
{
    // A newcomer beyond the bound closes the anonymous connection waiting
    // longest: idle connections cannot keep a player out who sends its
    // player data at once, as the game's client does.
    m_Connections.erase(address);
    const SConnection* longest = nullptr;
    uint32_t anonymous = 0;
    for (const auto& [other, connection] : m_Connections) {
        if (connection.serviceId == 0) {
            ++anonymous;
            // Compared by arrival number and not by time, because m_NowMs moves only in Tick and
            // connections made between two ticks share the same connectedMs.
            if (longest == nullptr || connection.arrival < longest->arrival) {
                longest = &connection;
            }
        }
    }
    // The newcomer has no entry yet, so closing one at the bound leaves room for it: with a bound
    // of 16 and 16 waiting, one goes and the count is 16 again afterwards.
    if (longest != nullptr && anonymous >= m_Settings.maxAnonymous) {
        const SystemAddress closing = longest->address;
        Print("WARNING: more than %u connections without player data: %s, the longest waiting, was closed",
              m_Settings.maxAnonymous, closing.ToString(true).c_str());
        CloseAnonymous(closing);
    }
    SConnection& connection = m_Connections[address];
    connection.address = address;
    connection.connectedMs = m_NowMs;
    connection.arrival = ++m_ArrivalCount;
    Print("connected %s", address.ToString(true).c_str());
}

void CGameServerRouter::CloseAnonymous(SystemAddress address)
{
    // The entry and tokens are removed even when the engine has no peer, so the router's own count
    // stays right either way.
    if (CNetPeer* peer = m_Engine.GetPeer()) {
        peer->CloseConnection(address, true);
    }
    m_Connections.erase(address);
    DropTokensOf(address);
}

void CGameServerRouter::DropTokensOf(const SystemAddress& address)
{
    for (auto token = m_Tokens.begin(); token != m_Tokens.end();) {
        token = token->second.address == address ? m_Tokens.erase(token) : std::next(token);
    }
}

// Expects nowMs never to run backwards: the ages are unsigned differences, and an earlier time
// would wrap to a huge age. With the default limit of 10000 ms, a connection made at 1000 is
// closed by the first call at 11000 or later.
void CGameServerRouter::ExpireAnonymous(uint64_t nowMs)
{
    // The addresses are gathered first because CloseAnonymous erases from m_Connections, which
    // must not happen to the element a range loop stands on.
    std::vector<SystemAddress> late;
    for (const auto& [address, connection] : m_Connections) {
        if (connection.serviceId == 0 && nowMs - connection.connectedMs >= m_Settings.playerDataTimeoutMs) {
            late.push_back(address);
        }
    }
    for (const SystemAddress& address : late) {
        Print("WARNING: %s sent no player data within %u ms: closed", address.ToString(true).c_str(),
              m_Settings.playerDataTimeoutMs);
        CloseAnonymous(address);
    }
    for (auto token = m_Tokens.begin(); token != m_Tokens.end();) {
        const auto holder = m_Connections.find(token->second.address);
        // A token counts as taken up once its address is bound to that very id, and then it lasts
        // as long as the connection does. OnConnectionEnded removes it.
        const bool taken = holder != m_Connections.end() && holder->second.serviceId == token->first;
        if (taken || nowMs - token->second.grantedMs < m_Settings.playerDataTimeoutMs) {
            ++token;
            continue;
        }
        Print("host token %u of %s lapsed: no player data took it up", token->first,
              token->second.address.ToString(true).c_str());
        token = m_Tokens.erase(token);
    }
}

// Written under the host's build number and with the host's id in the reserved word, so the
// newcomer sees the settings as coming from the host although the server sends them.
void CGameServerRouter::SendWorldSettings(const SConnection& to, const SGame& game)
{
    COrvaneGameMsgHeader header;
    header.SetBuildNumber(game.worldBuild);
    header.SetGameID(to.gameId);
    header.SetReserved(game.hostId);
    CBitStream message;
    header.Write(message, MP_MSG_JOINED_GAME_REQUEST_DATA, true);
    message.Write(game.worldSettings.data(), uint32_t(game.worldSettings.size()));
    // Deliver takes a list of non-const pointers but only reads through them, so the cast changes
    // nothing in the connection.
    Deliver({const_cast<SConnection*>(&to)}, message, SERVER_CHANNEL);
    Print("world settings of game %u to %u", to.gameId, to.serviceId);
}

void CGameServerRouter::KeepTurnState(SGame& game, CBitStream& body, uint32_t bodyStart)
{
    int32_t turn = 0;
    std::vector<uint8_t> state;
    // Read into locals, so a body that is cut short or holds an empty state leaves the previously
    // kept turn and state as they were.
    const bool read = body.Read(turn) && ReadWholeBlob(body, state) && !state.empty();
    body.SetReadOffset(bodyStart);
    if (!read) {
        Print("WARNING: the host's turn state is cut short: not kept");
        return;
    }
    game.savedTurn = turn;
    game.savedState.swap(state);
}

void CGameServerRouter::AddSaveData(CBitStream& message, const SConnection& asking, const SGame& game)
{
    // With nothing kept yet the message goes on with an empty body, and the host still receives
    // the request.
    if (game.savedState.empty()) {
        Print("WARNING: player %u asked to save game %u, which has no turn state yet: sent without save data",
              asking.serviceId, asking.gameId);
        return;
    }
    SMPFailedToLoadGameBody body;
    // For game 5 with a state kept at turn 12 this gives "Game 5" and "Turn 12".
    body.title = "Game " + std::to_string(asking.gameId);
    body.description = "Turn " + std::to_string(game.savedTurn);
    body.saveBytes = game.savedState;
    body.turn = uint32_t(game.savedTurn);
    WriteFailedToLoadGameBody(message, body);
    Print("save data of game %u (turn %d, %zu bytes) for player %u's request", asking.gameId, int(game.savedTurn),
          game.savedState.size(), asking.serviceId);
}

void CGameServerRouter::Tick(uint64_t nowMs)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // Set before anything else so that all times stored until the next Tick use this value. The
    // expiry below runs even when the turn clock is switched off.
    m_NowMs = nowMs;
    ExpireAnonymous(nowMs);
    if (m_Settings.turnTimeoutMs == 0) {
        return;
    }
    for (auto& [gameId, game] : m_Games) {
        CountTurn(gameId, game, nowMs);
    }
}

// Sends each started game the milliseconds left in its turn, at most once per interval. With a
// time-out of 60000 and a start at 0, a tick at 1000 sends 59000, one at 60000 sends 0 and
// restarts the turn, and one at 61000 sends 59000 again.
void CGameServerRouter::CountTurn(uint32_t gameId, SGame& game, uint64_t nowMs)
{
    if (!game.started || nowMs - game.lastCountMs < TURN_COUNT_INTERVAL_MS) {
        return;
    }
    const uint64_t elapsed = nowMs - game.turnStartMs;
    uint32_t left = 0;
    if (elapsed >= m_Settings.turnTimeoutMs) {
        // Time is up: every player's turn ends, and the next one is counted.
        game.turnStartMs = nowMs;
    } else {
        left = uint32_t(m_Settings.turnTimeoutMs - elapsed);
    }
    // Set to the present time and not moved on by one interval, so a late Tick sends one count and
    // no burst of missed ones.
    game.lastCountMs = nowMs;
    COrvaneGameMsgHeader header;
    header.SetGameID(gameId);
    CBitStream message;
    header.Write(message, MP_MSG_EXTENDED, true, ORVANE_MP_MSG_END_TURN_TIMEOUT);
    message.Write(left);
    Deliver(PlayersOf(gameId), message, SERVER_CHANNEL);
    Print("turn time-out of game %u: %u ms", gameId, left);
}

CGameServerRouter::SConnection* CGameServerRouter::FindPlayer(uint32_t gameId, uint32_t serviceId)
{
    // Unbound connections also have serviceId 0 and gameId 0, so without this test a game with no
    // host could get one of them as its host.
    if (serviceId == 0) {
        return nullptr;
    }
    for (auto& [address, connection] : m_Connections) {
        if (connection.serviceId == serviceId && connection.gameId == gameId) {
            return &connection;
        }
    }
    return nullptr;
}

// The order is that of the addresses in the map, not of joining. The pointers stay valid while
// other entries come and go, but not once their own connection is erased, so they are used at once
// and never stored.
std::vector<CGameServerRouter::SConnection*> CGameServerRouter::PlayersOf(uint32_t gameId)
{
    std::vector<SConnection*> players;
    for (auto& [address, connection] : m_Connections) {
        if (connection.serviceId != 0 && connection.gameId == gameId) {
            players.push_back(&connection);
        }
    }
    return players;
}

// Takes the lock itself, so it is for callers outside the router; connections still without player
// data are not counted.
uint32_t CGameServerRouter::GetPlayerCount() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    uint32_t count = 0;
    for (const auto& [address, connection] : m_Connections) {
        count += connection.serviceId != 0 ? 1 : 0;
    }
    return count;
}

// Returns 0 both for an unknown game and for one whose host is not settled yet.
uint32_t CGameServerRouter::GetHostOf(uint32_t gameId) const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    const auto found = m_Games.find(gameId);
    return found == m_Games.end() ? 0 : found->second.hostId;
}

void CGameServerRouter::Print(const char* format, ...)
{
    if (m_LineSink == nullptr) {
        return;
    }
    // Longer lines, such as a route to very many players, are cut to 511 characters by vsnprintf.
    // The sink gets a temporary string and has to copy what it wants to keep.
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    m_LineSink(line);
}
