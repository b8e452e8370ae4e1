#pragma once

#include <cstdint>

// The quick start ("-QUICKSTART"): a standard game set up at once from the
// set-up screens' last choices in the preferences, and its world built by
// the world-creation process.
//
// Threads: the game thread.

// Opponents read when [RaceSetup] "NumOpponents" is absent, and the
// computer players added from the sovereign list when none of them names a
// known sovereign.
constexpr int32_t QUICK_START_DEFAULT_OPPONENTS = 31;
constexpr int32_t QUICK_START_MAX_LISTED_OPPONENTS = 4;
// Above it, "NumOpponents" is bounded: a damaged preferences file must not
// make the start read millions of keys.
constexpr int32_t QUICK_START_OPPONENT_LIMIT = 64;

// The game context becomes a fresh standard game (Reset(0, 0)); its map
// settings take the first map type and its first style, the map
// [WorldSetup] "LastLoadedMap" when the map files have it (else a random map
// of that type, else any random map), a world name and a seed from the
// time; its game settings take the sovereign [RaceSetup] "LastSovereign"
// (else the first sovereign of the list whose faction exists) and the
// computer players "LastOpponent0".. with their "%s_AIDifficulty" and
// "%s_TeamNum" (else up to four sovereigns of the list at [WorldSetup]
// "Difficulty"). Then the loading popup is queued and the world-creation
// process started. 1 when the game was set up; 0 with an "ERROR: " line
// without map or game settings.
int QuickStartProcess();

class CGameSettings;

// The computer players of the set-up screens' last choices, as the quick
// start reads them: the settings' computer players are replaced by
// "LastOpponent0".. of [RaceSetup] (else up to four sovereigns of the list),
// none of them the local player's sovereign. The count of them.
int32_t AddOpponentsFromPreferences(CGameSettings& settings);
