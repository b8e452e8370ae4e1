/*
 * Wraps one kit pose for one skeleton and passes reads and writes through to it. The constructor
 * builds the kit pose from the skeleton's kit object, and Initialize then reports whether that
 * worked and sets the reference pose. Bone transforms exist in local and model space, which the
 * sync calls bring up to date. Array reads report failure through an HRESULT, while the setters
 * silently do nothing when there is no kit pose.
 */
#include "engine/Animation/HavokAnimationPose.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/ISkeleton.h"
#include "engine/Core/DebugLog.h"
#include "platform/anim/AnimPose.h"
#include "platform/anim/AnimSkeleton.h"

#include <algorithm>
#include <new>

CHavokAnimationPose::CHavokAnimationPose(ISkeleton* skeleton) : m_Skeleton(skeleton)
{
    if (skeleton == nullptr) {
        return;
    }
    void* kit = nullptr;
    // A skeleton that does not offer this interface leaves m_Pose null, which Initialize later
    // reports as false.
    if (!skeleton->QueryInterface(ANIMIID_HAVOK_SKELETON, &kit)) {
        return;
    }
    auto* havok = static_cast<IHavokSkeleton*>(kit);
    platform::anim::CAnimSkeleton* kitSkeleton = havok->GetHavokObject();
    // Gives back the reference the query added. The kit skeleton was returned with a reference of
    // its own, so it stays usable after this.
    havok->Release();
    if (kitSkeleton != nullptr) {
        m_Pose = new (std::nothrow) platform::anim::CAnimPose(kitSkeleton);
        // Pairs with GetHavokObject and runs even when the pose allocation gave null.
        kitSkeleton->RemoveReference();
    }
}

CHavokAnimationPose::~CHavokAnimationPose()
{
    // The body runs before the members are destroyed, so the kit pose is released while m_Skeleton
    // still holds the skeleton.
    platform::anim::RemoveAnimReference(m_Pose);
}

bool CHavokAnimationPose::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != ANIMIID_HAVOK_ANIMATION_POSE) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<IHavokAnimationPose*>(this);
    // The reference belongs to the caller, who must release it.
    AddRef();
    return true;
}

bool CHavokAnimationPose::Initialize()
{
    // One test covers every way construction can fall short: null skeleton, missing interface, no
    // kit skeleton or failed allocation.
    if (m_Skeleton.Get() == nullptr || m_Pose == nullptr) {
        return false;
    }
    SetToReferencePose();
    return true;
}

ISkeleton* CHavokAnimationPose::GetSkeleton()
{
    // The caller receives its own reference and must release it; a null skeleton is returned as
    // null.
    if (m_Skeleton.Get() != nullptr) {
        m_Skeleton->AddRef();
    }
    return m_Skeleton.Get();
}

HRESULT CHavokAnimationPose::GetPoseLocalSpace(SBoneTransform* out)
{
    if (m_Pose == nullptr || m_Skeleton.Get() == nullptr) {
        EchoDebugMessage("ERROR: CHavokAnimationPose::GetPoseLocalSpace FAILED");
        return E_FAIL;
    }
    // Both spaces up to date first, so the model space has its values when
    // a later read finds it stale.
    m_Pose->SyncModelSpace();
    const std::vector<SBoneTransform>& local = m_Pose->GetSyncedPoseLocalSpace();
    // Checked after the sync, so a call with a null array still brings the spaces up to date
    // before it fails.
    if (out == nullptr) {
        EchoDebugMessage("ERROR: CHavokAnimationPose::GetPoseLocalSpace FAILED because transforms array is NULL");
        return E_INVALIDARG;
    }
    // The smaller count bounds the copy: with 60 bones in the skeleton and 58 transforms in the
    // pose, 58 are written and the last two entries of the caller's array stay untouched. The
    // caller is not told how many were written.
    const size_t bones = std::min<size_t>(m_Skeleton->GetBoneCount(), local.size());
    std::copy(local.begin(), local.begin() + std::ptrdiff_t(bones), out);
    return S_OK;
}

HRESULT CHavokAnimationPose::GetPoseModelSpace(SBoneTransform* out)
{
    if (m_Pose == nullptr || m_Skeleton.Get() == nullptr) {
        EchoDebugMessage("ERROR: CHavokAnimationPose::GetPoseModelSpace FAILED");
        return E_FAIL;
    }
    const std::vector<SBoneTransform>& model = m_Pose->GetSyncedPoseModelSpace();
    if (out == nullptr) {
        EchoDebugMessage("ERROR: CHavokAnimationPose::GetPoseModelSpace FAILED because transforms array is NULL");
        return E_INVALIDARG;
    }
    const size_t bones = std::min<size_t>(m_Skeleton->GetBoneCount(), model.size());
    std::copy(model.begin(), model.begin() + std::ptrdiff_t(bones), out);
    return S_OK;
}

HRESULT CHavokAnimationPose::GetFloatSlotValues(float* out)
{
    if (m_Pose == nullptr || m_Skeleton.Get() == nullptr) {
        EchoDebugMessage("ERROR: CHavokAnimationPose::GetFloatSlotValues FAILED");
        return E_FAIL;
    }
    if (out == nullptr) {
        EchoDebugMessage("ERROR: CHavokAnimationPose::GetFloatSlotValues FAILED because floats array is NULL");
        return E_INVALIDARG;
    }
    const std::vector<float>& values = m_Pose->GetFloatSlotValues();
    // Bounded as for bones, so an array of GetFloatSlotCount floats is always large enough. With
    // no slots nothing is written and the result is still S_OK.
    const size_t slots = std::min<size_t>(m_Skeleton->GetFloatSlotCount(), values.size());
    std::copy(values.begin(), values.begin() + std::ptrdiff_t(slots), out);
    return S_OK;
}

void CHavokAnimationPose::SetPoseLocalSpace(const SBoneTransform* transforms)
{
    if (m_Pose != nullptr && transforms != nullptr) {
        // No length is passed along, so the caller's array must cover every bone of the pose.
        m_Pose->SetPoseLocalSpace(transforms);
    }
}

void CHavokAnimationPose::SetPoseModelSpace(const SBoneTransform* transforms)
{
    if (m_Pose != nullptr && transforms != nullptr) {
        m_Pose->SetPoseModelSpace(transforms);
    }
}

void CHavokAnimationPose::SetFloatSlotValues(const float* values)
{
    if (m_Pose != nullptr && values != nullptr && m_Skeleton.Get() != nullptr) {
        // The skeleton supplies the length here, which is why this setter also needs m_Skeleton;
        // the array must hold at least that many floats.
        m_Pose->SetFloatSlotValues(values, m_Skeleton->GetFloatSlotCount());
    }
}

const SBoneTransform* CHavokAnimationPose::GetBoneLocalSpace(uint32_t bone)
{
    // The value is copied into a member so that a pointer can be returned. It is never null, but
    // the next call for any bone overwrites what it points to. Without a kit pose it is a default
    // transform.
    m_LocalResult = m_Pose != nullptr ? m_Pose->GetBoneLocalSpace(bone) : SBoneTransform{};
    return &m_LocalResult;
}

const SBoneTransform* CHavokAnimationPose::GetBoneModelSpace(uint32_t bone)
{
    // Kept in a separate member, so one local and one model result can be held at the same time.
    m_ModelResult = m_Pose != nullptr ? m_Pose->GetBoneModelSpace(bone) : SBoneTransform{};
    return &m_ModelResult;
}

float CHavokAnimationPose::GetFloatSlotValue(uint32_t slot)
{
    // Without a kit pose the result is 0, which a caller cannot tell from a slot that really holds
    // 0.
    return m_Pose != nullptr ? m_Pose->GetFloatSlotValue(slot) : 0.0f;
}

void CHavokAnimationPose::SetBoneLocalSpace(uint32_t bone, const SBoneTransform& transform)
{
    if (m_Pose != nullptr) {
        m_Pose->SetBoneLocalSpace(bone, transform);
    }
}

void CHavokAnimationPose::SetBoneModelSpace(uint32_t bone, const SBoneTransform& transform, bool propagate)
{
    if (m_Pose != nullptr) {
        m_Pose->SetBoneModelSpace(bone, transform, propagate);
    }
}

void CHavokAnimationPose::SetFloatSlotValue(uint32_t slot, float value)
{
    if (m_Pose != nullptr) {
        m_Pose->SetFloatSlotValue(slot, value);
    }
}

void CHavokAnimationPose::SyncLocalSpace()
{
    if (m_Pose != nullptr) {
        m_Pose->SyncLocalSpace();
    }
}

void CHavokAnimationPose::SyncModelSpace()
{
    if (m_Pose != nullptr) {
        m_Pose->SyncModelSpace();
    }
}

void CHavokAnimationPose::SyncAll()
{
    // Local space goes first, then model space; each call checks for the kit pose itself.
    SyncLocalSpace();
    SyncModelSpace();
}

void CHavokAnimationPose::SetToReferencePose()
{
    // Initialize relies on this for the starting pose, and later calls return the pose to that
    // state.
    if (m_Pose != nullptr) {
        m_Pose->SetToReferencePose();
    }
}

void CHavokAnimationPose::EnforceSkeletonConstraintsLocalSpace()
{
    if (m_Pose != nullptr) {
        m_Pose->EnforceSkeletonConstraintsLocalSpace();
    }
}

void CHavokAnimationPose::EnforceSkeletonConstraintsModelSpace()
{
    // Separate from the local-space variant: neither method calls the other, so the caller picks
    // the space to work in.
    if (m_Pose != nullptr) {
        m_Pose->EnforceSkeletonConstraintsModelSpace();
    }
}
