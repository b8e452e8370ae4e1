/*
 * Carries out the script's online commands through the multiplayer client and prints the client's
 * messages and state changes as "mp: ..." lines. Run starts a command and returns at once; what
 * takes time is left as a wait (a client state, a player's ended turn, or a wait of the lobby,
 * game list or online games helper), and IsWaitOver has to be polled until it returns true.
 * Create, Join and Start set such a wait, and the hosted game is really started from inside
 * IsWaitOver. Update is polled beside it and begins the world once, when the client reaches its
 * started state. Failures come back as text in errorOut. The trace callback is a free function, so
 * it tells the waits about the sent join request through the file-level s_JoinRequestSent.
 */
#include "ShellMultiplayer.h"
#include "ShellLobby.h"
#include "ShellScript.h"
#include "../autoplay/ScriptOrders.h"

#include "engine/Core/Hash.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Multiplayer/BitStreamFields.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "game/City/City.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/UnitTypeSharing.h"
#include "game/Events/EventRegistrationTable.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/World/World.h"
#include "game/multiplayer/AvailableGameMsgData.h"
#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerMapData.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "game/multiplayer/MultiplayerTrace.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{
// Held while a finished trace line is written, so that lines traced from different threads do not
// mix.
std::mutex s_TraceLock;
// The client's connection handling is over once it asked the others for
// their data (MP_MSG_JOIN_GAME_REQUEST, its last message on connecting): a
// ready flag set before it would be reset.
std::atomic<bool> s_JoinRequestSent{false};
// How long a started game may wait for its world settings.
constexpr std::chrono::seconds WORLD_SETTINGS_WAIT{10};

// A null list and an empty one both print as "[]"; the ids 3 and 5 print as "[3,5]".
std::string IdList(const std::vector<uint32_t>* ids)
{
    std::string text = "[";
    if (ids != nullptr) {
        for (size_t i = 0; i < ids->size(); ++i) {
            text += (i > 0 ? "," : "") + std::to_string((*ids)[i]);
        }
    }
    return text + "]";
}

// extendedId counts only when the message is MP_MSG_EXTENDED, whose kinds have a name table of
// their own; for other messages it is ignored.
std::string MessageName(uint8_t messageId, int32_t extendedId)
{
    std::string name;
    if (messageId == MP_MSG_EXTENDED) {
        GetMPMessageKindName(uint32_t(extendedId), name);
    } else {
        CMultiplayerEngine::GetMessageName(messageId, name);
    }
    return name;
}

// A received game message names its sender in the header's reserved word
// (the game server's stamp); raw and transport messages have none.
std::string ReceivedFrom(const SMPTraceLine& line)
{
    if (line.bytes == nullptr || line.byteCount == 0 || line.messageId < MP_MSG_REQUEST_AVERAGE_PING ||
        line.messageId == MP_MSG_VERSION_PONG || line.messageId == MP_MSG_RESPOND_HOST_TOKEN) {
        return std::string();
    }
    Packet view;
    view.length = line.byteCount;
    view.bitSize = line.byteCount * 8;
    // The view borrows the trace line's bytes and does not own them. Its pointer is cleared before
    // it goes out of scope, so that the packet's end cannot touch them. The header is read after
    // that, so this relies on the header not going back to view.data.
    view.data = const_cast<uint8_t*>(line.bytes);
    const COrvaneGameMsgHeader header(view);
    view.data = nullptr;
    return header.IsValid() ? " from " + std::to_string(header.GetReserved()) + " to " +
                                  IdList(&header.GetRecipients())
                            : std::string();
}

// A game event message's event, by its registered name: " Event_TrainUnit"
// (the type's id in hex for one the table does not know); empty for any
// other message or one cut short.
std::string EventOf(const SMPTraceLine& line)
{
    if (line.messageId != MP_MSG_EXTENDED || line.extendedId != ORVANE_MP_MSG_SEND_EVENT || line.bytes == nullptr) {
        return std::string();
    }
    Packet view;
    view.length = line.byteCount;
    view.bitSize = line.byteCount * 8;
    view.data = const_cast<uint8_t*>(line.bytes);
    COrvaneGameMsgHeader header(view);
    view.data = nullptr;
    // Target and bytes start as zero and null because the condition below stops at its first
    // failure: delete[] then gets either the blob ReadBlob allocated or null, which it ignores.
    uint32_t target = 0;
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    // The order of the reads is the message's layout: the target first, then the event as a blob
    // with its length. The blob must hold at least 4 bytes, since the type's id is taken from its
    // start.
    if (!header.IsValid() || !header.GetStream().Read(target) ||
        ReadBlob(header.GetStream(), &bytes, &length) == 0 || length < sizeof(uint32_t)) {
        delete[] bytes;
        return std::string();
    }
    uint32_t typeID = 0;
    // Copied rather than read through a cast pointer, as the blob is a plain byte array with no
    // promise of alignment for a uint32_t.
    std::memcpy(&typeID, bytes, sizeof(typeID));
    delete[] bytes;
    // An event's type id is the FNV-1 hash of its registered name, so the name is found by hashing
    // the table's names until one matches. The cost is a walk through the table for each traced
    // event.
    for (int32_t index = 0; index < EVENT_REGISTRATION_COUNT; ++index) {
        const SEventRegistration* row = GetEventRegistration(index);
        if (row != nullptr && HashFNV1(row->name) == typeID) {
            return std::string(" ") + row->name;
        }
    }
    char text[16];
    // A space, eight hex digits and the ending null take 10 of the 16 bytes; the id 0x1A2B gives "
    // 00001A2B".
    std::snprintf(text, sizeof(text), " %08X", typeID);
    return text;
}

// The callback the constructor installs. The text is put together before the lock is taken, so the
// lock covers just the printing.
void PrintTraceLine(const SMPTraceLine& line)
{
    std::string text;
    switch (line.direction) {
    case SMPTraceLine::TRACE_SEND:
        // Noted on sending, not on receiving: only this program's own request shows that its
        // connecting is done. IsWaitOver reads the flag before it accepts the "lobby" state.
        if (line.messageId == MP_MSG_JOIN_GAME_REQUEST) {
            s_JoinRequestSent = true;
        }
        text = "mp: send " + MessageName(line.messageId, line.extendedId) + " to " + IdList(line.recipients) +
               EventOf(line);
        break;
    case SMPTraceLine::TRACE_RECEIVE:
        text = "mp: recv " + MessageName(line.messageId, line.extendedId) + ReceivedFrom(line) + EventOf(line);
        break;
    case SMPTraceLine::TRACE_STATE:
        text = std::string("mp: state ") + (line.state != nullptr ? line.state : "?");
        break;
    }
    std::lock_guard<std::mutex> hold(s_TraceLock);
    std::printf("%s\n", text.c_str());
    // Flushed line by line, so that a program reading this output through a pipe sees a message
    // when it happens and not when the buffer fills.
    std::fflush(stdout);
}

// Joins the words from first up to, not including, end, with single spaces. An end beyond the
// words is cut to their count, so Join's words.size() - 1 gives an empty text even for no words,
// where it wraps to the largest size_t.
std::string JoinWords(const std::vector<std::string>& words, size_t first, size_t end)
{
    std::string text;
    for (size_t i = first; i < end && i < words.size(); ++i) {
        text += (i > first ? " " : "") + words[i];
    }
    return text;
}

const char* StateName()
{
    const CMultiplayerClient* client = GetMultiplayerClient();
    return client != nullptr ? CMultiplayerClient::GetStateName(client->GetState()) : "none";
}

// A sovereign the player may choose in the set-up lists, whose faction exists.
bool IsPickableSovereign(const CUnitType& type)
{
    if (type.IsSovereign() == 0 || type.GetHideInSetupLists() != 0 || type.GetFactionToLead().empty()) {
        return false;
    }
    SmartPtr<CFactionConfig> faction;
    // Attach takes over the reference the lookup returned, so the faction is released again when
    // this test is done.
    faction.Attach(FindFactionByName(type.GetFactionToLead().c_str()));
    return faction.Get() != nullptr;
}

// The set-up's last sovereign ([RaceSetup] "LastSovereign") when it fits,
// else the first of the list; null when none fits.
CUnitType* ChooseSovereignType()
{
    // The type returned still carries the reference its lookup gave, and the caller has to release
    // it; PrepareGame does so by attaching it to a holder. Types that are looked at and passed
    // over are released here.
    CPrefs* prefs = GetPrefs();
    const std::string last = prefs != nullptr ? prefs->GetString("RaceSetup", "LastSovereign", "") : "";
    if (!last.empty()) {
        CUnitType* type = FindUnitTypeByName(last.c_str());
        if (type != nullptr && IsPickableSovereign(*type)) {
            return type;
        }
        if (type != nullptr) {
            type->Release();
        }
    }
    for (int32_t index = 0; index < GetUnitTypeCount(); ++index) {
        CUnitType* type = GetUnitTypeByIndex(index);
        if (type != nullptr && IsPickableSovereign(*type)) {
            return type;
        }
        if (type != nullptr) {
            type->Release();
        }
    }
    return nullptr;
}

// Null, with errorOut set, when there is no world or no local player. The callers use the pointer
// without releasing it.
CPlayer* LocalPlayer(std::string& errorOut)
{
    CWorld* world = GetWorld();
    CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr) {
        errorOut = "there is no local player";
    }
    return local;
}

// Turns an order's result into the command's: true with a "posted" line, or false with the reason
// in errorOut. Posted means handed over, not yet carried out. reason has to stay a reference:
// callers fill it through PostScriptOrder in the same argument list, and a copy could be made
// before that call has run.
bool Posted(EScriptOrderResult result, const std::string& reason, const char* what, std::string& errorOut)
{
    if (result == SCRIPT_ORDER_POSTED) {
        std::printf("%s: posted\n", what);
        return true;
    }
    errorOut = std::string(what) + (result == SCRIPT_ORDER_REFUSED ? " refused: " + reason : " was not posted");
    return false;
}
} // namespace

// The names listed here need a branch in Run as well; one without it ends there as an unknown
// online command. The helpers' commands are asked for by their own tests, in the same way Run
// hands them on.
bool CShellMultiplayer::IsOnlineCommand(const std::string& name)
{
    static const char* const NAMES[] = {"login", "create", "join", "ready", "start",
                                        "wait",  "found",  "train", "design",
                                        "meet",  "waitended"};
    for (const char* known : NAMES) {
        if (name == known) {
            return true;
        }
    }
    return CShellLobby::IsLobbyCommand(name) || CShellGameList::IsGameListCommand(name) ||
           CShellOnlineGames::IsOnlineGamesCommand(name);
}

// The trace is one setting for the whole program and the destructor clears it, so only one of
// these objects should live at a time: the end of a second one would silence the first. A seed of
// 0 means that created games take their map seed from the time.
CShellMultiplayer::CShellMultiplayer(uint32_t seed) : m_Seed(seed)
{
    SetMultiplayerTrace(&PrintTraceLine);
}

CShellMultiplayer::~CShellMultiplayer()
{
    SetMultiplayerTrace(nullptr);
}

bool CShellMultiplayer::IsClientReady()
{
    const CMultiplayerClient* client = GetMultiplayerClient();
    return client != nullptr && client->IsInitialized() != 0;
}

// True means the command was accepted, not that its effect has come: after login, create, join,
// start, wait and waitended the caller polls IsWaitOver before it goes on. wait, train, design,
// meet and waitended read words[0] without a check, so the command must arrive with that word.
bool CShellMultiplayer::Run(const SScriptCommand& command, std::string& errorOut)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    if (client == nullptr || client->IsInitialized() == 0) {
        errorOut = "there is no multiplayer client";
        return false;
    }
    const std::string& name = command.name;
    if (name == "login") {
        return Login(command.words, errorOut);
    }
    if (name == "create") {
        return Create(JoinWords(command.words, 0, command.words.size()), errorOut);
    }
    if (name == "join") {
        return Join(command.words, errorOut);
    }
    if (name == "ready") {
        if (client->SetPlayerReady(client->GetLocalServiceId(), 1) == 0) {
            errorOut = "the local player could not be marked ready";
            return false;
        }
        std::printf("ready\n");
        return true;
    }
    if (name == "start") {
        return Start(errorOut);
    }
    if (name == "wait") {
        // The state's name is compared as text with StateName in IsWaitOver, so a script has to
        // spell it as the client's GetStateName does.
        m_WaitState = command.words[0];
        return true;
    }
    if (name == "found") {
        return Found(errorOut);
    }
    if (name == "train") {
        return Train(command.words[0], errorOut);
    }
    if (name == "design") {
        return Design(command.words[0], errorOut);
    }
    if (name == "meet") {
        return Meet(command.words[0], errorOut);
    }
    if (name == "waitended") {
        const int32_t player = std::atoi(command.words[0].c_str());
        if (GetWorld()->GetPlayer(player) == nullptr) {
            errorOut = "there is no player " + command.words[0];
            return false;
        }
        m_WaitEndedPlayer = player;
        return true;
    }
    if (CShellLobby::IsLobbyCommand(name)) {
        return m_Lobby.Run(command, errorOut);
    }
    if (CShellGameList::IsGameListCommand(name)) {
        return m_GameList.Run(command, errorOut);
    }
    if (CShellOnlineGames::IsOnlineGamesCommand(name)) {
        // A saved game's path reaches the caller through m_SavedGameToLoad, which
        // TakeSavedGameToLoad empties.
        return m_OnlineGames.Run(command, m_SavedGameToLoad, errorOut);
    }
    errorOut = "unknown online command " + name;
    return false;
}

// True when nothing is left to wait for, which includes a failed wait: the caller must look at
// errorOut as well. The helpers' waits come first, then the wait for a player's turn, then the one
// for a client state.
bool CShellMultiplayer::IsWaitOver(std::string& errorOut)
{
    if (!m_Lobby.IsWaitOver(errorOut)) {
        return false;
    }
    if (!m_GameList.IsWaitOver(errorOut)) {
        return false;
    }
    if (!m_OnlineGames.IsWaitOver(errorOut)) {
        return false;
    }
    // An error one of the helpers has set ends the wait here, before the remaining waits are
    // looked at.
    if (!errorOut.empty()) {
        return true;
    }
    if (!IsWaitEndedOver()) {
        return false;
    }
    if (m_WaitState.empty()) {
        return true;
    }
    // While the start is not yet enabled PressStartWhenEnabled returns true and the wait goes on;
    // false means that the start was pressed and failed, so "started" would not come.
    if (m_PendingStart && !PressStartWhenEnabled(errorOut)) {
        m_WaitState.clear();
        return true;
    }
    const std::string state = StateName();
    // "lobby" alone is not enough: the join request must have gone out too. Create and Join clear
    // the flag first, so that a request from an earlier game does not count for the new one.
    if (state == m_WaitState && (state != "lobby" || s_JoinRequestSent.load())) {
        std::printf("state %s\n", state.c_str());
        m_WaitState.clear();
        m_WaitLeftLogin = false;
        return true;
    }
    // A game attempt that fell back to "logged-in" (refused, no host token,
    // connection failed) ends the wait for the lobby or the start.
    if (state != "logged-in" && state != "logged-out") {
        // A join begins in "logged-in", so that state is no failure at first. Once another state
        // has been seen the flag is set, and a return to "logged-in" or "logged-out" then means
        // the attempt fell through. For example, logged-in, some other state, logged-in ends a
        // wait for "lobby" with an error at the third.
        m_WaitLeftLogin = true;
    } else if (m_WaitLeftLogin && (m_WaitState == "lobby" || m_WaitState == "started")) {
        errorOut = "the client fell back to " + state + " while waiting for " + m_WaitState;
        m_WaitState.clear();
        m_WaitLeftLogin = false;
        return true;
    }
    return false;
}

// Hands the path over once: the swap leaves the member empty, so the next call returns an empty
// text, which means no game to load.
std::string CShellMultiplayer::TakeSavedGameToLoad()
{
    std::string path;
    path.swap(m_SavedGameToLoad);
    return path;
}

// With no words the client logs in with the credentials it already has. A single word is refused,
// since it could be a user without a password.
bool CShellMultiplayer::Login(const std::vector<std::string>& words, std::string& errorOut)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    if (words.size() == 1) {
        errorOut = "login takes a user and a password, or neither";
        return false;
    }
    if (words.size() == 2) {
        client->SetLoginCredentials(words[0], words[1]);
    }
    if (client->Login() == 0) {
        errorOut = "the online service did not log the user in";
        return false;
    }
    m_WaitState = "logged-in";
    return true;
}

// Resets the game context and chooses the local sovereign and faction, for Create and Join alike.
// An empty map is Join's case: map, style and seed are left alone, as they come with the host's
// world settings.
bool CShellMultiplayer::PrepareGame(const std::string& map, std::string& errorOut)
{
    CGameContext& context = GetShellGameContext();
    context.SetGameType(IGameContext::GAME_NETWORKED);
    // The reset comes before the settings are fetched and filled in; after them it could undo what
    // was set.
    context.Reset(0, 0);
    CMapSettings* mapSettings = context.GetMapSettings();
    if (mapSettings == nullptr || context.GetGameSettings() == nullptr) {
        errorOut = "the game context has no map or game settings";
        return false;
    }
    if (!map.empty()) {
        SmartPtr<CMapType> type;
        type.Attach(GetMapTypeByIndex(0));
        if (type) {
            SmartPtr<CMapTypeStyleData> style;
            style.Attach(type->GetStyleByIndex(0));
            mapSettings->SetMapTypeAndStyle(type.Get(), style.Get());
        }
        mapSettings->SetMapFile(map.c_str(), 0);
        mapSettings->SetWorldName(map);
        // The map setting takes a signed number, so a seed above 2147483647 turns negative:
        // 4294967295 becomes -1. The bits are kept, so different seeds stay different.
        if (m_Seed != 0) {
            mapSettings->SetSeed(int32_t(m_Seed));
        } else {
            mapSettings->SetSeedFromTime();
        }
    }
    SmartPtr<CUnitType> sovereign;
    sovereign.Attach(ChooseSovereignType());
    if (!sovereign) {
        errorOut = "no sovereign to play";
        return false;
    }
    SmartPtr<CFactionConfig> faction;
    faction.Attach(FindFactionByName(sovereign->GetFactionToLead().c_str()));
    CMultiplayerClient* client = GetMultiplayerClient();
    client->SetLocalFaction(faction.Get());
    client->ChooseSovereign(sovereign->GetInternalName());
    std::printf("sovereign %s of %s\n", sovereign->GetInternalName(), sovereign->GetFactionToLead().c_str());
    return true;
}

bool CShellMultiplayer::Create(const std::string& map, std::string& errorOut)
{
    MapManager* maps = GetMapManager();
    CMultiplayerMapData* known = maps != nullptr ? maps->FindMap(map.c_str()) : nullptr;
    if (known == nullptr) {
        std::string names;
        // The names the map manager does have go into the error, so that a misspelt map in a
        // script can be put right from the message.
        for (CMultiplayerMapData* other : maps != nullptr ? maps->GetMaps() : std::vector<CMultiplayerMapData*>()) {
            names += " '" + std::string(other->GetInternalName()) + "'";
        }
        errorOut = "the map manager has no map '" + map + "' (it has" + (names.empty() ? " none" : names) + ")";
        return false;
    }
    // The lobby's player count control: as many places as the map has
    // (a map that names none takes two).
    const int32_t places = known->GetSupportedPlayers() > 1 ? known->GetSupportedPlayers() : 2;
    // The number of places is read before this, since the map's data may be gone once its
    // reference is given back.
    known->Release();
    if (!PrepareGame(map, errorOut)) {
        return false;
    }
    // The game is named after its map, so a guest's join finds it by the map's name.
    GetShellGameContext().SetGameName(map.c_str());
    s_JoinRequestSent = false;
    CMultiplayerClient* client = GetMultiplayerClient();
    // The custom games' list, not the quick match; the creator hosts.
    client->OpenCustomGameList();
    client->BecomeHost();
    if (client->CreateGame() == 0) {
        errorOut = "the game on " + map + " was not created";
        return false;
    }
    // Each call asks for one place more, so a map for 4 players takes three calls. The count
    // printed afterwards is the client's own, not the one asked for.
    for (int32_t more = 1; more < places; ++more) {
        client->ChangeMaxPlayers(1);
    }
    std::printf("game for %d players\n", int(client->GetMaxPlayers()));
    m_WaitState = "lobby";
    return true;
}

bool CShellMultiplayer::Join(const std::vector<std::string>& words, std::string& errorOut)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    client->OpenCustomGameList();
    // The games in the list are released at the end, and chosen points to one of them. That is why
    // the failures below set errorOut and run on to the release loop instead of returning early.
    std::vector<CAvailableGameMsgData*> games;
    client->RefreshGameList(games);
    // The whole line names the game, or all but its last word with the
    // password last.
    const std::string whole = JoinWords(words, 0, words.size());
    const std::string named = JoinWords(words, 0, words.size() - 1);
    CAvailableGameMsgData* chosen = nullptr;
    std::string password;
    // A game with the whole line as its name wins wherever it stands in the list. For "join My
    // Game secret", a game "My Game" is kept with the password "secret", but the search goes on,
    // and a later "My Game secret" replaces it and drops the password.
    for (CAvailableGameMsgData* game : games) {
        if (game->GetGameName() == whole) {
            chosen = game;
            password.clear();
            break;
        }
        if (words.size() > 1 && game->GetGameName() == named) {
            chosen = game;
            password = words.back();
        }
    }
    bool joined = false;
    if (chosen == nullptr) {
        errorOut = "no listed game '" + whole + "' (" + std::to_string(games.size()) + " listed)";
    } else if (!PrepareGame("", errorOut)) {
        // errorOut set
    } else {
        // Set after PrepareGame, which resets the context, and cleared as soon as JoinGame
        // returns, joined or not, so that the password does not stay behind for a later game.
        GetShellGameContext().SetGamePassword(password.c_str());
        // Cleared before JoinGame and not after it: the request may be sent while that call runs,
        // and clearing the flag later would lose it and leave the wait for the lobby hanging.
        s_JoinRequestSent = false;
        joined = client->JoinGame(chosen) != 0;
        GetShellGameContext().SetGamePassword("");
        if (!joined) {
            errorOut = "the service refused to join '" + chosen->GetGameName() + "'";
        }
    }
    for (CAvailableGameMsgData* game : games) {
        game->Release();
    }
    if (joined) {
        m_WaitState = "lobby";
    }
    return joined;
}

// Only notes the wish to start. IsWaitOver tries the start on its polls, so the command may come
// before the guests are ready.
bool CShellMultiplayer::Start(std::string& errorOut)
{
    if (GetMultiplayerClient()->IsLocalHost() == 0) {
        errorOut = "only the host starts the game";
        return false;
    }
    // The lobby's start control: pressed once it is enabled.
    m_PendingStart = true;
    m_WaitState = "started";
    return true;
}

// False only when the start was pressed and failed; true covers both "not enabled yet" and
// "pressed", and m_PendingStart tells them apart.
bool CShellMultiplayer::PressStartWhenEnabled(std::string& errorOut)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    if (client->AreAllPlayersReady() == 0 || client->HasOpposingTeams() == 0) {
        return true;
    }
    // Cleared before the attempt, so the start is pressed once, whether it succeeds or not.
    m_PendingStart = false;
    std::printf("start enabled\n");
    if (client->StartHostedGame() == 0) {
        errorOut = "the hosted game did not start";
        return false;
    }
    return true;
}

// Does nothing until the client has started and nothing again after the world was begun, so it can
// be called on each pass. False comes only from BeginWorld.
bool CShellMultiplayer::Update(std::string& errorOut)
{
    const CMultiplayerClient* client = GetMultiplayerClient();
    if (m_WorldBegun || client == nullptr || client->GetState() != EMPClientState::STARTED) {
        return true;
    }
    // The world settings that came before the start are applied on the game
    // thread: they may still be queued in the pass that sees the start.
    if (GetShellGameContext().GetMapFileName().empty()) {
        // A default time point means that the wait for the settings has not begun; the first pass
        // without a map sets it. When WORLD_SETTINGS_WAIT has passed, the code goes on to
        // BeginWorld, which reports the missing map.
        if (m_StartedWithoutMap == std::chrono::steady_clock::time_point()) {
            m_StartedWithoutMap = std::chrono::steady_clock::now();
        }
        if (std::chrono::steady_clock::now() - m_StartedWithoutMap < WORLD_SETTINGS_WAIT) {
            return true;
        }
    }
    // Set before the call, so that a failed BeginWorld is reported once and not tried again on the
    // next pass.
    m_WorldBegun = true;
    return BeginWorld(errorOut);
}

bool CShellMultiplayer::BeginWorld(std::string& errorOut)
{
    CGameContext& context = GetShellGameContext();
    // Update lets an empty map name through only after its wait ran out, so here it is an error
    // and no longer a matter of time.
    if (context.GetMapSettings() == nullptr || context.GetMapFileName().empty()) {
        errorOut = "the game started without a map in its world settings";
        return false;
    }
    context.SetGameType(IGameContext::GAME_NETWORKED);
    // Whether this program hosts is asked of the client now, so Create and Join need not pass it
    // on; the line below prints it back from the context.
    context.SetMultiplayerHost(GetMultiplayerClient()->IsLocalHost() != 0);
    std::printf("building the world on %s as %s\n", context.GetMapFileName().c_str(),
                context.IsHost() ? "host" : "guest");
    IGameStartScreens& screens = GetGameStartScreens();
    screens.QueuePopup(POPUP_GAME_START);
    screens.StartCreateWorldProcess();
    return true;
}

bool CShellMultiplayer::Found(std::string& errorOut)
{
    CPlayer* local = LocalPlayer(errorOut);
    if (local == nullptr) {
        return false;
    }
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(local->GetSovereign());
    if (!sovereign) {
        errorOut = "the local player has no sovereign";
        return false;
    }
    // The words have the form of a script order: the order, the player's index, then the order's
    // own values. Player 1 with the sovereign 57 gives "found-kingdom 1 57".
    const std::vector<std::string> words = {"found-kingdom", std::to_string(GetWorld()->GetPlayerIndex(local)),
                                            std::to_string(sovereign->GetObjectID())};
    std::string reason;
    return Posted(PostScriptOrder(*GetWorld(), words, reason), reason, "found", errorOut);
}

bool CShellMultiplayer::Meet(const std::string& word, std::string& errorOut)
{
    CPlayer* local = LocalPlayer(errorOut);
    if (local == nullptr) {
        return false;
    }
    CWorld* world = GetWorld();
    const int32_t other = std::atoi(word.c_str());
    CPlayer* met = world->GetPlayer(other);
    // An unknown index and the local player's own are refused alike, as first contact needs two
    // different players.
    if (met == nullptr || met == local) {
        errorOut = "there is no other player " + word;
        return false;
    }
    // Both ways, as a unit's sight asks when it first comes upon the
    // other's land; the host applies them.
    const int32_t localIndex = world->GetPlayerIndex(local);
    if (local->RequestFirstContact(other, world->TurnNumber) == 0 ||
        met->RequestFirstContact(localIndex, world->TurnNumber) == 0) {
        errorOut = "the first contact with player " + word + " was not posted";
        return false;
    }
    std::printf("meet: posted\n");
    return true;
}

bool CShellMultiplayer::IsWaitEndedOver()
{
    // A negative index means that no such wait is set.
    if (m_WaitEndedPlayer < 0) {
        return true;
    }
    const CWorld* world = GetWorld();
    const CPlayer* player = world != nullptr ? world->GetPlayer(m_WaitEndedPlayer) : nullptr;
    // A world or player that is gone counts as an ended turn, so the wait cannot hang on someone
    // who will not end a turn any more.
    if (player != nullptr && player->IsTurnEnded() == 0) {
        return false;
    }
    std::printf("waitended: player %d ended its turn\n", int(m_WaitEndedPlayer));
    m_WaitEndedPlayer = -1;
    return true;
}

bool CShellMultiplayer::Train(const std::string& type, std::string& errorOut)
{
    CPlayer* local = LocalPlayer(errorOut);
    if (local == nullptr) {
        return false;
    }
    std::vector<CCity*> cities;
    local->GetCities(cities);
    // The order goes to the first city in the player's list. Its id is copied before the cities
    // are released below, and -1 stands for having none.
    const int32_t cityId = cities.empty() ? -1 : cities.front()->GetCityID();
    for (CCity* city : cities) {
        city->Release();
    }
    if (cityId < 0) {
        errorOut = "the local player has no city";
        return false;
    }
    const std::vector<std::string> words = {"train", std::to_string(GetWorld()->GetPlayerIndex(local)),
                                            std::to_string(cityId), type};
    std::string reason;
    return Posted(PostScriptOrder(*GetWorld(), words, reason), reason, "train", errorOut);
}

bool CShellMultiplayer::Design(const std::string& name, std::string& errorOut)
{
    CPlayer* local = LocalPlayer(errorOut);
    if (local == nullptr) {
        return false;
    }
    SmartPtr<CUnitType> base;
    // Takes the first type in the registry's order that is no sovereign, is not hidden in the
    // set-up lists and may be used by the local player; the loop stops as soon as base is set.
    for (int32_t index = 0; index < GetUnitTypeCount() && !base; ++index) {
        SmartPtr<CUnitType> type;
        type.Attach(GetUnitTypeByIndex(index));
        if (type && type->IsSovereign() == 0 && type->GetHideInSetupLists() == 0 && local->CanUseUnitType(type.Get())) {
            // base takes a reference of its own, as type gives its one back at the end of this
            // round.
            base = type;
        }
    }
    if (!base) {
        errorOut = "the local player may use no unit type to design from";
        return false;
    }
    // A new object starts at count 0: the holder takes the first reference.
    SmartPtr<CUnitType> design(new CUnitType(base.Get()));
    design->SetKeepAlive(0);
    design->SetInternalName(name.c_str(), 1);
    // The design starts as a copy of base under the script's name and is shared only after it is
    // named, so that the others learn of it under that name.
    if (ShareNewUnitType(design.Get()) == 0) {
        errorOut = "the design " + name + " was not made known";
        return false;
    }
    std::printf("design %s from %s\n", name.c_str(), base->GetInternalName());
    return true;
}
