#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Renderer/GFXAnimationTypes.h"
#include "platform/os/HResult.h"

#include <cstdint>

class IGFXMeshBuffer;
class IGFXTransformFrame;

// A set of animations, one per animated frame (by the frame's name), sampled
// by a controller's tracks. Positions in seconds. Every operation gives
// E_FAIL (0, or empty text) when the object holds nothing.
class IGFXAnimationSet : public ICoreUnknown
{
public:
    virtual HRESULT GetAnimationIndexByName(const char* name, uint32_t* index) = 0;
    // *name valid while the set lives.
    virtual HRESULT GetAnimationNameByIndex(uint32_t index, const char** name) = 0;
    // The first callback key from position on (or behind it).
    virtual HRESULT GetCallback(double position, bool excludeStartPosition, bool searchBehindStartPosition,
                                double* callbackPosition, void** callbackData) = 0;
    // Never null.
    virtual const char* GetName() = 0;
    virtual uint32_t GetNumAnimations() = 0;
    virtual double GetPeriod() = 0;
    // The position folded into one period by the set's playback type.
    virtual double GetPeriodicPosition(double position) = 0;
    // The animation's scale, rotation and translation at the periodic position.
    virtual HRESULT GetSRT(double periodicPosition, uint32_t animation, GFXVector3* scale, GFXQuaternion* rotation,
                           GFXVector3* translation) = 0;
};

// A set of scale, rotation and translation keys per animation, filled by the
// .x reader. Answers GFXIID_KEY_FRAMED_ANIMATION_SET; key times in source
// ticks (GetSourceTicksPerSecond a second).
class IGFXKeyFramedAnimationSet : public IGFXAnimationSet
{
public:
    // Always E_FAIL: compression is not offered.
    virtual HRESULT Compress(uint32_t flags, float lossiness, IGFXTransformFrame* hierarchy,
                             IGFXMeshBuffer** compressedData) = 0;
    virtual HRESULT GetCallbackKey(uint32_t key, GFXKeyCallback* callbackKey) = 0;
    // Room for GetNumCallbackKeys entries.
    virtual HRESULT GetCallbackKeys(GFXKeyCallback* callbackKeys) = 0;
    virtual uint32_t GetNumCallbackKeys() = 0;
    virtual uint32_t GetNumRotationKeys(uint32_t animation) = 0;
    virtual uint32_t GetNumScaleKeys(uint32_t animation) = 0;
    virtual uint32_t GetNumTranslationKeys(uint32_t animation) = 0;
    virtual GFXPLAYBACKTYPE GetPlaybackType() = 0;
    virtual HRESULT GetRotationKey(uint32_t animation, uint32_t key, GFXKeyQuaternion* rotationKey) = 0;
    virtual HRESULT GetRotationKeys(uint32_t animation, GFXKeyQuaternion* rotationKeys) = 0;
    virtual HRESULT GetScaleKey(uint32_t animation, uint32_t key, GFXKeyVector3* scaleKey) = 0;
    virtual HRESULT GetScaleKeys(uint32_t animation, GFXKeyVector3* scaleKeys) = 0;
    virtual double GetSourceTicksPerSecond() = 0;
    virtual HRESULT GetTranslationKey(uint32_t animation, uint32_t key, GFXKeyVector3* translationKey) = 0;
    virtual HRESULT GetTranslationKeys(uint32_t animation, GFXKeyVector3* translationKeys) = 0;
    // Adds an animation for the frame of the name; *animation (may be null)
    // receives its index. The keys are copied.
    virtual HRESULT RegisterAnimationSRTKeys(const char* name, uint32_t scaleKeyCount, uint32_t rotationKeyCount,
                                             uint32_t translationKeyCount, const GFXKeyVector3* scaleKeys,
                                             const GFXKeyQuaternion* rotationKeys,
                                             const GFXKeyVector3* translationKeys, uint32_t* animation) = 0;
    virtual HRESULT SetCallbackKey(uint32_t key, const GFXKeyCallback* callbackKey) = 0;
    virtual HRESULT SetRotationKey(uint32_t animation, uint32_t key, const GFXKeyQuaternion* rotationKey) = 0;
    virtual HRESULT SetScaleKey(uint32_t animation, uint32_t key, const GFXKeyVector3* scaleKey) = 0;
    virtual HRESULT SetTranslationKey(uint32_t animation, uint32_t key, const GFXKeyVector3* translationKey) = 0;
    virtual HRESULT UnregisterAnimation(uint32_t animation) = 0;
    virtual HRESULT UnregisterRotationKey(uint32_t animation, uint32_t key) = 0;
    virtual HRESULT UnregisterScaleKey(uint32_t animation, uint32_t key) = 0;
    virtual HRESULT UnregisterTranslationKey(uint32_t animation, uint32_t key) = 0;
};
