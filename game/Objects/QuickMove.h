#pragma once

class CPrefs;

// The "QuickMove" option of the "GameOptions" preferences: units complete
// their steps at once instead of walking them. The shell sets it when it
// loads the preferences and the options screen when the player changes it;
// the movement update of every mobile object reads it.
//
// Threads: set and read on the game thread.
void SetQuickMove(bool on);
bool IsQuickMove();
// SetQuickMove from the preferences (0 when the key is missing); nothing for
// null preferences.
void ReadQuickMovePreference(CPrefs* prefs);
