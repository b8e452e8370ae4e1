#pragma once

#include "engine/Animation/AnimationTypes.h"
#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

class IAnimationController;
class IAnimationCore;
class IAnimationPose;
class ISkeleton;

namespace platform::anim
{
class CAnimatedSkeleton;
}

// The controllers playing on one skeleton, advanced and sampled together.
// Without a kit animated skeleton every operation does nothing and answers
// 0 or null. Poses must answer the kit pose id; others are ignored.
class IAnimatedSkeleton : public ICoreUnknown
{
public:
    // Answers true.
    virtual bool Initialize() = 0;
    // Advances every controller by dt seconds (listeners are told here).
    virtual void StepDeltaTime(float dt) = 0;
    // Without a core the pose is sampled at once; with one the work is queued
    // until the core runs its jobs.
    virtual void SampleAndCombineAnimations(IAnimationPose* pose, IAnimationCore* core) = 0;
    // The first maxBones bones and maxFloatSlots slots; the rest keep their values.
    virtual void SamplePartialAnimations(IAnimationPose* pose, uint32_t maxBones, uint32_t maxFloatSlots) = 0;
    virtual void SampleSingleBone(IAnimationPose* pose, uint32_t bone) = 0;
    virtual void SampleSingleFloatSlot(IAnimationPose* pose, uint32_t slot) = 0;
    // count transforms (floats) in list order into the caller's array.
    virtual void SampleBones(SBoneTransform* out, const int16_t* bones, uint32_t count) = 0;
    virtual void SampleFloatSlots(float* out, const int16_t* slots, uint32_t count) = 0;
    // The kit starts it at 0.1.
    virtual float GetReferencePoseWeightThreshold() const = 0;
    virtual void SetReferencePoseWeightThreshold(float threshold) = 0;
    // The identity transform without a controller.
    virtual void GetMotionDelta(float dt, SBoneTransform& out) = 0;
    // Holds the controller; a null one is ignored.
    virtual void AddAnimationControl(IAnimationController* controller) = 0;
    virtual void RemoveAnimationControl(IAnimationController* controller) = 0;
    virtual uint32_t GetNumAnimationControls() const = 0;
    // With a reference; null out of range.
    virtual IAnimationController* GetAnimationControl(uint32_t index) = 0;
    virtual uint32_t GetNumAnnotations(float dt) = 0;
    // The annotations the next dt crosses, in an array the caller frees with
    // delete[]; null and 0 when there are none. Controllers that weigh
    // nothing, play slower than minimumSpeed, are eased out or stand before
    // their crop start report none.
    virtual uint32_t GetAnnotations(float dt, SAnimationAnnotation** out, float minimumSpeed) = 0;
    // With a reference.
    virtual ISkeleton* GetSkeleton() = 0;
};

class IHavokAnimatedSkeleton : public ICoreUnknown
{
public:
    // With a kit reference for the caller; null without one.
    virtual platform::anim::CAnimatedSkeleton* GetHavokObject() = 0;
};
