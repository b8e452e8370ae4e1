/*
 * Takes the player from the quick-match screen through the service's queue into a matched game,
 * and runs the refresh of the server list. OnQuickMatchButton stores the mode or hands work to the
 * game thread, QuickStartGame joins the queue, and OnMatchmakingResponse turns the service's
 * answers into status text and a server address. JoinMatchedGame and OnHostedGameReady then set
 * the game up from the service's data, which they free when done. Service calls are made under
 * m_ServiceLock, direct overlay calls under m_OverlayLock, and m_ThreadLock guards the pointer to
 * the refresh thread.
 */
#include "game/multiplayer/MultiplayerClient.h"

#include "platform/online/OnlineService.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/NameGenerator.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/World/World.h"
#include "game/multiplayer/AvailableGameMsgData.h"
#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerClientThreads.h"
#include "game/multiplayer/MultiplayerMapData.h"
#include "game/multiplayer/PlayerMPData.h"
#include "game/multiplayer/ServerData.h"

#include <pugixml.hpp>

#include <string>

// Quick match: the service's quick-match screen, its queue and the match it
// makes; the online map settings a matched or resumed game starts from.

namespace
{
constexpr const char* QM_SCREEN = "QuickMatchScreen";
// The mode buttons a queued player may no longer press.
const char* const QUEUE_LOCKED_CONTROLS[] = {"1v1Btn",        "2v2Btn",     "FFABtn",
                                             "CustomGameBtn", "Option1Btn", "Option2Btn"};
constexpr int32_t QM_POPUP_TITLE_SCREEN = 3;
constexpr int32_t QM_POPUP_SOVEREIGN_CHOICE = 6;

// The fallback's placeholders have to match args in number, order and type: "Connecting to %s:%s."
// goes with two texts.
std::string FormatQuickMatchText(const char* key, const char* fallback, std::initializer_list<SFormatArg> args)
{
    return FormatCheckedText(key, CMultiplayerClient::GetClientText(key), fallback, args);
}

std::string GenerateOnlineWorldName()
{
    std::string name;
    if (const CNameGenerator* generator = GetNameGenerator()) {
        generator->GenerateName("WorldNameRuleset", name);
    }
    return name;
}
} // namespace

// The flag is set whether or not the screen opens. SetLocalFaction reads it to mark the player
// ready along with the faction.
int CMultiplayerClient::OpenQuickMatch()
{
    m_QuickMatch = 1;
    return ShowQuickMatchScreen(1);
}

// Returns whether the service call succeeded, while m_QuickMatchScreenShown follows the request
// itself. On showing, the option texts come from the local record; a name that finds no faction or
// unit type leaves its text alone.
int CMultiplayerClient::ShowQuickMatchScreen(int show)
{
    int shown = 0;
    {
        CRecursiveLockGuard hold(m_OverlayLock);
        shown = QLNShowQuickMatchScreen(show != 0 ? 1 : 0) != 0 ? 1 : 0;
        // The default status is written only on the change from hidden to shown, so showing the
        // screen again does not wipe out a queue status.
        if (m_QuickMatchScreenShown == 0 && show != 0) {
            QLNSetOverlayControlTextA(QM_SCREEN, "QuickMatchStatus",
                                      GetClientText("DefaultMultiplayerStatus"));
        }
    }
    m_QuickMatchScreenShown = show != 0 ? 1 : 0;
    if (show == 0) {
        return shown;
    }
    // The names are gathered under m_RecordLock and written under m_OverlayLock later, so the two
    // locks are not held together.
    std::string factionName;
    std::string sovereignName;
    {
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord != nullptr) {
            if (CFactionConfig* faction = FindFactionByName(m_LocalRecord->GetFactionName().c_str())) {
                factionName = faction->GetDisplayName();
                faction->Release();
            }
            if (CUnitType* sovereign = FindUnitTypeByName(m_LocalRecord->GetSovereignName().c_str())) {
                sovereignName = sovereign->GetDisplayName();
                sovereign->Release();
            }
        }
    }
    CRecursiveLockGuard hold(m_OverlayLock);
    if (!factionName.empty()) {
        QLNSetOverlayControlTextA(QM_SCREEN, "Option2Text", factionName.c_str());
    }
    if (!sovereignName.empty()) {
        QLNSetOverlayControlTextA(QM_SCREEN, "Option1Text", sovereignName.c_str());
    }
    return shown;
}

// Reacts to presses only and returns 0 in every case. The mode buttons just store the mode, which
// takes effect when QuickStartGame builds its request; the other accepted buttons do their work on
// the game thread.
int32_t CMultiplayerClient::OnQuickMatchButton(const char* control, uint32_t event)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    if (client == nullptr || control == nullptr || control[0] == '\0' || event != QLN_OVERLAY_EVENT_PRESS) {
        return 0;
    }
    // The lambda below needs a copy of the name, because it may run after the service's pointer
    // has ceased to be valid.
    const std::string name = control;
    // "FFABtn" and "Option2Btn" act as disabled: no free-for-all queue and
    // no second option exist.
    if (name == "1v1Btn") {
        client->m_MatchMode = MATCH_MODE_ONE_AGAINST_ONE;
        return 0;
    }
    if (name == "2v2Btn") {
        client->m_MatchMode = MATCH_MODE_TWO_AGAINST_TWO;
        return 0;
    }
    // Other names stop here, which is why the last else in the lambda can stand for CancelBtn
    // without a test. A new button needs its name here and its own branch there, or it would act
    // as Cancel.
    if (name != "CustomGameBtn" && name != "Option1Btn" && name != "FindMatchBtn" && name != "CancelBtn") {
        return 0;
    }
    // The press comes on the service's event thread; what it starts reads
    // the game context and the screens, the game thread's.
    RunOnGameThread([name]() {
        // The client is looked up again, as it may be gone by the time the game thread gets here.
        CMultiplayerClient* current = GetMultiplayerClient();
        if (current == nullptr) {
            return;
        }
        if (name == "CustomGameBtn") {
            current->OpenCustomGameList();
        } else if (name == "Option1Btn") {
            current->QueuePopup(QM_POPUP_SOVEREIGN_CHOICE);
            current->ShowQuickMatchScreen(0);
        } else if (name == "FindMatchBtn") {
            current->QuickStartGame();
        } else {
            current->QueuePopup(QM_POPUP_TITLE_SCREEN);
            current->ShowQuickMatchScreen(0);
            current->QuitGame(0);
        }
    });
    return 0;
}

// Ends a server list refresh and leaves a current game before asking the service for a match.
// Numbers that GetLocalMatchIdentity cannot find go out as 0. Returns 1 only when the service
// queued the request.
int CMultiplayerClient::QuickStartGame()
{
    StopServerListRefresh();
    if (GetShellGameContext().GetMultiplayerGameNumber() != 0) {
        QuitGame(0);
    }
    int32_t team = 0;
    int32_t entity = 0;
    int32_t champion = 0;
    GetLocalMatchIdentity(team, entity, champion);
    SQLNQuickStartData record;
    record.entityId = uint32_t(entity);
    record.teamId = uint32_t(team);
    record.matchMode = uint32_t(m_MatchMode.load());
    record.champion = uint32_t(champion);
    int queued = 0;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        queued = QLNQuickStartGameExA(&record) != 0 ? 1 : 0;
    }
    CRecursiveLockGuard hold(m_OverlayLock);
    if (queued == 0) {
        DebugMessage("WARNING: Multiplayer client: the service did not queue the quick match (mode %d)",
                     int(record.matchMode));
        QLNEnableOverlayControlA(QM_SCREEN, "FindMatchBtn", 1);
        m_InQuickMatchQueue = 0;
        NoteStateChange();
        return 0;
    }
    m_QuickMatch = 1;
    m_InQuickMatchQueue = 1;
    // The request has gone out with the mode, faction and sovereign it had, so the buttons for
    // changing them are locked. CancelBtn is not among them.
    for (const char* control : QUEUE_LOCKED_CONTROLS) {
        QLNEnableOverlayControlA(QM_SCREEN, control, 0);
    }
    NoteStateChange();
    return 1;
}

// Builds the status text from the service's answer. The out parameters are written only when the
// code is QLN_CODE_OK, the answer has both an address and a port, and both pointers are given, so
// the caller has to set them beforehand.
std::string CMultiplayerClient::BuildMatchmakingText(uint32_t code, const char* xml, uint32_t playersInQueue,
                                                     std::string* serverHostOut, uint32_t* serverPortOut)
{
    pugi::xml_document document;
    // Top-level elements side by side: read as one fragment.
    const pugi::xml_parse_result parsed =
        document.load_string(xml != nullptr ? xml : "", pugi::parse_default | pugi::parse_fragment);
    if (!parsed) {
        EchoDebugMessage("ERROR: CMultiplayerClient: the matchmaking answer is no XML (%s); its text is left out",
                         parsed.description());
        // With the document emptied, the lookups below get null nodes, which pugixml reads as
        // empty text or the default. The status is then built from the code and playersInQueue
        // alone.
        document.reset();
    }
    std::string text = document.child("ResponseMessage").text().as_string();
    const uint32_t openServers = document.child("NumberOfOpenServers").text().as_uint(0);
    // With 3 open servers and 1 player queued, the service's message is followed by the count of 3
    // and the OnlyPlayerInQueue text. With no open server and 4 players, NoAvailableServers and
    // the count of 4 follow instead.
    if (code != QLN_CODE_OK) {
        text += "\n\n";
        text += openServers != 0 ? FormatQuickMatchText("AvailableServersFormatString", "Open game servers: %d",
                                                    {SFormatArg::Int(openServers)})
                                 : std::string(GetClientText("NoAvailableServers"));
        text += "\n\n";
        text += playersInQueue < 2 ? std::string(GetClientText("OnlyPlayerInQueue"))
                                   : FormatQuickMatchText("PlayersInQueueFormatString", "Players waiting: %d",
                                                      {SFormatArg::Int(playersInQueue)});
        if (code == QLN_CODE_QUEUE_FORMING) {
            text += "\n\n";
            text += GetClientText("PlayerList");
            text += "\n";
            for (const pugi::xml_node& player : document.child("Players").children("Player")) {
                const pugi::xml_node name = player.child("PlayerName");
                if (name) {
                    text += "\n";
                    text += name.text().as_string();
                }
            }
        }
        return text;
    }
    const pugi::xml_node server = document.child("GameInfo").child("Server");
    const pugi::xml_node address = server.child("Address");
    const pugi::xml_node port = server.child("Port");
    if (address && port) {
        const std::string host = address.text().as_string();
        const std::string portText = port.text().as_string();
        text += "\n\n";
        text += FormatQuickMatchText("AttemptingToConnectToServer", "Connecting to %s:%s.",
                                 {SFormatArg::Text(host.c_str()), SFormatArg::Text(portText.c_str())});
        if (serverHostOut != nullptr && serverPortOut != nullptr) {
            *serverHostOut = host;
            *serverPortOut = port.text().as_uint(0);
        }
    }
    return text;
}

// Only QLN_CODE_OK ends the stay in the queue. An answer without a complete server address still
// does so, but leaves the address set earlier.
void CMultiplayerClient::OnMatchmakingResponse(uint32_t playersInQueue)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    if (client == nullptr) {
        return;
    }
    uint32_t code = 0;
    std::string message;
    {
        CRecursiveLockGuard hold(client->m_ServiceLock);
        SQLNResponseData* response = nullptr;
        if (QLNGetLastResponseDataExA(QLN_RESPONSE_MATCHMAKING, &response) == 0 || response == nullptr) {
            return;
        }
        code = response->code;
        // The text belongs to the response, so it is copied before the response is freed.
        message = response->message != nullptr ? response->message : "";
        QLNFreeResponseDataExA(response);
    }
    std::string host;
    uint32_t port = 0;
    const std::string text = BuildMatchmakingText(code, message.c_str(), playersInQueue, &host, &port);
    if (code == QLN_CODE_OK) {
        client->m_InQuickMatchQueue = 0;
        if (!host.empty()) {
            client->SetServerAddress(host, port);
        }
    }
    client->SetOverlayControlText(QM_SCREEN, "QuickMatchStatus", text.c_str());
    client->NoteStateChange();
}

int CMultiplayerClient::SetQuickMatchStatus(const char* key)
{
    if (key == nullptr) {
        return 0;
    }
    return SetOverlayControlText(QM_SCREEN, "QuickMatchStatus", GetClientText(key));
}

// Stores the matched game as the current one and connects to its server. Returns 1 only if the
// engine took the connection. Without game data it returns 0, yet still leaves the queue state and
// takes over the alliance number.
int CMultiplayerClient::JoinMatchedGame()
{
    CGameContext& context = GetShellGameContext();
    SQLNGameData* data = nullptr;
    SQLNPlayerData* player = nullptr;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        if (QLNGetGameDataExA(&data) == 0) {
            data = nullptr;
        }
        player = QLNGetPlayerDataExA(QLNGetUserPlayerID());
    }
    m_InQuickMatchQueue = 0;
    int joined = 0;
    if (data != nullptr) {
        context.SetMultiplayerGameNumber(int32_t(data->gameId));
        context.SetGameName(data->gameName);
        auto* entry = new CAvailableGameMsgData();
        entry->SetGameName(data->gameName);
        entry->SetGameID(data->gameId);
        entry->SetPassword(data->hasPassword != 0 ? 1 : 0, nullptr);
        entry->SetMapName(data->mapName);
        entry->SetMaxPlayers(data->maxPlayers);
        entry->SetCurrentPlayers(data->currentPlayers);
        entry->SetHostAddress(data->serverHost, data->serverPort);
        entry->SetSavedGame(data->state == 2);
        // The member's reference to the new entry is taken first, then the old entry's is given
        // back.
        entry->AddRef();
        if (m_CurrentGameEntry != nullptr) {
            m_CurrentGameEntry->Release();
        }
        m_CurrentGameEntry = entry;
        // The override wins over the service's address for the connection, while the entry above
        // keeps the service's. This must be settled before ConnectToHostAddress, which gets the
        // address through GetServerAddress.
        if (m_ServerOverride) {
            SetServerAddress(m_ServerOverrideHost, m_ServerOverridePort);
        } else {
            SetServerAddress(data->serverHost != nullptr ? data->serverHost : "", data->serverPort);
        }
        if (m_Engine != nullptr) {
            joined = m_Engine->ConnectToHostAddress(GetServerAddress(), 0, 1) != 0 ? 1 : 0;
        }
        CRecursiveLockGuard hold(m_ServiceLock);
        QLNFreeGameDataExA(data);
    }
    if (player != nullptr) {
        // SetAllyID takes the record lock and then the service lock itself, so it runs before the
        // service lock is taken here.
        SetAllyID(int32_t(player->allyId));
        CRecursiveLockGuard hold(m_ServiceLock);
        QLNFreePlayerDataExA(player);
    }
    NoteStateChange();
    return joined;
}

// The steps build on each other: the host's token request needs the server address, and the choice
// of a map needs m_MaxPlayers. Returns 0 without game data, but 1 even when no map was found.
int CMultiplayerClient::OnHostedGameReady()
{
    CGameContext& context = GetShellGameContext();
    SQLNGameData* data = nullptr;
    SQLNPlayerData* player = nullptr;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        // The override is written to the service before the game data is fetched, because the
        // address used below comes from that data alone. An override port of 0 leaves the
        // service's port as it is.
        if (m_ServerOverride) {
            QLNUpdateGameDataStringPropertyA("ServerAddress", m_ServerOverrideHost.c_str());
            if (m_ServerOverridePort != 0) {
                QLNUpdateGameDataIntPropertyA("ServerPort", int32_t(m_ServerOverridePort));
            }
        }
        if (QLNGetGameDataExA(&data) == 0) {
            data = nullptr;
        }
        player = QLNGetPlayerDataExA(QLNGetUserPlayerID());
    }
    m_InQuickMatchQueue = 0;
    if (data == nullptr) {
        DebugMessage("ERROR: Multiplayer client: the matched game has no game data on the service");
        if (player != nullptr) {
            CRecursiveLockGuard hold(m_ServiceLock);
            QLNFreePlayerDataExA(player);
        }
        NoteStateChange();
        return 0;
    }
    // 2.
    SetServerAddress(data->serverHost != nullptr ? data->serverHost : "", data->serverPort);
    if (IsLocalHost() != 0) {
        if (CMapSettings* settings = context.GetMapSettings()) {
            settings->SetWorldName(GenerateOnlineWorldName());
        }
        RequestHostToken(GetServerAddress());
    }
    // 3.
    context.SetMultiplayerGameNumber(int32_t(data->gameId));
    context.SetGameName(data->gameName);
    m_MaxPlayers = int32_t(data->maxPlayers);
    // 4.
    const std::string mapName = data->mapName != nullptr ? data->mapName : "";
    if (MapManager* maps = GetMapManager()) {
        SmartPtr<CMultiplayerMapData> map;
        // The map named by the service is tried first. An empty or unknown name falls back to a
        // map for the number of players, so a nameless game for 4 takes what GetMapWithPlayers(4)
        // gives.
        map.Attach(!mapName.empty() ? maps->FindMap(mapName.c_str()) : nullptr);
        if (!map) {
            map.Attach(maps->GetMapWithPlayers(uint32_t(m_MaxPlayers.load())));
        }
        if (map) {
            {
                CRecursiveLockGuard hold(m_ServiceLock);
                // The service is told which map was really chosen, since the fallback may differ
                // from the name in its data.
                QLNUpdateGameDataIntPropertyA("MapID", map->GetMapID());
                QLNUpdateGameDataStringPropertyA("MapName", map->GetInternalName());
            }
            ApplyOnlineMapSettings(map.Get());
        } else {
            DebugMessage("WARNING: Multiplayer client: no map for the matched game ('%s', %d players)",
                         mapName.c_str(), int(m_MaxPlayers.load()));
        }
    }
    // 5.
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        QLNFreeGameDataExA(data);
    }
    if (player != nullptr) {
        SetAllyID(int32_t(player->allyId));
        CRecursiveLockGuard hold(m_ServiceLock);
        QLNFreePlayerDataExA(player);
    }
    NoteStateChange();
    return 1;
}

// The map's internal name also serves as the name of the map type, the style and the map file. A
// type or style that is not found goes on as null; only a missing map or missing settings give 0.
int CMultiplayerClient::ApplyOnlineMapSettings(CMultiplayerMapData* map)
{
    CMapSettings* settings = GetShellGameContext().GetMapSettings();
    if (map == nullptr || settings == nullptr) {
        return 0;
    }
    const char* name = map->GetInternalName();
    SmartPtr<CMapType> type;
    type.Attach(FindMapTypeByName(name));
    SmartPtr<CMapTypeStyleData> style;
    if (type) {
        style.Attach(type->GetStyleByName(name));
    }
    // The seed is the world's start time when a world runs (a resumed
    // game); a new online game has none yet and takes the clock's.
    CWorld* world = GetWorld();
    if (world != nullptr) {
        settings->PrepareForGeneration(type.Get(), style.Get(), world->GetGameStartTime());
    } else {
        settings->PrepareForGeneration(type.Get(), style.Get(), 0);
        // This has to follow PrepareForGeneration, so that the clock's seed replaces the 0 passed
        // there.
        settings->SetSeedFromTime();
    }
    settings->SetMapFile(name, 0);
    settings->SetWorldName(!m_PresetGameName.empty() ? m_PresetGameName : GenerateOnlineWorldName());
    // The reset values 1, 1, 1, 2, 2, 10000 are those of the single-player
    // flag, the two flags after it, the choice, the wildlands and the named
    // entry; 3 is the wild creatures' difficulty.
    settings->SetSinglePlayer(0);
    settings->SetGamePacing(2);
    settings->SetWildCreatureDifficulty(3);
    settings->SetForestQuantity(1);
    settings->SetMountainQuantity(1);
    settings->SetGoodieHutFrequency(2);
    settings->SetDungeonFrequency(2);
    settings->SetQuestFrequency(2);
    settings->RollStyleQuantity();
    settings->SetSpawnDensityOption(2);
    return 1;
}

// --- The game-server list ---------------------------------------------------------------------

void CMultiplayerClient::StartServerListRefresh()
{
    // An earlier refresh is ended first, as its pointer is overwritten below and nothing could
    // stop its thread afterwards.
    StopServerListRefresh();
    if (m_Engine != nullptr && m_Engine->IsStarted() == 0) {
        m_Engine->StartAsClient(nullptr, 0);
    }
    auto* thread = new CThreadRefreshServerList(this);
    {
        std::lock_guard<std::mutex> hold(m_ThreadLock);
        // Stored before Resume, so that the methods below find the thread as soon as it works.
        m_ServerListThread = thread;
    }
    thread->Resume();
}

// Takes the pointer out under the lock but stops the thread with the lock released, because
// UpdateRefreshedServer and the other methods need the same non-recursive mutex meanwhile. Since
// the member is cleared at once, two callers cannot delete the same thread.
void CMultiplayerClient::StopServerListRefresh()
{
    CThreadRefreshServerList* thread = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_ThreadLock);
        thread = m_ServerListThread;
        m_ServerListThread = nullptr;
    }
    StopAndDeleteThread(thread);
}

// The lock is held during the call, so StopServerListRefresh cannot take the thread away and
// delete it meanwhile.
void CMultiplayerClient::RefreshServerListNow()
{
    std::lock_guard<std::mutex> hold(m_ThreadLock);
    if (m_ServerListThread != nullptr) {
        m_ServerListThread->RefreshNow();
    }
}

int CMultiplayerClient::IsServerListRefreshing()
{
    std::lock_guard<std::mutex> hold(m_ThreadLock);
    return m_ServerListThread != nullptr ? 1 : 0;
}

// An empty result can mean no server as well as no refresh; IsServerListRefreshing tells the two
// apart.
std::vector<CServerData*> CMultiplayerClient::CopyRefreshedServers()
{
    std::lock_guard<std::mutex> hold(m_ThreadLock);
    return m_ServerListThread != nullptr ? m_ServerListThread->CopyServers() : std::vector<CServerData*>();
}

// Servers that are not available are skipped. StartPing comes before the packet goes out, so the
// entry is ready before an answer can arrive.
void CMultiplayerClient::PingServers(const std::vector<CServerData*>& list, const char* text)
{
    for (CServerData* server : list) {
        if (server == nullptr || !server->IsAvailable()) {
            continue;
        }
        server->StartPing();
        if (m_Engine != nullptr) {
            m_Engine->PingServer(server->GetHost().c_str(), uint16_t(server->GetPort()), text);
        }
    }
}

// Passes a server's answer on to the refresh thread. One that arrives after the refresh has ended
// finds no thread and is dropped.
void CMultiplayerClient::UpdateRefreshedServer(const SystemAddress& sender, const SVersionPongInfo& info,
                                               bool available)
{
    std::lock_guard<std::mutex> hold(m_ThreadLock);
    if (m_ServerListThread != nullptr) {
        m_ServerListThread->UpdateServer(sender, info, available);
    }
}
