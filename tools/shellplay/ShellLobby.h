#pragma once

#include <cstdint>
#include <string>

struct SScriptCommand;

// The lobby and chat commands of an online shellplay script, played on the
// game's own lobby and chat windows as a player would use them, and the
// picture of the shown screen while no world runs:
//
//   lobby PLAYERS [SLOTS]   the host first sets the slot count to SLOTS
//                           (as the lobby's slot buttons do); then waits
//                           until the lobby shows PLAYERS player rows, each
//                           human row with its ally number, and the open
//                           and closed rows the slot count gives; prints
//                           the rows ("lobby: player ann ally 1, open,
//                           closed")
//   chat TEXT               types TEXT into the chat entry of the lobby (or
//                           of the chat dialog once the game runs, which it
//                           shows) and sends it
//   waitchat TEXT           until the shown chat log holds TEXT
//   screenshot FILE         (no world) the next drawn frame as a PNG, a few
//                           frames after the last change so its pictures
//                           are loaded
//
// Threads: the game thread.
class CShellLobby
{
public:
    static bool IsLobbyCommand(const std::string& name);

    // false with the reason in errorOut.
    bool Run(const SScriptCommand& command, std::string& errorOut);
    // True once the command's wait is over (at once without one).
    bool IsWaitOver(std::string& errorOut);

private:
    bool IsLobbyShown(std::string& rowsOut) const;
    bool IsChatHeard() const;
    bool IsScreenshotSaved(std::string& errorOut);

    enum class EWait
    {
        None,
        Lobby,
        Chat,
        ScreenshotFrames,   // letting pictures load before the shot
        Screenshot,         // the shot queued, its file not written yet
    };
    EWait m_Wait = EWait::None;
    int32_t m_WaitPlayers = 0;
    std::string m_WaitText;
    std::string m_ScreenshotPath;
    uint32_t m_Frames = 0;
};
