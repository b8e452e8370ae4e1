#pragma once

#include "engine/Animation/IAnimationPose.h"
#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"

// The wrapper of one kit pose, made for its skeleton's kit skeleton. The
// animation core shares one pose per skeleton object.
//
// Threads: the thread that animates the skeleton.
class CHavokAnimationPose : public CCoreUnknownImpl<IAnimationPose, IHavokAnimationPose>
{
public:
    // Holds the skeleton; makes the kit pose when the skeleton has a kit
    // skeleton (none otherwise: Initialize then fails).
    explicit CHavokAnimationPose(ISkeleton* skeleton);

    // Id 117 only.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    bool Initialize() override;
    ISkeleton* GetSkeleton() override;
    HRESULT GetPoseLocalSpace(SBoneTransform* out) override;
    HRESULT GetPoseModelSpace(SBoneTransform* out) override;
    HRESULT GetFloatSlotValues(float* out) override;
    void SetPoseLocalSpace(const SBoneTransform* transforms) override;
    void SetPoseModelSpace(const SBoneTransform* transforms) override;
    void SetFloatSlotValues(const float* values) override;
    const SBoneTransform* GetBoneLocalSpace(uint32_t bone) override;
    const SBoneTransform* GetBoneModelSpace(uint32_t bone) override;
    float GetFloatSlotValue(uint32_t slot) override;
    void SetBoneLocalSpace(uint32_t bone, const SBoneTransform& transform) override;
    void SetBoneModelSpace(uint32_t bone, const SBoneTransform& transform, bool propagate) override;
    void SetFloatSlotValue(uint32_t slot, float value) override;
    void SyncLocalSpace() override;
    void SyncModelSpace() override;
    void SyncAll() override;
    void SetToReferencePose() override;
    void EnforceSkeletonConstraintsLocalSpace() override;
    void EnforceSkeletonConstraintsModelSpace() override;
    platform::anim::CAnimPose* GetHavokObject() override { return m_Pose; }

protected:
    ~CHavokAnimationPose() override;

private:
    SmartPtr<ISkeleton> m_Skeleton;
    platform::anim::CAnimPose* m_Pose = nullptr;   // owned: the kit's creation reference
    SBoneTransform m_LocalResult;
    SBoneTransform m_ModelResult;
};
