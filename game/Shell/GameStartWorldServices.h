#pragma once

// The game shell's answers to the world's set-up questions about the players
// of the game (IWorldStartServices): the opponent count, each slot's
// faction and start tile come from the current game settings (slot 0 the
// local player's settings, slot i + 1 computer player i), and the fog switch
// from the command line. The rest keeps the defaults until the map
// generator, the loading screen and the placement of map objects answer
// for themselves.
//
// Threads: the game thread.

// Installs the answers; the world's set-up reads them from then on.
void InstallGameStartWorldServices();
// Puts the defaults back when these answers are installed.
void RemoveGameStartWorldServices();
