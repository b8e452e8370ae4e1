#pragma once

#include <cstdint>

class MWin;

// The small panels of the main game screen (faction power, player status,
// tutorial popup) dock at the main game window's right edge. A panel counts
// as docked when its right edge lies within SIDE_PANEL_DOCK_DISTANCE
// pixels of the window's right edge; each change of the docked state makes
// the main game window lay its right column out again.
//
// Threads: main (game) thread.

constexpr int32_t SIDE_PANEL_DOCK_DISTANCE = 20;

// |panel x + panel width - main game window width| <= 20; without a main
// game window the panel counts as at the edge (it cannot be anywhere else).
bool IsPanelAtRightEdge(const MWin& panel);

// The docking rule of a panel put back after a drag: docked becomes 1 at
// the right edge and 0 away from it; a change (and a drop at the edge) lays
// the main game window's right column out again. Returns the new state.
int32_t UpdatePanelDocking(const MWin& panel, int32_t& docked);
