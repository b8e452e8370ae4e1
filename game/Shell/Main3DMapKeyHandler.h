#pragma once

#include <cstdint>

// What the keys of "Main3DMapKeys" do on the world map (MapKeyTables.h):
// select units and cities, end the turn, move, turn and zoom the camera,
// quick save, switch the grid, the unit scale and the fog planes, and a
// reference count report. The key-map manager calls it with the view as
// user data (unused: everything is reached through the world, the view
// and the shell) for every key of the set, pressed 1 on the way down and
// 0 on the way up; only presses act, and only while the world map shows.
// Commands 6, 12, 27, 28 and 42 are bound and do nothing: their keys stop
// here. Answers 1 when the command acted.
//
// Threads: game thread (key dispatch).
int Main3DMapKeyHandler(void* userData, int32_t command, intptr_t pressed);

// The commands that act on the camera, by number.
constexpr int32_t MAP_KEY_OPTIONS = 1;
constexpr int32_t MAP_KEY_END_TURN = 2;
constexpr int32_t MAP_KEY_CENTRE_ON_UNIT = 4;
constexpr int32_t MAP_KEY_QUICK_SAVE = 21;
constexpr int32_t MAP_KEY_TILT_UP = 23;
constexpr int32_t MAP_KEY_TILT_DOWN = 24;
constexpr int32_t MAP_KEY_TURN_LEFT = 25;
constexpr int32_t MAP_KEY_TURN_RIGHT = 26;
constexpr int32_t MAP_KEY_MOVE_LEFT = 29;
constexpr int32_t MAP_KEY_MOVE_RIGHT = 30;
constexpr int32_t MAP_KEY_ZOOM_IN = 43;
constexpr int32_t MAP_KEY_ZOOM_OUT = 44;
constexpr int32_t MAP_KEY_FIRST_PRESET = 47;
constexpr int32_t MAP_KEY_LAST_PRESET = 51;
constexpr int32_t MAP_KEY_AUTO_PAN = 52;
