#pragma once

#include <cstdint>

// The numbered options the map views read (the shell registers
// them, OrvaneShell.cpp), and the read itself.
constexpr int32_t MAP_OPTION_DRAW_GRID = 1;                 // [Display] DrawGrid
constexpr int32_t MAP_OPTION_MOVE_RADIUS = 2;               // [Display] MoveRadius
constexpr int32_t MAP_OPTION_SNAP_BACK = 3;                 // [Display] SnapBack
constexpr int32_t MAP_OPTION_FOLLOW_SELECTED_UNIT = 10;     // [GameOptions] FollowSelectedUnit
constexpr int32_t MAP_OPTION_CLOTH_MAP_ONLY = 16;           // [Display] ClothMapOnly
constexpr int32_t MAP_OPTION_FAST_MAP_TRANSITION = 17;      // [Display] FastMapTransition
constexpr int32_t MAP_OPTION_ZOOM_TO_CURSOR = 18;           // [GameOptions] ZoomToCursor
constexpr int32_t MAP_OPTION_POI_HUDS_IN_CLOTH = 32;        // [Display] ShowPointOfInterestHUDsInCloth
constexpr int32_t MAP_OPTION_HIGHLIGHT_CURSOR = 40;         // [GameOptions] HighlightCursor

// Whether the option is on; without preferences the fallback.
bool IsMapOptionOn(int32_t option, bool fallback = false);
// Sets an on/off option in memory only (not written to the preferences).
void SetMapOptionInMemory(int32_t option, bool on);
