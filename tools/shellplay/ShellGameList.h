#pragma once

#include <cstdint>
#include <string>

struct SScriptCommand;

// The game list and password dialog commands of an online shellplay script,
// played on the game's own windows as a player would use them:
//
//   list [ROWS]             opens the custom game list as the quick-match
//                           screen's button does and waits until it shows
//                           at least ROWS rows (default 1); prints them
//                           ("list: Open Vale 1/2 Small, Locked Rivers 1/2
//                           Duel"), the ping left out (it differs run to run)
//   password NAME... TEXT   selects the listed game NAME (waiting until it
//                           is listed: a server that stopped answering
//                           comes back with the next refresh) and presses Join;
//                           once the password dialog shows, types TEXT and
//                           presses its Join button; waits until the dialog
//                           closes ("password: joined") or stays open with
//                           the incorrect-password text ("password: refused,
//                           the dialog stays")
//   password cancel         presses the shown dialog's Cancel (back to the
//                           game list)
//
// Threads: the game thread.
class CShellGameList
{
public:
    static bool IsGameListCommand(const std::string& name);

    // false with the reason in errorOut.
    bool Run(const SScriptCommand& command, std::string& errorOut);
    // True once the command's wait is over (at once without one); a wait
    // that can no longer end well ends with errorOut set.
    bool IsWaitOver(std::string& errorOut);

private:
    // The rows as text, and how many there are; 0 while the list is hidden.
    static uint32_t DescribeRows(std::string& rowsOut);
    // false while the game is not listed; errorOut set when it cannot be joined.
    bool ChooseGame(std::string& errorOut);
    bool TypePassword(std::string& errorOut);

    enum class EWait
    {
        None,
        Rows,
        Choose,    // the game not listed yet
        Dialog,    // the list's Join pressed, the dialog not shown yet
        Answer,    // the dialog's Join pressed
    };
    EWait m_Wait = EWait::None;
    uint32_t m_WaitRows = 0;
    std::string m_Game;
    std::string m_Password;
    uint32_t m_Frames = 0;
};
