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
//                           page 1: Game 3"), then as a player loads one:
//                           the custom game list's Load, and in the load
//                           dialog the row named NAME (default: the first)
//                           and its Load; the game list has the client host
//                           it and loads its save data ("loadgame: hosting
//                           NAME (DETAILS)"), which the script runner then
//                           waits for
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
    // Whether a "loadgame" began loading its world through the game list,
    // taken once.
    bool TakeDialogLoad();

private:
    bool QuickMatch(const SScriptCommand& command, std::string& errorOut);
    bool LoadGame(const SScriptCommand& command, std::string& errorOut);
    // The dialog's row of the wanted save selected and its Load pressed;
    // false while the dialog or the row is not there.
    bool PressDialogLoad(std::string& errorOut);

    enum class EWait
    {
        None,
        Match,
        Save,
        GameList,     // "loadgame": the custom game list to show
        LoadDialog,   // ... the load dialog with the wanted row
    };
    EWait m_Wait = EWait::None;
    std::string m_LastStatus;
    uint32_t m_SavesBefore = 0;
    std::string m_WantedSave;   // "loadgame": the row's title
    std::string m_WantedDetails;
    int32_t m_WaitPasses = 0;
    bool m_DialogLoad = false;
};
