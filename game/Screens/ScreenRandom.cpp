/*
 * Serves the draws from one stream, created on first use and shared by the three functions.
 */
#include "game/Screens/ScreenRandom.h"

#include "platform/os/CrtRandom.h"

namespace
{
platform::CCrtRandomStream& ScreenRandomStream()
{
    static platform::CCrtRandomStream stream;
    return stream;
}
} // namespace

int32_t DrawScreenRandom()
{
    return int32_t(ScreenRandomStream().Next());
}

int32_t DrawScreenRandomBelow(int32_t count)
{
    // Also keeps zero out of the remainder below, where a draw of 32767 with count 2 gives 1.
    if (count < 1) {
        return 0;
    }
    return DrawScreenRandom() % count;
}

void SeedScreenRandom(uint32_t seed)
{
    ScreenRandomStream().Seed(seed);
}
