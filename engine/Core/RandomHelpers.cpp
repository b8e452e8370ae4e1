#include "engine/Core/RandomHelpers.h"

#include "engine/Core/NumericFunctions.h"
#include "platform/os/CrtRandom.h"

#include <cmath>

float RandomFloatInRange(float min, float max)
{
    const float draw = float(platform::CrtRand());
    return min + (max - min) * draw / float(platform::CRT_RAND_MAX);
}

double RoundToDecimals(double value, int decimals)
{
    if (decimals == 0) {
        return double(RoundHalfAway(value));
    }
    const double scale = std::pow(10.0, double(decimals));
    return double(RoundHalfAway(value * scale)) / scale;
}
