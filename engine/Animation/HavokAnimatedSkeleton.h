#pragma once

#include "engine/Animation/IAnimatedSkeleton.h"
#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"

#include <vector>

// The wrapper of one kit animated skeleton and of the controllers added to
// it, in the order added.
//
// Threads: the thread that animates the node.
class CHavokAnimatedSkeleton : public CCoreUnknownImpl<IAnimatedSkeleton, IHavokAnimatedSkeleton>
{
public:
    // Holds the skeleton and makes the kit animated skeleton on its kit
    // skeleton; none when the skeleton has no kit skeleton.
    explicit CHavokAnimatedSkeleton(ISkeleton* skeleton);

    // Id 116 only.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    bool Initialize() override { return true; }
    void StepDeltaTime(float dt) override;
    void SampleAndCombineAnimations(IAnimationPose* pose, IAnimationCore* core) override;
    void SamplePartialAnimations(IAnimationPose* pose, uint32_t maxBones, uint32_t maxFloatSlots) override;
    void SampleSingleBone(IAnimationPose* pose, uint32_t bone) override;
    void SampleSingleFloatSlot(IAnimationPose* pose, uint32_t slot) override;
    void SampleBones(SBoneTransform* out, const int16_t* bones, uint32_t count) override;
    void SampleFloatSlots(float* out, const int16_t* slots, uint32_t count) override;
    float GetReferencePoseWeightThreshold() const override;
    void SetReferencePoseWeightThreshold(float threshold) override;
    void GetMotionDelta(float dt, SBoneTransform& out) override;
    void AddAnimationControl(IAnimationController* controller) override;
    void RemoveAnimationControl(IAnimationController* controller) override;
    uint32_t GetNumAnimationControls() const override;
    IAnimationController* GetAnimationControl(uint32_t index) override;
    uint32_t GetNumAnnotations(float dt) override;
    uint32_t GetAnnotations(float dt, SAnimationAnnotation** out, float minimumSpeed) override;
    ISkeleton* GetSkeleton() override;
    platform::anim::CAnimatedSkeleton* GetHavokObject() override;

protected:
    ~CHavokAnimatedSkeleton() override;

private:
    // Every annotation the next dt crosses, of the controllers that count.
    void CollectAnnotations(float dt, float minimumSpeed, std::vector<SAnimationAnnotation>& out);

    SmartPtr<ISkeleton> m_Skeleton;
    std::vector<SmartPtr<IAnimationController>> m_Controls;
    platform::anim::CAnimatedSkeleton* m_Animated = nullptr;   // one kit reference
};
