#pragma once

#include <string>
#include <vector>

class CWorld;
struct SSpellCastScene;

// The lines spellcast prints about the scene after a cast and each turn:
// the game-modifier instances on the scene's units, its city and the map
// (modifier, value, turns left), the caster player's stored resources and
// its enchantments with their upkeep.
std::vector<std::string> DescribeSpellCastScene(CWorld& world, const SSpellCastScene& scene);
