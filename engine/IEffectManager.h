#pragma once

#include <cstdint>

class CDrawContext;

// A handle of a running effect, as the effect manager hands it out; 0 is none.
using EffectHandle = uint32_t;

// What starting an effect takes: a named effect sequence placed in the
// world (world units), turned by rotation (radians about x, y, z), scaled,
// starting after delaySeconds; with loop set it starts again when it ends.
struct SEffectStart
{
    const char* name = nullptr;
    float position[3] = {0.0f, 0.0f, 0.0f};
    // The point the effect aims at; the position for an effect in place.
    float target[3] = {0.0f, 0.0f, 0.0f};
    float rotation[3] = {0.0f, 0.0f, 0.0f};
    float scale = 1.0f;
    float delaySeconds = 0.0f;
    // The seconds a projectile takes from position to target; 0 lets the
    // effect time itself.
    float travelSeconds = 0.0f;
    int32_t loop = 0;
    // The scene the effect is drawn in (borrowed; null for the world map's).
    CDrawContext* drawContext = nullptr;
};

// What the game asks of the effect manager: starting effects (spells, map
// events) and the state of running ones (the objects' attached-effect
// lists). It is the one way effects are asked for; the game presentation
// (IGamePresentation) does not repeat it. The effects subsystem implements
// it and installs it; without one nothing starts and the lists only keep
// their handles.
//
// Threads: game thread only.
class IEffectManager
{
public:
    virtual ~IEffectManager() = default;
    // The handle of the started effect; 0 when no effect of that name exists.
    virtual EffectHandle StartEffect(const SEffectStart& start) = 0;
    // Hands a state value to one running effect (1 ends it gracefully).
    virtual void SetEffectState(EffectHandle effect, int32_t state) = 0;
    // Takes the effect out of the manager at once.
    virtual void RemoveEffect(EffectHandle effect) = 0;
};

// Borrowed: the installer keeps the manager alive until it installs null.
void SetEffectManager(IEffectManager* manager);
// Null when none is installed: callers then start no effect.
IEffectManager* GetEffectManager();
