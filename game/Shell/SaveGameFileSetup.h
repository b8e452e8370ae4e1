#pragma once

#include <string>

// The game's saved-game file manager as the shell configures it: the saves
// folder, the ".OrvSav" extension, the standard names from the "SaveGames"
// string table (the English names while the table lacks them), and the
// game's save and load entry points (SaveGameFile, LoadSavedGame).
//
// Threads: the game thread, while no save runs.

constexpr const char* SAVED_GAME_EXTENSION = ".OrvSav";

// Makes the folder when missing and installs a manager over it as the
// global one (GetSaveGameFileManager).
void InstallSaveGameFileManager(const std::string& savesFolder);
// Destroys the global manager.
void RemoveSaveGameFileManager();

// The text "Campaign" of the "SaveGames" table: the sub-folder of the
// campaign saves.
std::string GetCampaignSaveSubFolder();
