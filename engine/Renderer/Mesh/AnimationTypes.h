#pragma once

#include "engine/Core/Quaternion.h"
#include "engine/Core/Vector3.h"
#include "platform/os/HResult.h"

#include <cstdint>

// The vocabulary of the key-framed animation sets and the animation
// controller, under the numbers the renderer's enumeration tables convert
// its own encoding into.

// How a set's time runs past its period.
constexpr uint32_t D3DXPLAY_LOOP = 0;       // starts again at 0
constexpr uint32_t D3DXPLAY_ONCE = 1;       // holds the last pose
constexpr uint32_t D3DXPLAY_PINGPONG = 2;   // runs back to 0, then forward again

// A track blends into the low- or the high-priority group.
constexpr uint32_t D3DXPRIORITY_LOW = 0;
constexpr uint32_t D3DXPRIORITY_HIGH = 1;

// How a keyed speed, weight or priority blend moves over its duration.
constexpr uint32_t D3DXTRANSITION_LINEAR = 0;
constexpr uint32_t D3DXTRANSITION_EASEINEASEOUT = 1;   // smoothstep

// CKeyFramedAnimationSet::GetCallback search flags.
constexpr uint32_t D3DXCALLBACK_SEARCH_EXCLUDING_INITIAL_POSITION = 0x1;
constexpr uint32_t D3DXCALLBACK_SEARCH_BEHIND_INITIAL_POSITION = 0x2;

// Key times are in the set's ticks.
struct SVectorKey
{
    float Time = 0.0f;
    SVector3 Value;
};

struct SQuaternionKey
{
    float Time = 0.0f;
    SQuaternion Value;
};

// The data is the caller's, handed back to the callback handler as it is.
struct SCallbackKey
{
    float Time = 0.0f;
    void* CallbackData = nullptr;
};

// Position in seconds of the track's own time.
struct STrackDesc
{
    uint32_t Priority = D3DXPRIORITY_LOW;
    float Weight = 1.0f;
    float Speed = 1.0f;
    double Position = 0.0;
    bool Enable = false;
};

// Told of the callback keys a track passes in CAnimationController::AdvanceTime.
class IAnimationCallbackHandler
{
public:
    virtual ~IAnimationCallbackHandler() = default;
    virtual HRESULT HandleCallback(uint32_t track, void* callbackData) = 0;
};
