#include "game/multiplayer/MultiplayerClient.h"

#include "platform/online/OnlineService.h"
#include "platform/os/KnownFolders.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadId.h"
#include "engine/Services/CrashReporter.h"
#include "engine/Data/PropertyBucket.h"
#include "engine/GUI/MessageData.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/AI/AIPlayerData.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/FrontEnd/TitleWnd.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Screens/MultiplayerPrompts.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/World/GameText.h"
#include "game/multiplayer/AvailableGameMsgData.h"
#include "game/multiplayer/MPSaveGameMsgData.h"
#include "game/multiplayer/MultiplayerClientThreads.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "game/multiplayer/MultiplayerTrace.h"
#include "game/multiplayer/PlayerMPData.h"
#include "game/multiplayer/ServerData.h"

#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{
std::atomic<CMultiplayerClient*> s_Client{nullptr};

// The service library's name for this game; not a secret (the key is).
constexpr const char* SERVICE_APP_NAME = "QLN_ORVANE";
constexpr const char* STRING_TABLE = "MultiplayerClient";
// The channel the lobby chat joins at start.
constexpr const char* LOBBY_CHAT_CHANNEL = "#orvane";
constexpr const char* MAKER_NAME = "Quentari";
constexpr uint32_t SERVICE_CLIENT_VERSION = 54;
// A still running host-token wait is stopped only when it has not ended
// within this check.
constexpr uint32_t HOST_TOKEN_RUNNING_CHECK_MS = 50;
// Popup kinds the lifecycle queues.
constexpr int32_t POPUP_TITLE = 3;
constexpr int32_t POPUP_CHOOSE_SOVEREIGN = 6;
constexpr int32_t POPUP_GAME_LOBBY = 13;
constexpr int32_t POPUP_GAME_LIST = 14;
constexpr int32_t POPUP_MESSAGE_BOX = 61;
// The quick-match screen of the service and its controls.
constexpr const char* QUICK_MATCH_SCREEN = "QuickMatchScreen";
const char* const QUICK_MATCH_CONTROLS[] = {"FindMatchBtn", "1v1Btn",     "2v2Btn",    "FFABtn",
                                            "CustomGameBtn", "Option1Btn", "Option2Btn"};
constexpr int32_t OVERLAY_CONTROL_SELECTED = 2;

// Stops, joins and deletes a thread taken out of its field. A thread asked
// to end itself this way is only stopped: deleting it would pull its own
// object away under it.
template <class TThread>
void StopAndDeleteTaken(TThread* thread)
{
    if (thread == nullptr) {
        return;
    }
    if (thread->GetThreadID() == GetCurrentThreadId()) {
        DebugMessage("ERROR: a multiplayer worker thread was asked to delete itself; it is only stopped");
        thread->Stop(0);
        return;
    }
    thread->Stop(1);
    delete thread;
}

std::string DefaultDataFolder()
{
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        return shell->GetDataDirectory();
    }
    std::error_code error;
    return (std::filesystem::current_path(error) / "Data").string() + "/";
}

std::string JoinFolder(const std::string& folder, const char* name)
{
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') {
        return folder + name;
    }
    return folder + "/" + name;
}

std::string ReadPrefsText(const char* section, const char* key)
{
    CPrefs* prefs = GetPrefs();
    return prefs != nullptr ? prefs->GetString(section, key, "") : std::string();
}

bool IsAssigned(const SystemAddress& address)
{
    return !(address == UNASSIGNED_SYSTEM_ADDRESS);
}

void TraceState(EMPClientState state)
{
    SMPTraceLine line;
    line.direction = SMPTraceLine::TRACE_STATE;
    line.state = CMultiplayerClient::GetStateName(state);
    TraceMultiplayer(line);
}
} // namespace

CMultiplayerClient* GetMultiplayerClient()
{
    return s_Client.load();
}

// --- Construction -----------------------------------------------------------------------------

template <class TThread>
TThread* CMultiplayerClient::TakeThread(TThread*& field)
{
    std::lock_guard<std::mutex> hold(m_ThreadLock);
    TThread* thread = field;
    field = nullptr;
    return thread;
}


CMultiplayerClient::CMultiplayerClient()
{
    CMultiplayerClient* expected = nullptr;
    s_Client.compare_exchange_strong(expected, this);
}

CMultiplayerClient::~CMultiplayerClient()
{
    // Callbacks that come during the teardown find no client.
    CMultiplayerClient* expected = this;
    s_Client.compare_exchange_strong(expected, nullptr);
    Shutdown();
    // What Shutdown leaves when the client never started, and the lists.
    StopAndDeleteTaken(TakeThread(m_LoginThread));
    StopAndDeleteTaken(TakeThread(m_UpdateCheckThread));
    StopAndDeleteTaken(TakeThread(m_GameUpdateThread));
    StopAndDeleteTaken(TakeThread(m_ServerListThread));
    StopAndDeleteTaken(TakeThread(m_HostTokenThread));
    StopAndDeleteTaken(TakeThread(m_ImageDownloadThread));
    delete m_LocalRecord;
    m_LocalRecord = nullptr;
    for (CPlayerMPData* record : m_RemotePlayers) {
        delete record;
    }
    m_RemotePlayers.clear();
    for (CAIPlayerData* player : m_ComputerPlayers) {
        player->Release();
    }
    m_ComputerPlayers.clear();
    for (CServerData* server : m_ServerList) {
        server->Release();
    }
    m_ServerList.clear();
    for (CMPSaveGameMsgData* saved : m_SavedGames) {
        saved->Release();
    }
    m_SavedGames.clear();
    if (m_CurrentGameEntry != nullptr) {
        m_CurrentGameEntry->Release();
        m_CurrentGameEntry = nullptr;
    }
    if (m_SavedGameBeingLoaded != nullptr) {
        m_SavedGameBeingLoaded->Release();
        m_SavedGameBeingLoaded = nullptr;
    }
    delete[] m_PendingSavedGame;
    m_PendingSavedGame = nullptr;
    // A list fetched by a client that was never started.
    QLNFreeAchievementsListExA(m_Achievements, m_AchievementCount, 1);
    m_Achievements = nullptr;
    m_AchievementCount = 0;
    m_Password.clear();
}

// --- Start and end ----------------------------------------------------------------------------

int CMultiplayerClient::Initialize()
{
    if (m_Initialized.load() != 0) {
        return 1;
    }
    // 1. The player colours.
    ReadColors(JoinFolder(m_DataFolder.empty() ? DefaultDataFolder() : m_DataFolder, "MultiplayerColors.xml"));

    // 2. The locks.
    m_OverlayLock = new CRecursiveLock;
    m_ServiceLock = new CRecursiveLock;
    m_RecordLock = new CRecursiveLock;
    m_PlayersLock = new CRecursiveLock;
    m_ComputerPlayersLock = new CRecursiveLock;

    // 3. The packet logs of earlier runs.
    const std::string sharedFolder = platform::GetSharedFolder();
    DeleteSharedFolderPacketLogs();

    // 4. The engine.
    CreateEngine();

    // 5. What the service library is told of the program.
    CBasicGameShell* shell = GetBasicGameShell();
    const std::string caption = shell != nullptr ? shell->GetText(CBasicGameShell::TEXT_CAPTION) : std::string();
    const std::string programName =
        (shell != nullptr ? shell->GetText(CBasicGameShell::TEXT_PROGRAM_NAME) : std::string("Sundermoor")) + ".exe";
    const std::string versionText = shell != nullptr ? shell->GetVersionText() : std::string("1.00");
    const std::string workingFolder = shell != nullptr ? shell->GetCurrentDirectory() : std::string();
    if (CPrefs* prefs = GetPrefs()) {
        m_AutoLogin = prefs->GetInt("GameOptions", "AutoLogin", m_AutoLogin.load()) != 0 ? 1 : 0;
    }
    const std::string serviceAddress = ReadPrefsText("Online", "ServiceAddress");
    // The key never reaches the log; empty keeps the library offline.
    std::string serviceKey = ReadPrefsText("Online", "ServiceKey");
    SQLNInitializeData record;
    record.caption = caption.c_str();
    record.programFile = programName.c_str();
    record.versionText = versionText.c_str();
    record.workingFolder = workingFolder.c_str();
    record.sharedFolder = sharedFolder.c_str();
    record.makerName = MAKER_NAME;
    record.buildNumber = GAME_BUILD_NUMBER;
    record.autoLogin = uint32_t(m_AutoLogin.load());
    const COrvaneDefs* globals = GetGlobalDefs();
    record.maxPlayers = globals != nullptr ? uint32_t(globals->MaxPlayersInMultiplayerGame) : 0;
    record.clientVersion = SERVICE_CLIENT_VERSION;
    record.serviceAddress = serviceAddress.c_str();

    // 6. The service library.
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        QLNSetOnLoginCallback(&CMultiplayerClient::OnLogin);
        if (serviceAddress.empty() || serviceKey.empty()) {
            DebugMessage("Multiplayer client: no online service in the settings (\"Online\"/\"ServiceAddress\" and "
                         "\"ServiceKey\"); playing offline");
        } else if (QLNInitializeClientExA(SERVICE_APP_NAME, serviceKey.c_str(), &record) == 0) {
            DebugMessage("WARNING: Multiplayer client: the online service at %s did not accept the client; "
                         "playing offline",
                         serviceAddress.c_str());
        } else {
            DebugMessage("Multiplayer client: online service at %s", serviceAddress.c_str());
        }
    }
    serviceKey.assign(serviceKey.size(), '\0');

    // 7. The chat log.
    m_ChatLogPath = JoinFolder(sharedFolder, "SundermoorChat.txt");

    // 8. The crash upload: the reporter hands over the archives it made at
    // this start (of the last run's crash), which go up at once.
    if (m_CrashReporter == nullptr && shell != nullptr) {
        m_CrashReporter = shell->GetCrashReporter();
    }
    if (m_CrashReporter != nullptr) {
        m_CrashReporter->SetReportHook(&CMultiplayerClient::OnCrashReport);
    }

    // 9. The automatic log-in.
    if (m_AutoLogin.load() != 0) {
        CRecursiveLockGuard hold(m_ServiceLock);
        if (QLNIsLoggedIn() == 0 && !m_UserName.empty() && !m_Password.empty()) {
            QLNClientLoginA(m_UserName.c_str(), m_Password.c_str());
        }
        m_LoggedIn = QLNIsLoggedIn() != 0 ? 1 : 0;
    }

    // 10. The lobby chat; 11. the remaining callbacks and the quick-match screen.
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        QLNInitializeMultiChannelIRCA(0, LOBBY_CHAT_CHANNEL, m_ChatLogPath.c_str(),
                                      &CMultiplayerClient::OnLobbyChatMessage,
                                      &CMultiplayerClient::OnLobbyChatUserList);
        QLNSetOnGameDataUpdatedCallback(&CMultiplayerClient::OnGameDataUpdated);
    }
    {
        CRecursiveLockGuard hold(m_OverlayLock);
        const int32_t width = shell != nullptr ? shell->GetDisplayWidth() : 0;
        const int32_t height = shell != nullptr ? shell->GetDisplayHeight() : 0;
        QLNInitializeQuickMatchScreen(uint32_t(width), uint32_t(height));
        QLNSetQuickMatchOverlayCallbackA(&CMultiplayerClient::OnQuickMatchButton);
    }
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        QLNSetOnMatchmakingResponseCallback(&CMultiplayerClient::OnMatchmakingResponse);
    }

    // 12.
    m_ChatLock = new CRecursiveLock;
    m_Initialized = 1;
    NoteStateChange();
    return 1;
}

void CMultiplayerClient::Shutdown()
{
    if (m_Initialized.load() == 0) {
        return;
    }
    m_UserNick.clear();
    if (m_CrashReporter != nullptr) {
        m_CrashReporter->SetReportHook(nullptr);
    }
    if (m_Engine != nullptr) {
        m_Engine->Shutdown(1);
    }
    StopAndDeleteTaken(TakeThread(m_LoginThread));
    StopAndDeleteTaken(TakeThread(m_UpdateCheckThread));
    StopGameUpdateThread();
    StopAndDeleteTaken(TakeThread(m_ServerListThread));
    QuitGame(1);
    // Every thread is joined, not only the four the shutdown names: a wait
    // or a download left running would reach a client being deleted.
    StopAndDeleteTaken(TakeThread(m_HostTokenThread));
    StopAndDeleteTaken(TakeThread(m_ImageDownloadThread));
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        QLNFreeAchievementsListExA(m_Achievements, m_AchievementCount, 1);
        m_Achievements = nullptr;
        m_AchievementCount = 0;
        m_AchievementsUserId = 0;
    }
    if (m_Engine != nullptr) {
        m_Engine->SetPacketHelper(nullptr);
        delete m_Engine;
        m_Engine = nullptr;
    }
    {
        CRecursiveLockGuard hold(m_RecordLock);
        delete m_LocalRecord;
        m_LocalRecord = nullptr;
    }
    // Joins the library's threads, so no callback runs after it. Not under
    // the service lock: a callback waiting for that lock would never end.
    QLNSetOnLoginCallback(nullptr);
    QLNSetOnGameDataUpdatedCallback(nullptr);
    QLNSetOnMatchmakingResponseCallback(nullptr);
    QLNSetQuickMatchOverlayCallbackA(nullptr);
    QLNUninitializeClient();
    m_LoggedIn = 0;
    m_Initialized = 0;
    for (CRecursiveLock** lock :
         {&m_RecordLock, &m_PlayersLock, &m_ComputerPlayersLock, &m_ServiceLock, &m_OverlayLock, &m_ChatLock}) {
        delete *lock;
        *lock = nullptr;
    }
    NoteStateChange();
}

int CMultiplayerClient::ReadColors(const std::string& path)
{
    m_Colors.clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return 0;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(path.c_str());
    const pugi::xml_node colors = document.child("PlayerColors");
    if (!parsed || !colors) {
        DebugMessage("WARNING: %s holds no \"PlayerColors\" element; players keep their own colours", path.c_str());
        return 0;
    }
    for (pugi::xml_node entry = colors.child("PlayerColor"); entry; entry = entry.next_sibling("PlayerColor")) {
        CPropertyBucket bucket;
        for (pugi::xml_node value = entry.first_child(); value; value = value.next_sibling()) {
            if (value.type() == pugi::node_element) {
                bucket.SetTextValue(value.name(), value.child_value());
            }
        }
        SMultiplayerColor color;
        if (const char* text = bucket.GetTextValue("ZoneOfControlColor", nullptr)) {
            color.zoneOfControlColor = int32_t(ParseFactionColorText(text));
        }
        if (const char* text = bucket.GetTextValue("ClothMapColor", nullptr)) {
            color.clothMapColor = int32_t(ParseFactionColorText(text));
        }
        m_Colors.push_back(color);
    }
    return 1;
}

void CMultiplayerClient::DeleteSharedFolderPacketLogs()
{
    const std::filesystem::path folder = platform::GetSharedFolder();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return;
    }
    for (const std::filesystem::directory_entry& entry : entries) {
        if (entry.is_regular_file(error) && entry.path().extension() == ".csv") {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

int CMultiplayerClient::CreateEngine()
{
    m_Engine = new CMultiplayerEngine;
    CBasicGameShell* shell = GetBasicGameShell();
    m_Engine->SetName("SundermoorClient");
    m_Engine->SetVersion(shell != nullptr ? shell->GetVersionText().c_str() : "1.00");
    m_Engine->SetConnectionAttemptLimit(4);
    m_Engine->SetExtendedMessageNamer(&GetMPMessageKindName);
    m_Engine->SetPacketLogging(1, platform::GetSharedFolder().c_str());
    m_Engine->SetMaxConnections(1);
    m_Engine->SetPacketHelper(this);
    m_Engine->SetShutdownNotifyWaitMs(300);
    m_Engine->EnableReceiveThread(1);
    if (m_Engine->StartAsClient(nullptr, 0) == 0) {
        DebugMessage("WARNING: Multiplayer client: the network engine did not start");
        return 0;
    }
    return 1;
}

// --- The front end ----------------------------------------------------------------------------

int CMultiplayerClient::Login()
{
    if (m_UserName.empty() || m_Password.empty()) {
        DebugMessage("WARNING: Multiplayer client: no user name or password to log in with");
        return 0;
    }
    int loggedIn = 0;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        if (QLNIsLoggedIn() == 0) {
            QLNClientLoginA(m_UserName.c_str(), m_Password.c_str());
        }
        loggedIn = QLNIsLoggedIn() != 0 ? 1 : 0;
    }
    m_LoggedIn = loggedIn;
    // The service's callback sets the user up too, but on its own thread
    // and later: a caller that goes on at once finds the record ready.
    if (loggedIn != 0) {
        SetUpLocalUser();
    }
    NoteStateChange();
    return loggedIn;
}

int CMultiplayerClient::StartMultiplayer()
{
    if (m_Initialized.load() == 0) {
        Initialize();
    }
    GetShellGameContext().SetGameType(IGameContext::GAME_NETWORKED);
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        m_LoggedIn = QLNIsLoggedIn() != 0 ? 1 : 0;
    }
    NoteStateChange();
    if (m_LoggedIn.load() != 0) {
        return ShowMultiplayerScreen(1);
    }
    return StartLoginThread(0);
}

int CMultiplayerClient::ShowMultiplayerScreen(int setUp)
{
    if (setUp != 0) {
        SetUpLocalUser();
    }
    {
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord != nullptr) {
            bool usable = false;
            if (CUnitType* sovereign = FindUnitTypeByName(m_LocalRecord->GetSovereignName().c_str())) {
                // The sovereign creator marks what it makes as the player's
                // design, which only this machine knows.
                if (CFactionConfig* faction = FindFactionByName(m_LocalRecord->GetFactionName().c_str())) {
                    usable = faction->IsCustom() == 0 && sovereign->IsUserDesigned() == 0;
                    faction->Release();
                }
                sovereign->Release();
            }
            if (!usable) {
                QueuePopup(POPUP_CHOOSE_SOVEREIGN);
                return 1;
            }
        }
    }
    // The title shows first, under the screen that follows; the login
    // thread's calls reach it through the game thread.
    RunOnGameThread([]() {
        CTitleWnd* title = GetTitleWnd();
        if (title != nullptr && MWin::IsHidden(title, false)) {
            title->Show();
        }
    });
    if (m_QuickMatch.load() != 0) {
        return ShowQuickMatchScreen(1);
    }
    QueuePopup(IsConnectedToGameServer() != 0 ? POPUP_GAME_LOBBY : POPUP_GAME_LIST);
    return 1;
}

void CMultiplayerClient::LeaveGame(int keepScreen)
{
    // 1.
    SetLocalHost(0);
    SetGameReady(0);
    m_TakingTurnState = 0;
    m_TurnStatesTaken = 0;
    delete[] m_PendingSavedGame;
    m_PendingSavedGame = nullptr;
    m_PendingSavedGameLength = 0;
    m_PendingSavedGameSet = 0;
    if (m_CurrentGameEntry != nullptr) {
        m_CurrentGameEntry->Release();
        m_CurrentGameEntry = nullptr;
    }
    if (m_SavedGameBeingLoaded != nullptr) {
        m_SavedGameBeingLoaded->Release();
        m_SavedGameBeingLoaded = nullptr;
    }
    m_LoadingSavedGame = 0;
    m_InQuickMatchQueue = 0;

    // 2.
    if (m_Engine != nullptr) {
        m_Engine->GetSettings().ClearHosts();
        m_Engine->RequestShutdown(1, 1);
    }

    // 3. One lock after the other, never two at once.
    {
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord != nullptr) {
            m_LocalRecord->PrepareForNextGame();
        }
    }
    {
        CRecursiveLockGuard hold(m_PlayersLock);
        for (CPlayerMPData* record : m_RemotePlayers) {
            delete record;
        }
        m_RemotePlayers.clear();
    }
    {
        CRecursiveLockGuard hold(m_ComputerPlayersLock);
        for (CAIPlayerData* player : m_ComputerPlayers) {
            player->Release();
        }
        m_ComputerPlayers.clear();
    }

    // 4.
    GetShellGameContext().SetMultiplayerGameNumber(0);
    ResetServer();

    // 5. The host-token wait may be the caller (its time-out quits the
    // game): it is only stopped here, and deleted by the next request or
    // the shutdown.
    StopGameUpdateThread();
    StopHostTokenThread();

    // 6.
    if (keepScreen == 0) {
        SetUpLocalUser();
        {
            CRecursiveLockGuard hold(m_ChatLock);
            m_ChatLines.clear();
        }
        EnableQuickMatchControls();
        CheckForUpdate();
    }

    // 7.
    m_GameStarted = 0;
    NoteStateChange();
}

// --- Settings ---------------------------------------------------------------------------------

void CMultiplayerClient::SetLoginCredentials(const std::string& user, const std::string& password)
{
    m_UserName = user;
    m_Password = password;
}

void CMultiplayerClient::SetServerOverride(const std::string& host, uint32_t port)
{
    m_ServerOverrideHost = host;
    m_ServerOverridePort = port;
    m_ServerOverride = host.empty() ? 0 : 1;
}

int CMultiplayerClient::SetServerAddress(const std::string& host, uint32_t port)
{
    SystemAddress address = UNASSIGNED_SYSTEM_ADDRESS;
    const int parsed =
        port <= 0xFFFFu ? CMultiplayerEngine::ParseAddress(address, host.c_str(), uint16_t(port)) : 0;
    if (parsed == 0) {
        DebugMessage("WARNING: Multiplayer client: the game server address \"%s\" port %u cannot be used",
                     host.c_str(), port);
        address = UNASSIGNED_SYSTEM_ADDRESS;
    }
    {
        std::lock_guard<std::mutex> hold(m_ServerLock);
        m_ServerHost = host;
        m_ServerPort = port;
        m_ServerAddress = address;
    }
    NoteStateChange();
    return parsed != 0 ? 1 : 0;
}

void CMultiplayerClient::SetServerFromAddress(const SystemAddress& address)
{
    std::string text;
    CMultiplayerEngine::AddressToText(address, false, text);
    {
        std::lock_guard<std::mutex> hold(m_ServerLock);
        m_ServerAddress = address;
        m_ServerHost = text;
        m_ServerPort = address.port;
    }
    NoteStateChange();
}

void CMultiplayerClient::ResetServer()
{
    std::lock_guard<std::mutex> hold(m_ServerLock);
    m_ServerHost.clear();
    m_ServerPort = DEFAULT_SERVER_PORT;
    m_ServerAddress = UNASSIGNED_SYSTEM_ADDRESS;
}

std::string CMultiplayerClient::GetServerHost() const
{
    std::lock_guard<std::mutex> hold(m_ServerLock);
    return m_ServerHost;
}

uint32_t CMultiplayerClient::GetServerPort() const
{
    std::lock_guard<std::mutex> hold(m_ServerLock);
    return m_ServerPort;
}

SystemAddress CMultiplayerClient::GetServerAddress() const
{
    std::lock_guard<std::mutex> hold(m_ServerLock);
    return m_ServerAddress;
}

void CMultiplayerClient::SetAutoLogin(int value, int tryNow)
{
    m_AutoLogin = value != 0 ? 1 : 0;
    if (tryNow == 0 || value == 0) {
        return;
    }
    CRecursiveLockGuard hold(m_ServiceLock);
    if (QLNIsLoggedIn() != 0) {
        return;
    }
    if (QLNClientAutoLogin(1) == 0) {
        CRecursiveLockGuard overlay(m_OverlayLock);
        QLNShowOverlayLoginDialog();
    }
}

// --- Records ----------------------------------------------------------------------------------

CPlayerMPData* CMultiplayerClient::FindRemoteRecord(uint32_t serviceId) const
{
    CRecursiveLockGuard hold(m_PlayersLock);
    for (CPlayerMPData* record : m_RemotePlayers) {
        if (record->GetServicePlayerID() == serviceId) {
            return record;
        }
    }
    return nullptr;
}

size_t CMultiplayerClient::GetRemotePlayerCount() const
{
    CRecursiveLockGuard hold(m_PlayersLock);
    return m_RemotePlayers.size();
}

// --- Accessors --------------------------------------------------------------------------------

int CMultiplayerClient::IsLocalHost() const
{
    CRecursiveLockGuard hold(m_RecordLock);
    return m_LocalRecord != nullptr && m_LocalRecord->IsHost() ? 1 : 0;
}

void CMultiplayerClient::SetLocalHost(int host)
{
    {
        CRecursiveLockGuard hold(m_RecordLock);
        if (m_LocalRecord != nullptr) {
            m_LocalRecord->SetHost(host != 0);
        }
    }
    // The world asks the context; it follows the record.
    GetShellGameContext().SetMultiplayerHost(host != 0);
}

uint32_t CMultiplayerClient::GetLocalServiceId() const
{
    CRecursiveLockGuard hold(m_RecordLock);
    return m_LocalRecord != nullptr ? m_LocalRecord->GetServicePlayerID() : 0;
}

std::string CMultiplayerClient::GetLocalPlayerName() const
{
    CRecursiveLockGuard hold(m_RecordLock);
    return m_LocalRecord != nullptr ? m_LocalRecord->GetPlayerName() : std::string();
}

int CMultiplayerClient::IsConnectedToGameServer() const
{
    if (m_Engine == nullptr || m_Engine->IsConnectedToHost(0) == 0) {
        return 0;
    }
    return m_QuickMatch.load() == 0 || m_MatchMode.load() == MATCH_MODE_TWO_AGAINST_TWO ? 1 : 0;
}

int CMultiplayerClient::HostAllowsTeamChoice() const
{
    if (IsLocalHost() == 0) {
        return 0;
    }
    return m_QuickMatch.load() == 0 || m_MatchMode.load() == MATCH_MODE_TWO_AGAINST_TWO ? 1 : 0;
}

// --- State ------------------------------------------------------------------------------------

EMPClientState CMultiplayerClient::GetState() const
{
    if (m_Initialized.load() == 0) {
        return EMPClientState::CONSTRUCTED;
    }
    if (m_GameStarted.load() != 0) {
        return EMPClientState::STARTED;
    }
    if (m_WaitingForHostToken.load() != 0) {
        return EMPClientState::TOKEN;
    }
    if (m_Engine != nullptr && m_Engine->IsConnectedToHost(0) != 0) {
        return EMPClientState::LOBBY;
    }
    if (IsAssigned(GetServerAddress())) {
        return EMPClientState::CONNECTING;
    }
    if (m_InQuickMatchQueue.load() != 0) {
        return EMPClientState::QUEUE;
    }
    return m_LoggedIn.load() != 0 ? EMPClientState::LOGGED_IN : EMPClientState::LOGGED_OUT;
}

const char* CMultiplayerClient::GetStateName(EMPClientState state)
{
    switch (state) {
    case EMPClientState::CONSTRUCTED:
        return "constructed";
    case EMPClientState::LOGGED_OUT:
        return "logged-out";
    case EMPClientState::LOGGED_IN:
        return "logged-in";
    case EMPClientState::QUEUE:
        return "queue";
    case EMPClientState::CONNECTING:
        return "connecting";
    case EMPClientState::LOBBY:
        return "lobby";
    case EMPClientState::TOKEN:
        return "token";
    case EMPClientState::STARTED:
        return "started";
    }
    return "constructed";
}

void CMultiplayerClient::NoteStateChange()
{
    const EMPClientState state = GetState();
    const int32_t previous = m_State.exchange(int32_t(state));
    if (previous != int32_t(state)) {
        TraceState(state);
    }
}

// --- Host token -------------------------------------------------------------------------------

int CMultiplayerClient::RequestHostToken(const SystemAddress& address)
{
    if (CThreadWaitingForHostTokenHelper* previous = TakeThread(m_HostTokenThread)) {
        if (previous->IsRunning(HOST_TOKEN_RUNNING_CHECK_MS) != 0) {
            previous->Cancel();
        }
        StopAndDeleteTaken(previous);
    }
    char text[16];
    const int length = std::snprintf(text, sizeof(text), "%lu", static_cast<unsigned long>(GetLocalServiceId()));
    m_HostTokenAddress = address;
    int sent = 0;
    if (m_Engine != nullptr) {
        sent = m_Engine->SendOutOfBand(address, MP_MSG_REQUEST_HOST_TOKEN, reinterpret_cast<const uint8_t*>(text),
                                       uint32_t(length), 0);
    }
    if (sent == 0) {
        // The wait still starts: the attempt then ends by its one road.
        DebugMessage("ERROR: Multiplayer client: the host token request could not be sent");
    }
    SMPTraceLine line;
    line.direction = SMPTraceLine::TRACE_SEND;
    line.messageId = MP_MSG_REQUEST_HOST_TOKEN;
    line.bytes = reinterpret_cast<const uint8_t*>(text);
    line.byteCount = uint32_t(length);
    TraceMultiplayer(line);

    CThreadWaitingForHostTokenHelper* wait = new CThreadWaitingForHostTokenHelper(this, m_HostTokenWaitMs);
    m_WaitingForHostToken = 1;
    {
        std::lock_guard<std::mutex> hold(m_ThreadLock);
        m_HostTokenThread = wait;
    }
    wait->Resume();
    NoteStateChange();
    return sent != 0 ? 1 : 0;
}

void CMultiplayerClient::StopHostTokenThread()
{
    m_WaitingForHostToken = 0;
    std::lock_guard<std::mutex> hold(m_ThreadLock);
    if (m_HostTokenThread != nullptr) {
        m_HostTokenThread->Cancel();
    }
}

void CMultiplayerClient::StopHostTokenWait()
{
    StopHostTokenThread();
    NoteStateChange();
}

void CMultiplayerClient::OnHostTokenTimeout()
{
    // A reply that came in the last pass has ended the wait already.
    if (m_WaitingForHostToken.exchange(0) == 0) {
        return;
    }
    DebugMessage("WARNING: Multiplayer client: no host token came within %u ms", m_HostTokenWaitMs);
    // On the wait thread: leaving the game frees what the game thread uses
    // (the game entry, the saved game) and reads the definitions, so the
    // rest runs there, with the client looked up when it runs.
    RunOnGameThread([]() {
        CMultiplayerClient* client = GetMultiplayerClient();
        if (client == nullptr) {
            return;
        }
        if (client->IsQuickMatch() != 0) {
            client->QuitGame(0);
            client->SetQuickMatchStatus("ServerUnavailable");
            return;
        }
        client->QuitGame(0);
        client->QueuePopup(POPUP_GAME_LIST);
        SmartPtr<CCannotGetHostToken> box(new CCannotGetHostToken());
        client->QueuePopup(POPUP_MESSAGE_BOX, box.Get());
        client->ShowMultiplayerScreen(0);
    });
}

int CMultiplayerClient::ReplaceHost()
{
    SetLocalHost(1);
    int replaced = 0;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        replaced = QLNReplaceHost() != 0 ? 1 : 0;
    }
    if (replaced != 0) {
        PokeGameUpdate();
        MarkLobbyPlayerListForRefresh();
    }
    return replaced;
}

// --- Game updates -----------------------------------------------------------------------------

void CMultiplayerClient::StartGameUpdateThread()
{
    StopGameUpdateThread();
    CThreadUpdateGame* thread = new CThreadUpdateGame(this);
    {
        std::lock_guard<std::mutex> hold(m_ThreadLock);
        m_GameUpdateThread = thread;
    }
    thread->Resume();
}

void CMultiplayerClient::StopGameUpdateThread()
{
    StopAndDeleteTaken(TakeThread(m_GameUpdateThread));
}

void CMultiplayerClient::PokeGameUpdate()
{
    std::lock_guard<std::mutex> hold(m_ThreadLock);
    if (m_GameUpdateThread != nullptr) {
        m_GameUpdateThread->Poke();
    }
}

uint32_t CMultiplayerClient::PushGameUpdate()
{
    if (IsLocalHost() == 0 || GetShellGameContext().GetMultiplayerGameNumber() == 0) {
        return GAME_UPDATE_RETRY_MS;
    }
    uint32_t seconds = 0;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        if (QLNUpdateGameExA(0, 0, 0) == 0) {
            return GAME_UPDATE_RETRY_MS;
        }
        seconds = QLNGetUpdateFrequencyInSeconds();
    }
    SendGameDataXML(nullptr);
    // A frequency of 0 would push on every 30 ms pass.
    return seconds != 0 ? seconds * 1000u : GAME_UPDATE_RETRY_MS;
}

// --- Log-in -----------------------------------------------------------------------------------

void CMultiplayerClient::OnLogin(int32_t success)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    if (client == nullptr) {
        return;
    }
    if (success == 0) {
        client->ReportLoginError();
        return;
    }
    client->m_LoggedIn = 1;
    // The set-up reads the definitions and the settings: the game thread's.
    // The client is looked up when the request runs: it may be gone then.
    RunOnGameThread([]() {
        if (CMultiplayerClient* current = GetMultiplayerClient()) {
            current->SetUpLocalUser();
            current->MarkTitleScreenForRefresh();
            current->NoteStateChange();
        }
    });
}

void CMultiplayerClient::ReportLoginError()
{
    CRecursiveLockGuard hold(m_ServiceLock);
    SQLNResponseData* response = nullptr;
    if (QLNGetLastResponseDataExA(QLN_RESPONSE_LOGIN, &response) != 0 && response != nullptr &&
        response->message != nullptr) {
        DebugMessage("Error logging in:%s", response->message);
    } else {
        DebugMessage("Unknown error attempting to login. Servers may be down or failing to resolve.");
    }
    QLNFreeResponseDataExA(response);
}

int CMultiplayerClient::StartLoginThread(int32_t followUp)
{
    std::lock_guard<std::mutex> hold(m_ThreadLock);
    if (m_LoginThread != nullptr) {
        if (m_LoginThread->IsRunning(0) != 0) {
            return 0;
        }
        // An ended poll is never the caller: its last act was its own call.
        m_LoginThread->Stop(1);
        delete m_LoginThread;
        m_LoginThread = nullptr;
    }
    m_LoginThread = new CThreadLoginHelper(this, followUp);
    m_LoginThread->Resume();
    return 1;
}

void CMultiplayerClient::OnLoginDialogResult(int32_t result, int32_t followUp)
{
    m_LoggedIn = result != 0 ? 1 : 0;
    NoteStateChange();
    if (result == 0) {
        QueuePopup(POPUP_TITLE);
        return;
    }
    // On the login thread: the screens (and the user's set-up before them)
    // are the game thread's.
    RunOnGameThread([followUp]() {
        CMultiplayerClient* client = GetMultiplayerClient();
        if (client == nullptr) {
            return;
        }
        if (followUp == 1) {
            client->ShowModsScreen();
        } else if (followUp == 2) {
            client->ShowAchievementsScreen();
        } else {
            client->ShowMultiplayerScreen(1);
        }
    });
}

void CMultiplayerClient::OnGameDataUpdated(uint32_t kind)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    if (client == nullptr || kind != QLN_GAME_DATA_MATCH_READY) {
        return;
    }
    int host = 0;
    {
        CRecursiveLockGuard hold(client->m_ServiceLock);
        host = QLNIsHostPlayer();
    }
    RunOnGameThread([host]() {
        CMultiplayerClient* current = GetMultiplayerClient();
        if (current == nullptr) {
            return;
        }
        if (host == 0) {
            current->JoinMatchedGame();
            return;
        }
        current->SetLocalHost(1);
        current->OnHostedGameReady();
    });
}

// --- Screens ----------------------------------------------------------------------------------

void CMultiplayerClient::QueuePopup(int32_t kind, CMessageData* data)
{
    QueueGamePopup(kind, data, false);
}

void CMultiplayerClient::QueueMessageBox(const char* titleKey, const char* textKey)
{
    SmartPtr<CMessageBoxData> data(new CMessageBoxData);
    data->SetTitle(GetClientText(titleKey));
    data->SetMessageText(textKey != nullptr ? GetClientText(textKey) : nullptr);
    QueueGamePopup(POPUP_MESSAGE_BOX, data.Get(), false);
}

void CMultiplayerClient::QueueMessageBoxText(const char* titleKey, const std::string& text)
{
    SmartPtr<CMessageBoxData> data(new CMessageBoxData);
    data->SetTitle(GetClientText(titleKey));
    data->SetMessageText(text.c_str());
    QueueGamePopup(POPUP_MESSAGE_BOX, data.Get(), false);
}

const char* CMultiplayerClient::GetClientText(const char* key)
{
    return GetGameTextOrKey(STRING_TABLE, key);
}

int CMultiplayerClient::SetOverlayControlText(const char* screen, const char* control, const char* text)
{
    CRecursiveLockGuard hold(m_OverlayLock);
    return QLNSetOverlayControlTextA(screen, control, text) != 0 ? 1 : 0;
}

int CMultiplayerClient::UnhideServiceMessageBox(const char* text, int32_t flag)
{
    CRecursiveLockGuard hold(m_OverlayLock);
    return QLNUnhideMessageBoxA(text, flag) != 0 ? 1 : 0;
}

int CMultiplayerClient::EnableQuickMatchUpdates(int32_t state)
{
    m_UpdateCheckState = state;
    m_UpdateCheckPending = 0;
    CRecursiveLockGuard hold(m_OverlayLock);
    return QLNEnableOverlayControlA(QUICK_MATCH_SCREEN, "__UPDATE", state) != 0 ? 1 : 0;
}

void CMultiplayerClient::EnableQuickMatchControls()
{
    CRecursiveLockGuard hold(m_ServiceLock);
    for (const char* control : QUICK_MATCH_CONTROLS) {
        QLNEnableOverlayControlA(QUICK_MATCH_SCREEN, control, 1);
    }
    const int32_t mode = m_MatchMode.load();
    const char* selected = nullptr;
    if (mode == MATCH_MODE_TWO_AGAINST_TWO || mode == MATCH_MODE_TWO_AGAINST_TWO_RANKED) {
        selected = "2v2Btn";
    } else if (mode == MATCH_MODE_ONE_AGAINST_ONE) {
        selected = "1v1Btn";
    } else if (mode == MATCH_MODE_FREE_FOR_ALL) {
        selected = "FFABtn";
    }
    if (selected != nullptr) {
        QLNSetOverlayControlStateA(QUICK_MATCH_SCREEN, selected, OVERLAY_CONTROL_SELECTED);
    }
}

void CMultiplayerClient::OpenCustomGameList()
{
    m_QuickMatch = 0;
    {
        CRecursiveLockGuard hold(m_OverlayLock);
        QLNShowQuickMatchScreen(0);
    }
    m_QuickMatchScreenShown = 0;
    QueuePopup(POPUP_GAME_LIST);
}

void CMultiplayerClient::BecomeHost()
{
    SetLocalHost(1);
    StopAndDeleteTaken(TakeThread(m_ServerListThread));
}

int CMultiplayerClient::ShowModsScreen()
{
    int loggedIn = 0;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        loggedIn = QLNIsLoggedIn() != 0 ? 1 : 0;
    }
    m_LoggedIn = loggedIn;
    if (loggedIn == 0) {
        return StartLoginThread(1);
    }
    CRecursiveLockGuard hold(m_OverlayLock);
    return QLNShowGameModsScreen(1) != 0 ? 1 : 0;
}

int CMultiplayerClient::ShowAchievementsScreen()
{
    int loggedIn = 0;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        loggedIn = QLNIsLoggedIn() != 0 ? 1 : 0;
    }
    m_LoggedIn = loggedIn;
    if (loggedIn == 0) {
        return StartLoginThread(2);
    }
    CRecursiveLockGuard hold(m_OverlayLock);
    return QLNShowAchievementsScreen(1) != 0 ? 1 : 0;
}
