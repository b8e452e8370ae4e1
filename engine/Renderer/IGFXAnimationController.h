#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Renderer/GFXAnimationTypes.h"
#include "platform/os/HResult.h"

#include <cstdint>

class IGFXAnimationSet;
class IGFXTransformFrame;

// Plays animation sets on tracks and writes the blended result into the
// matrices of a frame hierarchy. Times in seconds. Every operation gives
// E_FAIL (or 0) when the object holds nothing.
class IGFXAnimationController : public ICoreUnknown
{
public:
    // E_INVALIDARG for a null out; the clone carries one reference for the caller.
    virtual HRESULT CloneAnimationController(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks,
                                             uint32_t maxEvents, IGFXAnimationController** clone) = 0;
    // A controller too small for the set grows (by cloning) to take it. The
    // first set registered is put on track 0, enabled, at speed and weight 1,
    // position 0 and low priority.
    virtual HRESULT RegisterAnimationSet(IGFXAnimationSet* set) = 0;
    // Every named frame under root becomes an output, growing the controller
    // when it has too few.
    virtual HRESULT RegisterNamedMatrices(IGFXTransformFrame* root) = 0;
    // A new set object with one reference for the caller; E_INVALIDARG for a null out.
    virtual HRESULT GetAnimationSet(uint32_t index, IGFXAnimationSet** set) = 0;
    virtual HRESULT GetAnimationSetByName(const char* name, IGFXAnimationSet** set) = 0;
    virtual HRESULT GetTrackAnimationSet(uint32_t track, IGFXAnimationSet** set) = 0;
    virtual HRESULT GetTrackDesc(uint32_t track, GFXTrackDesc* desc) = 0;
    virtual HRESULT SetTrackEnable(uint32_t track, bool enable) = 0;
    virtual HRESULT SetTrackAnimationSet(uint32_t track, IGFXAnimationSet* set) = 0;
    virtual HRESULT SetTrackPosition(uint32_t track, double position) = 0;
    virtual HRESULT SetTrackSpeed(uint32_t track, float speed) = 0;
    virtual HRESULT SetTrackWeight(uint32_t track, float weight) = 0;
    virtual HRESULT SetTrackDesc(uint32_t track, const GFXTrackDesc* desc) = 0;
    // Keyed events from start (global time) over duration.
    virtual GFXEVENTHANDLE KeyPriorityBlend(float blendWeight, double start, double duration,
                                            GFXTRANSITIONTYPE transition) = 0;
    virtual GFXEVENTHANDLE KeyTrackEnable(uint32_t track, bool enable, double start) = 0;
    virtual GFXEVENTHANDLE KeyTrackPosition(uint32_t track, double position, double start) = 0;
    virtual GFXEVENTHANDLE KeyTrackSpeed(uint32_t track, float speed, double start, double duration,
                                         GFXTRANSITIONTYPE transition) = 0;
    virtual GFXEVENTHANDLE KeyTrackWeight(uint32_t track, float weight, double start, double duration,
                                          GFXTRANSITIONTYPE transition) = 0;
    virtual HRESULT UnkeyAllTrackEvents(uint32_t track) = 0;
    virtual HRESULT AdvanceTime(double seconds) = 0;
    virtual HRESULT ResetTime() = 0;
    virtual uint32_t GetMaxNumAnimationOutputs() = 0;
    virtual uint32_t GetMaxNumAnimationSets() = 0;
    virtual uint32_t GetMaxNumEvents() = 0;
    virtual uint32_t GetMaxNumTracks() = 0;
    virtual uint32_t GetNumAnimationSets() = 0;
    virtual float GetPriorityBlend() = 0;
    virtual double GetTime() = 0;
};
