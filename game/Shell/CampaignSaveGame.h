#pragma once

#include <string>

// Saving a campaign game under a name into the user's campaign save folder.
//
// Threads: the game thread only.

// "<user folder>/Saves/Campaign".
std::string GetCampaignSaveFolder();

// Saves the running game as "<name>.sav" in the campaign save folder (made
// when missing) with SaveGameFile. 0 with an "ERROR: " line for a null or
// empty name, a name that is not a plain file name (separators, "..",
// control characters), a folder that cannot be made or a failed save.
int SaveCampaignGame(const char* name);
