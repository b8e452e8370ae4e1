#pragma once

#include <cstdint>

// The highest load a unit is said to carry, in percent of its capacity: a
// unit without capacity that carries anything, or one carrying far beyond
// it, is reported at this load rather than at an overflowed or undefined one.
constexpr int32_t MAX_WEIGHT_PERCENT = 10000;

// A unit's encumbrance as the whole percentage of its carried weight over its
// carrying capacity (truncated toward zero), which picks its encumbrance band
// and refuses equipment at 101 or more. Without capacity (0 or less): 0 when
// it carries nothing, else MAX_WEIGHT_PERCENT. Never above
// MAX_WEIGHT_PERCENT; a NaN weight gives 0.
int32_t GetWeightPercent(float currentWeight, float weightCapacity);
