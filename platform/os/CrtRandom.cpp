#include "platform/os/CrtRandom.h"

namespace platform
{
namespace
{
thread_local uint32_t t_Seed = 1;
} // namespace

int CrtRand()
{
    t_Seed = t_Seed * 214013u + 2531011u;
    return int((t_Seed >> 16) & 0x7FFF);
}

void CrtSrand(uint32_t seed)
{
    t_Seed = seed;
}
} // namespace platform
