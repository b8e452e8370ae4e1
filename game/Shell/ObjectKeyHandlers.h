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
// Waits for: CMainMapViewWindow (its city build mode counts as off until
// the view exists: nothing to leave, 0).
int32_t CityBuildModeKeyHandler(void* userData, int32_t command, int32_t keyState);
int32_t UnitKeyHandler(CUnit* unit, int32_t command, int32_t keyState);
