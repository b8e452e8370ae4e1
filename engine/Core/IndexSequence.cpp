/*
 * Fills index lists in order or shuffled; the shuffle starts from the ordered list and only swaps,
 * so each index stays present exactly once.
 */
#include "engine/Core/IndexSequence.h"

#include "platform/os/CrtRandom.h"

#include <cstddef>
#include <numeric>
#include <utility>

void FillIndexSequence(std::vector<int32_t>& sequence, int32_t count)
{
    sequence.clear();
    if (count <= 0) {
        return;
    }
    sequence.resize(size_t(count));
    std::iota(sequence.begin(), sequence.end(), 0);
}

void FillShuffledIndexSequence(std::vector<int32_t>& sequence, int32_t count)
{
    FillIndexSequence(sequence, count);
    for (size_t i = 1; i < sequence.size(); ++i) {
        uint64_t draw = uint64_t(platform::CrtRand());
        uint64_t range = platform::CRT_RAND_MAX;
        // A single draw cannot reach every position of a long list, so further draws are appended
        // as lower bits.
        while (range < i + 1) {
            draw = (draw << 15) + uint64_t(platform::CrtRand());
            range = (range << 15) + platform::CRT_RAND_MAX;
        }
        std::swap(sequence[i], sequence[size_t(draw % (i + 1))]);
    }
}
