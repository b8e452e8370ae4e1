#pragma once

#include "engine/Animation/AnimationTypes.h"
#include "engine/Core/ICoreUnknown.h"

#include <cstdint>
#include <vector>

class CAnimationMotionData;
class IAnimationBinding;
class IAnimationHKBFileReader;

namespace platform::anim
{
class CAnimAnimation;
}

// One animation with the game's classification: animation type and index
// within the type (how the game addresses animations), likelihood in random
// choices, frames cropped from the start and the root motion data. Without
// a kit animation the kit-backed operations do nothing and answer 0, false
// or null.
class ISkeletalAnimation : public ICoreUnknown
{
public:
    // Answers false: an empty animation cannot be made to play.
    virtual bool Initialize() = 0;
    virtual void SetName(const char* name) = 0;
    virtual const char* GetName() const = 0;
    // 1 interleaved (the only kind our files hold); 0 for any other.
    virtual int32_t GetStorageType() const = 0;
    // Tracks at or past the track count give the identity and 0.
    virtual void SampleTransformTrack(float time, uint16_t track, SBoneTransform& out) const = 0;
    virtual void SampleFloatTrack(float time, uint16_t track, float& out) const = 0;
    virtual void SampleTransformTracks(float time, const int16_t* tracks, uint32_t count,
                                       SBoneTransform* out) const = 0;
    virtual void SampleFloatTracks(float time, const int16_t* tracks, uint32_t count, float* out) const = 0;
    virtual uint32_t GetNumOriginalFrames() const = 0;
    virtual void GetExtractedMotion(float time, SBoneTransform& inOut) const = 0;
    // From time to nextTime across whole loops (negative: backwards).
    virtual void GetExtractedMotionDelta(float time, float nextTime, int32_t loops, SBoneTransform& inOut) const = 0;
    virtual bool HasExtractedMotion() const = 0;
    // position = (frames - 1) × time / duration; past frames - 2 the frame
    // stays frames - 2 with delta 1.
    virtual void GetFrameAndDelta(float time, uint32_t& frame, float& delta) const = 0;
    // Holds the motion data with a reference; the getter hands one out.
    virtual void SetMotionData(CAnimationMotionData* motion) = 0;
    virtual CAnimationMotionData* GetMotionData() = 0;
    virtual float GetDuration() const = 0;
    // duration × (1 - crop frames / frames); 0 for an animation of no frames.
    virtual float GetPlayableDuration() const = 0;
    virtual void SetAnimationType(int32_t type) = 0;
    virtual int32_t GetAnimationType() const = 0;
    virtual void SetTypeIndex(int32_t index) = 0;
    virtual int32_t GetTypeIndex() const = 0;
    virtual void SetCropFrames(uint32_t frames) = 0;
    virtual uint32_t GetCropFrames() const = 0;
    virtual void SetLikelihood(uint32_t likelihood) = 0;
    virtual uint32_t GetLikelihood() const = 0;
    // Appends every annotation in [start, start + delta) (a negative delta:
    // the span wrapped past the end to start + delta of the next cycle), with
    // the bone the binding maps its track to, or -1 without a binding.
    virtual void GetAnnotations(float start, float delta, std::vector<SAnimationAnnotation>& out, bool clear,
                                IAnimationBinding* binding) const = 0;
    // The track of the first annotation of the text (any letter case) and
    // its time; 0 and time -1 when there is none.
    virtual uint32_t FindAnnotation(const char* text, float& time) const = 0;
    // Nothing for a track past the count, an empty text or a time not above
    // 0.0001 or above the duration.
    virtual void AddAnnotation(uint32_t track, const char* text, float time) = 0;
    virtual bool HasAnnotation(const char* text) const = 0;
    virtual void SetFileReader(IAnimationHKBFileReader* reader) = 0;
};

class IHavokSkeletalAnimation : public ICoreUnknown
{
public:
    // With a kit reference for the caller; null without a kit animation.
    virtual platform::anim::CAnimAnimation* GetHavokObject() = 0;
};
