/*
 * Keeps two views of a pose and converts between them on demand, bone by bone. Model transforms
 * are built from the parent's model and the bone's local one; local transforms are taken back out
 * of the two model ones. Each write must first bring up to date whatever it is about to make
 * underivable, and only then set the stale flags. If both flags of a bone were set, its transform
 * would be lost.
 */
#include "platform/anim/AnimPose.h"

#include "platform/anim/AnimSkeleton.h"

#include <algorithm>

namespace platform::anim
{
// The skeleton must not be null, as its bones are counted at once. The pose has one transform for
// each of those bones.
CAnimPose::CAnimPose(CAnimSkeleton* skeleton) : m_Skeleton(AddAnimReference(skeleton))
{
    const size_t bones = skeleton->bones.size();
    m_Local.resize(bones);
    m_Model.resize(bones);
    m_LocalStale.assign(bones, 0);
    m_ModelStale.assign(bones, 1);
    m_Floats.assign(skeleton->floatSlots.size(), 0.0f);
    SetToReferencePose();
}

CAnimPose::~CAnimPose()
{
    RemoveAnimReference(m_Skeleton);
}

int32_t CAnimPose::GetParent(uint32_t bone) const
{
    return bone < m_Skeleton->parentIndices.size() ? m_Skeleton->parentIndices[bone] : -1;
}

// Climbs to the nearest ancestor whose model transform is current, then composes downwards on the
// way back. A stale model transform relies on the local one being current.
void CAnimPose::SyncModelBone(uint32_t bone)
{
    if (!m_ModelStale[bone]) {
        return;
    }
    const int32_t parent = GetParent(bone);
    if (parent < 0) {
        m_Model[bone] = m_Local[bone];
    } else {
        SyncModelBone(uint32_t(parent));
        m_Model[bone] = ComposeTransforms(m_Model[size_t(parent)], m_Local[bone]);
    }
    m_ModelStale[bone] = 0;
}

// Needs the parent's model transform, not its local one, so the parent is synced in model space
// first.
void CAnimPose::SyncLocalBone(uint32_t bone)
{
    if (!m_LocalStale[bone]) {
        return;
    }
    const int32_t parent = GetParent(bone);
    if (parent < 0) {
        m_Local[bone] = m_Model[bone];
    } else {
        SyncModelBone(uint32_t(parent));
        m_Local[bone] = RelativeTransform(m_Model[size_t(parent)], m_Model[bone]);
    }
    m_LocalStale[bone] = 0;
}

// The result lasts until the next call, which overwrites it; bones before the given one stay
// unmarked.
void CAnimPose::MarkSubtree(uint32_t bone)
{
    m_Below.assign(m_Local.size(), 0);
    m_Below[bone] = 1;
    // Parents come before their children, so one pass finds the subtree.
    for (uint32_t at = bone + 1; at < m_Local.size(); ++at) {
        const int32_t parent = GetParent(at);
        m_Below[at] = parent >= 0 && m_Below[size_t(parent)] ? 1 : 0;
    }
}

const std::vector<SQsTransform>& CAnimPose::GetSyncedPoseLocalSpace()
{
    SyncLocalSpace();
    return m_Local;
}

const std::vector<SQsTransform>& CAnimPose::GetSyncedPoseModelSpace()
{
    SyncModelSpace();
    return m_Model;
}

void CAnimPose::SetPoseLocalSpace(const SQsTransform* transforms)
{
    std::copy(transforms, transforms + m_Local.size(), m_Local.begin());
    std::fill(m_LocalStale.begin(), m_LocalStale.end(), 0);
    std::fill(m_ModelStale.begin(), m_ModelStale.end(), 1);
}

void CAnimPose::SetPoseModelSpace(const SQsTransform* transforms)
{
    std::copy(transforms, transforms + m_Model.size(), m_Model.begin());
    std::fill(m_ModelStale.begin(), m_ModelStale.end(), 0);
    std::fill(m_LocalStale.begin(), m_LocalStale.end(), 1);
}

SQsTransform CAnimPose::GetBoneLocalSpace(uint32_t bone)
{
    SyncLocalBone(bone);
    return m_Local[bone];
}

SQsTransform CAnimPose::GetBoneModelSpace(uint32_t bone)
{
    SyncModelBone(bone);
    return m_Model[bone];
}

void CAnimPose::SetBoneLocalSpace(uint32_t bone, const SQsTransform& transform)
{
    MarkSubtree(bone);
    // Locals below must be derived while the old model transforms still stand. This needs its own
    // loop: if flags were set in the same pass, syncing a grandchild would rebuild the child's
    // model transform from the old pose and clear the flag just set.
    for (uint32_t at = bone + 1; at < m_Local.size(); ++at) {
        if (m_Below[at]) {
            SyncLocalBone(at);
        }
    }
    for (uint32_t at = bone + 1; at < m_Local.size(); ++at) {
        if (m_Below[at]) {
            m_ModelStale[at] = 1;
        }
    }
    m_Local[bone] = transform;
    m_LocalStale[bone] = 0;
    m_ModelStale[bone] = 1;
}

void CAnimPose::SetBoneModelSpace(uint32_t bone, const SQsTransform& transform, bool propagate)
{
    if (propagate) {
        MarkSubtree(bone);
        // As in SetBoneLocalSpace, all locals below are derived before any model transform is
        // marked stale.
        for (uint32_t at = bone + 1; at < m_Local.size(); ++at) {
            if (m_Below[at]) {
                SyncLocalBone(at);
            }
        }
        for (uint32_t at = bone + 1; at < m_Local.size(); ++at) {
            if (m_Below[at]) {
                m_ModelStale[at] = 1;
            }
        }
    } else {
        // Direct children are enough: their model transforms are fixed here, and deeper bones
        // depend on those, not on this bone. Each child is synced before its local goes stale,
        // while this bone's old transform is still in place.
        for (uint32_t at = bone + 1; at < m_Local.size(); ++at) {
            if (GetParent(at) == int32_t(bone)) {
                SyncModelBone(at);
                m_LocalStale[at] = 1;
            }
        }
    }
    m_Model[bone] = transform;
    m_ModelStale[bone] = 0;
    m_LocalStale[bone] = 1;
}

// Slots at or past the count keep their values.
void CAnimPose::SetFloatSlotValues(const float* values, uint32_t count)
{
    if (m_Floats.size() < count) {
        m_Floats.resize(count, 0.0f);
    }
    std::copy(values, values + count, m_Floats.begin());
}

void CAnimPose::SyncLocalSpace()
{
    for (uint32_t bone = 0; bone < m_Local.size(); ++bone) {
        SyncLocalBone(bone);
    }
}

void CAnimPose::SyncModelSpace()
{
    for (uint32_t bone = 0; bone < m_Model.size(); ++bone) {
        SyncModelBone(bone);
    }
}

void CAnimPose::SetToReferencePose()
{
    const std::vector<SQsTransform>& reference = m_Skeleton->referencePose;
    // Bones without a reference entry get the identity, and float slots without one get 0.
    for (size_t bone = 0; bone < m_Local.size(); ++bone) {
        m_Local[bone] = bone < reference.size() ? reference[bone] : IdentityTransform();
    }
    std::fill(m_LocalStale.begin(), m_LocalStale.end(), 0);
    std::fill(m_ModelStale.begin(), m_ModelStale.end(), 1);
    const std::vector<float>& floats = m_Skeleton->referenceFloats;
    for (size_t slot = 0; slot < m_Floats.size(); ++slot) {
        m_Floats[slot] = slot < floats.size() ? floats[slot] : 0.0f;
    }
}

void CAnimPose::EnforceSkeletonConstraintsLocalSpace()
{
    // With all locals current, marking model transforms stale below loses nothing.
    SyncLocalSpace();
    for (uint32_t bone = 0; bone < m_Local.size(); ++bone) {
        if (!m_Skeleton->bones[bone].lockTranslation) {
            continue;
        }
        // The bones below move with it: their model transforms go stale.
        MarkSubtree(bone);
        m_Local[bone].translation = m_Skeleton->referencePose[bone].translation;
        for (uint32_t at = bone; at < m_Local.size(); ++at) {
            if (m_Below[at]) {
                m_ModelStale[at] = 1;
            }
        }
    }
}

void CAnimPose::EnforceSkeletonConstraintsModelSpace()
{
    SyncModelSpace();
    // Index order matters: a parent has its corrected translation before a child composes with it.
    for (uint32_t bone = 0; bone < m_Model.size(); ++bone) {
        if (!m_Skeleton->bones[bone].lockTranslation) {
            continue;
        }
        const SAnimVector4& reference = m_Skeleton->referencePose[bone].translation;
        const int32_t parent = GetParent(bone);
        if (parent < 0) {
            m_Model[bone].translation = reference;
        } else {
            SQsTransform offset;
            offset.translation = reference;
            m_Model[bone].translation = ComposeTransforms(m_Model[size_t(parent)], offset).translation;
        }
        // The model transforms stay current, so the change shows up in the locals of this bone and
        // its direct children. Unlocked bones below keep their place in the model, unlike in the
        // local-space version.
        m_LocalStale[bone] = 1;
        for (uint32_t at = bone + 1; at < m_Model.size(); ++at) {
            if (GetParent(at) == int32_t(bone)) {
                m_LocalStale[at] = 1;
            }
        }
    }
}

// Nothing is synced first, so the caller must write every bone: an entry left alone counts as
// current whatever it held. The flags are set at the call, so writes made through the reference
// after a later model-space read go unnoticed.
std::vector<SQsTransform>& CAnimPose::AccessUnsyncedPoseLocalSpace()
{
    std::fill(m_LocalStale.begin(), m_LocalStale.end(), 0);
    std::fill(m_ModelStale.begin(), m_ModelStale.end(), 1);
    return m_Local;
}
} // namespace platform::anim
