#pragma once

#include <string>

// Saving a campaign game under a name into the campaign sub-folder of the
// saved-game file manager's folder.
//
// Threads: where the save is asked for (the game thread for trigger
// results; the turn-end autosave's thread for the automatic saves).

// The manager's folder and the campaign sub-folder ("SaveGames" "Campaign");
// empty without a manager.
std::string GetCampaignSaveFolder();

// Saves the running game under the name in the campaign sub-folder through
// the manager, without a backup. 0 with an "ERROR: " line for a null or
// empty name, a name that is not a plain file name (separators, "..",
// control characters, a leading '.' or '~', too long), no manager or a
// failed save (the old file of the name is then kept).
int SaveCampaignGame(const char* name);
