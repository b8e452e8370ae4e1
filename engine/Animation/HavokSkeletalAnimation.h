/*
 * Declares an animation object with two faces: the general animation interface for playback code,
 * and a narrower one that exposes the underlying kit animation. Timing, tracks and annotations
 * come from the kit object, while the name, type, likelihood, crop and motion data are held in the
 * wrapper. Changing those wrapper values therefore leaves other wrappers of the same kit animation
 * unaffected.
 */
#pragma once

#include "engine/Animation/ISkeletalAnimation.h"
#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"

#include <string>

// The wrapper of one kit animation and the game's classification of it.
// It keeps its kit reference whether or not it holds the file reader, so
// its kit data never dangle.
//
// Threads: the thread that animates the node.
class CHavokSkeletalAnimation : public CCoreUnknownImpl<ISkeletalAnimation, IHavokSkeletalAnimation>
{
public:
    // Adds a kit reference to the animation (null allowed).
    CHavokSkeletalAnimation(platform::anim::CAnimAnimation* animation, int32_t type, int32_t typeIndex);

    // Id 113 only.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    // Does no work and reports false; the constructor already leaves the object usable, so the
    // result says nothing about whether a kit animation is present.
    bool Initialize() override { return false; }
    void SetName(const char* name) override { m_Name = name != nullptr ? name : ""; }
    // The pointer refers to the stored string, so it is good only until the next SetName or the
    // end of the object.
    const char* GetName() const override { return m_Name.c_str(); }
    int32_t GetStorageType() const override;
    void SampleTransformTrack(float time, uint16_t track, SBoneTransform& out) const override;
    void SampleFloatTrack(float time, uint16_t track, float& out) const override;
    void SampleTransformTracks(float time, const int16_t* tracks, uint32_t count, SBoneTransform* out) const override;
    void SampleFloatTracks(float time, const int16_t* tracks, uint32_t count, float* out) const override;
    uint32_t GetNumOriginalFrames() const override;
    void GetExtractedMotion(float time, SBoneTransform& inOut) const override;
    void GetExtractedMotionDelta(float time, float nextTime, int32_t loops, SBoneTransform& inOut) const override;
    bool HasExtractedMotion() const override;
    void GetFrameAndDelta(float time, uint32_t& frame, float& delta) const override;
    void SetMotionData(CAnimationMotionData* motion) override;
    CAnimationMotionData* GetMotionData() override;
    float GetDuration() const override;
    float GetPlayableDuration() const override;
    void SetAnimationType(int32_t type) override { m_Type = type; }
    int32_t GetAnimationType() const override { return m_Type; }
    void SetTypeIndex(int32_t index) override { m_TypeIndex = index; }
    int32_t GetTypeIndex() const override { return m_TypeIndex; }
    // Affects GetPlayableDuration alone; GetDuration, sampling and the annotation time checks
    // still use the full length.
    void SetCropFrames(uint32_t frames) override { m_CropFrames = frames; }
    uint32_t GetCropFrames() const override { return m_CropFrames; }
    void SetLikelihood(uint32_t likelihood) override { m_Likelihood = likelihood; }
    uint32_t GetLikelihood() const override { return m_Likelihood; }
    void GetAnnotations(float start, float delta, std::vector<SAnimationAnnotation>& out, bool clear,
                        IAnimationBinding* binding) const override;
    uint32_t FindAnnotation(const char* text, float& time) const override;
    void AddAnnotation(uint32_t track, const char* text, float time) override;
    bool HasAnnotation(const char* text) const override;
    void SetFileReader(IAnimationHKBFileReader* reader) override;
    platform::anim::CAnimAnimation* GetHavokObject() override;

protected:
    ~CHavokSkeletalAnimation() override;

private:
    // May be null for the whole life of the object.
    platform::anim::CAnimAnimation* m_Animation;   // one kit reference
    int32_t m_Type;
    int32_t m_TypeIndex;
    // Stored for callers; no method of this class acts on it.
    uint32_t m_Likelihood = 100;
    SmartPtr<CAnimationMotionData> m_MotionData;
    // Counted in original frames, the same unit as GetNumOriginalFrames, which it is divided by.
    uint32_t m_CropFrames = 0;
    std::string m_Name;
    // Only held here; the queries go to m_Animation and not through the reader.
    SmartPtr<IAnimationHKBFileReader> m_FileReader;
};
