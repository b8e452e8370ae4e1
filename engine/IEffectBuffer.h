#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>

class IGFXEffectTechnique;

// The interface id an effect buffer answers besides the common base's (58).
constexpr uint32_t IID_EFFECT_BUFFER = 105;   // 'i'

// One particle as the render sets keep it and the buffers take it: the
// leading 72 bytes of an emitter's submission record, copied as one block.
// The buffer writes it to the device with offset 48 turned into the scale
// rate and the three strip integers into floats.
struct SEffectParticleRecord
{
    float position[3];
    float velocity[3];
    float acceleration[3];
    float spawnTime;      // seconds on the effect clock
    float lifetime;       // seconds
    float startScale;
    float endScale;
    float initialRotation;
    float rotationRate;
    uint32_t stripFrame;
    uint32_t texturesInStrip;
    int32_t stripFps;
};
static_assert(sizeof(SEffectParticleRecord) == 72, "the particle record is the device's 72-byte instance");

// One beam segment as the render sets keep it: the leading 84 bytes of a
// beam's submission record. The buffer turns it into four 72-byte vertices.
struct SEffectSegmentRecord
{
    float startPoint[3];
    float endPoint[3];
    float boltDirection[3];   // of the whole bolt, not normalised
    float spawnTime;
    float lifetime;
    float startWidth;
    float endWidth;
    float pulseRate;          // radians per second
    float minPulseScale;
    float maxPulseScale;
    float textureScale;
    float scrollRate;
    uint32_t stripFrame;
    uint32_t texturesInStrip;
    int32_t stripFps;
};
static_assert(sizeof(SEffectSegmentRecord) == 84, "the segment record is 84 bytes");

// A pooled batch of particles (instanced, static pools) or beam segments
// (dynamic pool) on the device, with the main-thread copy it is refreshed
// from. Made and lent by the effect renderer; filled, drawn and given back
// by the render sets.
class IEffectBuffer : public ICoreUnknown
{
public:
    // Requests the shared index and corner buffers and queues the task that
    // makes the buffer's own data buffer. S_OK; E_FAIL when the shared
    // buffers cannot be had (nothing queued, the buffer not created).
    virtual HRESULT CreateBuffers() = 0;
    // Before CreateBuffers: particles, or segments for a beam buffer.
    virtual uint32_t SetCapacity(uint32_t capacity) = 0;
    virtual int32_t SetDynamic(int32_t dynamic) = 0;
    // Drops the three device buffers and the contents. S_OK.
    virtual HRESULT ReleaseBuffers() = 0;
    // Device thread: makes the data buffer when there is none. S_OK.
    virtual HRESULT CreateDynamicBuffer() = 0;
    // Removes what has died by clock; 1 when nothing is left. 0 while an
    // upload is pending, whatever has died.
    virtual int32_t Expire(float clock) = 0;
    virtual void ClearContents() = 0;
    // Where the draw manager renders: 1 without device buffers, else the
    // last draw's result.
    virtual HRESULT Draw(IGFXEffectTechnique* technique) = 0;
    virtual uint32_t GetCapacity() const = 0;
    virtual int32_t IsDynamic() const = 0;
    // What the device buffer holds, and what Draw draws.
    virtual uint32_t GetUploadedCount() const = 0;
    virtual int32_t IsCreated() const = 0;
};
