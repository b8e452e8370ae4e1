#pragma once

#include "ShellGameList.h"
#include "ShellLobby.h"
#include "ShellOnlineGames.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct SScriptCommand;

// The online commands of a shellplay script, run on the game thread through
// the game's multiplayer client as its screens would use it, and the
// client's trace as lines on stdout ("mp: send ORVANE_MP_MSG_SEND_EVENT to
// [] Event_TrainUnit", a game event's message with its event's name; "mp:
// recv MP_MSG_START_GAME from 5 to []", "mp: state lobby"):
//
//   login [USER PASSWORD]   logs in to the online service (without words:
//                           with the command line's -USERNAME and
//                           -PASSWORD); waits for "logged-in"
//   create MAP              hosts a game on the map MAP (file name without
//                           ".xml", spaces allowed), named after the map;
//                           waits for "lobby" (the host token on the way)
//   join NAME [PASSWORD]    joins the listed game NAME with the typed
//                           password; waits for "lobby"
//   ready                   the local player is ready
//   start                   the host starts the game once the lobby's start
//                           control is enabled (every player ready,
//                           opposing teams); waits for "started"
//   wait STATE              until the client's state is STATE
//   found                   the local sovereign founds the kingdom
//   train TYPE              the local player's first city trains TYPE
//   design NAME             a new unit design NAME, copied from the first
//                           unit type the local player may use, made known
//                           to every player as the design window does
//   meet PLAYER             the local player and PLAYER meet, as when their
//                           units first see each other: both first-contact
//                           requests, posted (an online game's to the host)
//   waitended PLAYER        until PLAYER's turn has ended in the local game,
//                           as the player status panel shows it
//   lobby, chat, waitchat   on the lobby and chat windows (ShellLobby.h)
//   list, password          on the game list and the password dialog
//                           (ShellGameList.h)
//   addai, quickmatch,      computer players, quick match and games saved
//   savegame, loadgame      on the service (ShellOnlineGames.h)
//
// Once the client's state is "started" the game's world is built as the
// front end would build it: a networked game on the lobby's map and
// settings, with the local record's host flag.
//
// Threads: the game thread; the trace lines come from any thread, each
// printed whole.
class CShellMultiplayer
{
public:
    static bool IsOnlineCommand(const std::string& name);

    // seed: the hosted game's map seed (0: from the time). Starts tracing;
    // the destructor stops it.
    explicit CShellMultiplayer(uint32_t seed);
    ~CShellMultiplayer();
    CShellMultiplayer(const CShellMultiplayer&) = delete;
    CShellMultiplayer& operator=(const CShellMultiplayer&) = delete;

    // Runs the command; false with the reason in errorOut. A command that
    // waits leaves the wait for IsWaitOver.
    bool Run(const SScriptCommand& command, std::string& errorOut);
    // True once the command's wait is over (at once without one); a wait
    // that can no longer end well ends with errorOut set.
    bool IsWaitOver(std::string& errorOut);
    // The client is there and initialised: a script may begin.
    static bool IsClientReady();
    // Every pass: builds the world once the game started; false with
    // errorOut when it could not be built.
    bool Update(std::string& errorOut);
    bool HasBegunWorld() const { return m_WorldBegun; }
    // After "loadgame": the save data to load, taken once (empty: none).
    std::string TakeSavedGameToLoad();
    // Whether "loadgame" began loading its world through the game list and
    // the load dialog, taken once: the runner then waits for it.
    bool TakeDialogLoad() { return m_OnlineGames.TakeDialogLoad(); }

private:
    bool Login(const std::vector<std::string>& words, std::string& errorOut);
    bool Create(const std::string& map, std::string& errorOut);
    bool Join(const std::vector<std::string>& words, std::string& errorOut);
    bool Start(std::string& errorOut);
    // false only when the start was pressed and refused.
    bool PressStartWhenEnabled(std::string& errorOut);
    bool Found(std::string& errorOut);
    bool Train(const std::string& type, std::string& errorOut);
    bool Design(const std::string& name, std::string& errorOut);
    bool Meet(const std::string& word, std::string& errorOut);
    bool IsWaitEndedOver();
    // The game context a networked game starts from, with the local
    // player's sovereign chosen; the map only for the host.
    bool PrepareGame(const std::string& map, std::string& errorOut);
    bool BeginWorld(std::string& errorOut);

    uint32_t m_Seed;
    CShellLobby m_Lobby;
    CShellGameList m_GameList;
    CShellOnlineGames m_OnlineGames;
    std::string m_WaitState;      // empty: no wait
    std::string m_SavedGameToLoad;
    bool m_WaitLeftLogin = false; // the wait saw a state past logged-in
    bool m_PendingStart = false;  // "start" waits for the start control
    bool m_WorldBegun = false;
    int32_t m_WaitEndedPlayer = -1; // "waitended": the player whose turn end is awaited
    std::chrono::steady_clock::time_point m_StartedWithoutMap{};   // the start seen before the map
};
