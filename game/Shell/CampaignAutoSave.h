#pragma once

#include <string>

// The automatic save a campaign game makes at every end of turn, whatever
// the autosave options say, into the campaign save folder: named by the
// campaign's "AutoSaveName" (the "SaveGames" text "CampaignPrefix" when the
// campaign names none) followed by the autosave name ("SaveGames"
// "AutoSave", else "AutoSave"); the save before it is kept under the
// prefix and the previous-autosave name ("PreviousAutoSave").
//
// Threads: where the turn's autosave runs (the computer-player thread, or
// the game thread with inline turns), with the world's save lock held.

// The file name (without ".sav") of the running campaign's automatic save;
// with previous set, of the save it replaces. Empty outside a campaign.
std::string GetCampaignAutoSaveName(bool previous);

// Outside a campaign nothing (0). Otherwise the world's last autosave turn
// becomes the current turn, an earlier automatic save becomes the previous
// one and the game is saved (SaveCampaignGame). 1 when saved; 0 with an
// "ERROR: " line when the save failed.
int AutoSaveCampaignGame();
