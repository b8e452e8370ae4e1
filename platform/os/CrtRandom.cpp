/*
 * Runs one generator step for both the per-thread state and the separate streams, so equal seeds
 * give equal sequences.
 */
#include "platform/os/CrtRandom.h"

namespace platform
{
namespace
{
thread_local uint32_t t_Seed = 1;

int NextCrtValue(uint32_t& seed)
{
    // From seed 1 the state becomes 2745024, whose bits 16 to 30 give 41.
    seed = seed * 214013u + 2531011u;
    return int((seed >> 16) & 0x7FFF);
}
} // namespace

int CrtRand()
{
    return NextCrtValue(t_Seed);
}

int CCrtRandomStream::Next()
{
    return NextCrtValue(m_Seed);
}

void CrtSrand(uint32_t seed)
{
    t_Seed = seed;
}

uint32_t CrtRandState()
{
    return t_Seed;
}
} // namespace platform
