#pragma once

#include "engine/Renderer/GFXMath.h"

#include <cstdint>

// The vocabulary of animation controllers and animation sets: track
// priorities, transitions, playback types, track descriptions and keys.

using GFXPRIORITYTYPE = uint32_t;
constexpr GFXPRIORITYTYPE GFXPRIORITY_TRACK_LOW = 0;
constexpr GFXPRIORITYTYPE GFXPRIORITY_TRACK_HIGH = 1;

using GFXTRANSITIONTYPE = uint32_t;
constexpr GFXTRANSITIONTYPE GFXTRANSITION_LINEAR = 0;
constexpr GFXTRANSITIONTYPE GFXTRANSITION_EASEINEASEOUT = 1;

using GFXPLAYBACKTYPE = uint32_t;
constexpr GFXPLAYBACKTYPE GFXPLAY_LOOP = 0;
constexpr GFXPLAYBACKTYPE GFXPLAY_ONCE = 1;
constexpr GFXPLAYBACKTYPE GFXPLAY_PINGPONG = 2;

// Search flags of an animation set's GetCallback.
constexpr uint32_t GFXCALLBACK_SEARCH_EXCLUDING_INITIAL_POSITION = 0x1;
constexpr uint32_t GFXCALLBACK_SEARCH_BEHIND_INITIAL_POSITION = 0x2;

// One track of a controller. Position in seconds of the track's own time.
struct GFXTrackDesc
{
    GFXPRIORITYTYPE priority = GFXPRIORITY_TRACK_LOW;
    float weight = 1.0f;
    float speed = 1.0f;
    double position = 0.0;
    int32_t enable = 0;
};

// Keys of a key-framed set; time in the set's source ticks.
struct GFXKeyVector3
{
    float time = 0.0f;
    GFXVector3 value;
};

struct GFXKeyQuaternion
{
    float time = 0.0f;
    GFXQuaternion value;
};

// The data is the caller's; the set only hands it back.
struct GFXKeyCallback
{
    float time = 0.0f;
    void* callbackData = nullptr;
};

// Identifies a keyed event of a controller track.
using GFXEVENTHANDLE = uint32_t;
