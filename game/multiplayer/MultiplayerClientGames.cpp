/*
 * Creates, lists, joins, starts, cancels and completes games on the online service, and queues the
 * popup or message the player sees when one of these fails or ends the game. Calls to the service
 * run under m_ServiceLock in short holds, and the records it returns are freed under that lock
 * too. CreateGame and JoinGame settle the server address and leave the rest to the packets that
 * follow, a token reply or a connection. Starting, cancelling and kicking also send a game
 * message, so that the other clients' packet handlers follow the change.
 */
#include "game/multiplayer/MultiplayerClient.h"

#include "platform/online/OnlineService.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/multiplayer/AvailableGameMsgData.h"
#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerMapData.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "game/multiplayer/PlayerMPData.h"
#include "engine/GUI/MessageData.h"
#include "game/Player/Player.h"
#include "game/Screens/MultiplayerPrompts.h"
#include "game/Shell/GameContext.h"

#include <algorithm>
#include <string>

namespace
{
const char* const GAMES_DEFAULT_VERSION_TEXT = "1.00";

// Popup kinds the games' operations queue.
constexpr int32_t GAMES_POPUP_START_MULTIPLAYER = 15;
// MultiplayerClientPackets.cpp has its own constant for this popup, POPUP_MULTIPLAYER_GAME_LIST,
// so a renumbering must change both.
constexpr int32_t GAMES_POPUP_GAME_LIST = 14;
constexpr int32_t GAMES_POPUP_PASSWORD_DIALOG = 16;
constexpr int32_t GAMES_POPUP_NAME_BOX = 63;

// The game context's map as the map manager knows it, with a reference for
// the caller: the name as it stands first, then the file's base name (a map
// file "Maps\\Vale.xml" is the map "Vale"). Null for an empty name or an
// unknown map.
CMultiplayerMapData* FindContextMap(MapManager& maps)
{
    // A copy, because the steps below cut it down; the context keeps the full file name.
    std::string name = GetShellGameContext().GetMapFileName();
    if (name.empty()) {
        return nullptr;
    }
    if (CMultiplayerMapData* map = maps.FindMap(name.c_str())) {
        return map;
    }
    // The folder goes before the dot is looked for: "Maps.old/Vale" becomes "Vale", while a dot
    // search on the whole text would have left "Maps".
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    // A name such as ".xml" is empty once its extension is gone and counts as unknown.
    return name.empty() ? nullptr : maps.FindMap(name.c_str());
}

std::string GetVersionTextForService()
{
    const CBasicGameShell* shell = GetBasicGameShell();
    if (shell != nullptr && !shell->GetVersionText().empty()) {
        return shell->GetVersionText();
    }
    return GAMES_DEFAULT_VERSION_TEXT;
}

// Without the global definitions the limit is 0, so ChangeMaxPlayers cannot raise the number of
// places.
int32_t GetMaxPlayersConstant()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->MaxPlayersInMultiplayerGame : 0;
}

// The service's last response of a kind, or null; freed by the caller with
// QLNFreeResponseDataExA. Call under the service lock.
SQLNResponseData* TakeLastGameResponse(uint32_t kind)
{
    SQLNResponseData* response = nullptr;
    if (QLNGetLastResponseDataExA(kind, &response) == 0) {
        return nullptr;
    }
    return response;
}
} // namespace

// Returns 1 once the service has accepted the game, and 0 after leaving it and queueing the game
// list. The steps run in a fixed order: the service creates the game, the server address and host
// token follow, then the creator's team, entity and champion are set as player properties.
int CMultiplayerClient::CreateGame()
{
    CGameContext& context = GetShellGameContext();
    MapManager* maps = GetMapManager();
    CMultiplayerMapData* map = nullptr;
    if (maps != nullptr) {
        // With no map chosen a two-player map stands in. Either lookup leaves a reference, which
        // is released once the record below is filled.
        map = context.GetMapFileName().empty() ? maps->GetMapWithPlayers(2) : FindContextMap(*maps);
    }
    if (map == nullptr) {
        // No substitute for a map the player chose: the game would be
        // listed under a map nobody asked for.
        EchoDebugMessage("ERROR: CMultiplayerClient::CreateGame: map '%s' is not registered",
                         context.GetMapFileName().c_str());
        LeaveGame(0);
        QueuePopup(GAMES_POPUP_GAME_LIST, nullptr);
        return 0;
    }

    // The preset name has to reach the context first, since gameName is read back from it.
    if (!m_PresetGameName.empty()) {
        context.SetGameName(m_PresetGameName.c_str());
    }
    // The record holds bare pointers into these strings, so they must live until QLNCreateGameExA
    // has returned. The map's name is copied as well, because the map is released before that
    // call.
    const std::string gameName = context.GetGameName();
    const std::string password = context.GetGamePassword();
    const std::string mapName = map->GetInternalName();
    const std::string versionText = GetVersionTextForService();
    int32_t team = 0;
    int32_t entity = 0;
    int32_t champion = 0;
    GetLocalMatchIdentity(team, entity, champion);
    // The game begins with 1 of 1 places taken. CanJoinGame calls such a game full (1 < 1 is
    // false) until the limit is raised.
    m_MaxPlayers = 1;

    SQLNGameData record;
    record.gameName = gameName.c_str();
    record.password = password.c_str();
    record.mapName = mapName.c_str();
    record.mapId = uint32_t(map->GetMapID());
    record.versionText = versionText.c_str();
    record.maxPlayers = 1;
    record.currentPlayers = 1;
    record.hasPassword = context.HasGamePassword() ? 1 : 0;
    record.teamId = uint32_t(team);
    record.entityId = uint32_t(entity);
    map->Release();

    int created = 0;
    uint32_t userId = 0;
    bool haveServer = false;
    std::string serverHost;
    uint32_t serverPort = 0;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        userId = QLNGetUserPlayerID();
        record.creatorId = userId;
        created = QLNCreateGameExA(&record);
        SQLNGameData* data = nullptr;
        // The game's number and server are read back from the service after the creation. The host
        // text is copied into a string because data is freed before the lock is released.
        if (created != 0 && QLNGetGameDataExA(&data) != 0 && data != nullptr) {
            context.SetMultiplayerGameNumber(int32_t(data->gameId));
            haveServer = true;
            serverHost = data->serverHost != nullptr ? data->serverHost : "";
            serverPort = data->serverPort;
        }
        QLNFreeGameDataExA(data);
    }
    // Outside the service lock: the token request reads the local record,
    // whose lock comes before the service lock.
    if (haveServer) {
        // The creator hosts, and every later step reads the host flag.
        SetLocalHost(1);
        // A configured override replaces the server the service assigned; JoinGame does the same
        // for guests.
        if (m_ServerOverride) {
            SetServerAddress(m_ServerOverrideHost, m_ServerOverridePort);
        } else {
            SetServerAddress(serverHost, serverPort);
        }
        // Comes after SetServerAddress, as the token is asked of the address just stored. The
        // answer arrives as a packet and is handled in OnHostTokenReply.
        RequestHostToken(GetServerAddress());
    }

    if (created != 0) {
        CRecursiveLockGuard hold(m_ServiceLock);
        UpdatePlayerProperty(userId, "TeamID", team);
        UpdatePlayerProperty(userId, "EntityID", entity);
        UpdatePlayerProperty(userId, "ChampionID", champion);
        return 1;
    }

    LeaveGame(0);
    QueuePopup(GAMES_POPUP_GAME_LIST, nullptr);
    bool haveResponse = false;
    std::string message;
    {
        // The message is copied out, so that the response can be freed under the lock and the box
        // queued after it.
        CRecursiveLockGuard hold(m_ServiceLock);
        if (SQLNResponseData* response = TakeLastGameResponse(QLN_RESPONSE_CREATE_GAME)) {
            haveResponse = true;
            message = response->message != nullptr ? response->message : "";
            QLNFreeResponseDataExA(response);
        }
    }
    if (haveResponse) {
        QueueMessageBoxText("Error", message);
    }
    return 0;
}

// Appends an entry for each game the service lists and returns how many were added. The vector is
// not cleared, so entries already in it stay in front; the caller holds one reference to each new
// entry and has to release it.
int32_t CMultiplayerClient::RefreshGameList(std::vector<CAvailableGameMsgData*>& out)
{
    SQLNGameData* list = nullptr;
    uint32_t count = 0;
    // Held to the end of the function, because the loop reads texts that belong to the service's
    // list until it is freed.
    CRecursiveLockGuard hold(m_ServiceLock);
    if (QLNGetAvailableGamesListFilteredExA(&list, &count, 1) == 0 || list == nullptr) {
        return 0;
    }
    int listed = 0;
    for (uint32_t index = 0; index < count; ++index) {
        const SQLNGameData& game = list[index];
        auto* entry = new CAvailableGameMsgData();
        entry->SetGameName(game.gameName);
        entry->SetGameID(game.gameId);
        // Only whether the game asks for a password: the list never carries
        // one, the service checks what the joining player types.
        entry->SetPassword(game.hasPassword != 0 ? 1 : 0, nullptr);
        entry->SetMapName(game.mapName);
        entry->SetMaxPlayers(game.maxPlayers);
        entry->SetCurrentPlayers(game.currentPlayers);
        entry->SetHostAddress(game.serverHost, game.serverPort);
        // State 2 is the one that marks a saved game; JoinGame then takes the player's faction and
        // sovereign from the service.
        entry->SetSavedGame(game.state == 2);
        entry->AddRef();
        out.push_back(entry);
        ++listed;
    }
    QLNFreeGameDataListExA(list, count, 0);
    return listed;
}

// Returns 1 when the service has let the player in and the connection has been started, not when
// it stands: OnConnected or OnConnectionAttemptFailed carries on from there.
int CMultiplayerClient::JoinGame(CAvailableGameMsgData* entry)
{
    if (entry == nullptr) {
        return 0;
    }
    CGameContext& context = GetShellGameContext();
    // The earlier entry is let go before the attempt, so after a failed join there is no current
    // game entry.
    if (m_CurrentGameEntry != nullptr) {
        m_CurrentGameEntry->Release();
        m_CurrentGameEntry = nullptr;
    }
    // The typed password goes to the service, which checks it; nothing
    // here compares it with anything.
    const std::string password = context.GetGamePassword();
    SQLNJoinGameData record;
    record.gameId = entry->GetGameID();
    // A game that asks for no password gets null, even if the context still holds one typed for
    // another game.
    record.password = entry->GetPasswordFlag() != 0 ? password.c_str() : nullptr;
    int32_t team = 0;
    int32_t entity = 0;
    int32_t champion = 0;
    GetLocalMatchIdentity(team, entity, champion);
    record.teamId = uint32_t(team);
    record.entityId = uint32_t(entity);
    record.champion = uint32_t(champion);

    int joined = 0;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        joined = QLNJoinGameExA(&record);
    }
    if (joined == 0) {
        // The response outlives this short hold because its code and message are needed below; it
        // is freed under a second hold once the prompt has been built from it.
        SQLNResponseData* response = nullptr;
        {
            CRecursiveLockGuard hold(m_ServiceLock);
            response = TakeLastGameResponse(QLN_RESPONSE_JOIN_GAME);
        }
        if (response == nullptr) {
            return 0;
        }
        // A wrong password leaves the player where they are and asks again for the same entry. Any
        // other refusal leaves the game and shows the service's message over the game list.
        if (response->code == QLN_CODE_WRONG_PASSWORD) {
            QueuePopup(GAMES_POPUP_PASSWORD_DIALOG, entry);
        } else {
            LeaveGame(0);
            QueuePopup(GAMES_POPUP_GAME_LIST, nullptr);
            SmartPtr<CJoinGamePrompt> box(new CJoinGamePrompt(response->message, entry));
            QueuePopup(GAMES_POPUP_NAME_BOX, box.Get());
        }
        CRecursiveLockGuard hold(m_ServiceLock);
        QLNFreeResponseDataExA(response);
        return 0;
    }

    context.SetMultiplayerGameNumber(int32_t(entry->GetGameID()));
    context.SetGameName(entry->GetGameName().c_str());
    // This reference belongs to m_CurrentGameEntry and is released by the next JoinGame.
    entry->AddRef();
    m_CurrentGameEntry = entry;
    // The override is written into the entry itself, so that the entry and the stored server
    // address agree.
    if (m_ServerOverride) {
        entry->SetHostAddress(m_ServerOverrideHost.c_str(), m_ServerOverridePort);
    }
    SetServerAddress(entry->GetHostAddress(), entry->GetHostPort());
    if (m_Engine != nullptr) {
        m_Engine->ConnectToHostAddress(GetServerAddress(), 0, 1);
    }
    NoteStateChange();

    // In a saved game the seat is already decided: faction, sovereign and ally come from the
    // service's record of this player, not from the choice made before joining.
    if (entry->IsSavedGame()) {
        m_LoadingSavedGame = 1;
        SQLNPlayerData* player = nullptr;
        {
            CRecursiveLockGuard hold(m_ServiceLock);
            player = QLNGetPlayerDataExA(QLNGetUserPlayerID());
        }
        if (player != nullptr) {
            // An unknown faction id still reaches SetLocalFaction, as null; a faction that was
            // found is released after the call.
            CFactionConfig* faction = FindFactionByEntityID(int32_t(player->factionId));
            SetLocalFaction(faction);
            if (faction != nullptr) {
                faction->Release();
            }
            if (CUnitType* sovereign = FindUnitTypeByChampionID(player->champion)) {
                ChooseSovereign(sovereign->GetInternalName());
                sovereign->Release();
            }
            SetAllyID(int32_t(player->allyId));
            CRecursiveLockGuard hold(m_ServiceLock);
            QLNFreePlayerDataExA(player);
        }
    }
    return 1;
}

// For example, 3 of 4 players gives 1, 4 of 4 gives 0, and a null entry gives 0. The counts are
// those the entry holds, so they are as old as the last refresh of the list.
int CMultiplayerClient::CanJoinGame(const CAvailableGameMsgData* entry) const
{
    return entry != nullptr && entry->GetCurrentPlayers() < entry->GetMaxPlayers() ? 1 : 0;
}

// Only sends the start. The game server hands the host its own message back, and m_GameStarted is
// set in OnStartGame, on the same path the guests take.
int CMultiplayerClient::StartHostedGame()
{
    ShowMultiplayerScreen(0);
    if (!IsLocalHost()) {
        return 0;
    }
    COrvaneGameMsgHeader header;
    SendGameMessage(header, MP_MSG_START_GAME, -1, nullptr);
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        SQLNGameData* data = nullptr;
        if (QLNGetGameDataExA(&data) != 0 && data != nullptr) {
            // The empty places are closed: with 3 players in a game for 6 the limit becomes 3, so
            // the list shows it as full.
            m_MaxPlayers = int32_t(data->currentPlayers);
            QLNUpdateGameDataIntPropertyA("MaxPlayers", int32_t(data->currentPlayers));
        }
        QLNFreeGameDataExA(data);
    }
    PokeGameUpdate();
    MarkLobbyPlayerListForRefresh();
    return 1;
}

// A host announces the end before anything is left, while the game number and the connections can
// still be used. CancelGame refuses once the game has started, and the host then just quits like
// any player.
int CMultiplayerClient::QuitGame(int keepScreen)
{
    if (IsLocalHost()) {
        CancelGame();
    }
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        // A game number means the player is in a game. Without one, a quick match can still be
        // waiting in the service's queue, which has to be left instead.
        if (GetShellGameContext().GetMultiplayerGameNumber() != 0) {
            QLNQuitGame();
        } else if (m_QuickMatch != 0) {
            QLNExitQuickStartQueue();
        }
    }
    LeaveGame(keepScreen);
    return 1;
}

int CMultiplayerClient::CancelGame()
{
    if (!IsLocalHost() || m_GameStarted != 0) {
        return 0;
    }
    if (GetShellGameContext().GetMultiplayerGameNumber() != 0) {
        CRecursiveLockGuard hold(m_ServiceLock);
        QLNCancelGame();
    }
    COrvaneGameMsgHeader header;
    {
        // The recipients are collected under the lock and the message is sent after its release.
        CRecursiveLockGuard hold(m_PlayersLock);
        for (const CPlayerMPData* remote : m_RemotePlayers) {
            if (remote != nullptr && remote->IsConnected()) {
                header.AddRecipient(remote->GetServicePlayerID());
            }
        }
    }
    if (header.GetRecipients().empty()) {
        // An empty list would go to every other player as the server routes
        // it; a single 0 names nobody.
        header.AddRecipient(0);
    }
    CBitStream body;
    body.Write(uint32_t(0));
    SendGameMessage(header, MP_MSG_GAME_CANCELLED, -1, &body);
    return 1;
}

// Host with notify set: tells everyone and the service, then drops the record. Notify 0: a kick
// received from the host, or a removal made only here. A guest may not announce a kick and gets 0;
// a host cannot kick itself.
int CMultiplayerClient::KickPlayer(uint32_t id, int notify, uint32_t reason)
{
    const bool host = IsLocalHost();
    if (!host && notify != 0) {
        return 0;
    }
    if (id == GetLocalServiceId()) {
        if (host) {
            return 0;
        }
        // The kicked player's own client ends up here through HandlePacket, when the host's
        // message names its id.
        QuitGame(0);
        QueueMessageBox("Alert", "LocalPlayerKicked");
        QueuePopup(GAMES_POPUP_START_MULTIPLAYER, nullptr);
        return 1;
    }

    CPlayerMPData* removed = nullptr;
    {
        CRecursiveLockGuard hold(m_PlayersLock);
        auto found = std::find_if(m_RemotePlayers.begin(), m_RemotePlayers.end(), [id](const CPlayerMPData* remote) {
            return remote != nullptr && remote->GetServicePlayerID() == id;
        });
        if (found != m_RemotePlayers.end()) {
            // Taken out of the list under the lock, so that no other holder of the lock can find
            // the record when it is deleted further down.
            removed = *found;
            m_RemotePlayers.erase(found);
        }
    }
    if (removed == nullptr) {
        // An id that belongs to no remote player is tried as a computer player.
        return RemoveAIPlayer(id, notify);
    }
    if (!host) {
        // The game server passed the host's kick on.
        CRecursiveLockGuard hold(m_ServiceLock);
        QLNKickPlayer(id, reason);
    } else if (notify != 0) {
        COrvaneGameMsgHeader header;
        CBitStream body;
        // HandlePacket reads the id first and then the reason, so the order of these two writes is
        // part of the message.
        body.Write(id);
        body.Write(reason);
        SendGameMessage(header, MP_MSG_PLAYER_KICKED, -1, &body);
        {
            CRecursiveLockGuard hold(m_ServiceLock);
            QLNKickPlayer(id, reason);
        }
        PokeGameUpdate();
    }
    delete removed;
    MarkLobbyPlayerListForRefresh();
    return 1;
}

// Moves the limit by one place and returns 0 on every path; the outcome is in m_MaxPlayers. With 3
// players present a limit of 4 can go down to 3, but the next step down, to 2, is refused.
int CMultiplayerClient::ChangeMaxPlayers(int up)
{
    const int32_t current = m_MaxPlayers.load();
    // At either end of the range the candidate stays equal to the current limit.
    int32_t candidate = current;
    if (up != 0 && current < GetMaxPlayersConstant()) {
        candidate = current + 1;
    } else if (up == 0 && current > 0) {
        candidate = current - 1;
    }
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        SQLNGameData* data = nullptr;
        if (QLNGetGameDataExA(&data) != 0 && data != nullptr) {
            // Never fewer places than players already present.
            if (int64_t(candidate) >= int64_t(data->currentPlayers)) {
                // The client's own limit changes only together with the service's record, so
                // without game data both stay as they were.
                m_MaxPlayers = candidate;
                data->maxPlayers = uint32_t(candidate);
                QLNUpdateGameDataExA(data);
                PokeGameUpdate();
            }
        }
        QLNFreeGameDataExA(data);
    }
    MarkLobbyPlayerListForRefresh();
    return 0;
}

// Returns 0 when there is no game on the service, no map manager or no map of the context's name;
// the service then keeps the map it had.
int CMultiplayerClient::UpdateMapProperties()
{
    CGameContext& context = GetShellGameContext();
    MapManager* maps = GetMapManager();
    if (context.GetMultiplayerGameNumber() == 0 || maps == nullptr) {
        return 0;
    }
    CMultiplayerMapData* map = FindContextMap(*maps);
    if (map == nullptr) {
        return 0;
    }
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        QLNUpdateGameDataIntPropertyA("MapID", map->GetMapID());
        QLNUpdateGameDataStringPropertyA("MapName", map->GetInternalName());
    }
    // Released after the service has been given the internal name, which is read from the map.
    map->Release();
    PokeGameUpdate();
    return 1;
}

int CMultiplayerClient::UpdateGameResultProperties(CPlayer* player)
{
    if (player == nullptr) {
        return 0;
    }
    const int32_t outcome = player->GetVictoryType();
    // Outcome 0 is sent as status 1, outcome 1 as status 3 and any other outcome as status 0.
    const int32_t status = outcome == 0 ? 1 : (outcome == 1 ? 3 : 0);
    const uint32_t serviceId = GetServiceIdByPlayerIndex(player->GetPlayerIndex());
    CRecursiveLockGuard hold(m_ServiceLock);
    if (serviceId != 0) {
        UpdatePlayerProperty(serviceId, "VictoryCondition", outcome);
        UpdatePlayerProperty(serviceId, "Score", player->GetScore());
        UpdatePlayerProperty(serviceId, "VictoryStatusID", status);
    }
    // The game's own property is set for outcome 1 even when the player has no service id, as a
    // computer player may not; the result is then still 0.
    if (outcome == 1) {
        QLNUpdateGameDataIntPropertyA("VictoryCondition", 1);
    }
    return serviceId != 0 ? 1 : 0;
}

// Every client leaves and returns to the start popup, but the host alone posts the result, so the
// service gets it once.
int CMultiplayerClient::PostCompletedGame()
{
    if (IsLocalHost()) {
        CRecursiveLockGuard hold(m_ServiceLock);
        QLNPostCompletedGameExA(0, 0, 0, 0);
    }
    LeaveGame(0);
    QueuePopup(GAMES_POPUP_START_MULTIPLAYER, nullptr);
    return 1;
}
