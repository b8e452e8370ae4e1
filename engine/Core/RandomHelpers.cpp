/*
 * Draws random numbers from two separate per-thread generators, the C runtime one and a
 * presentation one, and rounds decimals. The Eye functions choose between the two by a flag read
 * on each call, so switching it affects the next draw and reseeds neither.
 */
#include "engine/Core/RandomHelpers.h"

#include "engine/Core/NumericFunctions.h"
#include "platform/os/CrtRandom.h"

#include <cmath>

namespace
{
thread_local platform::CCrtRandomStream t_PresentationRandom;
} // namespace

float RandomFloatInRange(float min, float max)
{
    const float draw = float(platform::CrtRand());
    // Both ends can come up: for 0 to 10, a draw of 0 gives 0 and one of 32767 gives 10.
    return min + (max - min) * draw / float(platform::CRT_RAND_MAX);
}

int PresentationRand()
{
    return t_PresentationRandom.Next();
}

float PresentationRandomFloatInRange(float min, float max)
{
    const float draw = float(PresentationRand());
    return min + (max - min) * draw / float(platform::CRT_RAND_MAX);
}

namespace
{
bool g_EyeDrawsApart = false;
} // namespace

void SetEyeDrawsApart(bool apart)
{
    g_EyeDrawsApart = apart;
}

bool AreEyeDrawsApart()
{
    return g_EyeDrawsApart;
}

int EyeRand()
{
    return g_EyeDrawsApart ? PresentationRand() : platform::CrtRand();
}

float EyeRandomFloatInRange(float min, float max)
{
    // Either way one draw is used and the formula is the same; only the generator differs.
    return g_EyeDrawsApart ? PresentationRandomFloatInRange(min, max) : RandomFloatInRange(min, max);
}

void SeedPresentationRandom(uint32_t seed)
{
    // Seeds the calling thread's stream only.
    t_PresentationRandom.Seed(seed);
}

uint32_t GetPresentationRandomState()
{
    return t_PresentationRandom.GetState();
}

double RoundToDecimals(double value, int decimals)
{
    if (decimals == 0) {
        return double(RoundHalfAway(value));
    }
    const double scale = std::pow(10.0, double(decimals));
    // A count of -2 makes the scale 0.01, so 1234 becomes 12.34, rounds to 12 and returns as 1200.
    // More decimals leave less range: with 3, values saturate beyond about 2147483.
    return double(RoundHalfAway(value * scale)) / scale;
}
