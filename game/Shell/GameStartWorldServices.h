#pragma once

// The game shell's answers to the world's set-up questions about the players
// of the game (IWorldStartServices): the opponent count, each slot's
// faction and start tile come from the current game settings (slot 0 the
// local player's settings, slot i + 1 computer player i), the fog switch
// from the command line, a map without a file from the map generator, and
// the loading screen's steps from the start screens. The rest keeps the
// defaults until the placement of map objects answers for itself.
//
// Threads: the game thread.

// Installs the answers; the world's set-up reads them from then on.
void InstallGameStartWorldServices();
// Puts the defaults back when these answers are installed.
void RemoveGameStartWorldServices();
