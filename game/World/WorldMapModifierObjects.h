#pragma once

#include <cstdint>

class CWorld;
class COrvaneGameModifier;
class COrvaneGameModifierInstance;

// The map modifiers that move the caster, set environments, create, replace
// or clear the objects of a tile, summon units, open quest locations, build
// a wild improvement or change a game constant. True when the attribute is
// one of them (done or, lacking what it needs, skipped), false otherwise.
bool ApplyMapModifierObjectEffect(CWorld& world, COrvaneGameModifierInstance& instance,
                                  const COrvaneGameModifier& modifier, int32_t x, int32_t y, int32_t tactical);
