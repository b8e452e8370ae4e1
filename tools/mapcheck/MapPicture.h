#pragma once

#include <string>

class CMapData;

// A picture of an analysed map grid for a person to look at: each tile a
// square coloured by its terrain category and shaded by its height (lit
// from the north-west, so slopes show), with rivers drawn to the sides they
// flow through, roads and blocked tiles, choke points dotted, and start
// locations marked (assigned ones in their player's colour, free ones
// grey; attacker starts red, defender starts blue, escape tiles yellow).
// North is up: row y of the grid is a row of squares from the top.

// 1 when the PNG file was written; 0 with an "ERROR: " line otherwise.
// Without markStartLocations the start locations are left out: the map of
// a game in play, whose start locations served its set-up only (a saved
// game keeps none, so its loaded map has none to mark).
int WriteMapPicture(const CMapData& map, const std::string& path, bool markStartLocations = true);
