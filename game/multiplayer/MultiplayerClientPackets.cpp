/*
 * Sorts every incoming packet by identifier in HandlePacket, and those with MP_MSG_EXTENDED by a
 * second number in HandleExtendedMessage. Handlers that act for a player or the host compare the
 * sender stamped in the header (GetReserved) with that role before they change records, tell the
 * service or queue popups. Game events and turn states take a longer way: they share the queue
 * m_HeldEvents until SetGameReady reports a world, and ApplyHeldGameEvents then works through it
 * in order of arrival. Where m_PlayersLock and m_ServiceLock are held together, in
 * ReadPlayerDataMessage, the players' lock is taken first.
 */
#include "game/multiplayer/MultiplayerClient.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Multiplayer/BitStreamFields.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "game/AI/AIPlayerData.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeSharing.h"
#include "game/Events/GameEventCenter.h"
#include "game/Player/Player.h"
#include "game/Screens/FrontEnd/LoadingWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MultiplayerPrompts.h"
#include "game/Screens/NetworkPlayMessageBoxes.h"
#include "game/Screens/UnitScreens/UnitDesignsSubWnd.h"
#include "game/Shell/CreateWorldProcess.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/World/IGameEndShell.h"
#include "game/World/World.h"
#include "game/multiplayer/MPSaveGameMsgData.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "game/multiplayer/MultiplayerTrace.h"
#include "game/multiplayer/PeerFiles.h"
#include "game/multiplayer/PlayerMPData.h"
#include "game/multiplayer/ServerData.h"
#include "game/multiplayer/VersionPongText.h"
#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "platform/online/OnlineService.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the client does with every packet the engine hands it. The handlers
// run on the engine thread: they change the client's records under its
// locks, and whatever touches the world, the registries or the game
// context's settings goes to the game thread (RunOnGameThread), in the
// order the messages came.

namespace
{
constexpr int32_t POPUP_LOADING_SCREEN = 0;
constexpr int32_t POPUP_SOVEREIGN_CHOICE = 6;
constexpr int32_t POPUP_LOBBY = 13;
constexpr int32_t POPUP_MULTIPLAYER_GAME_LIST = 14;
constexpr int32_t POPUP_MULTIPLAYER_START = 15;
constexpr int32_t POPUP_MULTIPLAYER_MESSAGE_BOX = 61;

// The loading screen is a window of the game thread. A guest's world
// creation waits for it to show: with onlyWithoutWorldCreation the screen
// stays while such a creation runs, so that it is not kept waiting for ever.
void HideLoadingScreenOnGameThread(bool onlyWithoutWorldCreation)
{
    // The test runs inside the task, so it sees whether a creation is running when the screen
    // would be hidden, not when the packet came.
    RunOnGameThread([onlyWithoutWorldCreation]() {
        if (onlyWithoutWorldCreation && IsCreateWorldProcessRunning()) {
            return;
        }
        CLoadingWnd::HideLoadingScreen();
    });
}

// The player-left reasons of the table.
constexpr int32_t LEFT_CONNECTION_LOST = 1;
// The reasons are stored with the disconnected record and written to the log; OnPlayerLeft takes
// no decision from them.
constexpr int32_t LEFT_QUIT = 3;

// The client's own list of game servers that answered; a peer on the
// network could otherwise grow it without end.
constexpr size_t MAX_SERVER_LIST = 64;

// A packet the game thread works on later: the engine takes its packet
// back as soon as HandlePacket returns.
struct SHeldPacket
{
    // With null data both ends of the range are null, so the copy is empty whatever length says.
    explicit SHeldPacket(const Packet& packet)
        : address(packet.systemAddress), guid(packet.guid),
          bytes(packet.data, packet.data != nullptr ? packet.data + packet.length : packet.data)
    {
    }

    // The view points into bytes and is good only as long as this object lives. The tasks
    // therefore capture the shared pointer and do their parsing inside the task.
    Packet View()
    {
        Packet view;
        view.systemAddress = address;
        view.guid = guid;
        view.length = uint32_t(bytes.size());
        // Rebuilt from whole bytes: a held packet of 10 bytes has 80 bits, whatever bit count the
        // engine's packet gave.
        view.bitSize = view.length * 8;
        view.data = bytes.data();
        return view;
    }

    SystemAddress address;
    NetGuid guid;
    std::vector<uint8_t> bytes;
};

void TraceReceive(const Packet& packet, uint8_t messageId, int32_t extendedId, const std::vector<uint32_t>* recipients)
{
    SMPTraceLine line;
    line.direction = SMPTraceLine::TRACE_RECEIVE;
    line.messageId = messageId;
    line.extendedId = extendedId;
    line.recipients = recipients;
    line.bytes = packet.data;
    line.byteCount = packet.length;
    TraceMultiplayer(line);
}

// The text of a raw message (token reply, version reply): every byte after
// the identifier.
std::string RawText(const Packet& packet)
{
    // A length of 1 is the identifier alone, which means no text.
    if (packet.data == nullptr || packet.length <= 1) {
        return std::string();
    }
    std::string text(reinterpret_cast<const char*>(packet.data) + 1, packet.length - 1);
    // The text ends at its first zero byte: after the identifier, the bytes '4' '2' 0 'x' give
    // "42".
    const size_t end = text.find('\0');
    if (end != std::string::npos) {
        text.resize(end);
    }
    return text;
}

// The whole text has to be one decimal number that fits 32 bits: "42" passes, while "42x", "-1",
// an empty text and a number too large fail. "42x" still writes 42 to idOut, so the result must be
// checked before idOut is used.
bool ParseServiceId(const std::string& text, uint32_t& idOut)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, idOut);
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

// What a player-data body says, read on a copy of the stream so that
// nothing is bound or changed: 1 when the body is whole.
struct SPlayerDataBody
{
    uint32_t serviceId = 0;
    int32_t recordIndex = -1;   // the record's own field
    int32_t playerIndex = -1;   // the game player it names, -1 for none
};

// A text that does not read leaves the position where it was; even an
// empty one moves it by its two counts.
bool SkipText(CBitStream& stream)
{
    // A text at bit 100 moves the position to 164 at least, even when it is empty. One that cannot
    // be read leaves it at 100 and is told apart that way.
    const uint32_t before = stream.GetReadOffset();
    std::string text;
    ReadText(stream, text);
    return stream.GetReadOffset() >= before + 2 * 32;
}

// Walks the body in the order ReadInto will meet it: a flag, the record, a second flag and, if
// that is set, the player index and two texts. Anything short, or a first flag of 0, gives 0, and
// the caller then touches no record.
int ScanPlayerDataBody(const Packet& packet, uint32_t bodyBitOffset, SPlayerDataBody& bodyOut)
{
    // A stream of its own, so the caller's read position stays at the start of the body for the
    // real read.
    CBitStream scan(packet.data, packet.data != nullptr ? packet.length : 0);
    scan.SetReadOffset(bodyBitOffset);
    uint32_t hasRecord = 0;
    // A throwaway record takes the fields, so nothing in m_RemotePlayers changes while the body is
    // being judged.
    CPlayerMPData scratch;
    if (!scan.Read(hasRecord) || hasRecord == 0 || scratch.Read(scan) == 0) {
        return 0;
    }
    bodyOut.serviceId = scratch.GetServicePlayerID();
    bodyOut.recordIndex = scratch.GetPlayerIndex();
    uint32_t hasPlayer = 0;
    if (!scan.Read(hasPlayer)) {
        return 0;
    }
    if (hasPlayer != 0) {
        // The faction and sovereign names.
        if (!scan.Read(bodyOut.playerIndex) || !SkipText(scan) || !SkipText(scan)) {
            return 0;
        }
    }
    return 1;
}

// The stamped sender's game player, when the world binds one: the record
// of the id among the remote ones. -1 when none.
int32_t GetPlayerIndexOf(const std::vector<CPlayerMPData*>& records, uint32_t serviceId)
{
    // Callers hold m_PlayersLock, since the list and its records can change under other threads. A
    // record not yet bound to a game player gives its own index, which callers treat like an
    // unknown sender when it is negative.
    for (const CPlayerMPData* record : records) {
        if (record->GetServicePlayerID() == serviceId) {
            return record->GetPlayerIndex();
        }
    }
    return -1;
}
} // namespace

// Returns 1 for a packet dealt with here, including one that was read and dropped, and 0 for null,
// an unreadable identifier or an identifier it does not know.
int CMultiplayerClient::HandlePacket(Packet* packet)
{
    if (packet == nullptr) {
        return 0;
    }
    const int identifier = CMultiplayerEngine::GetPacketIdentifier(packet, nullptr);
    if (identifier < 0) {
        return 0;
    }
    // Extended messages are traced in HandleExtendedMessage instead, where the kind and the
    // recipients are known from the header; tracing here too would list them twice.
    if (identifier != MP_MSG_EXTENDED) {
        TraceReceive(*packet, uint8_t(identifier), -1, nullptr);
    }
    switch (identifier) {
    // The same steps follow whether this client's connection was accepted or one came in.
    case ID_CONNECTION_REQUEST_ACCEPTED:
    case ID_NEW_INCOMING_CONNECTION:
        OnConnected(packet);
        return 1;
    case ID_CONNECTION_ATTEMPT_FAILED:
        OnConnectionAttemptFailed(packet);
        return 1;
    // These need no work here, but the 1 reports them as handled and not as unknown.
    case ID_ALREADY_CONNECTED:
    case MP_MSG_CLIENT_TO_CLIENT:
    case MP_MSG_GENERIC_GAMEDATA_MSG:
    case MP_MSG_GENERIC_LOBBY_MSG:
    case 135:
        return 1;
    case ID_CONNECTION_LOST:
        OnConnectionLost(packet);
        return 1;
    case ID_INCOMPATIBLE_PROTOCOL_VERSION:
    case MP_MSG_INCOMPATIBLE_VERSION:
        OnIncompatibleVersion(packet);
        return 1;
    // OnConnected sends this request after the newcomer's own player data, so those who answer
    // have already been told who is asking.
    case MP_MSG_JOIN_GAME_REQUEST:
        // A newcomer asks who is here.
        SendLocalPlayerData();
        SendPlayerDataXML();
        return 1;
    case MP_MSG_JOINED_GAME_REQUEST_DATA: {
        auto held = std::make_shared<SHeldPacket>(*packet);
        RunOnGameThread([this, held]() {
            // The message object is not read after this line: what it does happens while it is
            // constructed, and the lobby is marked for refresh afterwards.
            COrvaneWorldSetupMsg message(held->View());
            MarkLobbyWorldSettingsForRefresh();
        });
        return 1;
    }
    case MP_MSG_LOBBY_CHAT_MSG:
    case MP_MSG_GAME_CHAT:
        OnChatMessage(packet);
        return 1;
    case MP_MSG_PLAYER_READY:
        OnPlayerReady(packet);
        return 1;
    case MP_MSG_PLAYER_KICKED: {
        COrvaneGameMsgHeader header(*packet);
        uint32_t serviceId = 0;
        uint32_t reason = 0;
        CBitStream& stream = header.GetStream();
        // Id, then reason, in the order KickPlayer writes them.
        if (!header.IsValid() || !stream.Read(serviceId) || !stream.Read(reason)) {
            EchoDebugMessage("WARNING: CMultiplayerClient: a player-kicked message is cut short; ignored");
            return 1;
        }
        if (IsFromHost(header, "player-kicked")) {
            // With notify 0 the kick is carried out but not announced again. If the id is this
            // client's own, KickPlayer quits the game and tells the player.
            KickPlayer(serviceId, 0, reason);
        }
        return 1;
    }
    case MP_MSG_PLAYER_QUIT:
        OnPlayerLeft(packet, LEFT_QUIT);
        return 1;
    case MP_MSG_GAME_CANCELLED:
    case MP_MSG_START_GAME: {
        // The sender is checked here for both messages. OnStartGame and OnGameCancelled do no
        // check of their own, so a new caller would have to make it first.
        COrvaneGameMsgHeader header(*packet);
        if (!header.IsValid() || !IsFromHost(header, identifier == MP_MSG_START_GAME ? "start" : "cancel")) {
            return 1;
        }
        if (identifier == MP_MSG_START_GAME) {
            OnStartGame(packet);
        } else {
            OnGameCancelled(packet);
        }
        return 1;
    }
    case MP_MSG_VERSION_PONG:
        OnVersionPong(packet);
        return 1;
    case MP_MSG_PLAYER_DATA:
        OnPlayerData(packet, 0);
        return 1;
    case MP_MSG_PLAYER_RECONNECTED:
        OnPlayerReconnected(packet);
        return 1;
    case MP_MSG_PLAYER_LOST_CONNECTION:
        OnPlayerLeft(packet, LEFT_CONNECTION_LOST);
        return 1;
    case MP_MSG_RESPOND_HOST_TOKEN:
        OnHostTokenReply(packet);
        return 1;
    // The host role moves in ReplaceHost.
    case MP_MSG_REQUEST_REHOST:
        ReplaceHost();
        // A game being loaded for the old host is not waited for.
        HideLoadingScreenOnGameThread(false);
        return 1;
    case MP_MSG_EXTENDED:
        return HandleExtendedMessage(packet);
    default:
        return 0;
    }
}

// Returns 0 for kinds that are unknown or only sent by the client, and 1 for the rest, even when
// the message is dropped for a bad header, a short body or the wrong sender.
int CMultiplayerClient::HandleExtendedMessage(Packet* packet)
{
    if (packet == nullptr) {
        return 0;
    }
    const int64_t extended = CMultiplayerEngine::GetCustomMessageId(packet);
    // Compared as a 64-bit value before it is narrowed, since a large number could otherwise wrap
    // into a valid kind: 4294967299 would become 3. The turn state is named apart and passes
    // whether or not it is below the count.
    if ((extended < 0 || extended >= ORVANE_MP_MSG_KIND_COUNT) && extended != ORVANE_MP_MSG_TURN_STATE) {
        return 0;
    }
    const int32_t kind = int32_t(extended);
    switch (kind) {
    case ORVANE_MP_MSG_GAME_LOADED:
    case ORVANE_MP_MSG_QUICK_START:
    case ORVANE_MP_MSG_CHANGE_SOVEREIGN:
        // Sent by the client, never handled by it.
        return 0;
    default:
        break;
    }
    COrvaneGameMsgHeader header(*packet);
    // Traced before the validity check, so that a message dropped for a broken header still shows
    // in the trace.
    TraceReceive(*packet, MP_MSG_EXTENDED, kind, &header.GetRecipients());
    if (!header.IsValid()) {
        // Logged by the header; the message is dropped, as handled.
        return 1;
    }
    CBitStream& stream = header.GetStream();
    switch (kind) {
    case ORVANE_MP_MSG_CHANGE_WORLD_SETTINGS:
        // Guests take the settings from the host. The host keeps its own and, in a quick match,
        // uses the message's arrival to tell the service that the match is ready.
        if (IsLocalHost() == 0) {
            if (IsFromHost(header, "world settings") == 0) {
                return 1;
            }
            auto held = std::make_shared<SHeldPacket>(*packet);
            RunOnGameThread([this, held]() {
                COrvaneWorldSetupMsg message(held->View());
                MarkLobbyWorldSettingsForRefresh();
            });
        } else if (IsQuickMatch() != 0) {
            CRecursiveLockGuard hold(m_ServiceLock);
            QLNOnMatchReady();
        }
        return 1;
    case ORVANE_MP_MSG_CHANGE_FACTION:
        // The 1 asks for the faction part that follows the player data. It also means that no
        // avatar and game data are sent back, as the sender is no newcomer.
        OnPlayerData(packet, 1);
        return 1;
    case ORVANE_MP_MSG_CHOOSE_NEW_FACTION: {
        if (IsFromHost(header, "choose-a-faction") == 0) {
            return 1;
        }
        std::string text;
        ReadText(stream, text);
        QueuePopup(POPUP_SOVEREIGN_CHOICE);
        {
            SmartPtr<CQuickMatchFactionConflictData> box(new CQuickMatchFactionConflictData());
            QueuePopup(POPUP_MULTIPLAYER_MESSAGE_BOX, box.Get());
        }
        // The player has to choose again, so an earlier ready mark no longer counts.
        SetPlayerReady(GetLocalServiceId(), 0);
        ShowMultiplayerScreen(0);
        MarkLobbyPlayerListForRefresh();
        return 1;
    }
    case ORVANE_MP_MSG_SAVE_GAME_DATA: {
        if (IsFromHost(header, "saved game") == 0) {
            return 1;
        }
        uint8_t* bytes = nullptr;
        uint32_t length = 0;
        if (ReadBlob(stream, &bytes, &length) == 0) {
            EchoDebugMessage("WARNING: CMultiplayerClient: a saved game message is cut short; ignored");
            return 1;
        }
        // SetPendingSavedGame makes its own copy, so the buffer is freed here whether or not the
        // game was kept.
        SetPendingSavedGame(bytes, length);
        delete[] bytes;
        return 1;
    }
    case ORVANE_MP_MSG_ADD_AI_PLAYER: {
        // The lobby's computer players are the host's to seat.
        if (stream.GetNumberOfUnreadBits() == 0) {
            return 1;
        }
        if (IsLocalHost() == 0 && IsFromHost(header, "computer player") == 0) {
            return 1;
        }
        SMPAddAIPlayerBody body;
        if (ReadAddAIPlayerBody(stream, body) == 0) {
            EchoDebugMessage("WARNING: CMultiplayerClient: a computer player message is cut short; ignored");
            return 1;
        }
        OnAddAIPlayer(body);
        return 1;
    }
    case ORVANE_MP_MSG_REMOVE_AI_PLAYER: {
        uint32_t id = 0;
        if (!stream.Read(id) || (IsLocalHost() == 0 && IsFromHost(header, "computer player removal") == 0)) {
            return 1;
        }
        RemoveAIPlayer(id, 0);
        MarkLobbyPlayerListForRefresh();
        UpdateStartButton();
        return 1;
    }
    case ORVANE_MP_MSG_SEND_EVENT:
        OnGameEvent(header);
        return 1;
    case ORVANE_MP_MSG_TURN_STATE:
        OnTurnState(header);
        return 1;
    case ORVANE_MP_MSG_QLN_GAME_DATA:
        OnGameDataXML(header);
        return 1;
    case ORVANE_MP_MSG_QLN_PLAYER_DATA:
        OnPlayerDataXML(header);
        return 1;
    case ORVANE_MP_MSG_QLN_PLAYER_AVATAR_IMAGE:
        OnAvatarImage(header);
        return 1;
    // Counted only while other players are in the list; a client alone has no shared turn clock.
    case ORVANE_MP_MSG_END_TURN_TIMEOUT: {
        size_t remotes = 0;
        {
            CRecursiveLockGuard hold(m_PlayersLock);
            remotes = m_RemotePlayers.size();
        }
        uint32_t milliseconds = 0;
        if (remotes == 0 || !stream.Read(milliseconds)) {
            return 1;
        }
        // The turn clock is the game server's own (no sender stamped): a
        // player's copy could end everybody's turn.
        if (header.GetReserved() != 0) {
            EchoDebugMessage("ERROR: CMultiplayerClient: a turn time-out from player %u ignored: only the game "
                             "server counts the turn", header.GetReserved());
            return 1;
        }
        OnEndTurnTimeout(milliseconds);
        return 1;
    }
    case ORVANE_MP_MSG_ADD_NEW_UNIT_TYPE:
        OnNewUnitType(header);
        return 1;
    case ORVANE_MP_MSG_CHOOSE_NEW_SOVEREIGN:
        return 1;
    case ORVANE_MP_MSG_GAME_PLAYER_ID: {
        uint32_t serviceId = 0;
        int32_t index = -1;
        if (stream.Read(serviceId) && stream.Read(index) && IsFromHost(header, "game player id") != 0) {
            // Binds the service's player to a game player. Until that is done, ApplyHeldGameEvents
            // and OnNewUnitType find no game player for the sender and drop what it sends.
            SetPlayerIndex(serviceId, index);
        }
        return 1;
    }
    case ORVANE_MP_MSG_UNLOCK_ACHIEVEMENT: {
        int32_t index = -1;
        if (!stream.Read(index)) {
            return 1;
        }
        CWorld* world = GetWorld();
        uint32_t achievement = 0;
        // The message names one game player, and only the client that plays it reads on and
        // unlocks the achievement.
        if (world != nullptr && index == world->LocalPlayerIndex && stream.Read(achievement)) {
            UnlockAchievement(achievement);
        }
        return 1;
    }
    case ORVANE_MP_MSG_FAILED_TO_LOAD_GAME:
        SaveFailedGameOnService(header);
        return 1;
    case ORVANE_MP_MSG_UPLOAD_SAVE_GAME: {
        SmartPtr<CFailedToLoadMPSave> box(new CFailedToLoadMPSave());
        QueuePopup(POPUP_MULTIPLAYER_MESSAGE_BOX, box.Get());
        return 1;
    }
    default:
        return 0;
    }
}

// Returns 1 if the sender stamped in the header is the host, and logs the refusal otherwise; what
// only names the message in that log line. The host itself accepts nothing but its own id, and
// that id must not be 0.
int CMultiplayerClient::IsFromHost(const COrvaneGameMsgHeader& header, const char* what) const
{
    const uint32_t sender = header.GetReserved();
    int fromHost = 0;
    if (IsLocalHost() != 0) {
        // The game server hands the host's own start back to it.
        fromHost = sender != 0 && sender == GetLocalServiceId() ? 1 : 0;
    } else {
        {
            // The lock is released before GetServiceHostId below takes the service lock, so the
            // two are not held together here.
            CRecursiveLockGuard hold(m_PlayersLock);
            for (const CPlayerMPData* record : m_RemotePlayers) {
                if (record->IsHost() && record->GetServicePlayerID() == sender) {
                    fromHost = 1;
                }
            }
        }
        // The host's first answer to a newcomer (its game data) comes before
        // its player record: the service's word on who hosts stands for it.
        if (fromHost == 0 && sender != 0 && GetServiceHostId() == sender) {
            fromHost = 1;
        }
    }
    if (fromHost == 0) {
        EchoDebugMessage("ERROR: CMultiplayerClient: a %s message from player %u, who is not the host, ignored", what,
                         sender);
    }
    return fromHost;
}

void CMultiplayerClient::OnChatMessage(Packet* packet)
{
    // Lobby and game chat both come through here and share one queue.
    COrvaneChatMsgHeader header(*packet);
    if (!header.IsValid()) {
        return;
    }
    CRecursiveLockGuard hold(m_ChatLock);
    // The message id is kept with the text, so the reader can tell a lobby line from a game line.
    m_ChatLines.emplace_back(uint32_t(header.GetMessageId()), header.GetText());
    // Peers may send faster than a chat window takes them.
    while (m_ChatLines.size() > MAX_HELD_CHAT_LINES) {
        // The oldest lines go first: once the queue is full, each new line pushes one out.
        m_ChatLines.pop_front();
    }
}

// Introduces this client to the game after the connection stands. The order of sending matters:
// player data, then a saved game, world settings and service data, and the join request last, so
// that the others know this player before they are asked to answer.
void CMultiplayerClient::OnConnected(Packet* packet)
{
    // 1.
    SetServerFromAddress(packet->systemAddress);
    // Read once before any of the locks below is taken, so that all steps act on the same answer.
    const int host = IsLocalHost();
    const int loadingSavedGame = IsLoadingSavedGame();
    const uint32_t localId = GetLocalServiceId();
    // 2.
    if (IsQuickMatch() != 0) {
        SetQuickMatchStatus("QuickMatchConnectionSucceeded");
        if (host != 0) {
            CBitStream stream;
            COrvaneGameMsgHeader header;
            // The header goes into the stream first and the body is written behind it; the
            // receiving side reads them in that order.
            header.Write(stream, MP_MSG_EXTENDED, true, ORVANE_MP_MSG_QUICK_START);
            stream.Write(uint32_t(GetMaxPlayers()));
            SendGameMessage(stream, MP_MSG_EXTENDED, ORVANE_MP_MSG_QUICK_START, {});
            CRecursiveLockGuard hold(m_ServiceLock);
            QLNOnMatchReady();
        }
    }
    // 3. The saved game and the world settings follow the player data (5.).
    // 4. The service lock before the record's, as everywhere both are held.
    {
        CRecursiveLockGuard service(m_ServiceLock);
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord != nullptr) {
            // Without an engine the record gets the unassigned address.
            SystemAddress external = UNASSIGNED_SYSTEM_ADDRESS;
            if (m_Engine != nullptr) {
                m_Engine->GetExternalAddress(external, packet->systemAddress);
            }
            m_LocalRecord->SetAddress(external);
            m_LocalRecord->SetConnected(true, 0);
            // Outside a quick match every player enters the lobby not ready. The host of a new
            // game starts in alliance 1, while a saved game brings its own alliances, which must
            // not be overwritten.
            if (IsQuickMatch() == 0) {
                m_LocalRecord->SetReady(0);
                if (host != 0 && loadingSavedGame == 0) {
                    m_LocalRecord->SetAllyID(1);
                    QLNUpdatePlayerDataIntPropertyA(0, "AllyID", 1);
                }
            }
        }
    }
    // 5.
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        QLNSetPlayerIsConnected(localId, 1);
    }
    SendLocalPlayerData();
    // The game server holds what a connection sends before its player data
    // only up to a small bound, and a saved game is far larger: the player
    // data goes first. The players already there hear the player data first
    // in any case, as the server passes it on ahead of what waited for it.
    if (loadingSavedGame != 0 && host != 0 && m_SavedGameBeingLoaded != nullptr) {
        CSaveArchive archive("SaveGameData", GetSaveVersion(), GAME_BUILD_NUMBER, 1);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        // The archive has to stay alive until the bytes are in the stream. If either step fails
        // the error is logged and the rest of the introduction still goes out.
        if (m_SavedGameBeingLoaded->Save(&archive) != 0 && archive.GetBuffer(&bytes, &length) != 0) {
            CBitStream stream;
            COrvaneGameMsgHeader header;
            header.Write(stream, MP_MSG_EXTENDED, true, ORVANE_MP_MSG_SAVE_GAME_DATA);
            WriteBlob(stream, bytes, uint32_t(length));
            SendGameMessage(stream, MP_MSG_EXTENDED, ORVANE_MP_MSG_SAVE_GAME_DATA, {});
        } else {
            EchoDebugMessage("ERROR: CMultiplayerClient: the saved game being loaded could not be written");
        }
    }
    SendWorldSettings();
    SendPlayerDataXML();
    // 6.
    if (IsQuickMatch() != 0 && host != 0) {
        // Only the host seats computer players, so that each is added once.
        SendQuickMatchComputerPlayers();
    }
    // 7.
    if (m_Engine != nullptr) {
        // Each client that receives this answers with its own player data, which is how the
        // newcomer learns who is in the game.
        CBitStream stream;
        COrvaneGameMsgHeader header;
        header.Write(stream, MP_MSG_JOIN_GAME_REQUEST, true, -1);
        SendGameMessage(stream, MP_MSG_JOIN_GAME_REQUEST, -1, {});
    }
    // 8.
    if (IsQuickMatch() != 0) {
        // A quick match has no lobby in which to press ready, so the player is marked ready at
        // once.
        SetPlayerReady(localId, 1);
    } else {
        QueuePopup(POPUP_LOBBY);
    }
    // 9.
    StartGameUpdateThread();
    NoteStateChange();
}

// Reads the computer players from the service's description of the game and announces each to the
// other clients. Returns without sending any if the service has no text or the text does not
// parse.
void CMultiplayerClient::SendQuickMatchComputerPlayers()
{
    std::string xml;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        char* text = QLNGetGameDataAsXMLA(uint32_t(GetShellGameContext().GetMultiplayerGameNumber()));
        if (text == nullptr) {
            return;
        }
        // Copied, so that the service's text can be freed under the lock and the parsing done
        // outside it.
        xml = text;
        QLNFreeStringA(text);
    }
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size())) {
        EchoDebugMessage("ERROR: CMultiplayerClient: the game data of the service does not parse");
        return;
    }
    const pugi::xml_node players = document.first_element_by_path("GameInfo/Players");
    // The player list is accepted under GameInfo or as the document's own top element.
    for (pugi::xml_node player : (players ? players : document.child("Players")).children("Player")) {
        // A missing or empty AIPlayer element reads as 0, so such an entry is taken for a human
        // player and skipped.
        if (player.child("AIPlayer").text().as_int(0) == 0) {
            continue;
        }
        uint32_t id = player.child("PlayerID").text().as_uint(0);
        const uint32_t ally = player.child("AllyID").text().as_uint(0);
        const uint32_t entity = player.child("EntityID").text().as_uint(0);
        const uint32_t champion = player.child("ChampionID").text().as_uint(0);
        if (id != 0) {
            SmartPtr<CAIPlayerData> known;
            known.Attach(FindAIPlayerDataByID(int32_t(id)));
            // An id this client has no computer player for is of no use to the others either: the
            // entry is removed from the service by name and the player is sent with id 0. Ally,
            // entity and champion stay as the service gave them.
            if (!known) {
                CRecursiveLockGuard hold(m_ServiceLock);
                QLNRemoveAIPlayerA(player.child("PlayerName").text().as_string());
                id = 0;
            }
        }
        SendAddAIPlayer(id, ally, entity, champion);
    }
}

// Takes another player's ready state. The sender must be the player it speaks for, or be stamped
// 0.
void CMultiplayerClient::OnPlayerReady(Packet* packet)
{
    COrvaneGameMsgHeader header(*packet);
    uint32_t serviceId = 0;
    int32_t value = 0;
    CBitStream& stream = header.GetStream();
    if (!header.IsValid() || !stream.Read(serviceId) || !stream.Read(value)) {
        EchoDebugMessage("WARNING: CMultiplayerClient: a ready message is cut short; ignored");
        return;
    }
    // A player says only whether it is ready itself.
    if (header.GetReserved() != 0 && header.GetReserved() != serviceId) {
        EchoDebugMessage("ERROR: CMultiplayerClient: player %u sent the ready state of player %u; ignored",
                         header.GetReserved(), serviceId);
        return;
    }
    // This client's own state may come back to it and is not applied, since a late copy could undo
    // a newer choice made here.
    if (serviceId != GetLocalServiceId()) {
        SetPlayerReady(serviceId, value);
    }
    UpdateStartButton();
}

// Checks a player-data message completely before it creates or changes a record. Returns 1 once
// the record has been updated, even if the faction file behind it is absent or refused, and 0 when
// the message was dropped.
int CMultiplayerClient::ReadPlayerDataMessage(Packet* packet, int answerNewcomer, int withFaction)
{
    CBitStream stream(packet->data, packet->data != nullptr ? packet->length : 0);
    // Reading the header leaves the stream at the body. The scan starts a copy from that offset,
    // and ReadInto later goes on from the same place.
    COrvanePlayerDataHeader peek;
    SPlayerDataBody body;
    if (!peek.Read(stream) || ScanPlayerDataBody(*packet, stream.GetReadOffset(), body) == 0) {
        EchoDebugMessage("WARNING: CMultiplayerClient: a player-data message is cut short; ignored");
        return 0;
    }
    const uint32_t serviceId = body.serviceId;
    // Id 0 names nobody, and this client's own record, should it come back, must not turn up among
    // the remote ones.
    if (serviceId == 0 || serviceId == GetLocalServiceId()) {
        return 0;
    }
    // The game server stamps who sent it: a player speaks only for itself.
    if (peek.GetReserved() != serviceId) {
        EchoDebugMessage("ERROR: CMultiplayerClient: player %u sent the record of player %u; ignored",
                         peek.GetReserved(), serviceId);
        return 0;
    }
    // While a world runs its players are bound to the records by the
    // world; a record never picks another game player for itself.
    if (GetWorld() != nullptr) {
        CRecursiveLockGuard hold(m_PlayersLock);
        // Example with a player bound to game player 2: a record index of 2 with no player named
        // passes, while index 3, or a named player 3, is refused. A sender without a record counts
        // as bound to -1.
        const CPlayerMPData* known = FindRemoteRecord(serviceId);
        const int32_t bound = known != nullptr ? known->GetPlayerIndex() : -1;
        if (body.recordIndex != bound || (body.playerIndex != -1 && body.playerIndex != bound)) {
            EchoDebugMessage("ERROR: CMultiplayerClient: player %u named game player %d, bound to %d; ignored",
                             serviceId, body.playerIndex != -1 ? body.playerIndex : body.recordIndex, bound);
            return 0;
        }
    }
    std::string factionName;
    const int host = IsLocalHost();
    bool claimsHost = false;
    {
        // Finding, creating and filling the record happen under one hold, so another thread cannot
        // add a second record for the same id in between.
        CRecursiveLockGuard hold(m_PlayersLock);
        CPlayerMPData* record = FindRemoteRecord(serviceId);
        if (record == nullptr) {
            record = new CPlayerMPData();
            // The id is set before the record joins the list, because every lookup goes by it.
            record->SetServicePlayerID(serviceId);
            // The list owns the record; KickPlayer deletes it after taking it out.
            m_RemotePlayers.push_back(record);
        }
        record->SetConnected(true, 0);
        {
            // Taken inside the players' lock. Code that needs both must keep this order, or two
            // threads could wait for each other.
            CRecursiveLockGuard service(m_ServiceLock);
            QLNSetPlayerIsConnected(serviceId, 1);
        }
        COrvanePlayerDataHeader header;
        // Fills the record in place. The scan has already shown that the body is whole, so a
        // message that was cut short cannot leave a record half changed.
        header.ReadInto(stream, record);
        factionName = header.GetFactionName();
        // Remembered here and judged below, after the players' lock is released, since asking the
        // service takes its lock.
        claimsHost = record->IsHost();
        if (answerNewcomer != 0) {
            SendAvatarImage(serviceId);
            // Everyone sends the newcomer an avatar, but the game data come from the host alone,
            // addressed to this one player.
            if (host != 0) {
                SendGameDataXML(&serviceId);
            }
        }
    }
    // A record says itself whether its player hosts: the service, which
    // made the host, has the last word.
    if (claimsHost && IsServiceHost(serviceId) == 0) {
        EchoDebugMessage("ERROR: CMultiplayerClient: player %u claims to host the game, the service names another; "
                         "not taken as host", serviceId);
        CRecursiveLockGuard hold(m_PlayersLock);
        // Looked up again, as the record may have been removed while the lock was not held.
        if (CPlayerMPData* record = FindRemoteRecord(serviceId)) {
            record->SetHost(false);
        }
    }
    if (withFaction == 0) {
        return 1;
    }
    uint32_t userMade = 0;
    // Without a user-made faction there is no file behind the flag, and the message ends here with
    // the record updated.
    if (!stream.Read(userMade) || userMade == 0) {
        return 1;
    }
    uint8_t* file = nullptr;
    uint32_t length = 0;
    if (ReadBlob(stream, &file, &length) == 0 || length == 0) {
        delete[] file;
        return 1;
    }
    std::vector<uint8_t> bytes(file, file + length);
    delete[] file;
    // Too large a file costs the player only the faction; the record read above stays, so the
    // result is still 1.
    if (length > MAX_PEER_FACTION_FILE_BYTES) {
        EchoDebugMessage("ERROR: CMultiplayerClient: the faction file of player %u has %u bytes (at most %zu); "
                         "refused", serviceId, length, MAX_PEER_FACTION_FILE_BYTES);
        return 1;
    }
    ApplyPeerFaction(serviceId, factionName, std::move(bytes));
    return 1;
}

void CMultiplayerClient::OnPlayerData(Packet* packet, int withFaction)
{
    // A plain player-data message may come from a newcomer and is answered. A faction change comes
    // with withFaction set and is not.
    if (ReadPlayerDataMessage(packet, withFaction == 0 ? 1 : 0, withFaction) == 0) {
        return;
    }
    UpdateStartButton();
    MarkLobbyPlayerListForRefresh();
}

void CMultiplayerClient::OnPlayerReconnected(Packet* packet)
{
    // A returning player already has the avatar and the game data, so nothing is sent back and no
    // faction file is expected.
    if (ReadPlayerDataMessage(packet, 0, 0) != 0) {
        MarkLobbyPlayerListForRefresh();
    }
}

void CMultiplayerClient::ApplyPeerFaction(uint32_t serviceId, const std::string& factionName,
                                          std::vector<uint8_t> file)
{
    // Shared, so that copying the task does not copy the whole file.
    auto bytes = std::make_shared<std::vector<uint8_t>>(std::move(file));
    RunOnGameThread([this, serviceId, factionName, bytes]() {
        // The faction can be looked up by name only after its file has been loaded. If that fails,
        // the record keeps the faction it had.
        if (LoadPeerFactionFile(bytes->data(), bytes->size(), factionName) == 0) {
            return;
        }
        SmartPtr<CFactionConfig> faction;
        faction.Attach(FindFactionByName(factionName.c_str()));
        {
            CRecursiveLockGuard hold(m_PlayersLock);
            // The player may have left between the message and this task, so the record is looked
            // up by id and not captured as a pointer.
            if (CPlayerMPData* record = FindRemoteRecord(serviceId)) {
                record->SetFaction(faction.Get());
            }
        }
        MarkLobbyPlayerListForRefresh();
    });
}

// Marks the player as disconnected but keeps the record, so that a later reconnect finds it with
// its game player. What the service is told depends on whether the game has started.
void CMultiplayerClient::OnPlayerLeft(Packet* packet, int32_t reason)
{
    CBitStream stream(packet->data, packet->data != nullptr ? packet->length : 0);
    COrvanePlayerDataHeader peek;
    if (!peek.Read(stream)) {
        EchoDebugMessage("WARNING: CMultiplayerClient: a player-left message is cut short; ignored");
        return;
    }
    const uint32_t serviceId = peek.GetServicePlayerId();
    // Either mark is enough: m_GameStarted is set by the start message, the context's own mark
    // only when the world starts.
    const bool started = m_GameStarted.load() != 0 || GetShellGameContext().HasStarted();
    std::string name;
    int found = 0;
    {
        CRecursiveLockGuard hold(m_PlayersLock);
        if (CPlayerMPData* record = FindRemoteRecord(serviceId)) {
            record->SetConnected(false, reason);
            // Copied under the lock, because the name is still needed after it is released.
            name = record->GetPlayerName();
            found = 1;
        }
    }
    if (found != 0) {
        EchoDebugMessage("Multiplayer: player %u (%s) left the game (reason %d)", serviceId, name.c_str(), reason);
        if (started) {
            {
                CRecursiveLockGuard hold(m_ServiceLock);
                // A running game keeps the player's entry at the service, marked as not connected,
                // and the others are told by a box.
                QLNSetPlayerIsConnected(serviceId, 0);
            }
            SmartPtr<CPlayerDisconnected> box(new CPlayerDisconnected(name.c_str()));
            QueuePopup(POPUP_MULTIPLAYER_MESSAGE_BOX, box.Get());
        } else {
            {
                CRecursiveLockGuard hold(m_ServiceLock);
                // In the lobby the place is normally given up by removing the player. A saved game
                // being loaded needs that same player back, so the entry stays and is only marked.
                if (IsLoadingSavedGame() != 0) {
                    QLNSetPlayerIsConnected(serviceId, 0);
                } else {
                    QLNRemovePlayerDataByID(serviceId, 1);
                }
            }
            PokeGameUpdate();
        }
    }
    MarkLobbyPlayerListForRefresh();
}

// Leaves the game and takes the player back to where the attempt began: the start popup with a
// status text for a quick match, otherwise the game list with an error box.
void CMultiplayerClient::OnConnectionAttemptFailed(Packet* /*packet*/)
{
    if (IsQuickMatch() != 0) {
        SetQuickMatchStatus("ConnectionAttemptFailed");
        QuitGame(0);
        QueuePopup(POPUP_MULTIPLAYER_START);
        NoteStateChange();
        return;
    }
    QuitGame(0);
    QueuePopup(POPUP_MULTIPLAYER_GAME_LIST);
    QueueMessageBox("Error", "ConnectionAttemptFailed");
    NoteStateChange();
}

void CMultiplayerClient::OnConnectionLost(Packet* /*packet*/)
{
    // Leaving comes first, so the game is already given up when the popups reach the player.
    QuitGame(0);
    {
        SmartPtr<CConnectionLostOrReconnecting> box(new CConnectionLostOrReconnecting());
        QueuePopup(POPUP_MULTIPLAYER_MESSAGE_BOX, box.Get());
    }
    QueuePopup(POPUP_MULTIPLAYER_START);
    NoteStateChange();
}

void CMultiplayerClient::OnIncompatibleVersion(Packet* packet)
{
    if (IsQuickMatch() != 0) {
        SetQuickMatchStatus("IncompatibleVersion");
    }
    QuitGame(0);
    // Taken off the list of servers that answered, so that it no longer counts against the limit
    // in AddServer.
    RemoveServer(packet->systemAddress);
    // The refreshed list keeps the server, shown as one that cannot be joined.
    UpdateRefreshedServer(packet->systemAddress, SVersionPongInfo(), false);
}

void CMultiplayerClient::OnGameCancelled(Packet* /*packet*/)
{
    // The popup is chosen before QuitGame runs, so the choice does not depend on what leaving does
    // to the quick-match state.
    QueuePopup(IsQuickMatch() != 0 ? POPUP_MULTIPLAYER_START : POPUP_MULTIPLAYER_GAME_LIST);
    QueueMessageBox("Alert", "GameCancelled");
    HideLoadingScreenOnGameThread(false);
    QuitGame(0);
}

void CMultiplayerClient::OnStartGame(Packet* /*packet*/)
{
    // From here on CancelGame refuses, and OnPlayerLeft treats a lost player as one missing from a
    // running game.
    m_GameStarted = 1;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        QLNStartGame();
    }
    // The game context's own started mark comes with the world's start,
    // whose end takes the loading screen down; one shown before (a saved
    // game received in the lobby) goes now.
    HideLoadingScreenOnGameThread(true);
    NoteStateChange();
}

// Takes a game server's answer to the version query: a packet with nothing behind the identifier
// is ignored, any other updates the refreshed list and adds the server to the client's own.
void CMultiplayerClient::OnVersionPong(Packet* packet)
{
    if (packet->length <= 1) {
        return;
    }
    const std::string text = RawText(*packet);
    const SVersionPongInfo info = ParseVersionPongText(text.data(), text.size());
    EchoDebugMessage("Multiplayer: game server %s answered: game %u, \"%s\", %d of %d players",
                     packet->systemAddress.ToString().c_str(), info.gameID, info.name.c_str(), info.currentPlayers,
                     info.maxPlayers);
    // The last argument marks the server as one that can be joined; OnIncompatibleVersion passes
    // false for the opposite case.
    UpdateRefreshedServer(packet->systemAddress, info, true);
    AddServer(packet->systemAddress);
}

// Decides whether this client becomes the connected host. The reply's text must be exactly this
// player's service id; any other answer means that the token went elsewhere, and the game is left.
void CMultiplayerClient::OnHostTokenReply(Packet* packet)
{
    const std::string text = RawText(*packet);
    if (text.empty()) {
        return;
    }
    // Only the server asked may grant the token.
    if (IsWaitingForHostToken() == 0 || packet->systemAddress != GetHostTokenAddress()) {
        EchoDebugMessage("WARNING: CMultiplayerClient: a host token reply from %s, which was not asked, ignored",
                         packet->systemAddress.ToString().c_str());
        return;
    }
    // The wait ends before the text is judged, so a second reply to the same request is ignored as
    // one nobody asked for.
    StopHostTokenWait();
    uint32_t granted = 0;
    const bool parsed = ParseServiceId(text, granted);
    const uint32_t localId = GetLocalServiceId();
    // A local id of 0 is refused by itself; otherwise a reply of "0" would match a client that has
    // no service id.
    if (!parsed || localId == 0 || granted != localId) {
        // The raw text is logged and not the number, since a reply that does not parse has no
        // number to show.
        EchoDebugMessage("WARNING: CMultiplayerClient: the host token went to \"%s\", not to %u", text.c_str(),
                         localId);
        if (IsQuickMatch() != 0) {
            QuitGame(0);
            SetQuickMatchStatus("ServerUnavailable");
            QueuePopup(POPUP_MULTIPLAYER_START);
        } else {
            QuitGame(0);
            QueuePopup(POPUP_MULTIPLAYER_GAME_LIST);
            SmartPtr<CCannotGetHostToken> box(new CCannotGetHostToken());
            QueuePopup(POPUP_MULTIPLAYER_MESSAGE_BOX, box.Get());
        }
        NoteStateChange();
        return;
    }
    // A client that is already connected keeps its connection. Otherwise the connection is started
    // now, and the introduction to the game follows in OnConnected.
    if (m_Engine != nullptr && m_Engine->IsConnectedToHost(1) == 0) {
        SetServerFromAddress(packet->systemAddress);
        m_Engine->ConnectToHostAddress(packet->systemAddress, 0, 1);
    }
    NoteStateChange();
}

void CMultiplayerClient::OnEndTurnTimeout(uint32_t milliseconds)
{
    // Both read and change the world: the game thread's work.
    RunOnGameThread([this, milliseconds]() {
        CWorld* world = GetWorld();
        CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
        // A time of 0 means that the turn is over now; any other value sets the countdown.
        if (milliseconds == 0) {
            m_TurnSecondsLeft = 0;
            // As the end-turn button does.
            GetGameEndShell().EndLocalTurnFromMainWindow();
            return;
        }
        // A player who has already ended the turn is shown no countdown.
        if (local != nullptr && local->IsTurnEnded() != 0) {
            m_TurnSecondsLeft = 0;
            return;
        }
        // Whole seconds, rounded down but never below 1, because 0 stands for no countdown: 30500
        // gives 30 and 400 gives 1. The window gets the exact milliseconds.
        m_TurnSecondsLeft = std::max<int32_t>(1, int32_t(milliseconds / 1000));
        if (CMainGameWnd* window = GetMainGameWnd()) {
            window->SetTurnTimer(milliseconds);
        }
    });
}

// Takes an event off the network and puts it in the queue. Guests accept events from the host
// alone; the host accepts them from any player of the game, which HoldGameEvent checks.
void CMultiplayerClient::OnGameEvent(COrvaneGameMsgHeader& header)
{
    CBitStream& stream = header.GetStream();
    uint32_t target = 0;
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    // An empty event counts as cut short. The pointer starts as null, so it can be deleted
    // whichever read failed.
    if (!stream.Read(target) || ReadBlob(stream, &bytes, &length) == 0 || length == 0) {
        delete[] bytes;
        EchoDebugMessage("WARNING: CMultiplayerClient: a game event message is cut short; ignored");
        return;
    }
    // From here on the buffer is freed on every return; HoldGameEvent makes its own copy.
    std::unique_ptr<uint8_t[]> owned(bytes);
    const uint32_t sender = header.GetReserved();
    if (IsLocalHost() == 0) {
        // Anyone but the host speaks for nobody's game here.
        bool fromHost = false;
        // Held to the end of this block only, so it is free again when HoldGameEvent takes it.
        CRecursiveLockGuard hold(m_PlayersLock);
        for (const CPlayerMPData* record : m_RemotePlayers) {
            fromHost = fromHost || (record->IsHost() && record->GetServicePlayerID() == sender);
        }
        if (!fromHost) {
            EchoDebugMessage("ERROR: CMultiplayerClient: a game event from player %u dropped: only the host's "
                             "events are applied here", sender);
            return;
        }
    }
    HoldGameEvent(sender, target, owned.get(), length);
}

// Queues an event or a turn state and asks the game thread to work on the queue. The caller keeps
// its buffer. A sender without a record and an entry beyond the limit are logged and dropped.
void CMultiplayerClient::HoldGameEvent(uint32_t sender, uint32_t target, const uint8_t* bytes, uint32_t length,
                                       bool turnState)
{
    {
        CRecursiveLockGuard hold(m_PlayersLock);
        if (FindRemoteRecord(sender) == nullptr) {
            EchoDebugMessage("ERROR: CMultiplayerClient: a game event from player %u dropped: no player of this "
                             "game", sender);
            return;
        }
    }
    {
        std::lock_guard<std::mutex> hold(m_HeldEventsLock);
        // The queue can grow for as long as the world is not ready, so its length is bounded.
        if (m_HeldEvents.size() >= MAX_HELD_GAME_EVENTS) {
            EchoDebugMessage("ERROR: CMultiplayerClient: a game event from player %u dropped: %zu wait already",
                             sender, m_HeldEvents.size());
            return;
        }
        // Turn states go into the same queue as events, marked by the flag, so that each keeps its
        // place among the events around it.
        m_HeldEvents.push_back({sender, target, std::vector<uint8_t>(bytes, bytes + length), turnState});
    }
    // Looked up when it runs: the task may outlive this client.
    RunOnGameThread([]() {
        // Each entry posts its own task, but one task may empty the queue; those that follow find
        // nothing and return.
        if (CMultiplayerClient* client = GetMultiplayerClient()) {
            client->ApplyHeldGameEvents();
        }
    });
}

void CMultiplayerClient::SetGameReady(int ready)
{
    // Set before anything else, because ApplyHeldGameEvents does nothing while it is 0.
    m_GameReady = ready != 0 ? 1 : 0;
    // Events still waiting belong to a world that is going away, so they are thrown out and not
    // applied to the next one.
    if (ready == 0) {
        std::lock_guard<std::mutex> hold(m_HeldEventsLock);
        m_HeldEvents.clear();
        return;
    }
    if (m_TakingTurnState.load() != 0) {
        // A world loaded from a turn state is completed before the events that waited behind that
        // state are applied to it.
        FinishTurnState();
    }
    ApplyHeldGameEvents();
}

// Returns 0 when the service has no game data, which callers have to treat as not knowing and not
// as a player.
uint32_t CMultiplayerClient::GetServiceHostId() const
{
    uint32_t hostId = 0;
    CRecursiveLockGuard hold(m_ServiceLock);
    SQLNGameData* game = nullptr;
    if (QLNGetGameDataExA(&game) != 0 && game != nullptr) {
        hostId = game->hostId;
        QLNFreeGameDataExA(game);
    }
    return hostId;
}

int CMultiplayerClient::IsServiceHost(uint32_t serviceId)
{
    // With host 7 at the service, id 7 gives 1 and id 5 gives 0; with no host known (0) both give
    // 1.
    const uint32_t hostId = GetServiceHostId();
    // Without the service's word (no game on it, or no service) the record's stands.
    return hostId == 0 || hostId == serviceId ? 1 : 0;
}

size_t CMultiplayerClient::GetHeldGameEventCount() const
{
    std::lock_guard<std::mutex> hold(m_HeldEventsLock);
    return m_HeldEvents.size();
}

// Works through the queue from the front and returns how many events reached the event centre;
// dropped events and turn states are not counted. With event A, turn state T and event B waiting
// and T accepted, A is applied, T is taken and the result is 1. B stays until SetGameReady calls
// again.
size_t CMultiplayerClient::ApplyHeldGameEvents()
{
    // The events wait for this machine's world: one that arrives while it is
    // still being made would find no game player to act for, and the host's
    // may come before a slower machine has made its own.
    if (m_GameReady.load() == 0 || GetHeldGameEventCount() == 0) {
        return 0;
    }
    // A turn state replaces the world: never while one is being made (this
    // may run inside the making's last step); the shell's frame asks again.
    const bool worldBeingMade = IsCreateWorldProcessRunning();
    size_t applied = 0;
    for (;;) {
        SHeldGameEvent event;
        {
            // The lock covers only the removal of one entry. Applying happens outside it, so new
            // events can be queued meanwhile, even by the event being applied.
            std::lock_guard<std::mutex> hold(m_HeldEventsLock);
            // A turn state that has to wait holds back everything behind it; passing it by would
            // apply later events to the wrong world.
            if (m_HeldEvents.empty() || (m_HeldEvents.front().turnState && worldBeingMade)) {
                return applied;
            }
            event = std::move(m_HeldEvents.front());
            m_HeldEvents.pop_front();
        }
        if (event.turnState) {
            // The events behind it wait for the loaded world, which is
            // ready when its making ends (SetGameReady).
            if (TakeTurnState(event.bytes) != 0) {
                return applied;
            }
            continue;
        }
        // The host applies a player's order as that player's, so its
        // listeners can check that the player orders only its own; the
        // others apply the host's as the host's (checked on arrival).
        int32_t senderPlayer = -1;
        {
            CRecursiveLockGuard hold(m_PlayersLock);
            // Looked up now and not on arrival, since the player may have been bound to a game
            // player only while the event waited.
            senderPlayer = GetPlayerIndexOf(m_RemotePlayers, event.sender);
        }
        CGameEventCenter* centre = GetGameEventCenter();
        if (senderPlayer < 0 || centre == nullptr) {
            EchoDebugMessage("ERROR: CMultiplayerClient: a game event from player %u dropped: no game player of this "
                             "game is that player's", event.sender);
            continue;
        }

        // The bytes belong to the local event, which lives until the end of this pass through the
        // loop.
        centre->ReceiveNetworkEvent(senderPlayer, event.target, event.bytes.data(), uint32_t(event.bytes.size()));
        ++applied;
    }
}

// Copies the message and builds the design on the game thread. The design is registered only if
// its sender plays a game player here.
void CMultiplayerClient::OnNewUnitType(COrvaneGameMsgHeader& header)
{
    const uint32_t sender = header.GetReserved();
    // The whole stream is copied from its start, header included, because the message object reads
    // a complete packet again.
    auto held = std::make_shared<std::vector<uint8_t>>(header.GetStream().GetData(),
                                                       header.GetStream().GetData() +
                                                           header.GetStream().GetNumberOfBytesUsed());
    const SystemAddress address = header.GetSenderAddress();
    // Reading a design builds a unit type: the game thread's work, as is
    // registering it.
    RunOnGameThread([this, sender, held, address]() {
        Packet view;
        view.systemAddress = address;
        view.length = uint32_t(held->size());
        view.bitSize = view.length * 8;
        view.data = held->data();
        COrvaneAddNewUnitTypeMsg message(view);
        SmartPtr<CUnitType> type;
        type.Attach(message.GetUnitType());
        // No unit type means that the design could not be read.
        if (!type) {
            return;
        }
        int32_t senderPlayer = -1;
        {
            CRecursiveLockGuard hold(m_PlayersLock);
            // The sender's game player is looked up when the task runs, which takes the binding as
            // it is then.
            senderPlayer = GetPlayerIndexOf(m_RemotePlayers, sender);
        }
        if (senderPlayer < 0) {
            EchoDebugMessage("ERROR: CMultiplayerClient: unit design %s from player %u, who plays no game player "
                             "here, refused", type->GetInternalName(), sender);
            return;
        }
        // The designs list is refreshed only if the type was accepted.
        if (ReceiveNewUnitType(senderPlayer, type.Get()) != 0) {
            MarkDesignsListForRefresh();
        }
    });
}

// Stores another player's avatar image in the folder that holds the local player's own. The
// message is dropped unless its sender is the player it names.
void CMultiplayerClient::OnAvatarImage(COrvaneGameMsgHeader& header)
{
    CBitStream& stream = header.GetStream();
    uint32_t serviceId = 0;
    std::string fileName;
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (!stream.Read(serviceId) || ReadText(stream, fileName) == 0 || ReadBlob(stream, &bytes, &length) == 0) {
        delete[] bytes;
        EchoDebugMessage("WARNING: CMultiplayerClient: an avatar message is cut short; ignored");
        return;
    }
    std::unique_ptr<uint8_t[]> owned(bytes);
    if (header.GetReserved() != serviceId) {
        EchoDebugMessage("ERROR: CMultiplayerClient: player %u sent the avatar of player %u; ignored",
                         header.GetReserved(), serviceId);
        return;
    }
    std::string localAvatar;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        const char* file = QLNGetUserAvatarImageFilenameA();
        // Copied under the lock, as the text belongs to the service.
        localAvatar = file != nullptr ? file : "";
    }
    // Without a local avatar there is no folder to put the image in, so it is not stored.
    if (localAvatar.empty()) {
        return;
    }
    // For a local avatar "avatars/me.png" the folder is "avatars".
    const std::string folder = std::filesystem::path(localAvatar).parent_path().string();
    WritePeerAvatarImage(folder, fileName, owned.get(), length);
}

void CMultiplayerClient::OnGameDataXML(COrvaneGameMsgHeader& header)
{
    // The host is the source of these data and does not take them back from anyone.
    if (IsLocalHost() != 0 || IsFromHost(header, "game data") == 0) {
        return;
    }
    std::string xml;
    if (ReadText(header.GetStream(), xml) == 0) {
        return;
    }
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        // The service takes the whole text; the parsing below is done only to keep m_MaxPlayers in
        // step.
        QLNUpdateGameDataFromXMLA(xml.c_str());
    }
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size())) {
        EchoDebugMessage("WARNING: CMultiplayerClient: the host's game data does not parse");
        return;
    }
    // The service writes the game's data under "Game"; a bare "GameInfo"
    // is taken too.
    pugi::xml_node info = document.child("Game").child("GameInfo");
    if (!info) {
        info = document.child("GameInfo");
    }
    if (info) {
        const pugi::xml_node maxPlayers = info.child("MaxPlayers");
        if (maxPlayers) {
            // An element without text keeps the present limit, which is passed as the default.
            m_MaxPlayers = maxPlayers.text().as_int(m_MaxPlayers.load());
        }
    }
}

// Hands another player's service data on to the local service. A player may send only its own, and
// a copy of this client's own data is ignored.
void CMultiplayerClient::OnPlayerDataXML(COrvaneGameMsgHeader& header)
{
    CBitStream& stream = header.GetStream();
    uint32_t serviceId = 0;
    if (!stream.Read(serviceId) || serviceId == GetLocalServiceId()) {
        return;
    }
    if (header.GetReserved() != serviceId) {
        EchoDebugMessage("ERROR: CMultiplayerClient: player %u sent the service data of player %u; ignored",
                         header.GetReserved(), serviceId);
        return;
    }
    std::string xml;
    if (ReadText(stream, xml) == 0) {
        return;
    }
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        QLNUpdatePlayerDataFromXMLA(serviceId, xml.c_str());
    }
    PokeGameUpdate();
}

// Adds a server that answered, once. Search and insertion share one hold of the lock, so two
// answers from the same server cannot both be added.
void CMultiplayerClient::AddServer(const SystemAddress& address)
{
    std::string host;
    CMultiplayerEngine::AddressToText(address, false, host);
    std::lock_guard<std::mutex> hold(m_ServerListLock);
    for (const CServerData* server : m_ServerList) {
        // The port counts as well: two servers on one machine are two entries.
        if (server->GetHost() == host && server->GetPort() == address.port) {
            return;
        }
    }
    // Tested after the search, so a server that is already listed causes no warning when the list
    // is full.
    if (m_ServerList.size() >= MAX_SERVER_LIST) {
        EchoDebugMessage("WARNING: CMultiplayerClient: game server %s not listed, the list holds %zu already",
                         address.ToString().c_str(), MAX_SERVER_LIST);
        return;
    }
    CServerData* server = new CServerData(host, address.port, std::string());
    // This reference is the list's own; RemoveServer gives it back.
    server->AddRef();
    m_ServerList.push_back(server);
}

size_t CMultiplayerClient::GetServerListCount() const
{
    std::lock_guard<std::mutex> hold(m_ServerListLock);
    return m_ServerList.size();
}

void CMultiplayerClient::RemoveServer(const SystemAddress& address)
{
    std::string host;
    CMultiplayerEngine::AddressToText(address, false, host);
    std::lock_guard<std::mutex> hold(m_ServerListLock);
    for (auto it = m_ServerList.begin(); it != m_ServerList.end(); ++it) {
        if ((*it)->GetHost() == host && (*it)->GetPort() == address.port) {
            (*it)->Release();
            // Erasing makes the iterator invalid, so the function returns at once; AddServer lets
            // no second entry of the same address in.
            m_ServerList.erase(it);
            return;
        }
    }
}

// Keeps a copy of the host's saved game for loading. The first one wins: while the flag is set,
// later ones are ignored.
void CMultiplayerClient::SetPendingSavedGame(const uint8_t* bytes, uint32_t length)
{
    if (m_PendingSavedGameSet != 0) {
        return;
    }
    // Empty data is not stored and leaves the flag clear, so a later message can still bring the
    // game. The loading screen is queued in either case.
    if (bytes != nullptr && length > 0) {
        m_PendingSavedGame = new uint8_t[length];
        std::copy(bytes, bytes + length, m_PendingSavedGame);
        m_PendingSavedGameLength = length;
        m_PendingSavedGameSet = 1;
    }
    ShowMultiplayerScreen(0);
    QueuePopup(POPUP_LOADING_SCREEN);
}
