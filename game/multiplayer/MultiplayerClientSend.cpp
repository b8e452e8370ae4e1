/*
 * Builds the messages the client sends to the game server and works out whether the lobby may
 * start. A sender collects its data under the lock that guards it, writes header and body into a
 * bit stream, lets the lock go and passes the stream to SendGameMessage, which finds the
 * transport, traces the message and hands it to the engine. The readiness and team checks walk the
 * local record, the remote players and the computer players, taking each lock in turn and never
 * two at once. Lobby chat takes another way, the service's chat channel, while there is no
 * connection to a host.
 */
#include "game/multiplayer/MultiplayerClient.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFunctions.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Multiplayer/BitStreamFields.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "game/AI/AIPlayerData.h"
#include "game/Shell/GameContext.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "game/multiplayer/MultiplayerTrace.h"
#include "game/multiplayer/PeerFiles.h"
#include "game/multiplayer/PlayerMPData.h"
#include "platform/net/BitStream.h"
#include "platform/online/OnlineService.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

// Every message goes to the game server's address, reliable and ordered, on
// the channel and priority of its kind (GetMPMessageTransport); the server
// passes it to the recipients its header names, or routes it itself when it
// names none.

namespace
{
// The header every sender starts with: time-stamped, the build number and
// the game context's online game id (the header's defaults), the
// recipients given.
void WriteHeader(CBitStream& stream, uint8_t messageId, int32_t extendedId, const std::vector<uint32_t>& recipients)
{
    COrvaneGameMsgHeader header;
    // An empty list leaves the header without recipients, which makes the server route the message
    // itself.
    for (uint32_t recipient : recipients) {
        header.AddRecipient(recipient);
    }
    header.Write(stream, messageId, true, extendedId);
}

// Extended messages are named from their own table by extended id, the others by message id. The
// returned pointer belongs to nameOut, so the caller's string has to outlive its use.
const char* NameOfMessage(uint8_t messageId, int32_t extendedId, std::string& nameOut)
{
    if (messageId == MP_MSG_EXTENDED) {
        GetMPMessageKindName(uint32_t(extendedId), nameOut);
    } else {
        CMultiplayerEngine::GetMessageName(messageId, nameOut);
    }
    return nameOut.c_str();
}
} // namespace

// Turns SendEvent's result into an HRESULT. Missing bytes come back as E_FAIL here, whereas
// ForwardEventToPlayers reports them as E_INVALIDARG.
HRESULT CMultiplayerClient::SendEventToHost(uint32_t targetID, const uint8_t* bytes, uint32_t length)
{
    return SendEvent(targetID, bytes, length) != 0 ? S_OK : E_FAIL;
}

HRESULT CMultiplayerClient::ForwardEventToPlayers(uint32_t targetID, const uint8_t* bytes, uint32_t length)
{
    if (bytes == nullptr || length == 0) {
        return E_INVALIDARG;
    }
    // The recipients have to be named: an event without any would be handed to the host. The list
    // is a snapshot, so a player who drops out after this line is still in the header.
    const std::vector<uint32_t> recipients = GetConnectedRemoteIds();
    if (recipients.empty()) {
        // Nobody to send to is no error: S_FALSE passes a SUCCEEDED test, yet a caller can tell it
        // from a real send.
        return S_FALSE;
    }
    CBitStream stream;
    WriteHeader(stream, MP_MSG_EXTENDED, ORVANE_MP_MSG_SEND_EVENT, recipients);
    stream.Write(targetID);
    WriteBlob(stream, bytes, length);
    return SendGameMessage(stream, MP_MSG_EXTENDED, ORVANE_MP_MSG_SEND_EVENT, recipients) != 0 ? S_OK : E_FAIL;
}

int CMultiplayerClient::SendEvent(uint32_t target, const uint8_t* bytes, uint32_t length)
{
    if (bytes == nullptr || length == 0) {
        return 0;
    }
    // No recipients: the game server hands a game event to the host.
    CBitStream stream;
    WriteHeader(stream, MP_MSG_EXTENDED, ORVANE_MP_MSG_SEND_EVENT, {});
    // The same body layout as in ForwardEventToPlayers, the target and then the blob; change both
    // together.
    stream.Write(target);
    WriteBlob(stream, bytes, length);
    return SendGameMessage(stream, MP_MSG_EXTENDED, ORVANE_MP_MSG_SEND_EVENT, {});
}

int CMultiplayerClient::SendLocalPlayerData()
{
    CBitStream stream;
    {
        // The header object works from the live record, so it must be written before the lock
        // goes. The send needs only the finished stream and runs without the lock.
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord == nullptr) {
            return 0;
        }
        COrvanePlayerDataHeader header(m_LocalRecord);
        header.Write(stream, MP_MSG_PLAYER_DATA, true, -1);
    }
    return SendGameMessage(stream, MP_MSG_PLAYER_DATA, -1, {});
}

int CMultiplayerClient::SendPlayerDataXML()
{
    const uint32_t localId = GetLocalServiceId();
    // An id of 0 counts as having no service identity, and there is then no player to describe.
    if (localId == 0) {
        return 0;
    }
    std::string xml;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        char* text = QLNGetPlayerDataAsXMLA(localId);
        if (text == nullptr) {
            return 0;
        }
        // Copied so that the service's string can be freed under the same lock and the message
        // built without it.
        xml = text;
        QLNFreeStringA(text);
    }
    CBitStream stream;
    WriteHeader(stream, MP_MSG_EXTENDED, ORVANE_MP_MSG_QLN_PLAYER_DATA, {});
    stream.Write(localId);
    WriteText(stream, xml);
    return SendGameMessage(stream, MP_MSG_EXTENDED, ORVANE_MP_MSG_QLN_PLAYER_DATA, {});
}

// Sends the service's data of the current game to one player, or with a null recipient to whomever
// the server routes it. Returns 0 when the service has no data for the game number.
int CMultiplayerClient::SendGameDataXML(const uint32_t* recipient)
{
    const uint32_t gameId = uint32_t(GetShellGameContext().GetMultiplayerGameNumber());
    std::string xml;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        char* text = QLNGetGameDataAsXMLA(gameId);
        if (text == nullptr) {
            return 0;
        }
        xml = text;
        QLNFreeStringA(text);
    }
    std::vector<uint32_t> recipients;
    if (recipient != nullptr) {
        recipients.push_back(*recipient);
    }
    CBitStream stream;
    WriteHeader(stream, MP_MSG_EXTENDED, ORVANE_MP_MSG_QLN_GAME_DATA, recipients);
    WriteText(stream, xml);
    return SendGameMessage(stream, MP_MSG_EXTENDED, ORVANE_MP_MSG_QLN_GAME_DATA, recipients);
}

int CMultiplayerClient::SendWorldSettings()
{
    // Only a host that is connected sends its settings; anyone else gets 0 and nothing is logged.
    if (IsLocalHost() == 0 || m_Engine == nullptr || m_Engine->IsConnectedToHost(0) == 0) {
        return 0;
    }
    CBitStream stream;
    COrvaneWorldSetupMsg message;
    message.Write(stream, MP_MSG_EXTENDED, true, ORVANE_MP_MSG_CHANGE_WORLD_SETTINGS);
    return SendGameMessage(stream, MP_MSG_EXTENDED, ORVANE_MP_MSG_CHANGE_WORLD_SETTINGS, {});
}

int CMultiplayerClient::SendNewUnitType(CUnitType* type)
{
    if (type == nullptr) {
        return 0;
    }
    CBitStream stream;
    COrvaneAddNewUnitTypeMsg message;
    message.SetUnitType(type);
    message.Write(stream, MP_MSG_EXTENDED, true, ORVANE_MP_MSG_ADD_NEW_UNIT_TYPE);
    if (!message.WroteUnitType()) {
        // Logged by the message; a header without the design adds nothing
        // anywhere.
        return 0;
    }
    return SendGameMessage(stream, MP_MSG_EXTENDED, ORVANE_MP_MSG_ADD_NEW_UNIT_TYPE, {});
}

// Sends the local player's avatar file to one player. The picture must pass the same name test and
// size limit a receiver applies, so a file that would be refused never travels.
int CMultiplayerClient::SendAvatarImage(uint32_t recipient)
{
    if (recipient == 0) {
        return 0;
    }
    std::string path;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        const char* file = QLNGetUserAvatarImageFilenameA();
        // Copied under the lock, since the pointer belongs to the service.
        path = file != nullptr ? file : "";
    }
    if (path.empty()) {
        return 0;
    }
    // The receiver writes the picture under the name we give it: the name
    // alone, and only of a picture it will take.
    const std::string name = std::filesystem::path(path).filename().string();
    std::error_code error;
    // The size is checked before reading so that a huge file is never loaded.
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > MAX_PEER_AVATAR_BYTES || !IsAcceptablePeerAvatarName(name)) {
        EchoDebugMessage("WARNING: CMultiplayerClient: avatar %s not sent (a .png of at most %zu bytes is sent)",
                         name.c_str(), MAX_PEER_AVATAR_BYTES);
        return 0;
    }
    std::unique_ptr<char[]> bytes;
    size_t length = 0;
    // Checked a second time because the file can have grown since its size was taken.
    if (FAILED(ReadWholeFile(path.c_str(), bytes, length)) || length > MAX_PEER_AVATAR_BYTES) {
        return 0;
    }
    const std::vector<uint32_t> recipients{recipient};
    CBitStream stream;
    WriteHeader(stream, MP_MSG_EXTENDED, ORVANE_MP_MSG_QLN_PLAYER_AVATAR_IMAGE, recipients);
    stream.Write(GetLocalServiceId());
    WriteText(stream, name);
    WriteBlob(stream, reinterpret_cast<const uint8_t*>(bytes.get()), uint32_t(length));
    return SendGameMessage(stream, MP_MSG_EXTENDED, ORVANE_MP_MSG_QLN_PLAYER_AVATAR_IMAGE, recipients);
}

// Adds a computer player to the lobby, which only the host may do. The result speaks of the send
// alone; the host's own seating follows whatever the send returned.
int CMultiplayerClient::SendAddAIPlayer(uint32_t id, int32_t ally, int32_t entity, int32_t champion)
{
    if (IsLocalHost() == 0) {
        return 0;
    }
    SMPAddAIPlayerBody body;
    // The four values must be in place before MakeAIPlayerRecord, which completes the same body.
    // If it fails, nothing is sent and nobody is seated.
    body.servicePlayerId = id;
    body.allyId = uint32_t(ally);
    body.entityId = uint32_t(entity);
    body.championId = uint32_t(champion);
    // The game server passes messages on as they come, so the record every
    // player seats travels with the four values.
    if (MakeAIPlayerRecord(body) == 0) {
        return 0;
    }
    CBitStream stream;
    WriteHeader(stream, MP_MSG_EXTENDED, ORVANE_MP_MSG_ADD_AI_PLAYER, {});
    WriteAddAIPlayerBody(stream, body);
    const int sent = SendGameMessage(stream, MP_MSG_EXTENDED, ORVANE_MP_MSG_ADD_AI_PLAYER, {});
    // The server hands no message back to its sender: the host seats its own.
    OnAddAIPlayer(body);
    return sent;
}

// Stores a ready state in one of two ways. For the local player it is also sent out, and the
// result is that of the send. For a remote player it is only recorded and the lobby list marked
// for refresh, and the result tells whether the player was found.
int CMultiplayerClient::SetPlayerReady(uint32_t serviceId, int32_t value)
{
    int local = 0;
    {
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord != nullptr && m_LocalRecord->GetServicePlayerID() == serviceId) {
            m_LocalRecord->SetReady(value);
            local = 1;
        }
    }
    // The send waits until the record lock has been let go, which is why the outcome is carried in
    // a flag.
    if (local != 0) {
        CBitStream stream;
        WriteHeader(stream, MP_MSG_PLAYER_READY, -1, {});
        stream.Write(serviceId);
        stream.Write(value);
        return SendGameMessage(stream, MP_MSG_PLAYER_READY, -1, {});
    }
    int found = 0;
    {
        CRecursiveLockGuard hold(m_PlayersLock);
        if (CPlayerMPData* record = FindRemoteRecord(serviceId)) {
            record->SetReady(value);
            found = 1;
        }
    }
    if (found != 0) {
        MarkLobbyPlayerListForRefresh();
    }
    return found;
}

void CMultiplayerClient::UpdateStartButton()
{
    // The lobby's start control follows the flag (its timer update reads it).
    m_StartControlEnabled = AreAllPlayersReady() != 0 && HasOpposingTeams() != 0 ? 1 : 0;
}

// A custom game is ready when the local player and every connected remote player are. A quick
// match must also be complete: with 4 players expected, the local one, 2 remotes and 1 computer
// player add up to 4 and give 1, while one remote fewer makes 3 and gives 0.
int CMultiplayerClient::AreAllPlayersReady()
{
    // Stays -1 when the service has no game data. The sum at the end is at least 1, so a quick
    // match is then never ready.
    int32_t expectedPlayers = -1;
    if (IsQuickMatch() != 0) {
        CRecursiveLockGuard hold(m_ServiceLock);
        SQLNGameData* data = nullptr;
        if (QLNGetGameDataExA(&data) != 0 && data != nullptr) {
            expectedPlayers = int32_t(data->currentPlayers);
        }
        QLNFreeGameDataExA(data);
    }
    {
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord == nullptr || m_LocalRecord->GetReady() == 0) {
            return 0;
        }
    }
    int32_t connectedRemotes = 0;
    {
        CRecursiveLockGuard hold(m_PlayersLock);
        for (const CPlayerMPData* record : m_RemotePlayers) {
            // A disconnected player does not hold up the others, but is not counted towards the
            // expected number either.
            if (!record->IsConnected()) {
                continue;
            }
            if (record->GetReady() == 0) {
                return 0;
            }
            ++connectedRemotes;
        }
    }
    if (IsQuickMatch() == 0) {
        return 1;
    }
    int32_t computerPlayers = 0;
    {
        CRecursiveLockGuard hold(m_ComputerPlayersLock);
        computerPlayers = int32_t(m_ComputerPlayers.size());
    }
    return 1 + connectedRemotes + computerPlayers == expectedPlayers ? 1 : 0;
}

// Tells whether there is somebody to play against. Any other team than the local one is enough at
// once. Team 0 acts as no team, so players who all have 0 oppose each other: local 0 and remote 0
// give 1, local 2 and remote 2 give 0, local 2 and remote 3 give 1.
int CMultiplayerClient::HasOpposingTeams()
{
    int32_t localAlly = 0;
    {
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord == nullptr) {
            return 0;
        }
        localAlly = m_LocalRecord->GetAllyID();
    }
    int32_t others = 0;
    {
        CRecursiveLockGuard hold(m_PlayersLock);
        for (const CPlayerMPData* record : m_RemotePlayers) {
            if (!record->IsConnected()) {
                continue;
            }
            if (record->GetAllyID() != localAlly) {
                return 1;
            }
            ++others;
        }
    }
    {
        CRecursiveLockGuard hold(m_ComputerPlayersLock);
        for (const CAIPlayerData* computer : m_ComputerPlayers) {
            if (computer == nullptr) {
                continue;
            }
            if (computer->GetTeamValue() != localAlly) {
                return 1;
            }
            ++others;
        }
    }
    // Reached only when all the others share the local value. That is a contest for team 0 alone,
    // and only if there is at least one other player.
    return localAlly == 0 && others > 0 ? 1 : 0;
}

// Picks the message kind for a chat line. The answer 0 means there is no host to send to, and
// SendLobbyChatMessage then uses the service's channel.
uint8_t CMultiplayerClient::GetChatMessageId(int connected, int started)
{
    if (connected == 0) {
        return 0;
    }
    // Not the game context's in-progress flag: the set-up raises it before
    // the lobby, whose lines would then go as the game's.
    return started != 0 ? MP_MSG_GAME_CHAT : MP_MSG_LOBBY_CHAT_MSG;
}

int CMultiplayerClient::SendLobbyChatMessage(const std::string& text)
{
    const int connected = m_Engine != nullptr && m_Engine->IsConnectedToHost(0) != 0 ? 1 : 0;
    const uint8_t messageId = GetChatMessageId(connected, IsGameStarted());
    if (messageId == 0) {
        CRecursiveLockGuard hold(m_ServiceLock);
        // Here the result is the service's answer; on the connected way below it is that of
        // SendGameMessage.
        return QLNSendIRCMessageToChannelA(text.c_str(), "#orvane_lobby", 1) != 0 ? 1 : 0;
    }
    CBitStream stream;
    COrvaneChatMsgHeader header(text);
    header.Write(stream, messageId, true, -1);
    return SendGameMessage(stream, messageId, -1, {});
}

// The one way out for the messages built above. The recipients passed here only go into the trace:
// routing follows the header already in the stream, so both must name the same players. A result
// of 1 means the engine took the message, not that it arrived.
int CMultiplayerClient::SendGameMessage(const CBitStream& stream, uint8_t messageId, int32_t extendedId,
                                        const std::vector<uint32_t>& recipients)
{
    SMPMessageTransport transport{};
    // A kind without a transport entry is refused before it is traced, so a new message needs its
    // entry before it can be sent.
    if (GetMPMessageTransport(messageId, extendedId, transport) == 0) {
        std::string name;
        EchoDebugMessage("ERROR: CMultiplayerClient: %s is not a message the client sends",
                         NameOfMessage(messageId, extendedId, name));
        return 0;
    }
    SMPTraceLine line;
    line.direction = SMPTraceLine::TRACE_SEND;
    line.messageId = messageId;
    line.extendedId = messageId == MP_MSG_EXTENDED ? extendedId : -1;
    // The trace line only points at the recipients and the stream's bytes, so it must not be kept
    // longer than this call.
    line.recipients = &recipients;
    line.bytes = stream.GetData();
    line.byteCount = stream.GetNumberOfBytesUsed();
    // Traced before the engine is checked, so a traced line shows an attempt and not a completed
    // send.
    TraceMultiplayer(line);

    if (m_Engine == nullptr) {
        return 0;
    }
    const SystemAddress server = GetServerAddress();
    if (m_Engine->Send(&stream, transport.priority, transport.reliability, transport.channel, server, 0, 0) == 0) {
        std::string name;
        EchoDebugMessage("ERROR: CMultiplayerClient: %s not sent to the game server %s",
                         NameOfMessage(messageId, extendedId, name), server.ToString().c_str());
        return 0;
    }
    return 1;
}

int CMultiplayerClient::SendGameMessage(COrvaneGameMsgHeader& header, uint8_t messageId, int32_t extendedId,
                                        const CBitStream* body)
{
    CBitStream stream;
    // The header goes first and the body's bits follow it. The recipients for the trace come from
    // the same header, so they always match what was written.
    header.Write(stream, messageId, true, extendedId);
    if (body != nullptr) {
        stream.Write(*body);
    }
    return SendGameMessage(stream, messageId, extendedId, header.GetRecipients());
}

// Returns a copy made under the players' lock, so the caller can use the ids after the lock is
// gone. Players who are known but not connected are left out.
std::vector<uint32_t> CMultiplayerClient::GetConnectedRemoteIds() const
{
    std::vector<uint32_t> ids;
    CRecursiveLockGuard hold(m_PlayersLock);
    for (const CPlayerMPData* record : m_RemotePlayers) {
        if (record->IsConnected()) {
            ids.push_back(record->GetServicePlayerID());
        }
    }
    return ids;
}
