#pragma once

struct SWorldCheckOptions;

// The exit codes of a run.
constexpr int WORLD_CHECK_DRAWN = 0;
constexpr int WORLD_CHECK_FAILED = 1;      // with "ERROR: " lines
constexpr int WORLD_CHECK_BAD_INPUT = 2;   // an unknown map or install folder

// Starts the display and the game's draw manager as the game does, starts
// a game on the map (player 0 the local human, turn zero played), builds
// the world map's graphics through the map graphic initialisation, draws
// the warm-up and the frames asked for through the world map's draw node
// and saves the last; then the pick and the report asked for. One line a
// frame on standard output, the log's lines after them.
int RunWorldCheck(const SWorldCheckOptions& options);
