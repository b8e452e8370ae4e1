/*
 * Turns numbers from the shared random generator into list indices for map content. DrawByRarity
 * takes one number for each eligible entry and the others at most one, so changing how many are
 * drawn shifts the results of later draws.
 */
#include "MapImageRandomPicks.h"

#include "platform/os/CrtRandom.h"

#include <cmath>

namespace
{
// The goodie hut level indices a level of -1 draws from.
constexpr int32_t RANDOM_HUT_LEVEL_INDICES[11] = {0, 0, 0, 1, 1, 2, 2, 3, 4, 4, 5};
} // namespace

int32_t DrawGoodieHutLevelIndex(int32_t level)
{
    int32_t index = 0;
    if (level == -1) {
        index = RANDOM_HUT_LEVEL_INDICES[platform::CrtRand() % 11];
    } else {
        index = level - 1;
    }
    // A level of 0 (or below) has no list, as one above 10 has none.
    return index >= 0 && index < HUT_LEVEL_LIST_COUNT ? index : -1;
}

int32_t DrawWeightedIndex(const std::vector<int32_t>& weights)
{
    // 64 bits, so that many large weights can't overflow the sum.
    int64_t sum = 0;
    for (int32_t weight : weights) {
        if (weight > 0) {
            sum += weight;
        }
    }
    if (sum <= 0) {
        return -1;
    }
    // Weights 2, 0, 3 sum to 5: draws 0 and 1 pick index 0, draws 2 to 4 pick index 2.
    const int64_t draw = int64_t(platform::CrtRand()) % sum;
    int64_t running = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] > 0) {
            running += weights[i];
            if (running > draw) {
                return int32_t(i);
            }
        }
    }
    return -1;
}

int32_t DrawByRarity(const std::vector<float>& rarities)
{
    int32_t best = -1;
    int32_t bestRoll = -1;
    for (size_t i = 0; i < rarities.size(); ++i) {
        const float rarity = rarities[i];
        if (!std::isfinite(rarity) || rarity < 1.0f || rarity >= 2147483647.0f) {
            continue;
        }
        // Rolls run from 0 to rarity - 1. With rarities 1 and 4, the second wins on 1, 2 or 3 and
        // the first on a tie at 0.
        const int32_t roll = platform::CrtRand() % int32_t(rarity);
        if (roll > bestRoll) {
            bestRoll = roll;
            best = int32_t(i);
        }
    }
    return best;
}

int32_t DrawCyclicIndex(int32_t count, const std::function<bool(int32_t)>& accept)
{
    if (count <= 0) {
        return -1;
    }
    const int32_t start = platform::CrtRand() % count;
    for (int32_t step = 0; step < count; ++step) {
        const int32_t index = (start + step) % count;
        if (accept(index)) {
            return index;
        }
    }
    return -1;
}
