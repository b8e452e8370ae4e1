#pragma once

#include <cstdint>

class CSaveArchive;

// Starting a game (a new one from the current map settings, or one restored
// from a saved game), loading a saved-game file, saving the running game,
// and tearing the world and the save archive down at shutdown.
//
// A loaded game passes through three states: the file read and pending in
// the save archive (game-loaded flag 0), the world rebuilt from it by
// StartNewGame, and the game running (the world's reader sets the flag to 1
// when it finishes).
//
// Threads: the game thread only.

// The version the save archive writes and expects.
constexpr int32_t SAVED_GAME_VERSION = 251;
// The first-turn popup and the message box of a bad saved game.
constexpr int32_t POPUP_GAME_START = 0;
constexpr int32_t POPUP_FIRST_TURN_MESSAGE = 55;
constexpr int32_t POPUP_MESSAGE_BOX = 61;

// Builds the world of the game being started (StartCreateWorldProcess runs
// it in the game; tools call it directly): with no pending saved game, the
// map of the current map settings is loaded (a map file, or a random map
// name from the map source; a generated map is the world's own business);
// then the sector mapper, the world, its players, and for a pending saved
// game the saved state applied; a campaign scenario that follows another
// gives its local player what the last one carried (ApplyCampaignProgression).
// In a campaign game the map is looked for among the campaign maps. 1 when
// the world was built; 0 (with an "ERROR: " line) when it could not be.
int StartNewGame();

// Logs "LOADING GAME: %s" and reads the file into the save archive (version
// SAVED_GAME_VERSION, older versions accepted down to 1). When the file opens as a saved
// game the world is reset and the saved game's first step (definitions, map
// settings, map) read into it; when that reads, the archive is left pending
// for StartNewGame and the world-creation process is asked for. A file that
// cannot be read queues the "BadGameSave" message box and leaves no pending
// archive; a file that does not open leaves the running game alone. 0 for
// a null name or a failed read.
int LoadSavedGame(const char* fileName);
// The version SaveGameFile writes: this program's unless a tool or test asks
// for an older one, to make saved games of the stream's older forms that the
// loader must still read (every writer follows the version gates of its
// reader; the whole game's records do so from CWorld::SAVE_STREAM_VERSION
// on). 0 puts this program's version back. 1 when taken; 0 (with an
// "ERROR: " line) for a version outside CWorld::SAVE_STREAM_VERSION to
// SAVED_GAME_VERSION.
int SetSavedGameWriteVersion(int32_t version);
int32_t GetSavedGameWriteVersion();
// Saves the running game into the file through the save archive with the
// world's time in game (whole seconds). 0 for a null name or a failed save.
int SaveGameFile(const char* fileName);

// The saved game waiting to be applied by StartNewGame; null when none.
// Borrowed: it is the save archive.
CSaveArchive* GetPendingSavedGame();
void ClearPendingSavedGame();
// The archive LoadSavedGame and SaveGameFile share; null before either ran.
CSaveArchive* GetSaveArchive();

// Deletes the world and forgets a saved game waiting to be applied. The
// save archive and the shared archive stay for the games that follow, as the
// shell keeps them from game to game: each load and save resets the save
// archive, and its reads stop at the stream it holds.
void DestroyWorldForNextGame();
// Deletes the save archive and the shared archive, once no world is left to
// use them (a program's end after DestroyWorldForNextGame).
void DestroyGameArchives();
// DestroyWorldForNextGame, then DestroyGameArchives (shut-down).
void DestroyWorldAndSaveArchive();

// The shell's quick-start flag; 0 without a shell.
int IsQuickStart();
// 0 while a saved game is being restored, 1 when the world is complete.
int IsGameLoaded();
void SetGameLoaded(int loaded);
// The constants' "MinDistanceBetweenStartingPoints" when the world has map
// data; otherwise 10.
int32_t GetMinStartingPointDistance();
