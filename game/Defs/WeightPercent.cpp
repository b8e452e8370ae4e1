#include "game/Defs/WeightPercent.h"

#include "game/Defs/DefTextParsing.h"

#include <algorithm>

int32_t GetWeightPercent(float currentWeight, float weightCapacity)
{
    // A division by no capacity gave an infinite or NaN quotient, and its
    // conversion to an integer was undefined.
    if (!(weightCapacity > 0.0f)) {
        return currentWeight > 0.0f ? MAX_WEIGHT_PERCENT : 0;
    }
    const double percent = double(currentWeight) / double(weightCapacity) * 100.0;
    return std::min(TruncateToInt32(percent), MAX_WEIGHT_PERCENT);
}
