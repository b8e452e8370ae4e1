#pragma once

#include "engine/Core/Process.h"

#include <cstdint>

// The process that builds the world of a game being started: new, from a
// saved game that has been read, or after a campaign's set-up. It waits
// until the loading screen is shown (or this machine hosts a networked game)
// and the game data are loaded, builds the world no earlier than the second
// such frame so that the loading screen has been drawn once, loads the
// heavy in-game windows ahead (PreloadGameScreens), then waits for the main
// game window and the shell's game-ready flag, fills the loading bar to its
// end, hides the other top windows, shows the main game window (not for a
// new campaign game, whose own start takes the screen) and ends.
//
// Every update pumps the shell's messages and blocks input: the window
// drops mouse and keyboard messages while the world is being built. The
// block is freed when the process ends or is killed, whether the world was
// built or not (the loading screen frees it too as it hides, but a failed
// creation may never show or hide one), and a process still waiting after
// 60 s says so once with a "WARNING: " line naming what it waits for.
//
// Without a loading screen that can show (IsLoadingScreenShown) or a main
// game window, they count as shown and ready. A world that cannot be built
// ends the process with an "ERROR: " line and the half-made game ended,
// rather than a wait for a game that never comes.
//
// Threads: the game thread (the shell's process manager).
class CCreateWorldProcess : public CProcess
{
public:
    // The type of the processes that start games and editors.
    static constexpr uint32_t START_UP_PROCESS_TYPE = 1;

    CCreateWorldProcess();

    void OnUpdate(uint32_t elapsedMs) override;
    // Frees the input block as well.
    void Kill() override;
    // True when the process may end: the main game window's resources and
    // the game-ready flag.
    bool CheckGameReady();

    bool IsWorldCreated() const { return m_WorldCreated != 0; }
    uint32_t GetFrameCounter() const { return m_FrameCounter; }

    // How long a process may wait before it warns.
    static constexpr uint32_t WAIT_WARNING_MS = 60000;

private:
    // The wait's "WARNING: " line, once, after WAIT_WARNING_MS.
    void NoteWaitTime(uint32_t elapsedMs);

    uint32_t m_FrameCounter = 0;
    int32_t m_WorldCreated = 0;
    uint32_t m_WaitedMs = 0;
    bool m_WaitWarned = false;
    // The world came from a saved game: it is shown even in a campaign.
    bool m_FromSavedGame = false;
};

// Adds one world-creation process to the shell's processes; with a saved
// game read and waiting, the world stops running until it is rebuilt. 1
// when added; 0 without a shell or its process manager.
int StartCreateWorldProcess();
// Whether a world-creation process is among the shell's processes (one
// building a world, or one that built it and waits for the game to be
// ready). False without a shell.
bool IsCreateWorldProcessRunning();
// Whether both the definitions the game needs are loaded: the shell's
// loaders finished or the definitions came from the image. While they are
// not, the loaders are started when nothing started them yet (the title's
// first showing does on the player's road), so a wait never waits for
// loaders that never run. Without the game's shell (the developer programs
// and tests) the caller loaded them before it started a game.
bool AreGameDataReadyForWorld();
// The shell's input block (CBasicGameShell::SetInputBlocked); nothing
// without the shell.
void SetShellInputBlocked(int blocked);
// Whether the loading screen shows (CLoadingWnd::IsLoadingScreenVisible);
// always true without a loading screen that can show, so that world
// creation never waits for one that never comes.
bool IsLoadingScreenShown();
