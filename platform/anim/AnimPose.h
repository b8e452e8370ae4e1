#pragma once

#include "platform/anim/AnimReferenced.h"
#include "platform/anim/AnimTransform.h"

#include <cstdint>
#include <vector>

// A pose of one skeleton: per bone a local-space transform (relative to the
// parent bone) and a model-space one (relative to the model), with flags
// telling which of the two is stale, and one value a float slot. Reading a
// space brings its stale entries up to date from the other; writing one
// marks the affected entries of the other stale, so a frame that samples
// local space and reads model space once converts each bone once. For
// every bone at least one of the two spaces is current.
//
// Bone and slot indices are the caller's to keep below the counts (the
// reader has checked the skeleton: parents come before their children).
namespace platform::anim
{
class CAnimSkeleton;

class CAnimPose : public CAnimReferenced
{
public:
    // Holds a reference on the skeleton; starts in its reference pose.
    explicit CAnimPose(CAnimSkeleton* skeleton);

    CAnimSkeleton* GetSkeleton() const { return m_Skeleton; }
    uint32_t GetBoneCount() const { return uint32_t(m_Local.size()); }
    uint32_t GetFloatSlotCount() const { return uint32_t(m_Floats.size()); }

    const std::vector<SQsTransform>& GetSyncedPoseLocalSpace();
    const std::vector<SQsTransform>& GetSyncedPoseModelSpace();
    // Both take one transform a bone.
    void SetPoseLocalSpace(const SQsTransform* transforms);
    void SetPoseModelSpace(const SQsTransform* transforms);

    SQsTransform GetBoneLocalSpace(uint32_t bone);
    SQsTransform GetBoneModelSpace(uint32_t bone);
    // The bones below keep their local transforms: they move with it.
    void SetBoneLocalSpace(uint32_t bone, const SQsTransform& transform);
    // With propagate the bones below keep their local transforms and move
    // with it; without, its direct children keep their model transforms and
    // stay where they are.
    void SetBoneModelSpace(uint32_t bone, const SQsTransform& transform, bool propagate);

    const std::vector<float>& GetFloatSlotValues() const { return m_Floats; }
    // Grows the slots to the count given when fewer.
    void SetFloatSlotValues(const float* values, uint32_t count);
    float GetFloatSlotValue(uint32_t slot) const { return m_Floats[slot]; }
    void SetFloatSlotValue(uint32_t slot, float value) { m_Floats[slot] = value; }

    void SyncLocalSpace();
    void SyncModelSpace();
    void SetToReferencePose();

    // Locked bones take the reference pose's translation, in local space or
    // (keeping their model rotation and scale) in model space.
    void EnforceSkeletonConstraintsLocalSpace();
    void EnforceSkeletonConstraintsModelSpace();

    // The sampler's write of all local transforms; the model space goes stale.
    std::vector<SQsTransform>& AccessUnsyncedPoseLocalSpace();

protected:
    ~CAnimPose() override;

private:
    void SyncLocalBone(uint32_t bone);
    void SyncModelBone(uint32_t bone);
    int32_t GetParent(uint32_t bone) const;
    // Marks the bone and every bone below it in m_Below.
    void MarkSubtree(uint32_t bone);

    CAnimSkeleton* m_Skeleton;   // one kit reference
    std::vector<SQsTransform> m_Local;
    std::vector<SQsTransform> m_Model;
    std::vector<uint8_t> m_LocalStale;
    std::vector<uint8_t> m_ModelStale;
    std::vector<float> m_Floats;
    std::vector<uint8_t> m_Below;   // scratch of MarkSubtree
};
} // namespace platform::anim
