#pragma once

#include <string>

// The program's own game start. Its start screens answer the world-creation
// request (IGameStartScreens::StartCreateWorldProcess) by running
// StartNewGame on the next frame; the game then plays in the program's
// frames. A campaign scenario named on the command line starts through the
// shell's campaign start (StartCampaign), the path every campaign start
// takes; the campaign screens that will choose one later take it too.
//
// Threads: the game thread only.

// Installs the program's start screens, the definition seams and the
// world's start answers (the players come from the current game settings).
// Once the definitions are loaded.
void InstallWindowGameStart();
// Ends a game in progress (the world, its archives, the current settings
// and the campaign state) and puts the defaults back.
void RemoveWindowGameStart();

// New current map and game settings with the local human player, then the
// campaign start of the scenario (internal name, exact case), which asks
// for the world's creation. 1 when asked for; 0 for an unknown scenario,
// which the campaign start logs with an "ERROR: " line: the game context
// and the current settings are put back and the program goes on with its
// normal start.
int RequestCampaignStart(const std::string& scenario);

// True while a world creation is asked for and not yet run.
bool IsWorldCreationRequested();

// Runs the world creation asked for since the last call: StartNewGame, then
// the game in progress. 1 when a game started on this call; 0 when none was
// asked for, or when the world could not be built (StartNewGame logged why,
// and the half-made game is ended).
int RunRequestedWorldCreation();
