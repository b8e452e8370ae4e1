#pragma once

#include "platform/anim/AnimReferenced.h"
#include "platform/anim/AnimTransform.h"

#include <cstdint>
#include <vector>

// The controls playing on one skeleton: the kit advances them together and
// samples and combines them into a pose. Each control's animation is sampled
// at its local time; the bones its binding drives are blended by the
// controls' weights. A bone whose summed weight is at most the
// reference-pose weight threshold gets the reference pose blended in with the
// weight missing to the threshold, so a fading animation settles into the
// reference pose rather than onto whatever little weight is left.
namespace platform::anim
{
class CAnimControl;
class CAnimPose;
class CAnimSkeleton;

class CAnimatedSkeleton : public CAnimReferenced
{
public:
    // Holds a reference on the skeleton.
    explicit CAnimatedSkeleton(CAnimSkeleton* skeleton);

    CAnimSkeleton* GetSkeleton() const { return m_Skeleton; }

    // Adds a reference; a control already added is not added twice.
    void AddAnimationControl(CAnimControl* control);
    void RemoveAnimationControl(CAnimControl* control);
    uint32_t GetNumAnimationControls() const { return uint32_t(m_Controls.size()); }
    CAnimControl* GetAnimationControl(uint32_t index) const;

    float GetReferencePoseWeightThreshold() const { return m_ReferenceThreshold; }
    void SetReferencePoseWeightThreshold(float threshold) { m_ReferenceThreshold = threshold; }

    void StepDeltaTime(float dt);

    // Writes the first maxBones local transforms and maxFloats float slots
    // of the pose (clamped to its counts); the others keep their values.
    void SampleAndCombine(CAnimPose& pose, uint32_t maxBones, uint32_t maxFloats) const;
    // One bone's combined local transform; one float slot's combined value.
    SQsTransform SampleBone(uint32_t bone) const;
    float SampleFloatSlot(uint32_t slot) const;

    // The blended extracted motion of all controls over the next dt; the
    // identity without a control.
    SQsTransform GetMotionDelta(float dt) const;

protected:
    ~CAnimatedSkeleton() override;

private:
    CAnimSkeleton* m_Skeleton;   // one kit reference
    std::vector<CAnimControl*> m_Controls;   // one kit reference each
    float m_ReferenceThreshold = 0.1f;
};

// A queued sample-and-combine of one animated skeleton into one pose. The
// kit runs its jobs at once on the calling thread; the record keeps one
// reference on each object until it has run.
struct SAnimSampleJob
{
    CAnimatedSkeleton* animatedSkeleton = nullptr;
    CAnimPose* pose = nullptr;
};

// Runs each job, releases its references and empties the list.
void RunAnimSampleJobs(std::vector<SAnimSampleJob>& jobs);
} // namespace platform::anim
