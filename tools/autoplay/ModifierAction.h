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
//   modifier NAME city ID    on the city (CWorld::ApplyGameModifierToCity)
//   modifier NAME player P   on the player (CWorld::ApplyGameModifier_Player)
//
// each optionally followed by "by ID": unit ID is the caster.
//
// NAME is a game modifier's internal name within a spell, or a spell's
// internal name for each of its modifiers, or a modifier written out in
// braces without spaces, its fields by their XML tags:
// {ModType=Player;Attribute=Population;Value=3}; a "Spell=NAME" field
// makes it a modifier of that spell. What changed is returned as lines:
// the terrain of each tile within REPORT_RADIUS, the map objects' counts,
// each unit within the square, named or of the player aimed at (its tile,
// owner, hit points, level, experience, or that it is gone), each city
// (owner, population, units in training, improvements, hub type, players
// that came to know it, or that it is gone) and the resources each player
// may offer in diplomacy. The events the effect posted (units pushed off
// raised land) are delivered before the changes are read.
constexpr int REPORT_MODIFIER_RADIUS = 3;

bool IsModifierActionValid(const std::vector<std::string>& words);
// 1 when applied, the lines appended to changes; 0 with an "ERROR: " line
// for an unknown modifier or unit, or a tile off the map.
int ApplyModifierAction(CWorld& world, int32_t turn, const std::vector<std::string>& words,
                        std::vector<std::string>& changes);
