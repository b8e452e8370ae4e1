#pragma once

#include <cstdint>

class CGameSettings;
class CMapSettings;

// The record of the game being set up or played, as far as starting a game
// reads it: its map settings and game settings, its in-progress flag and the
// mark that a game was had. The set-up screens, the tools and the tests fill
// it before StartNewGame; the world and the game update read it.
//
// Threads: the game thread writes it; the flag may be read from any thread.

// Borrowed; null when none. The current game holds one reference on each.
CMapSettings* GetCurrentMapSettings();
CGameSettings* GetCurrentGameSettings();
// Takes a reference on the new settings (null allowed) and releases the old.
void SetCurrentMapSettings(CMapSettings* settings);
void SetCurrentGameSettings(CGameSettings* settings);
// Releases both settings and clears the flags.
void ResetCurrentGame();

bool IsGameInProgress();
// Sets the flag and, when set, the mark that a game was had; the event
// centre's per-tick delivery limit becomes 10 events while a game is in
// progress and no limit otherwise.
void SetGameInProgress(bool inProgress);
bool HasHadGame();
// The map editor's mark: the game update runs while it is set too.
bool IsMapEditing();
void SetMapEditing(bool editing);
