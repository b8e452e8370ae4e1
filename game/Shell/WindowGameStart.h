#pragma once

#include <string>

// The program's own game start. Its start screens answer the world-creation
// request (IGameStartScreens::StartCreateWorldProcess) with the
// world-creation process (CreateWorldProcess.h), which builds the world on
// the coming frames; the game then plays in the program's frames. A campaign
// scenario named on the command line starts through the shell's campaign
// start (BeginCampaignProcess), the path every campaign start takes; the
// quick start (QuickStart.h) goes the same way.
//
// Threads: the game thread only.

// Installs the program's start screens, the definition seams and the
// world's start answers (the players come from the current game settings).
// Once the definitions are loaded.
void InstallWindowGameStart();
// Ends a game in progress (the world, its archives, the current settings
// and the campaign state) and puts the defaults back.
void RemoveWindowGameStart();

// Ends the game in progress (the world, its archives, the current settings
// and the campaign state) and installs the start answers again for the
// program's next game.
void EndWindowGame();

// The campaign start of the scenario (internal name, exact case), which
// asks for the world's creation: the command line's "--campaign" and the
// title's tutorial offer. 1 when asked for; 0 for an unknown
// scenario, which the campaign start logs with an "ERROR: " line: the game
// context and the current settings are put back and the program goes on
// with its normal start.
int RequestCampaignStart(const std::string& scenario);

// After the frame in which a campaign chapter was won: the ended chapter's
// game is ended, keeping the player it carries, and the next chapter is
// started through the campaign process (BeginCampaignProcess.h), which
// sets it up once the loading screen shows and has its world built on the
// coming frames; the carried player joins it at its start. 1 when the next
// chapter was started; 0 when none was asked for, or with an "ERROR: "
// line when the shell cannot run its process.
int StartNextCampaignChapter();
