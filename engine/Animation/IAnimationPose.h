#pragma once

#include "engine/Animation/AnimationTypes.h"
#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>

class ISkeleton;

namespace platform::anim
{
class CAnimPose;
}

// The sampled pose of one skeleton in local space (each bone relative to its
// parent) and model space (relative to the model). Bone and slot indices
// must be below the skeleton's counts: a loaded skeleton's counts and
// parents were checked when its file was read. Without a kit pose the
// setters do nothing, GetFloatSlotValue gives 0 and the bone getters the
// identity.
class IAnimationPose : public ICoreUnknown
{
public:
    // false without a skeleton or kit pose; otherwise the reference pose.
    virtual bool Initialize() = 0;
    // With a reference.
    virtual ISkeleton* GetSkeleton() = 0;
    // The bulk reads write one transform (one float) a bone (a float slot):
    // S_OK; E_FAIL without kit pose or skeleton; E_INVALIDARG for a null
    // array. Each logs its failure.
    virtual HRESULT GetPoseLocalSpace(SBoneTransform* out) = 0;
    virtual HRESULT GetPoseModelSpace(SBoneTransform* out) = 0;
    virtual HRESULT GetFloatSlotValues(float* out) = 0;
    // Read one a bone (a float slot) from a non-null array.
    virtual void SetPoseLocalSpace(const SBoneTransform* transforms) = 0;
    virtual void SetPoseModelSpace(const SBoneTransform* transforms) = 0;
    virtual void SetFloatSlotValues(const float* values) = 0;
    // Each returns a transform of the pose's own, valid until the next call
    // of the same getter on this pose.
    virtual const SBoneTransform* GetBoneLocalSpace(uint32_t bone) = 0;
    virtual const SBoneTransform* GetBoneModelSpace(uint32_t bone) = 0;
    virtual float GetFloatSlotValue(uint32_t slot) = 0;
    virtual void SetBoneLocalSpace(uint32_t bone, const SBoneTransform& transform) = 0;
    // With propagate the bones below move with it; without, its children
    // stay where they are.
    virtual void SetBoneModelSpace(uint32_t bone, const SBoneTransform& transform, bool propagate) = 0;
    virtual void SetFloatSlotValue(uint32_t slot, float value) = 0;
    virtual void SyncLocalSpace() = 0;
    virtual void SyncModelSpace() = 0;
    virtual void SyncAll() = 0;
    virtual void SetToReferencePose() = 0;
    virtual void EnforceSkeletonConstraintsLocalSpace() = 0;
    virtual void EnforceSkeletonConstraintsModelSpace() = 0;
};

class IHavokAnimationPose : public ICoreUnknown
{
public:
    // The kit pose, borrowed (no reference); null without one.
    virtual platform::anim::CAnimPose* GetHavokObject() = 0;
};
