#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <string>

class CProcess;

// What a cast asks its caster's tactical unit to show: the spell's cast
// effect and sound, the process that applies the spell once the caster's
// hit comes, and the guard that forces it when the hit does not come in
// time.
struct STacticalCastPlay
{
    std::string effectName;
    float effectScale = 1.0f;
    int32_t projectile = 0;
    float projectileSpeed = 0.0f;
    std::string soundFX;
    int32_t shakeCamera = 0;
    SmartPtr<CProcess> applyProcess;     // pending in the unit until its hit
    SmartPtr<CProcess> timeoutProcess;   // started with the cast
};
