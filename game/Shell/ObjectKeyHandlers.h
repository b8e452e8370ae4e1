#pragma once

#include <cstdint>

class CCity;
class CImprovement;
class CUnit;

// What the keys of the selected object do on the world map. The world-map
// view enables one key set for the object it selects ("UnitKeys",
// "CityKeys" with its city, "ImprovementKeys", and "CityBuildModeKeys"
// while it is in city build mode) and hands the key's command and state to
// these. keyState 1 is a press, 0 a release. Each answers 1 when the
// command acted (or waits, see KeyCommandPass.h), else 0; a null object
// does nothing.
//
// City commands: 0 build list, 1 training, 2 details (any owner's city),
// 3 raze; the others only for a city of the local player.
// Improvement command 0: the improvement is given up (destroyed).
// Build-mode command 1: the view leaves city build mode.
// Unit commands are the unit's own (CUnit::HandleUnitCommand).
//
// Threads: game thread only.

constexpr int32_t CITY_KEY_BUILD = 0;
constexpr int32_t CITY_KEY_TRAIN = 1;
constexpr int32_t CITY_KEY_DETAILS = 2;
constexpr int32_t CITY_KEY_RAZE = 3;
constexpr int32_t IMPROVEMENT_KEY_DESTROY = 0;
constexpr int32_t CITY_BUILD_MODE_KEY_LEAVE = 1;

int32_t CityKeyHandler(CCity* city, int32_t command, int32_t keyState);
// A local player's improvement that belongs to a city is given up through
// its city (CCity::RequestDestroyImprovement); any other is razed through
// its own action 0 for the local player (a pioneer's outpost: its owner's
// destruction request).
int32_t ImprovementKeyHandler(CImprovement* improvement, int32_t command, int32_t keyState);
// The world map view leaves its city build mode: 1 when it was in it.
int32_t CityBuildModeKeyHandler(void* userData, int32_t command, int32_t keyState);
int32_t UnitKeyHandler(CUnit* unit, int32_t command, int32_t keyState);

// The four sets' key-map callbacks (KeyMapManager.h). The user data the
// view gives the unit, city and improvement sets names the selected object
// by its id (KeyTargetFromID), found again in the world at each key, so a
// key that comes after the object went does nothing; null for none. The
// build mode's is unused. The registration's call with command -1 does
// nothing.
int UnitKeysCallback(void* unitId, int32_t command, intptr_t keyState);
int CityKeysCallback(void* cityId, int32_t command, intptr_t keyState);
int ImprovementKeysCallback(void* improvementId, int32_t command, intptr_t keyState);
int CityBuildModeKeysCallback(void* userData, int32_t command, intptr_t keyState);
// An object id as a set's user data (never null), and back (-1 for null).
void* KeyTargetFromID(int32_t id);
int32_t KeyTargetToID(const void* target);
