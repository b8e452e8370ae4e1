#pragma once

#include <cstdint>

// What the turn flow asks of the subsystems around the world that are not
// part of it and not already asked through IGameEndShell: the shell's
// autosave and turn-limit popup, the button sound, the main game window
// and the per-turn clean-ups of the graphics caches (the world fires the
// triggers of a new turn itself). The
// shell and those subsystems install one answer; without one every notice
// does nothing, which is what a headless run needs.
//
// Threads: installed on the game thread while no computer-player thread runs
// a turn. Autosave is called on the computer-player thread (on the game
// thread in inline turn processing); everything else on the game thread.
class ITurnFlowServices
{
public:
    virtual ~ITurnFlowServices() = default;

    // The shell's autosave, run between two turns under the save write hold
    // (SaveWriteHold.h: the game thread's frames draw on but deliver no
    // event and update nothing) and the world's save and turn locks.
    virtual void Autosave() {}

    // The turn-limit message box (popup kind 61), queued once.
    virtual void ShowTurnLimitPopup() {}

    // The end of a turn begins: the button click "Click_Button4_%d" with
    // clickNumber 1..6.
    virtual void OnTurnEnding(int32_t clickNumber) { (void)clickNumber; }
    // Under the turn lock: release of unused unit designs, the per-turn
    // clean-ups of tile designs, portraits and map icon billboards, and the
    // collection of scene nodes nothing holds.
    virtual void RunEndOfTurnCleanups() {}
    // After the territory update and the world's music step: the two
    // refreshes of the main game window.
    virtual void OnTurnEnded() {}

    // A new turn has started (turn is the new turn number), after the world
    // fired its turn triggers: in a networked game the chat line and a
    // refresh of the main game window.
    virtual void OnTurnStarted(uint32_t turn, bool networked) { (void)turn; (void)networked; }
    // The host of a networked game has set up a turn (the first, once the
    // game's initialisation is complete, and each that starts): the other
    // players take its state as theirs.
    virtual void ShareTurnState() {}
};

// Borrowed: the caller keeps it alive until it puts null back, which
// restores the defaults. Never null.
void SetTurnFlowServices(ITurnFlowServices* services);
ITurnFlowServices& GetTurnFlowServices();
