#pragma once

class CGameSettings;
class CWorld;

// The settings a loaded game would be started again from, made from its
// players in slot order: the first human player's faction and sovereign
// type become the local player's settings (none without a human player),
// each computer major player's faction, sovereign type and difficulty a
// computer player's (dead ones too: a restart plays the game again). Teams
// are not kept by a saved game. The turn timer and turn limit come from the
// previous settings when given. One reference for the caller.
CGameSettings* MakeGameSettingsFromWorld(const CWorld& world, const CGameSettings* previous);

// After a saved game was loaded into the world: the current game's map
// settings are the world's loaded ones and its game settings are made from
// the loaded players, so the game can be restarted.
void AdoptLoadedGameSettings(const CWorld& world);
