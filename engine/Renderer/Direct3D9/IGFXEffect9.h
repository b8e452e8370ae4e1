#pragma once

#include <cstdint>

class CGFXEffectRuntime;

// The device side of the effect objects, answered by QueryInterface for
// GFXIID_EFFECT9 .. GFXIID_EFFECT_PASS9. A handle names one parameter,
// annotation, technique or pass inside the effect runtime; 0 is none.
using GFXEffectHandle = uint32_t;

class IGFXEffect9
{
public:
    virtual bool QueryInterface(uint32_t interfaceId, void** out) = 0;
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;
    virtual int32_t GetRefCount() const = 0;
    virtual void SetKeepAlive(int32_t keepAlive) = 0;
    // With one reference for the caller; null without one.
    virtual CGFXEffectRuntime* GetD3DXEffect() = 0;

protected:
    ~IGFXEffect9() = default;
};

// The shape the three component interfaces share.
class IGFXEffectComponent9
{
public:
    virtual bool QueryInterface(uint32_t interfaceId, void** out) = 0;
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;
    virtual int32_t GetRefCount() const = 0;
    virtual void SetKeepAlive(int32_t keepAlive) = 0;
    virtual GFXEffectHandle GetD3DXHandle() const = 0;
    // Drops the component's reference to its effect; it answers E_FAIL or
    // null from then on. A technique detaches its passes too.
    virtual void DetachEffect() = 0;

protected:
    ~IGFXEffectComponent9() = default;
};

class IGFXEffectParameter9 : public IGFXEffectComponent9
{
protected:
    ~IGFXEffectParameter9() = default;
};

class IGFXEffectTechnique9 : public IGFXEffectComponent9
{
protected:
    ~IGFXEffectTechnique9() = default;
};

class IGFXEffectPass9 : public IGFXEffectComponent9
{
protected:
    ~IGFXEffectPass9() = default;
};
