/*
 * Declares the engine-side wrapper for a native key-framed animation set and the function that
 * unwraps one again. The wrapper's one data member is a smart pointer to the native set, so
 * several wrappers over one set see each other's key changes. Engine code reaches the key
 * interface through QueryInterface; code that needs the native type uses GetNativeSet or, from a
 * plain IGFXAnimationSet, GetNativeSetOf.
 */
#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/Direct3D9/IGFXAnimationSet9.h"
#include "engine/Renderer/IGFXAnimationSet.h"

// A key-framed animation set (engine/Renderer/Mesh) behind the engine's
// interfaces. Every set the engine plays is key-framed, so the one class
// serves both: GFXIID_ANIMATION_SET9 gives the native face and
// GFXIID_KEY_FRAMED_ANIMATION_SET the key interface, also on the objects a
// controller's getters hand out.
class CGFXAnimationSet9 : public CCoreUnknownImpl<IGFXKeyFramedAnimationSet, IGFXAnimationSet9>
{
public:
    // set may be null: every operation then fails.
    explicit CGFXAnimationSet9(CKeyFramedAnimationSet* set);
    ~CGFXAnimationSet9() override;
    CGFXAnimationSet9(const CGFXAnimationSet9&) = delete;
    CGFXAnimationSet9& operator=(const CGFXAnimationSet9&) = delete;

    // Success hands over a reference that the caller must Release; for an unknown id *out becomes
    // null.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    HRESULT GetAnimationIndexByName(const char* name, uint32_t* index) override;
    HRESULT GetAnimationNameByIndex(uint32_t index, const char** name) override;
    // The two bools may be combined. callbackPosition and callbackData go to the native set
    // unchecked.
    HRESULT GetCallback(double position, bool excludeStartPosition, bool searchBehindStartPosition,
                        double* callbackPosition, void** callbackData) override;
    const char* GetName() override;
    uint32_t GetNumAnimations() override;
    double GetPeriod() override;
    double GetPeriodicPosition(double position) override;
    // scale, rotation and translation may each be null when that part is not wanted.
    HRESULT GetSRT(double periodicPosition, uint32_t animation, GFXVector3* scale, GFXQuaternion* rotation,
                   GFXVector3* translation) override;

    // Fails whatever it is given, and leaves compressedData unwritten.
    HRESULT Compress(uint32_t flags, float lossiness, IGFXTransformFrame* hierarchy,
                     IGFXMeshBuffer** compressedData) override;
    HRESULT GetCallbackKey(uint32_t key, GFXKeyCallback* callbackKey) override;
    // Takes no length: the array must hold GetNumCallbackKeys() entries. The rotation, scale and
    // translation versions follow the same rule with their own counts.
    HRESULT GetCallbackKeys(GFXKeyCallback* callbackKeys) override;
    uint32_t GetNumCallbackKeys() override;
    uint32_t GetNumRotationKeys(uint32_t animation) override;
    uint32_t GetNumScaleKeys(uint32_t animation) override;
    uint32_t GetNumTranslationKeys(uint32_t animation) override;
    GFXPLAYBACKTYPE GetPlaybackType() override;
    HRESULT GetRotationKey(uint32_t animation, uint32_t key, GFXKeyQuaternion* rotationKey) override;
    HRESULT GetRotationKeys(uint32_t animation, GFXKeyQuaternion* rotationKeys) override;
    HRESULT GetScaleKey(uint32_t animation, uint32_t key, GFXKeyVector3* scaleKey) override;
    HRESULT GetScaleKeys(uint32_t animation, GFXKeyVector3* scaleKeys) override;
    double GetSourceTicksPerSecond() override;
    HRESULT GetTranslationKey(uint32_t animation, uint32_t key, GFXKeyVector3* translationKey) override;
    HRESULT GetTranslationKeys(uint32_t animation, GFXKeyVector3* translationKeys) override;
    // The counts come in the order scale, rotation, translation, and so do the arrays; the two
    // vector arrays share a type, so swapping them still compiles.
    HRESULT RegisterAnimationSRTKeys(const char* name, uint32_t scaleKeyCount, uint32_t rotationKeyCount,
                                     uint32_t translationKeyCount, const GFXKeyVector3* scaleKeys,
                                     const GFXKeyQuaternion* rotationKeys, const GFXKeyVector3* translationKeys,
                                     uint32_t* animation) override;
    HRESULT SetCallbackKey(uint32_t key, const GFXKeyCallback* callbackKey) override;
    HRESULT SetRotationKey(uint32_t animation, uint32_t key, const GFXKeyQuaternion* rotationKey) override;
    HRESULT SetScaleKey(uint32_t animation, uint32_t key, const GFXKeyVector3* scaleKey) override;
    HRESULT SetTranslationKey(uint32_t animation, uint32_t key, const GFXKeyVector3* translationKey) override;
    HRESULT UnregisterAnimation(uint32_t animation) override;
    HRESULT UnregisterRotationKey(uint32_t animation, uint32_t key) override;
    HRESULT UnregisterScaleKey(uint32_t animation, uint32_t key) override;
    HRESULT UnregisterTranslationKey(uint32_t animation, uint32_t key) override;
    // Null when the wrapper was made without a set; otherwise the result shares ownership and
    // stays valid after the wrapper is gone.
    SmartPtr<CKeyFramedAnimationSet> GetNativeSet() override { return m_Set; }

private:
    SmartPtr<CKeyFramedAnimationSet> m_Set;
};

// The native set inside any engine animation set (through
// GFXIID_ANIMATION_SET9); null for null or another kind of object.
SmartPtr<CKeyFramedAnimationSet> GetNativeSetOf(IGFXAnimationSet* set);
