/*
 * Turns the controls playing on a skeleton into a pose. Each bone and float slot is sampled by
 * itself: a control's binding leads to its animation and to the track for that target, the samples
 * are averaged by weight, and the reference pose makes up what the total lacks of the threshold.
 * Sampling reads the controls' current local times and does not advance them; StepDeltaTime does
 * that. GetMotionDelta looks ahead from the current time, so for the motion of a step it is called
 * before that step.
 */
#include "platform/anim/AnimatedSkeleton.h"

#include "platform/anim/AnimAnimation.h"
#include "platform/anim/AnimBindings.h"
#include "platform/anim/AnimControl.h"
#include "platform/anim/AnimPose.h"
#include "platform/anim/AnimSkeleton.h"

#include <algorithm>

namespace platform::anim
{
namespace
{
// Controls that weigh nothing are skipped rather than blended at weight 0.
constexpr float MIN_CONTROL_WEIGHT = 1e-6f;

// Null for a control without a binding as well as for a binding without an animation. A non-null
// result therefore proves that the binding exists, and the samplers dereference GetBinding() on
// the strength of it.
const CAnimAnimation* GetAnimation(const CAnimControl* control)
{
    const CAnimBinding* binding = control->GetBinding();
    return binding != nullptr ? binding->animation : nullptr;
}

// The transform track that drives the bone, or -1. A binding without a
// track map drives bone i with track i.
int32_t FindTrack(const std::vector<int16_t>& map, uint32_t target, uint32_t trackCount)
{
    if (map.empty()) {
        return target < trackCount ? int32_t(target) : -1;
    }
    // The map leads from track to target, so it is searched backwards: with {2, 0, 5}, target 0
    // gives track 1 and target 1 gives -1. If two tracks name the same target, the first wins.
    // Entries past the animation's track count are ignored.
    for (uint32_t track = 0; track < map.size() && track < trackCount; ++track) {
        if (map[track] == int32_t(target)) {
            return int32_t(track);
        }
    }
    return -1;
}
} // namespace

CAnimatedSkeleton::CAnimatedSkeleton(CAnimSkeleton* skeleton) : m_Skeleton(AddAnimReference(skeleton)) {}

CAnimatedSkeleton::~CAnimatedSkeleton()
{
    RemoveAnimReferences(m_Controls);
    RemoveAnimReference(m_Skeleton);
}

void CAnimatedSkeleton::AddAnimationControl(CAnimControl* control)
{
    if (control == nullptr || std::find(m_Controls.begin(), m_Controls.end(), control) != m_Controls.end()) {
        return;
    }
    m_Controls.push_back(AddAnimReference(control));
}

void CAnimatedSkeleton::RemoveAnimationControl(CAnimControl* control)
{
    auto found = std::find(m_Controls.begin(), m_Controls.end(), control);
    if (found == m_Controls.end()) {
        return;
    }
    // Copied out first, because erase invalidates the iterator and the reference can only be
    // removed through the pointer.
    CAnimControl* removed = *found;
    m_Controls.erase(found);
    RemoveAnimReference(removed);
}

CAnimControl* CAnimatedSkeleton::GetAnimationControl(uint32_t index) const
{
    return index < m_Controls.size() ? m_Controls[index] : nullptr;
}

void CAnimatedSkeleton::StepDeltaTime(float dt)
{
    for (CAnimControl* control : m_Controls) {
        control->Update(dt);
    }
}

SQsTransform CAnimatedSkeleton::SampleBone(uint32_t bone) const
{
    CTransformBlender blender;
    for (const CAnimControl* control : m_Controls) {
        const CAnimAnimation* animation = GetAnimation(control);
        // Written as a negated comparison so that a NaN weight is skipped too and cannot spoil the
        // sum.
        if (animation == nullptr || !(control->GetWeight() > MIN_CONTROL_WEIGHT)) {
            continue;
        }
        const CAnimBinding& binding = *control->GetBinding();
        const int32_t track =
            FindTrack(binding.transformTrackToBoneIndices, bone, animation->numTransformTracks);
        if (track >= 0) {
            blender.Add(animation->SampleTransformTrack(control->GetLocalTime(), uint32_t(track)), control->GetWeight());
        }
    }
    // With the threshold at 0.1 and a single control faded to 0.04, 0.06 is missing, so the bone
    // is 40% animation and 60% reference pose. From a total of 0.1 upwards nothing is mixed in.
    const float missing = m_ReferenceThreshold - blender.GetTotalWeight();
    if (missing > 0.0f && bone < m_Skeleton->referencePose.size()) {
        blender.Add(m_Skeleton->referencePose[bone], missing);
    }
    // Reached when the threshold is 0 or less and no control drives the bone; the blender alone
    // would return the identity and lose the bone's reference transform.
    if (!(blender.GetTotalWeight() > 0.0f) && bone < m_Skeleton->referencePose.size()) {
        return m_Skeleton->referencePose[bone];
    }
    return blender.GetResult();
}

float CAnimatedSkeleton::SampleFloatSlot(uint32_t slot) const
{
    float sum = 0.0f;
    float weight = 0.0f;
    for (const CAnimControl* control : m_Controls) {
        const CAnimAnimation* animation = GetAnimation(control);
        if (animation == nullptr || !(control->GetWeight() > MIN_CONTROL_WEIGHT)) {
            continue;
        }
        const CAnimBinding& binding = *control->GetBinding();
        const int32_t track = FindTrack(binding.floatTrackToFloatSlotIndices, slot, animation->numFloatTracks);
        if (track >= 0) {
            sum += animation->SampleFloatTrack(control->GetLocalTime(), uint32_t(track)) * control->GetWeight();
            weight += control->GetWeight();
        }
    }
    const float reference = slot < m_Skeleton->referenceFloats.size() ? m_Skeleton->referenceFloats[slot] : 0.0f;
    const float missing = m_ReferenceThreshold - weight;
    // The same fill as in SampleBone: a value of 5 at weight 0.04 with a reference of 1 and a
    // threshold of 0.1 gives (0.2 + 0.06) / 0.1 = 2.6.
    if (missing > 0.0f) {
        sum += reference * missing;
        weight += missing;
    }
    return weight > 0.0f ? sum / weight : reference;
}

void CAnimatedSkeleton::SampleAndCombine(CAnimPose& pose, uint32_t maxBones, uint32_t maxFloats) const
{
    const uint32_t bones = std::min(maxBones, pose.GetBoneCount());
    // When the whole pose is sampled, every local transform is overwritten below, so the sync
    // would be wasted.
    if (bones < pose.GetBoneCount()) {
        // The bones past the limit keep their values: bring them up to date first.
        pose.SyncLocalSpace();
    }
    std::vector<SQsTransform>& local = pose.AccessUnsyncedPoseLocalSpace();
    for (uint32_t bone = 0; bone < bones; ++bone) {
        local[bone] = SampleBone(bone);
    }
    const uint32_t floats = std::min(maxFloats, pose.GetFloatSlotCount());
    for (uint32_t slot = 0; slot < floats; ++slot) {
        pose.SetFloatSlotValue(slot, SampleFloatSlot(slot));
    }
}

// No reference pose is mixed in here: the weights are normalised among the controls alone, so a
// single control at weight 0.02 still yields its full motion.
SQsTransform CAnimatedSkeleton::GetMotionDelta(float dt) const
{
    CTransformBlender blender;
    for (const CAnimControl* control : m_Controls) {
        const CAnimAnimation* animation = GetAnimation(control);
        if (animation == nullptr || !(control->GetWeight() > MIN_CONTROL_WEIGHT)) {
            continue;
        }
        float future = 0.0f;
        int32_t loops = 0;
        control->GetFutureTime(dt, future, loops);
        blender.Add(animation->GetExtractedMotionDelta(control->GetLocalTime(), future, loops), control->GetWeight());
    }
    return blender.GetResult();
}

void RunAnimSampleJobs(std::vector<SAnimSampleJob>& jobs)
{
    for (SAnimSampleJob& job : jobs) {
        if (job.animatedSkeleton != nullptr && job.pose != nullptr) {
            job.animatedSkeleton->SampleAndCombine(*job.pose, job.pose->GetBoneCount(), job.pose->GetFloatSlotCount());
        }
        // The release stands outside the check, so a job that has only one of its objects, and is
        // not run, still gives that one up.
        RemoveAnimReference(job.animatedSkeleton);
        RemoveAnimReference(job.pose);
    }
    jobs.clear();
}
} // namespace platform::anim
