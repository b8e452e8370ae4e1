#pragma once

#include <cstdint>
#include <string>

struct SScriptCommand;

// The quick-match, computer-player and service-save commands of an online
// shellplay script, played through the multiplayer client as its screens
// call it:
//
//   addai ID [ALLY]         the host seats the computer player of the
//                           "AIPlayer" definition ID with that ally
//                           (default 2) ("addai: Rook seated")
//   quickmatch [1v1|2v2]    opens the quick-match screen, presses the mode
//                           and "FindMatchBtn"; prints each new status
//                           ("quickmatch: status Waiting ...|...", line
//                           breaks as '|') and waits until a match made the
//                           client connect to its game server
//                           ("quickmatch: matched as host|guest")
//   savegame                the in-game save on the service (screenshot,
//                           then the game server's save data); waits until
//                           the service took it ("savegame: saved on the
//                           service")
//   loadgame [NAME]         lists the saved games ("loadgame: 1 listed on
//                           page 1: Game 3") and has the client host the
//                           one named NAME (default: the first); the
//                           script runner then loads its save data
//
// Threads: the game thread.
class CShellOnlineGames
{
public:
    static bool IsOnlineGamesCommand(const std::string& name);

    // false with the reason in errorOut. "loadgame" leaves the path of the
    // save data to load in loadPathOut.
    bool Run(const SScriptCommand& command, std::string& loadPathOut, std::string& errorOut);
    // True once the command's wait is over (at once without one).
    bool IsWaitOver(std::string& errorOut);

private:
    bool QuickMatch(const SScriptCommand& command, std::string& errorOut);
    bool LoadGame(const SScriptCommand& command, std::string& loadPathOut, std::string& errorOut);

    enum class EWait
    {
        None,
        Match,
        Save,
    };
    EWait m_Wait = EWait::None;
    std::string m_LastStatus;
    uint32_t m_SavesBefore = 0;
};
