#pragma once

#include <cstdint>

// A handle of a running effect, as the effect manager hands it out; 0 is none.
using EffectHandle = uint32_t;

// What the objects' attached-effect lists ask of the effect manager. The
// effects subsystem implements it and installs it; without one the lists
// only keep their handles.
//
// Threads: game thread only.
class IEffectManager
{
public:
    virtual ~IEffectManager() = default;
    // Hands a state value to one running effect (1 ends it gracefully).
    virtual void SetEffectState(EffectHandle effect, int32_t state) = 0;
    // Takes the effect out of the manager at once.
    virtual void RemoveEffect(EffectHandle effect) = 0;
};

// Borrowed: the installer keeps the manager alive until it installs null.
void SetEffectManager(IEffectManager* manager);
// Null when none is installed.
IEffectManager* GetEffectManager();
