#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

class CGFXEffectRuntime;

// The device-specific faces of the effect objects, answered by
// QueryInterface for GFXIID_EFFECT9 .. GFXIID_EFFECT_PASS9. A handle names
// one parameter, annotation, technique or pass inside the effect runtime;
// 0 is none.
using GFXEffectHandle = uint32_t;

class IGFXEffect9 : public ICoreUnknown
{
public:
    // With one reference for the caller; null without one.
    virtual CGFXEffectRuntime* GetD3DXEffect() = 0;
};

// The shape the three component faces share.
class IGFXEffectComponent9 : public ICoreUnknown
{
public:
    virtual GFXEffectHandle GetD3DXHandle() const = 0;
    // Drops the component's reference to its effect; it answers E_FAIL or
    // null from then on. A technique detaches its passes too.
    virtual void DetachEffect() = 0;
};

class IGFXEffectParameter9 : public IGFXEffectComponent9
{
};

class IGFXEffectTechnique9 : public IGFXEffectComponent9
{
};

class IGFXEffectPass9 : public IGFXEffectComponent9
{
};
