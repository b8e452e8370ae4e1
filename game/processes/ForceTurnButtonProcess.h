#pragma once

#include "engine/Core/Process.h"

#include <cstdint>

// Runs the main game window's turn-button action on the game thread in the
// shell's next process pass: the local player's units move on and its turn
// is asked to end (IGameEndShell::EndLocalTurnFromMainWindow, the turn
// button's seam). Lives exactly one update; no first-update hook.
//
// Threads: the game thread (the shell's process manager).
class CForceTurnButtonProcess : public CProcess
{
public:
    CForceTurnButtonProcess();

    void OnUpdate(uint32_t elapsedMs) override;
};

// The main game window's ForceTurnButton: keeps the value as the turn
// button's state and adds a CForceTurnButtonProcess to the shell's
// processes. Any thread: from another thread both happen on the shell's next
// frame. Nothing without the shell.
void ForceTurnButton(int32_t value);
// The state the last ForceTurnButton kept; 0 before any.
int32_t GetForcedTurnButtonState();
