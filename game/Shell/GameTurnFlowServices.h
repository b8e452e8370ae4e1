#pragma once

// The turn flow's answers for a game the shell plays, in the program's window
// or headless. At the turn limit the game's screens ask the player whether
// to play on (CTurnLimitEndOfGameMessageData); a headless game ends there
// with the outcome the rules give (otherwise the turn flow would wait for
// an answer that never comes); the turn-end autosave is
// AutoSaving's and the end of a turn plays the fourth button's click through
// the presentation (InterfaceSounds.h); the end-of-turn clean-up lets go
// of the scene nodes nobody holds (SceneGraphicsCleanups.h) and of the
// portraits not asked for (PortraitGenerator.h) and of the tile design
// graphics no placed instance shows (CTileDesignManager::FreeUnusedGraphics);
// the end and the start of a turn refresh the main game screen.
//
// Threads: installed and removed on the game thread while no computer-player
// thread runs a turn.

// Installs the shell's answers; the world's turn flow asks them.
void InstallGameTurnFlowServices();
// Puts the turn flow's defaults back (every notice does nothing).
void RemoveGameTurnFlowServices();
