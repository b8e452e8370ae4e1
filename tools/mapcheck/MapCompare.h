#pragma once

#include <string>
#include <vector>

class CMapData;
class CMapSaver;

// Differences between two versions of one map, as lines a person can act on:
// what differs and, for lists, the first entry that does. Empty when the two
// are the same.

// Every value and list of the map file and every trigger and restriction of
// the trigger file (its data compared element for element).
std::vector<std::string> CompareMapImages(const CMapSaver& a, const CMapSaver& b);

// Every tile (terrain, height, environment, road, river, blocking and the
// analysis' ids and statuses), the tile groups and the battle lists.
std::vector<std::string> CompareMapGrids(const CMapData& a, const CMapData& b);
