/*
 * Holds one tint for the whole process and mixes half of it into the colours passed in; both
 * blends share the same channel arithmetic.
 */
#include "game/Shell/WorldTint.h"

#include <algorithm>

namespace
{
SDefColor g_Tint{0.0f, 0.0f, 0.0f, 0.0f};

float AddHalfTintCapped(float channel, float tint)
{
    return std::min(channel + tint * 0.5f, 1.0f);
}
}  // namespace

void SetWorldTintColor(const SDefColor& tint)
{
    g_Tint = tint;
}

SDefColor GetWorldTintColor()
{
    return g_Tint;
}

SDefColor BlendWithWorldTint(float red, float green, float blue, float alpha)
{
    SDefColor blended = BlendWithWorldTintKeepAlpha(red, green, blue, alpha);
    // Alpha may pass 1 here: 1 with a tint alpha of 0.4 gives 1.2.
    blended.a = alpha + g_Tint.a * 0.5f;
    return blended;
}

SDefColor BlendWithWorldTintKeepAlpha(float red, float green, float blue, float alpha)
{
    return SDefColor{AddHalfTintCapped(red, g_Tint.r), AddHalfTintCapped(green, g_Tint.g),
                     AddHalfTintCapped(blue, g_Tint.b), alpha};
}
