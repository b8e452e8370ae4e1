#pragma once

#include "engine/IEffectManager.h"

#include <cstdint>
#include <string>

// An effect a map object asked for, started through the effect manager at
// the object's next graphic update (when the object has its scene). The
// fields are StartEffect's: positions and rotation in render order (x,
// height, y), the target (second position), scale, delay, loop, state and
// the handle to use (none: a new one).
struct SQueuedEffect
{
    float position[3] = {0.0f, 0.0f, 0.0f};
    float secondPosition[3] = {0.0f, 0.0f, 0.0f};
    float rotation[3] = {0.0f, 0.0f, 0.0f};
    std::string name;
    float scale = 1.0f;
    float delay = 0.0f;
    int32_t loop = 0;
    uint8_t state = 0;
    EffectHandle handle = EFFECT_HANDLE_NONE;
};
