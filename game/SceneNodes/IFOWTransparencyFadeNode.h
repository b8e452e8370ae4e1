#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Renderer/GFXMath.h"

#include <cstdint>

// The interface id of a node's fog-of-war transparency fade
// (QueryInterface of the embedding node; the pointer comes back with a
// reference added).
constexpr uint32_t IID_FOW_TRANSPARENCY_FADE_NODE = 44;

// The fade states of the transparency: idle, appearing (the transparency
// falling to 0), vanishing (the transparency rising to 1). The numbers run
// the other way round from the colour fade's: state 1 shows the node.
constexpr int32_t FOW_TRANSPARENCY_FADE_IDLE = 0;
constexpr int32_t FOW_TRANSPARENCY_FADE_APPEARING = 1;
constexpr int32_t FOW_TRANSPARENCY_FADE_VANISHING = 2;

// How far a node of the map has faded away: transparency 0 opaque, 1
// invisible (drawn with alpha 1 - transparency), with an optional delay
// before a fade moves and the position whose fog-of-war tile picks the
// transparency mask's cell when a model batch draws the node. Game objects
// start the fades when they hide or show a node (to snap, they set the
// transparency and start state idle); the embedding node advances them in
// its update. The embedding node answers the five ICoreUnknown operations
// for its whole object.
class IFOWTransparencyFadeNode : public ICoreUnknown
{
public:
    // Refused when the transparency already stands at the state's end
    // (vanishing above 0.99999, appearing below 0.00001); any other number
    // is stored. Read the state back to know whether the fade started.
    virtual void StartFOWTransparencyFade(int32_t state) = 0;
    virtual int32_t GetFOWTransparencyFadeState() const = 0;
    // The seconds of a whole fade from one end to the other.
    virtual void SetFOWTransparencyFadeTime(float seconds) = 0;
    virtual float GetFOWTransparencyFadeTime() const = 0;
    // The seconds that must pass before a fade moves. Counted down by the
    // updates and never reset by them: once run out, later fades start at
    // once until it is set again.
    virtual void SetFOWTransparencyFadeDelay(float seconds) = 0;
    virtual float GetFOWTransparencyFadeDelay() const = 0;
    // Stored as given, unclamped; the state is left alone.
    virtual void SetFOWTransparency(float value) = 0;
    virtual float GetFOWTransparency() const = 0;
    // Advances a running fade by the elapsed seconds, once the delay has
    // run out; its end clamps the transparency and returns the state to
    // idle. The owner calls it only while the state is not idle.
    virtual void UpdateFOWTransparencyFade(float seconds) = 0;
    // World coordinates.
    virtual void SetFOWMaskPosition(const GFXVector3& position) = 0;
    virtual GFXVector3 GetFOWMaskPosition() const = 0;
};
