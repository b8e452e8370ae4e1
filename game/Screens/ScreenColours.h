#pragma once

#include <cstdint>

// Colours the screens give as red, green, blue and alpha in 0..1, packed as
// the controls take them: alpha, red, green, blue from the high byte down.
// Each channel is 255 at 1 or above, 0 at 0 or below (NaN too), else
// 255 x channel + 0.5 truncated.
//
// Threads: any thread.
inline uint32_t ScreenColourByte(float channel)
{
    if (channel >= 1.0f) {
        return 255u;
    }
    if (!(channel > 0.0f)) {
        return 0u;
    }
    return uint32_t(channel * 255.0f + 0.5f);
}

inline uint32_t PackScreenColour(float r, float g, float b, float a)
{
    return (ScreenColourByte(a) << 24) | (ScreenColourByte(r) << 16) | (ScreenColourByte(g) << 8) |
           ScreenColourByte(b);
}

// The screens' change colours: gains green, losses red.
constexpr uint32_t SCREEN_COLOUR_GAIN = 0xFF00FF00u;
constexpr uint32_t SCREEN_COLOUR_LOSS = 0xFFFF0000u;
