#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Renderer/GFXTypes.h"

#include <cstdint>

// The interface id of a node's fog-colour fade (QueryInterface of the
// embedding node; the pointer comes back with a reference added).
constexpr uint32_t IID_FOW_COLOR_FADE_NODE = 43;

// The fade states of the fog colour: idle, heading into the fog (the
// value rising to 1), clearing (the value falling to 0).
constexpr int32_t FOW_COLOR_FADE_IDLE = 0;
constexpr int32_t FOW_COLOR_FADE_INTO_FOG = 1;
constexpr int32_t FOW_COLOR_FADE_CLEARING = 2;

// How far a node of the map is drawn toward the fog colour: 0 clear (its
// own colours), 1 fully fogged. Game objects start the fades when their
// tile's fog state changes; the embedding node advances them in its
// update and reads the value when it draws. The embedding node answers
// the five ICoreUnknown operations for its whole object.
class IFOWColorFadeNode : public ICoreUnknown
{
public:
    virtual void SetFOWColor(const GFXColorValue& colour) = 0;
    virtual GFXColorValue GetFOWColor() const = 0;
    // Stored as given, unclamped; the state is left alone.
    virtual void SetFOWColorFadeValue(float value) = 0;
    virtual float GetFOWColorFadeValue() const = 0;
    // Refused when the value already stands at the state's end (into the
    // fog above 0.999, clearing below 0.001); any other number is stored.
    // Read the state back to know whether the fade started.
    virtual void StartFOWColorFade(int32_t state) = 0;
    virtual int32_t GetFOWColorFadeState() const = 0;
    // The seconds of a whole fade from one end to the other.
    virtual void SetFOWColorFadeTime(float seconds) = 0;
    virtual float GetFOWColorFadeTime() const = 0;
    // Advances a running fade by the elapsed seconds; its end clamps the
    // value and returns the state to idle. The owner calls it only while
    // the state is not idle.
    virtual void UpdateFOWColorFade(float seconds) = 0;
};
