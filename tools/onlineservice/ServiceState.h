#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <json/value.h>

// The local online service's whole state: the accounts of the accounts file,
// one session per client connection, the online games with their players and
// properties, the quick-match queue, chat channels, saved games,
// achievements, downloads and crash uploads. It answers one request object
// at a time (platform/online/PROTOCOL.md) and names the events to push.
// Passwords of users and games are compared here and never answered; the
// service key is never written anywhere.
//
// Threads: any thread; every member is guarded by m_Lock.
class CServiceState
{
public:
    // Response codes beside those the client tells apart (0, 38, 57).
    enum EServiceCode : uint32_t
    {
        CODE_OK = 0,
        CODE_BAD_REQUEST = 1,
        CODE_NOT_LOGGED_IN = 2,
        CODE_BAD_LOGIN = 7,
        CODE_WRONG_GAME_PASSWORD = 38,
        CODE_NO_SUCH_GAME = 39,
        CODE_GAME_FULL = 40,
        CODE_NOT_HOST = 41,
        CODE_NOT_IN_GAME = 42,
        CODE_NOT_FOUND = 43,
        CODE_QUEUE_FORMING = 57,
    };

    // A line to push to one session.
    struct SPush
    {
        uint32_t session = 0;
        Json::Value line;
    };

    CServiceState();

    // Reads the accounts file's text ("users", "games", "matchmaking",
    // "achievements", "downloads"); false with *error set when it is not
    // such a file. Called before any session opens. Saved games come only
    // from SaveGame calls.
    bool LoadAccounts(const std::string& text, std::string* error);
    // The key every client must say in "Hello".
    void SetKey(const std::string& key);
    // The game server every game names ("host", port).
    void SetGameServer(const std::string& host, uint32_t port);
    // Where crash uploads are written; empty: a folder below the system's
    // temporary folder, made on the first upload.
    void SetUploadFolder(const std::string& folder);
    std::string GetUploadFolder() const;

    // One line on stdout per log-in, game change and match, and a
    // "WARNING: " line on stderr per call refused for want of the right to
    // make it (off by default: in-process tests stay quiet; the program
    // turns it on).
    void SetLogging(bool on);

    uint32_t OpenSession();
    // The session's games and queue forget it (a host that goes leaves its
    // game without a host until another player replaces it).
    void CloseSession(uint32_t session, std::vector<SPush>* pushes);

    // One request; the reply carries the request's id. *close is set when
    // the connection must be closed after the reply (a refused hello).
    Json::Value Handle(uint32_t session, const Json::Value& request, std::vector<SPush>* pushes, bool* close);

    // The game's data as the client reads it ("Game"/"GameInfo",
    // "Players"/"Player"); empty for an unknown game.
    std::string GetGameXml(uint32_t gameId) const;

private:
    struct SAccount
    {
        std::string user;
        std::string password;
        std::string nick;
        uint32_t playerId = 0;
        uint32_t league = 0;
        uint32_t rank = 0;
        std::string avatar;                   // download source name of the avatar, may be empty
    };

    struct SPlayer
    {
        uint32_t playerId = 0;
        std::string name;
        uint32_t teamId = 0;
        uint32_t factionId = 0;
        uint32_t league = 0;
        uint32_t allyId = 0;
        uint32_t champion = 0;
        uint32_t rank = 0;
        bool ai = false;
        bool connected = false;
        std::map<std::string, std::string> properties;   // the rest, as texts
    };

    struct SGame
    {
        uint32_t gameId = 0;
        std::string name;
        std::string password;                 // never answered
        std::string mapName;
        uint32_t mapId = 0;
        std::string version;
        uint32_t creatorId = 0;
        uint32_t hostId = 0;                  // 0: no host until one replaces it
        uint32_t maxPlayers = 1;
        uint32_t listValue = 1;
        uint32_t teamId = 0;
        uint32_t entityId = 0;
        std::string serverHost;
        uint32_t serverPort = 0;
        uint32_t state = 0;                   // 2: resumed from a saved game
        bool started = false;
        bool completed = false;
        bool quickMatch = false;
        std::vector<SPlayer> players;         // humans and computer players
        std::map<std::string, std::string> properties;
    };

    struct SQueued
    {
        uint32_t session = 0;
        uint32_t entityId = 0;
        uint32_t teamId = 0;
        uint32_t champion = 0;
    };

    // Who may make a call (the rights table beside the call table in
    // ServiceState.cpp). "The game" is the caller's current game; a refusal
    // changes nothing.
    enum ERight
    {
        RIGHT_GREETED,        // after Hello, logged in or not
        RIGHT_LOGGED_IN,
        RIGHT_MEMBER,         // a player of the game
        RIGHT_HOST,           // the game's host
        RIGHT_HOST_OR_RESULT, // the game's host; a player only for the game's result (IsGameResult)
        RIGHT_HOST_OR_SELF,   // a player for its own record ("playerId", 0 the caller); the host for any
        RIGHT_HOST_IF_GONE,   // a player, only while no session of the game's host is in it
        RIGHT_HOST_IN_GAME,   // logged in; inside a game only its host
        RIGHT_SAVE_PLAYER,    // the save "gameId" names: the user who saved it or a player of its game
        RIGHT_SAVER,          // the save "gameId" names: the user who saved it
        RIGHT_FILE_READER,    // logged in; a saved game's file ("GAMEID/FILE") only for the save's players
    };

    struct SSavedGame
    {
        uint32_t gameId = 0;
        uint32_t ownerId = 0;                 // the user who saved it
        std::string name;
        std::string first;
        std::string second;
        uint32_t value = 0;
        Json::Value attachments;              // array of {kind, source, file, value, bytes (base64)}
        std::vector<SPlayer> players;
    };

    struct SSession
    {
        uint32_t id = 0;
        bool greeted = false;
        int32_t account = -1;                 // index into m_Accounts
        int32_t lastAccount = -1;             // for AutoLogin
        uint32_t gameId = 0;
        uint32_t queueMode = 0;               // 0: not queued
        std::set<std::string> channels;
        std::string chatName;
    };

    bool LoadAccountsChecked(const std::string& text, std::string* error);
    Json::Value HandleChecked(SSession& session, const std::string& call, uint32_t id, const Json::Value& request,
                              std::vector<SPush>* pushes, bool* close);

    using Handler = Json::Value (CServiceState::*)(SSession&, uint32_t, const Json::Value&, std::vector<SPush>*);
    // For a call a player repeats after the host made it (the client tells
    // the service what the game server told every player): true when the
    // game already holds what the call asks, which is then answered ok.
    using AlreadyHolds = bool (CServiceState::*)(const SGame&, const Json::Value&) const;

    struct SCall
    {
        Handler handler = nullptr;
        ERight right = RIGHT_LOGGED_IN;
        AlreadyHolds holds = nullptr;
    };

    // The refusal of a call the session may not make: code 0 when it may.
    struct SRefusal
    {
        uint32_t code = CODE_OK;
        std::string message;                  // the reply's
        std::string why;                      // the warning line's
    };
    SRefusal RefusalOf(const SSession& session, ERight right, const Json::Value& request) const;
    bool MayReachPlayer(const SSession& session, const SGame& game, const Json::Value& request) const;
    bool HostPresent(const SGame& game) const;
    // The one game property every player's client reports at the game's
    // end: "VictoryCondition" 1, the game won.
    static bool IsGameResult(const Json::Value& request);
    const SSavedGame* SaveOfFile(const std::string& source) const;
    static bool SaveBelongsTo(const SSavedGame& save, uint32_t user);
    bool StartedAlready(const SGame& game, const Json::Value& request) const;
    bool PlayerGoneAlready(const SGame& game, const Json::Value& request) const;
    bool ConnectedAlready(const SGame& game, const Json::Value& request) const;

    Json::Value OnLogin(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnAutoLogin(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnLogout(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnCreateGame(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnJoinGame(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnListGames(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnGetGame(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnUpdateGameData(SSession& session, uint32_t id, const Json::Value& request,
                                 std::vector<SPush>* pushes);
    Json::Value OnUpdateGame(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnUpdateFrequency(SSession& session, uint32_t id, const Json::Value& request,
                                  std::vector<SPush>* pushes);
    Json::Value OnStartGame(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnQuitGame(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnCancelGame(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnPostCompletedGame(SSession& session, uint32_t id, const Json::Value& request,
                                    std::vector<SPush>* pushes);
    Json::Value OnReplaceHost(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnIsHost(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnKickPlayer(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnSetGameProperty(SSession& session, uint32_t id, const Json::Value& request,
                                  std::vector<SPush>* pushes);
    Json::Value OnSetPlayerProperty(SSession& session, uint32_t id, const Json::Value& request,
                                    std::vector<SPush>* pushes);
    Json::Value OnGetGameXml(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnGetPlayerXml(SSession& session, uint32_t id, const Json::Value& request,
                               std::vector<SPush>* pushes);
    Json::Value OnUpdateGameFromXml(SSession& session, uint32_t id, const Json::Value& request,
                                    std::vector<SPush>* pushes);
    Json::Value OnUpdatePlayerFromXml(SSession& session, uint32_t id, const Json::Value& request,
                                      std::vector<SPush>* pushes);
    Json::Value OnGetPlayer(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnListPlayers(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnSetPlayerConnected(SSession& session, uint32_t id, const Json::Value& request,
                                     std::vector<SPush>* pushes);
    Json::Value OnRemovePlayer(SSession& session, uint32_t id, const Json::Value& request,
                               std::vector<SPush>* pushes);
    Json::Value OnAddAIPlayer(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnRemoveAIPlayer(SSession& session, uint32_t id, const Json::Value& request,
                                 std::vector<SPush>* pushes);
    Json::Value OnQuickStart(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnExitQueue(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnMatchReady(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnListSavedGames(SSession& session, uint32_t id, const Json::Value& request,
                                 std::vector<SPush>* pushes);
    Json::Value OnLoadGame(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnSaveGame(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnDeleteSavedGame(SSession& session, uint32_t id, const Json::Value& request,
                                  std::vector<SPush>* pushes);
    Json::Value OnChatJoin(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnChatLeave(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnChatSend(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnChatName(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnListAchievements(SSession& session, uint32_t id, const Json::Value& request,
                                   std::vector<SPush>* pushes);
    Json::Value OnPostAchievement(SSession& session, uint32_t id, const Json::Value& request,
                                  std::vector<SPush>* pushes);
    Json::Value OnDownload(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);
    Json::Value OnUploadCrash(SSession& session, uint32_t id, const Json::Value& request, std::vector<SPush>* pushes);

    static const std::map<std::string, SCall>& Calls();
    __attribute__((format(printf, 2, 3))) void LogLine(const char* format, ...) const;
    void WarnRefused(const SSession& session, const std::string& call, const std::string& why) const;

    const SAccount* AccountOf(const SSession& session) const;
    uint32_t UserIdOf(const SSession& session) const;
    SGame* GameOf(const SSession& session);
    // Humans only: computer players' ids are their own numbering.
    SPlayer* FindPlayer(SGame& game, uint32_t playerId);
    const SPlayer* FindPlayer(const SGame& game, uint32_t playerId) const;
    // A human of that id, else a computer player of that id.
    const SPlayer* FindAnyPlayer(const SGame& game, uint32_t playerId) const;
    bool IsHostOf(const SSession& session, const SGame& game) const;
    // Takes the session's user out of its game; the game goes when no human
    // is left in it.
    void LeaveCurrentGame(SSession& session, std::vector<SPush>* pushes);
    void EndGame(uint32_t gameId, std::vector<SPush>* pushes);
    // "GameDataUpdated" with the kind to every session in the game but one.
    void PushGameChanged(const SGame& game, uint32_t kind, uint32_t exceptSession, std::vector<SPush>* pushes);
    void RemoveFromQueue(uint32_t session);
    void FormMatches(uint32_t mode, std::vector<SPush>* pushes);
    std::string MatchmakingMessage(uint32_t code, uint32_t mode, const SGame* game) const;
    void PushChatUsers(const std::string& channel, std::vector<SPush>* pushes) const;

    Json::Value GameToJson(const SGame& game) const;
    static Json::Value PlayerToJson(const SPlayer& player);
    std::string GameXml(const SGame& game) const;
    static std::string PlayerXml(const SPlayer& player);
    static void SetGameProperty(SGame& game, const std::string& name, const std::string& value);
    static void SetPlayerProperty(SPlayer& player, const std::string& name, const std::string& value);

    mutable std::mutex m_Lock;
    bool m_Logging = false;
    std::string m_Key;
    std::string m_ServerHost = "127.0.0.1";
    uint32_t m_ServerPort = 6112;
    std::string m_UploadFolder;
    uint32_t m_UploadCount = 0;
    std::vector<SAccount> m_Accounts;
    std::map<uint32_t, SSession> m_Sessions;
    uint32_t m_NextSession = 1;
    std::map<uint32_t, SGame> m_Games;
    uint32_t m_NextGameId = 1;
    std::map<uint32_t, std::vector<SQueued>> m_Queues;   // by match mode, in arrival order
    std::map<uint32_t, std::string> m_MatchmakingTexts;  // by code, from the accounts file
    std::map<uint32_t, SSavedGame> m_SavedGames;   // by id: the saved online game's, else one of m_NextGameId
    std::map<uint32_t, Json::Value> m_Achievements;       // by player id: array of {id, name, posted}
    std::map<std::string, std::string> m_Downloads;       // source name -> base64 bytes
};
