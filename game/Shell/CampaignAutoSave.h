#pragma once

#include <string>

// The automatic save a campaign game makes at every end of turn, whatever
// the autosave options say, into the campaign sub-folder: named by the
// campaign's "AutoSaveName" (the "SaveGames" text "CampaignPrefix" when the
// game has no campaign definition) followed by the manager's autosave name;
// the save before it is kept under the prefix and the previous-autosave
// name. AutoSaving (game/Shell/AutoSaving.h) decides when it runs.
//
// Threads: where the turn's autosave runs (the computer-player thread, or
// the game thread with inline turns), with the world's save lock held.

// The file name (without extension) of the running campaign's automatic
// save; with previous set, of the save it replaces. Empty outside a campaign.
std::string GetCampaignAutoSaveName(bool previous);

// Outside a campaign, or for an empty name, nothing (0). Otherwise the game
// is saved through the manager with the previous automatic save as the
// backup. 1 when saved; 0 with an "ERROR: " line when the save failed, and
// then the old automatic saves are as they were.
int AutoSaveCampaignGame();
