#pragma once

#include <cstdint>

class CWorld;
class COrvaneGameModifier;
class COrvaneGameModifierInstance;

// The effects of the map modifiers whose work lives outside the dispatcher:
// land shaping, blocked tiles, goodie huts, monsters and the general war.
// True when the attribute is one of them (done or, lacking what it needs,
// skipped), false for an attribute this file does not know.
bool ApplyMapModifierEffect(CWorld& world, COrvaneGameModifierInstance& instance,
                            const COrvaneGameModifier& modifier, int32_t x, int32_t y, int32_t tactical);
