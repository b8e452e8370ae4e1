#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <list>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/Multiplayer/IMPPacketHelper.h"
#include "game/Events/IGameEventTransport.h"
#include "platform/net/NetTypes.h"

class CAIPlayerData;
class CAvailableGameMsgData;
class CCrashReporter;
class CBitStream;
class CFactionConfig;
class CMessageData;
class CMultiplayerMapData;
class CMPSaveGameMsgData;
class CMultiplayerEngine;
class COrvaneGameMsgHeader;
class CPlayer;
class CPlayerMPData;
class CRecursiveLock;
class CSaveArchive;
class CServerData;
class CThreadDownloadFileHelper;
class CThreadLoginHelper;
class CThreadRefreshServerList;
class CThreadUpdateCheckHelper;
class CThreadUpdateGame;
class CThreadWaitingForHostTokenHelper;
class CUnitType;
class IMultiplayerPlayerDataFunctorHelper;
struct SMPAddAIPlayerBody;
struct SVersionPongInfo;
struct SQLNAchievement;
struct SCrashRecord;
struct SQLNChatUser;

// Where the client stands, derived from its flags (see GetState); the names
// are those of the trace ("mp: state lobby") and of the scripts' "wait".
enum class EMPClientState : int32_t
{
    CONSTRUCTED = 0,   // "constructed"
    LOGGED_OUT,        // "logged-out"
    LOGGED_IN,         // "logged-in": no game
    QUEUE,             // "queue": waiting in the quick-match queue
    CONNECTING,        // "connecting": a game server named, no connection yet
    LOBBY,             // "lobby": connected, the game not started
    TOKEN,             // "token": the host waits for its host token
    STARTED            // "started"
};

// A line of the service's lobby chat channel, held for the game list.
struct SLobbyChatLine
{
    std::string channel;
    std::string user;
    std::string text;
};

// One player colour of "MultiplayerColors.xml"; 0 where the file gave none.
struct SMultiplayerColor
{
    int32_t zoneOfControlColor = 0;
    int32_t clothMapColor = 0;
};

// The game's one client of the online service and of the game servers: it
// owns the network engine, the local player's multiplayer record and those of
// the other players, turns received packets into game actions and carries a
// non-host's game events to the host.
//
// Every player, host or not, is a network client of one game server; every
// message goes to the server address, and the server forwards it to the
// recipients its header names.
//
// Operations answer 1 for done and 0 for refused or failed.
//
// Threads: the engine thread runs HandlePacket; the service library's
// callbacks come on its reader thread; the worker threads push game updates,
// wait for the host token and poll the log-in dialog; the screens call from
// the game thread. Locks (recursive): the record lock guards the local
// record, the players lock the remote players, the computer players lock the
// computer players, the service lock every service call except the overlay
// calls (the overlay lock), the chat lock the chat lines. Order: record,
// players or computer players before service; never the record lock and a
// list lock at once (LeaveGame takes them one after the other). Work for the
// screens or the world goes through RunOnGameThread; popups through
// QueueGamePopup (safe from any thread). The flags read across threads are
// atomics.
class CMultiplayerClient : public IMPPacketHelper, public IGameEventTransport
{
public:
    // ===================================================================
    // Lifecycle, callbacks, threads (MultiplayerClient.cpp,
    // MultiplayerClientThreads.cpp)
    // ===================================================================

    // The engine's default game server port.
    static constexpr uint32_t DEFAULT_SERVER_PORT = 6112;
    // How long the host waits for its host token.
    static constexpr uint32_t HOST_TOKEN_WAIT_MS = 5000;
    // What PushGameUpdate answers when nothing was pushed.
    static constexpr uint32_t GAME_UPDATE_RETRY_MS = 20000;
    // The game-update thread's first interval.
    static constexpr uint32_t GAME_UPDATE_FIRST_INTERVAL_MS = 30000;
    // The pause of every worker thread between two runs.
    static constexpr uint32_t WORKER_PAUSE_MS = 30;
    // Quick-match modes.
    static constexpr int32_t MATCH_MODE_TWO_AGAINST_TWO = 2;
    static constexpr int32_t MATCH_MODE_ONE_AGAINST_ONE = 3;
    static constexpr int32_t MATCH_MODE_TWO_AGAINST_TWO_RANKED = 5;
    static constexpr int32_t MATCH_MODE_FREE_FOR_ALL = 7;

    // Only sets the fields; creates nothing. The first client made becomes
    // the process-wide one (GetMultiplayerClient).
    CMultiplayerClient();
    // Shutdown, then the lists and texts; clears the process-wide pointer
    // when it is this client. Threads started without Initialize (a host
    // token asked, a game-update thread) are joined too.
    ~CMultiplayerClient() override;
    CMultiplayerClient(const CMultiplayerClient&) = delete;
    CMultiplayerClient& operator=(const CMultiplayerClient&) = delete;

    // Brings the client up: colours, locks, engine, the service library
    // (Prefs "Online"/"ServiceAddress" and "ServiceKey"; empty = offline),
    // auto-login, chat, callbacks. Does nothing while initialised. 1 when
    // the client is initialised afterwards (offline included).
    int Initialize();
    // Tears everything down and joins every thread; nothing while not
    // initialised.
    void Shutdown();
    int IsInitialized() const { return m_Initialized.load(); }
    // Where Initialize reads "MultiplayerColors.xml"; empty (the default)
    // is the shell's data folder, or "Data/" under the working folder.
    void SetDataFolder(const std::string& folder) { m_DataFolder = folder; }
    // Reads the colour table from the file; a missing file leaves it empty
    // (0), a file without "PlayerColors" logs a "WARNING: " line (0).
    int ReadColors(const std::string& path);

    // Logs in with the credentials of SetLoginCredentials (the developer
    // programs' step; the game logs in through auto-login or the dialog).
    // 1 when the service accepted them.
    int Login();
    // The front end's entry (popup kind 15).
    int StartMultiplayer();
    // setUp 1 sets the local user up first. Queues the sovereign choice
    // while the local record's sovereign or faction is unusable; else the
    // lobby (connected), the game list, or the quick-match screen.
    int ShowMultiplayerScreen(int setUp);
    // Resets every per-game state; keepScreen 0 also sets the local user
    // up again and re-enables the quick-match controls. It joins the
    // game-update thread, which takes the service lock: call it (and
    // QuitGame) without holding the service lock.
    void LeaveGame(int keepScreen);

    // Command line "USERNAME"/"PASSWORD" (the password is never logged).
    void SetLoginCredentials(const std::string& user, const std::string& password);
    // Command line "TestServerIP"/"TestServerPort"; on only for a non-empty host.
    void SetServerOverride(const std::string& host, uint32_t port);
    // Stores host and port and parses them into the server address; 0 when
    // the text does not parse (the address is then the unassigned one).
    int SetServerAddress(const std::string& host, uint32_t port);
    // A connection's sender: the server address, with host text and port
    // rebuilt from it.
    void SetServerFromAddress(const SystemAddress& address);
    // Auto-login := value; with tryNow (and value) and not logged in, the
    // service's automatic log-in, else its log-in dialog.
    void SetAutoLogin(int value, int tryNow);
    int GetAutoLogin() const { return m_AutoLogin.load(); }
    void SetPresetGameName(const std::string& name) { m_PresetGameName = name; }
    const std::string& GetPresetGameName() const { return m_PresetGameName; }

    // Fills the local record from the service (created when missing; also
    // offline, with service id 0).
    void SetUpLocalUser();
    // Borrowed; null before SetUpLocalUser. Callers hold the record lock
    // while they use it from another thread.
    CPlayerMPData* GetLocalRecord() const { return m_LocalRecord; }
    // Borrowed; null when no remote record has the id. Under the players lock.
    CPlayerMPData* FindRemoteRecord(uint32_t serviceId) const;
    size_t GetRemotePlayerCount() const;

    int IsLocalHost() const;
    // The local record's host flag, and the game context's with it.
    void SetLocalHost(int host);
    uint32_t GetLocalServiceId() const;
    std::string GetLocalPlayerName() const;
    int32_t GetMaxPlayers() const { return m_MaxPlayers.load(); }
    int IsConnectedToGameServer() const;
    int HostAllowsTeamChoice() const;
    int IsLoggedIn() const { return m_LoggedIn.load(); }
    int IsGameStarted() const { return m_GameStarted.load(); }
    int IsQuickMatch() const { return m_QuickMatch.load(); }
    void SetQuickMatch(int on) { m_QuickMatch = on != 0 ? 1 : 0; }
    int32_t GetMatchMode() const { return m_MatchMode.load(); }
    int IsLoadingSavedGame() const { return m_LoadingSavedGame.load(); }
    // The game joined last (borrowed); null before a join and once left.
    // Game thread only.
    CAvailableGameMsgData* GetCurrentGameEntry() const { return m_CurrentGameEntry; }
    const std::string& GetUserNick() const { return m_UserNick; }
    // Copies under m_ServerLock: the engine thread rewrites them on a connection.
    std::string GetServerHost() const;
    uint32_t GetServerPort() const;
    SystemAddress GetServerAddress() const;
    int HasServerOverride() const { return m_ServerOverride; }
    CMultiplayerEngine* GetEngine() const { return m_Engine; }
    const std::vector<SMultiplayerColor>& GetColors() const { return m_Colors; }

    EMPClientState GetState() const;
    static const char* GetStateName(EMPClientState state);
    // After a change of the flags GetState reads: traces "state NAME" when
    // the state differs from the one traced last. Any thread.
    void NoteStateChange();

    // Host token: stops a running wait, sends MP_MSG_REQUEST_HOST_TOKEN with
    // the local service id out of band to the address and starts the
    // 5000 ms wait. The reply is accepted only from that address.
    int RequestHostToken(const SystemAddress& address);
    // The wait ran out (on the wait thread).
    void OnHostTokenTimeout();
    // The reply came: ends the wait without its time-out.
    void StopHostTokenWait();
    int IsWaitingForHostToken() const { return m_WaitingForHostToken.load(); }
    // Tests shorten the wait.
    void SetHostTokenWaitMs(uint32_t waitMs) { m_HostTokenWaitMs = waitMs; }
    SystemAddress GetHostTokenAddress() const { return m_HostTokenAddress; }
    // MP_MSG_REQUEST_REHOST: this player becomes host.
    int ReplaceHost();

    // The game-update thread: replaced when it runs; Poke makes its next
    // pass push at once.
    void StartGameUpdateThread();
    void StopGameUpdateThread();
    void PokeGameUpdate();
    // On the game-update thread: the interval until the next push, in ms.
    uint32_t PushGameUpdate();

    // Service callbacks (reader thread); they reach the process-wide client.
    static void OnLogin(int32_t success);
    static void OnGameDataUpdated(uint32_t kind);
    void ReportLoginError();
    // The login thread's end: logged in := result and the follow-up screen
    // (0 multiplayer, 1 mods, 2 achievements), or the title screen on 0.
    void OnLoginDialogResult(int32_t result, int32_t followUp);
    // Starts the overlay log-in dialog's poll thread; 0 when one runs.
    int StartLoginThread(int32_t followUp);

    // Marks that the screens of issue 71 take on the game thread; set from
    // any thread.
    void MarkLobbyPlayerListForRefresh() { m_LobbyPlayerListDirty = 1; }
    void MarkLobbyWorldSettingsForRefresh() { m_LobbyWorldSettingsDirty = 1; }
    void MarkTitleScreenForRefresh() { m_TitleScreenDirty = 1; }
    int TakeLobbyPlayerListRefresh() { return m_LobbyPlayerListDirty.exchange(0); }
    int TakeLobbyWorldSettingsRefresh() { return m_LobbyWorldSettingsDirty.exchange(0); }
    int TakeTitleScreenRefresh() { return m_TitleScreenDirty.exchange(0); }

    // Screen requests, safe from any thread: a popup of the kind (data
    // referenced by the queue), a message box (popup kind 61) whose title
    // and text are keys of the "MultiplayerClient" string table (text may be
    // null), or one with a text given as is.
    void QueuePopup(int32_t kind, CMessageData* data = nullptr);
    void QueueMessageBox(const char* titleKey, const char* textKey);
    void QueueMessageBoxText(const char* titleKey, const std::string& text);
    // The entry of the "MultiplayerClient" string table, or the key itself.
    static const char* GetClientText(const char* key);

    int ShowModsScreen();
    int ShowAchievementsScreen();
    // Overlay calls under the overlay lock.
    int SetOverlayControlText(const char* screen, const char* control, const char* text);
    // The service's message box shown again with the text; flag as the
    // service takes it. 1 when the service took it.
    int UnhideServiceMessageBox(const char* text, int32_t flag);
    int EnableQuickMatchUpdates(int32_t state);
    // The custom game list: quick match := 0, the quick-match screen hidden,
    // popup kind 14.
    void OpenCustomGameList();
    // The game list's step before the player creates a game: this player is
    // host; the server-list refresh stops.
    void BecomeHost();

    // ===================================================================
    // Quick match and the game-server list (MultiplayerClientQuickMatch.cpp)
    // ===================================================================

    // Quick match := 1; the quick-match screen shown.
    int OpenQuickMatch();
    // The service's quick-match screen shown (1) or hidden (0); the first
    // showing sets the status to "DefaultMultiplayerStatus", every showing
    // names the local sovereign ("Option1Text") and faction ("Option2Text").
    int ShowQuickMatchScreen(int show);
    // The screen's callback (the service's event thread): acts only on a
    // press (event 8) of "1v1Btn", "2v2Btn", "CustomGameBtn", "Option1Btn",
    // "FindMatchBtn" or "CancelBtn". Always 0.
    static int32_t OnQuickMatchButton(const char* control, uint32_t event);
    // Joins the service's queue in the current match mode; the mode buttons
    // are disabled while queued. 0 when the service refused ("FindMatchBtn"
    // enabled again).
    int QuickStartGame();
    // The service's matchmaking callback: the status text from its last
    // response of kind 14 (BuildMatchmakingText); a code 0 answer naming a
    // server becomes the server address.
    static void OnMatchmakingResponse(uint32_t playersInQueue);
    // The status text of a matchmaking answer (code, its XML, the players
    // in the queue); for code 0 the server it names, when it names one.
    static std::string BuildMatchmakingText(uint32_t code, const char* xml, uint32_t playersInQueue,
                                            std::string* serverHostOut, uint32_t* serverPortOut);
    // "QuickMatchStatus" := the "MultiplayerClient" text of the key.
    int SetQuickMatchStatus(const char* key);
    // Matchmaking made a game: a player who is not host connects to its
    // server; the host sets it up (map, online map settings) and asks its
    // host token. Game thread.
    int JoinMatchedGame();
    int OnHostedGameReady();
    // The settings an online game's world is generated with, on the game
    // context's map settings, for the map. 0 without a map or settings.
    int ApplyOnlineMapSettings(CMultiplayerMapData* map);
    int IsInQuickMatchQueue() const { return m_InQuickMatchQueue.load(); }

    // The background refresh of the game-server list: started anew (the
    // engine started as a client when it is not), stopped, or asked to
    // refresh on its next pass.
    void StartServerListRefresh();
    void StopServerListRefresh();
    void RefreshServerListNow();
    int IsServerListRefreshing();
    // Copies of the refreshed servers, each with one reference for the
    // caller; empty while no refresh runs.
    std::vector<CServerData*> CopyRefreshedServers();
    // Pings every available server of the list with the query text.
    void PingServers(const std::vector<CServerData*>& list, const char* text);
    // A game server's version answer (engine thread) for the refresh.
    void UpdateRefreshedServer(const SystemAddress& sender, const SVersionPongInfo& info, bool available);

    // ===================================================================
    // Chat and the service's user-level features (MultiplayerClientChat.cpp,
    // MultiplayerClientServices.cpp, MultiplayerClientCrashUpload.cpp)
    // ===================================================================

    // The lobby channel "#orvane_lobby": the game list switches to it when
    // it is shown and leaves it when it is hidden. 1 when the service took it.
    int SwitchLobbyChannel();
    int LeaveLobbyChannel();
    int IsInLobbyChannel() const { return m_InLobbyChannel.load(); }
    // The service library's chat callbacks (its event thread). A lobby line
    // is kept for the game list only while the game list is shown (it is in
    // the lobby channel) and the text is not empty; the user list is handed
    // back at once (it is not shown).
    static void OnLobbyChatMessage(const char* channel, const char* user, const char* text);
    static void OnLobbyChatUserList(const char* channel, uint32_t count, SQLNChatUser* list);
    static void FreeChatUserList(uint32_t count, SQLNChatUser* list);
    // Game thread: what came since the last call, oldest first, under the
    // chat lock. TakeChatLines: the game server's lines (MP_MSG_LOBBY_CHAT_MSG
    // 111 or MP_MSG_GAME_CHAT 112, text) for the chat windows;
    // TakeLobbyChatLines: the lobby channel's, for the game list's chat view.
    // At most MAX_HELD_CHAT_LINES of each wait; older ones give way.
    std::vector<std::pair<uint32_t, std::string>> TakeChatLines();
    std::vector<SLobbyChatLine> TakeLobbyChatLines();
    static constexpr size_t MAX_HELD_CHAT_LINES = 256;

    // The title screen's question, once per user: when auto-login is off and
    // the user's registry value "AutoLoginPrompt" is missing or 0, queues the
    // CAutoLoginPrompt box (popup kind 61) and writes the value 1. 1 when
    // the box was queued.
    int ShowAutoLoginPrompt();
    // 0 without an internet connection (the service not reached). Otherwise
    // the update-check thread (made on first use) is woken unless a check is
    // pending or the update state is set; 1.
    int CheckForUpdate();
    // The update-check thread found no update: the next check may wake it.
    void OnUpdateCheckIdle() { m_UpdateCheckPending = 0; }
    int IsUpdateCheckPending() const { return m_UpdateCheckPending.load(); }
    // Only logged in: shows the service's dialog for the user's achievement
    // of that id, at most once per cached list (fetched on first use and
    // again for another user). 1 when the dialog was posted.
    int UnlockAchievement(uint32_t achievementId);

    // The crash reporter whose report hook Initialize sets (borrowed; it
    // outlives the client). Null, the default, is the shell's.
    void SetCrashReporter(CCrashReporter* reporter) { m_CrashReporter = reporter; }
    // The report hook (main thread, at the start after a crash): uploads the
    // archive the reporter made through the process-wide client.
    static void OnCrashReport(const SCrashRecord& exception, const char* archivePath, const char* timeText);
    // Fills the service's crash record (location from the dump's faulting
    // instruction, empty in no module; the exception's name; the system,
    // version and reporter texts) and uploads the archive at dumpPath whole.
    // 1 when the service took it; an archive that cannot be read is not sent.
    int OnUnhandledException(const SCrashRecord& exception, const char* dumpPath, const char* text);

    // ===================================================================
    // Packets and sending (MultiplayerClientPackets.cpp,
    // MultiplayerClientSend.cpp)
    // ===================================================================

    // IMPPacketHelper: 1 for an identifier of the client's table (the
    // ignored ones included), 0 otherwise. Engine thread.
    int HandlePacket(Packet* packet) override;
    // Identifier 255: 1 for a handled extended id.
    int HandleExtendedMessage(Packet* packet);
    // IGameEventTransport: a non-host's event to the host (SendEvent), and
    // the host's applied event to every remote player.
    HRESULT SendEventToHost(uint32_t targetID, const uint8_t* bytes, uint32_t length) override;
    // IGameEventTransport: on the host, an event it applied, to every
    // connected remote player as SEND_EVENT with them as recipients.
    // S_FALSE when none is connected.
    HRESULT ForwardEventToPlayers(uint32_t targetID, const uint8_t* bytes, uint32_t length) override;

    int SendEvent(uint32_t target, const uint8_t* bytes, uint32_t length);
    int SendLocalPlayerData();
    int SendPlayerDataXML();
    // Null: to every player as the server routes it.
    int SendGameDataXML(const uint32_t* recipient);
    int SendWorldSettings();
    int SendNewUnitType(CUnitType* type);
    int SendAvatarImage(uint32_t recipient);
    int SendAddAIPlayer(uint32_t id, int32_t ally, int32_t entity, int32_t champion);
    int SetPlayerReady(uint32_t serviceId, int32_t value);
    void UpdateStartButton();
    int AreAllPlayersReady();
    int HasOpposingTeams();
    // What UpdateStartButton decided last, for the lobby (issue 71).
    int IsStartControlEnabled() const { return m_StartControlEnabled.load(); }
    // Chat (27.110), server list (27.112), computer players and saved games
    // (27.113) as the packet handlers call them.
    int SendLobbyChatMessage(const std::string& text);
    // The road of a chat line: 0 the service's lobby channel (no game
    // server connected), MP_MSG_LOBBY_CHAT_MSG in the lobby, MP_MSG_GAME_CHAT
    // once the game started.
    static uint8_t GetChatMessageId(int connected, int started);
    void OnChatMessage(Packet* packet);
    void AddServer(const SystemAddress& address);
    void RemoveServer(const SystemAddress& address);
    // The body's "AIPlayer" record seated (an id already listed replaces
    // its entry, first removed from the service). 0 when the record does
    // not read.
    int OnAddAIPlayer(const SMPAddAIPlayerBody& body);
    // The "AIPlayer" record of the definition with the body's id, its team
    // (ally) and champion set, into body.record. 0 for an unknown id.
    int MakeAIPlayerRecord(SMPAddAIPlayerBody& body) const;
    void SetPendingSavedGame(const uint8_t* bytes, uint32_t length);
    int HasPendingSavedGame() const { return m_PendingSavedGameSet; }
    // The in-game save of an online game: a screenshot to
    // GetSaveScreenshotPath, the save's picture chosen (the local player's
    // crest when it has one, else the screenshot), then message 18 without
    // a body; the game server answers with the game's texts and save data.
    // The game thread's.
    int RequestSaveGameUpload();
    // 1 when this machine may save the shared game: the host saves it for
    // every player, as the turn-end autosave does.
    int CanSaveGame() const { return IsLocalHost(); }
    // "<user folder>/screenshots/<online game id>.png".
    std::string GetSaveScreenshotPath() const;
    // A received message 18: the save data and the picture
    // RequestSaveGameUpload chose (the screenshot without a request) saved
    // on the service as "%lu.Orvsav" (kind 2) and "%lu.png" (kind 5). 1
    // when the service took them.
    int SaveFailedGameOnService(COrvaneGameMsgHeader& header);
    // Games this client saved on the service so far. Any thread.
    uint32_t GetServiceSaveCount() const { return m_ServiceSaveCount.load(); }

    // Saved games on the service (MultiplayerClientSavedGames.cpp); the
    // screens' calls, game thread.
    // Lists every page (stopping at the first that fails, keeping what was
    // listed) and downloads their images; the number listed.
    int32_t RefreshSavedGameList();
    // Borrowed; valid until the next refresh.
    const std::vector<CMPSaveGameMsgData*>& GetSavedGames() const { return m_SavedGames; }
    // The service's result; the entry leaves the list.
    int DeleteSavedGame(CMPSaveGameMsgData* entry);
    // This player hosts the saved game: its online game, map and players;
    // the save data goes to GetLoadedSavedGamePath. 0 (the game left, the
    // service's message shown) on failure.
    int LoadSavedGame(CMPSaveGameMsgData* entry);
    // Where LoadSavedGame wrote the save data; empty when none.
    const std::string& GetLoadedSavedGamePath() const { return m_LoadedSavedGamePath; }
    // The turn's remaining time the main game screen shows, in whole
    // seconds; 0 when none is shown.
    int32_t GetTurnSecondsLeft() const { return m_TurnSecondsLeft.load(); }
    // The client's own list of game servers that answered (AddServer).
    size_t GetServerListCount() const;

private:
    // Lifecycle helpers.
    void ReadColors();
    void DeleteSharedFolderPacketLogs();
    int CreateEngine();
    void StopHostTokenThread();
    void EnableQuickMatchControls();
    void ResetServer();
    // Takes the thread out under m_ThreadLock; the caller stops, joins and
    // deletes it outside the lock.
    template <class TThread>
    TThread* TakeThread(TThread*& field);

    // Packets and sending helpers.
    void OnConnected(Packet* packet);
    void OnPlayerReady(Packet* packet);
    void OnPlayerData(Packet* packet, int withFaction);
    void OnPlayerReconnected(Packet* packet);
    void OnPlayerLeft(Packet* packet, int32_t reason);
    void OnConnectionAttemptFailed(Packet* packet);
    void OnConnectionLost(Packet* packet);
    void OnIncompatibleVersion(Packet* packet);
    void OnGameCancelled(Packet* packet);
    void OnStartGame(Packet* packet);
    void OnVersionPong(Packet* packet);
    void OnHostTokenReply(Packet* packet);
    void OnEndTurnTimeout(uint32_t milliseconds);
    // The one send path: the header (its recipients, build number, game id)
    // and the body already in the stream; traces the message. 1 when the
    // engine took it.
    int SendGameMessage(const CBitStream& stream, uint8_t messageId, int32_t extendedId,
                        const std::vector<uint32_t>& recipients);
    // The same from a header not yet written: the header (its body
    // included) for the identifier, then the body's bytes when given.
    int SendGameMessage(COrvaneGameMsgHeader& header, uint8_t messageId, int32_t extendedId, const CBitStream* body);
    // The service ids of the connected remote players (players lock).
    std::vector<uint32_t> GetConnectedRemoteIds() const;
    // A player-data message (129, 130, kind 1) read into the remote record
    // of its player, created when missing; answerNewcomer sends the avatar
    // and, on the host, the game data to that player. 0 when the message
    // was cut short or is not another player's own record.
    int ReadPlayerDataMessage(Packet* packet, int answerNewcomer, int withFaction);
    // Whether the stamped sender of a message only the host sends is the
    // host (on the host: itself); 0 with an "ERROR: " line naming what.
    int IsFromHost(const COrvaneGameMsgHeader& header, const char* what) const;
    // Quick match, host: every computer player of the service's game data.
    void SendQuickMatchComputerPlayers();
    // A received game event (SEND_EVENT) checked against its stamped sender
    // and handed to the event centre on the game thread.
    void OnGameEvent(COrvaneGameMsgHeader& header);
    // Queues a received game event for the game thread, which applies it
    // once this machine's world is ready (SetGameReady). A turn state
    // (turnState true) waits in the same queue, so it is taken after the
    // events sent before it and before those sent after.
    void HoldGameEvent(uint32_t sender, uint32_t target, const uint8_t* bytes, uint32_t length,
                       bool turnState = false);
    // A received turn state (ORVANE_MP_MSG_TURN_STATE) checked and held.
    void OnTurnState(COrvaneGameMsgHeader& header);
    // Game thread: writes the host's saved game into this machine's saves
    // folder and starts loading it; the events after it wait for the loaded
    // world. 1 when the load began.
    int TakeTurnState(const std::vector<uint8_t>& bytes);
    // Game thread, once the loaded world is made: the turn state is this
    // machine's game.
    void FinishTurnState();
    // 1 when the service names the player as the game's host, or names no
    // host at all (no game on the service, or no service).
    int IsServiceHost(uint32_t serviceId);
    // The host the service names for the current game; 0 for none (no game
    // on the service, or no service). Takes the service lock.
    uint32_t GetServiceHostId() const;
    void OnNewUnitType(COrvaneGameMsgHeader& header);
    void OnAvatarImage(COrvaneGameMsgHeader& header);
    void OnGameDataXML(COrvaneGameMsgHeader& header);
    void OnPlayerDataXML(COrvaneGameMsgHeader& header);
    // A peer's faction file for the record of serviceId, read on the game
    // thread; the record takes the faction named factionName when it loads.
    void ApplyPeerFaction(uint32_t serviceId, const std::string& factionName, std::vector<uint8_t> file);

public:
    // ===================================================================
    // Games and players (MultiplayerClientGames.cpp,
    // MultiplayerClientPlayers.cpp)
    // ===================================================================

    int CreateGame();
    // Appends referenced entries; returns the count appended.
    int32_t RefreshGameList(std::vector<CAvailableGameMsgData*>& listOut);
    int JoinGame(CAvailableGameMsgData* entry);
    int CanJoinGame(const CAvailableGameMsgData* entry) const;
    int StartHostedGame();
    int QuitGame(int keepScreen);
    int CancelGame();
    int KickPlayer(uint32_t serviceId, int notify, uint32_t reason);
    int ChangeMaxPlayers(int up);
    int UpdateMapProperties();
    int UpdateGameResultProperties(CPlayer* player);
    int PostCompletedGame();

    int SetAllyID(int32_t ally);
    int ChooseSovereign(const char* name);
    int SetLocalFaction(const CFactionConfig* faction);
    int SendLocalFaction();
    void GetLocalMatchIdentity(int32_t& teamOut, int32_t& entityOut, int32_t& championOut);
    int32_t FindFreeTeamNumber();

    void BindPlayer(CPlayer* player);
    // Before a saved game's definitions replace the running ones: the
    // records' players of their own (which hold definitions) are deleted;
    // the load binds the records to the loaded world's players.
    void DropPlaceholderPlayers();
    int IsPlayerConnected(const CPlayer* player) const;
    uint32_t GetServiceIdByPlayerIndex(int32_t index) const;
    int SetPlayerIndex(uint32_t serviceId, int32_t index);
    void ForEachPlayer(IMultiplayerPlayerDataFunctorHelper* functor);
    int ReadPlayersFromArchive(CSaveArchive* archive);
    int SendGameLoaded(int32_t state);
    // Computer players (the lobby's slots): appended with a reference under
    // the computer players lock; RemoveAIPlayer on a non-host with notify
    // refuses.
    void AddComputerPlayer(CAIPlayerData* player);
    int RemoveAIPlayer(uint32_t id, int notify);
    // The game's order of its human players, the same on every machine:
    // the host first, then the others by service id ascending; the local
    // record and the connected remote records get firstIndex, firstIndex + 1,
    // ... (disconnected ones -1). Returns how many got an index.
    int32_t AssignPlayerIndexes(int32_t firstIndex);
    // This machine's world of the game is made (1) or gone (0, which drops
    // the game events still waiting). Received game events wait until it is
    // ready; ApplyHeldGameEvents (game thread) applies them in the order
    // they came and returns how many were applied.
    void SetGameReady(int ready);
    int IsGameReady() const { return m_GameReady.load(); }
    size_t ApplyHeldGameEvents();
    size_t GetHeldGameEventCount() const;

    // ===================================================================
    // The host's state of each turn (MultiplayerClientTurnState.cpp)
    // ===================================================================
    // Only the host runs the turn steps, the computer players and every
    // decision that draws a random number; the others would drift apart
    // from it turn by turn. So when a turn starts (and once the game's
    // first turn is set up) the host saves its game and sends it
    // (ORVANE_MP_MSG_TURN_STATE); every other player loads it in place of
    // its own, in the order of the events around it, and plays the turn on
    // the host's state. Game thread.
    //
    // Host: saves the running game into "Multiplayer/HostTurn" of the saves
    // folder and sends it to the connected players. 1 when sent.
    int SendTurnState();
    // Not the host: 1 once the host's state of a turn has been taken and no
    // other is being loaded, which is when this player's game is the
    // host's and may be played; the host: 1.
    int IsPlayingHostState() const;
    // Turn states taken so far (not the host).
    uint32_t GetTurnStatesTaken() const { return m_TurnStatesTaken.load(); }
    // 1 while a turn state of the host is being loaded: the loaded game's
    // network player records are the host's copies, which the live records
    // of this machine do not take.
    int IsTakingTurnState() const { return m_TakingTurnState.load(); }

private:
    // Games and players helpers (mpgames adds its own here).
    // A player property on the service for the service id (0: the user);
    // call under the service lock.
    int UpdatePlayerProperty(uint32_t serviceId, const char* name, int32_t value);
    // A faction the player made: it travels with its file.
    static bool IsUserMadeFaction(const CFactionConfig* faction);

    // ===================================================================
    // Fields (declaration order of the Parts)
    // ===================================================================

    std::string m_UserName;
    std::string m_Password;                       // never logged
    std::string m_UserNick;
    CMultiplayerEngine* m_Engine = nullptr;       // owned
    CPlayerMPData* m_LocalRecord = nullptr;       // owned; record lock
    std::vector<CPlayerMPData*> m_RemotePlayers;  // owned; players lock
    std::vector<CAIPlayerData*> m_ComputerPlayers;   // referenced; computer players lock
    CRecursiveLock* m_RecordLock = nullptr;
    CRecursiveLock* m_PlayersLock = nullptr;
    CRecursiveLock* m_ComputerPlayersLock = nullptr;
    std::atomic<int32_t> m_Initialized{0};
    std::atomic<int32_t> m_GameStarted{0};
    std::string m_PresetGameName;
    std::string m_ServerHost;
    uint32_t m_ServerPort = DEFAULT_SERVER_PORT;
    SystemAddress m_ServerAddress = UNASSIGNED_SYSTEM_ADDRESS;
    CThreadWaitingForHostTokenHelper* m_HostTokenThread = nullptr;   // owned
    CThreadRefreshServerList* m_ServerListThread = nullptr;          // owned
    CThreadUpdateGame* m_GameUpdateThread = nullptr;                 // owned
    CRecursiveLock* m_ServiceLock = nullptr;
    std::atomic<int32_t> m_AutoLogin{0};
    std::atomic<int32_t> m_LoggedIn{0};
    CThreadLoginHelper* m_LoginThread = nullptr;                     // owned
    std::atomic<int32_t> m_UpdateCheckPending{0};
    std::atomic<int32_t> m_UpdateCheckState{0};
    CThreadUpdateCheckHelper* m_UpdateCheckThread = nullptr;         // owned
    std::vector<CServerData*> m_ServerList;                          // referenced
    CAvailableGameMsgData* m_CurrentGameEntry = nullptr;             // referenced
    std::atomic<int32_t> m_MaxPlayers{1};
    std::atomic<int32_t> m_QuickMatch{1};
    std::atomic<int32_t> m_MatchMode{MATCH_MODE_ONE_AGAINST_ONE};
    int32_t m_ServerOverride = 0;
    std::string m_ServerOverrideHost;
    uint32_t m_ServerOverridePort = 0;
    CRecursiveLock* m_OverlayLock = nullptr;
    int32_t m_QuickMatchScreenShown = 0;
    uint8_t* m_PendingSavedGame = nullptr;        // owned (new[])
    uint32_t m_PendingSavedGameLength = 0;
    int32_t m_PendingSavedGameSet = 0;
    std::vector<SMultiplayerColor> m_Colors;
    uint32_t m_AchievementsUserId = 0;
    uint32_t m_AchievementCount = 0;
    SQLNAchievement* m_Achievements = nullptr;    // the service's; freed through it
    CRecursiveLock* m_ChatLock = nullptr;
    std::list<std::pair<uint32_t, std::string>> m_ChatLines;   // chat lock
    std::vector<CMPSaveGameMsgData*> m_SavedGames;             // referenced
    uint32_t m_SavedGameCount = 0;
    CThreadDownloadFileHelper* m_ImageDownloadThread = nullptr;      // owned
    CMPSaveGameMsgData* m_SavedGameBeingLoaded = nullptr;            // referenced
    std::atomic<int32_t> m_LoadingSavedGame{0};

    // Our own beside the Parts' fields.
    std::string m_DataFolder;
    std::string m_ChatLogPath;
    // Guards the worker-thread pointers (not the threads' work): a thread is
    // taken out under it and joined outside it, so a thread's own call that
    // reaches the same pointer never waits for itself.
    std::mutex m_ThreadLock;
    // Guards the server host text, port and address.
    mutable std::mutex m_ServerLock;
    std::atomic<int32_t> m_WaitingForHostToken{0};
    // Received game events waiting for this machine's world (HoldGameEvent).
    struct SHeldGameEvent
    {
        uint32_t sender = 0;   // the service id the game server stamped
        uint32_t target = 0;
        std::vector<uint8_t> bytes;
        bool turnState = false;   // the bytes are a saved game of the host
    };
    static constexpr size_t MAX_HELD_GAME_EVENTS = 4096;
    std::atomic<int> m_TakingTurnState{0};
    std::atomic<uint32_t> m_TurnStatesTaken{0};
    int32_t m_TurnBeforeTurnState = 0;   // game thread
    std::chrono::steady_clock::time_point m_TurnStateStart;   // game thread, for the log
    mutable std::mutex m_HeldEventsLock;
    std::deque<SHeldGameEvent> m_HeldEvents;   // guarded by m_HeldEventsLock
    std::atomic<int> m_GameReady{0};
    uint32_t m_HostTokenWaitMs = HOST_TOKEN_WAIT_MS;
    SystemAddress m_HostTokenAddress = UNASSIGNED_SYSTEM_ADDRESS;   // where the token was asked
    std::atomic<int32_t> m_State{int32_t(EMPClientState::CONSTRUCTED)};   // last traced
    std::atomic<int32_t> m_LobbyPlayerListDirty{0};
    std::atomic<int32_t> m_LobbyWorldSettingsDirty{0};
    std::atomic<int32_t> m_TitleScreenDirty{0};
    std::atomic<int32_t> m_TurnSecondsLeft{0};
    std::atomic<int32_t> m_StartControlEnabled{0};
    std::atomic<int32_t> m_InQuickMatchQueue{0};
    std::string m_LoadedSavedGamePath;   // game thread
    std::atomic<uint32_t> m_ServiceSaveCount{0};
    std::string m_SaveImagePath;   // service lock: the picture of the next save
    std::atomic<int32_t> m_InLobbyChannel{0};
    std::vector<SLobbyChatLine> m_LobbyChatLines;   // chat lock
    CCrashReporter* m_CrashReporter = nullptr;      // borrowed; null: the shell's
    mutable std::mutex m_ServerListLock;   // guards m_ServerList
};

// The process-wide client: the first one constructed; null before it and
// after it is deleted.
CMultiplayerClient* GetMultiplayerClient();

// The allegiance rule of the service's match identity: Kingdom 1 and 6,
// Empire 2 and 12, none 0 and 0; a faction's own "EntityID" wins.
void GetFactionMatchIdentity(const CFactionConfig* faction, int32_t& team, int32_t& entity);

// The world's question: a client exists and the player is not connected.
bool IsPlayerDisconnected(const CPlayer* player);
