#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWorld;

// The script's game modifier action, applied through the world's dispatch
// as a spell applies it:
//
//   modifier NAME X Y        at the tile (CWorld::ApplyGameModifierAtTile:
//                            a map modifier on the map, a unit modifier on
//                            every unit standing there, a city modifier on
//                            the city there)
//   modifier NAME unit ID    on the unit (CWorld::ApplyGameModifierToObject:
//                            a map modifier at the unit's tile)
//
// NAME is a game modifier's internal name within a spell, or a spell's
// internal name for each of its modifiers. What changed around the tile is
// returned as lines: the terrain of each tile within REPORT_RADIUS, the map
// objects' counts, and each unit within the square or named (its tile,
// owner, hit points, level, experience, or that it is gone). The events the
// effect posted (units pushed off raised land) are delivered before the
// changes are read.
constexpr int REPORT_MODIFIER_RADIUS = 3;

bool IsModifierActionValid(const std::vector<std::string>& words);
// 1 when applied, the lines appended to changes; 0 with an "ERROR: " line
// for an unknown modifier or unit, or a tile off the map.
int ApplyModifierAction(CWorld& world, int32_t turn, const std::vector<std::string>& words,
                        std::vector<std::string>& changes);
