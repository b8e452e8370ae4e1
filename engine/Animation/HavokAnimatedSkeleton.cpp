/*
 * Binds engine controllers to one kit animated skeleton, which does the stepping, blending and
 * sampling. Adding or removing a controller changes two lists, the wrappers held here and the
 * kit's own controls, and both must be kept in step. Sampling goes straight to the kit or, when a
 * core is given, is queued there as a job. Annotations are gathered from the wrappers instead,
 * through each controller's binding and animation. If the kit object could not be made, m_Animated
 * stays null and the methods that need it do nothing or return an empty result.
 */
#include "engine/Animation/HavokAnimatedSkeleton.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/IAnimationBinding.h"
#include "engine/Animation/IAnimationController.h"
#include "engine/Animation/IAnimationCore.h"
#include "engine/Animation/IAnimationPose.h"
#include "engine/Animation/ISkeletalAnimation.h"
#include "engine/Animation/ISkeleton.h"
#include "engine/Core/DebugLog.h"
#include "platform/anim/AnimControl.h"
#include "platform/anim/AnimPose.h"
#include "platform/anim/AnimSkeleton.h"
#include "platform/anim/AnimatedSkeleton.h"

#include <algorithm>
#include <new>

namespace
{
// Controllers that weigh less report no annotations.
constexpr float MIN_ANNOTATION_WEIGHT = 0.000001f;

// The pose's kit pose (borrowed), or null.
platform::anim::CAnimPose* GetKitPose(IAnimationPose* pose)
{
    void* kit = nullptr;
    if (pose == nullptr || !pose->QueryInterface(ANIMIID_HAVOK_ANIMATION_POSE, &kit)) {
        return nullptr;
    }
    auto* havok = static_cast<IHavokAnimationPose*>(kit);
    platform::anim::CAnimPose* result = havok->GetHavokObject();
    // Only the interface reference is given back. The kit pose is not counted for the caller, so
    // it may be used only while the pose wrapper is alive.
    havok->Release();
    return result;
}

// The controller's kit control with a kit reference, or null.
platform::anim::CAnimControl* GetKitControl(IAnimationController* controller)
{
    void* kit = nullptr;
    if (controller == nullptr || !controller->QueryInterface(ANIMIID_HAVOK_ANIMATION_CONTROLLER, &kit)) {
        return nullptr;
    }
    auto* havok = static_cast<IHavokAnimationController*>(kit);
    // Unlike the pose above, this pointer arrives with a kit reference, which the caller must
    // remove after use.
    platform::anim::CAnimControl* result = havok->GetHavokObject();
    havok->Release();
    return result;
}
} // namespace

CHavokAnimatedSkeleton::CHavokAnimatedSkeleton(ISkeleton* skeleton) : m_Skeleton(skeleton)
{
    void* kit = nullptr;
    if (skeleton == nullptr || !skeleton->QueryInterface(ANIMIID_HAVOK_SKELETON, &kit)) {
        return;
    }
    auto* havok = static_cast<IHavokSkeleton*>(kit);
    platform::anim::CAnimSkeleton* kitSkeleton = havok->GetHavokObject();
    havok->Release();
    if (kitSkeleton != nullptr) {
        m_Animated = new (std::nothrow) platform::anim::CAnimatedSkeleton(kitSkeleton);
        // Gives back the reference that GetHavokObject added; it was needed only while the
        // animated skeleton was being made.
        kitSkeleton->RemoveReference();
    }
}

CHavokAnimatedSkeleton::~CHavokAnimatedSkeleton()
{
    platform::anim::RemoveAnimReference(m_Animated);
}

// On success the caller owns one reference and must release it. For an unknown id the output is
// set to null, so no stale pointer is left behind.
bool CHavokAnimatedSkeleton::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != ANIMIID_HAVOK_ANIMATED_SKELETON) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<IHavokAnimatedSkeleton*>(this);
    AddRef();
    return true;
}

void CHavokAnimatedSkeleton::StepDeltaTime(float dt)
{
    if (m_Animated != nullptr) {
        m_Animated->StepDeltaTime(dt);
    }
}

// With a core the pose is not yet sampled when this returns; its contents count only after the
// core has run its jobs. Without one, all bones and float slots are sampled here.
void CHavokAnimatedSkeleton::SampleAndCombineAnimations(IAnimationPose* pose, IAnimationCore* core)
{
    platform::anim::CAnimPose* kitPose = GetKitPose(pose);
    if (m_Animated == nullptr || kitPose == nullptr) {
        return;
    }
    if (core != nullptr) {
        // Queued: the core samples every job of the frame in one pass.
        core->AddJob_SampleAndCombineAnimations(this, pose);
        return;
    }
    m_Animated->SampleAndCombine(*kitPose, kitPose->GetBoneCount(), kitPose->GetFloatSlotCount());
}

// Takes no core and so samples at once, up to the limits given, which suits callers that need only
// the first bones.
void CHavokAnimatedSkeleton::SamplePartialAnimations(IAnimationPose* pose, uint32_t maxBones, uint32_t maxFloatSlots)
{
    platform::anim::CAnimPose* kitPose = GetKitPose(pose);
    if (m_Animated != nullptr && kitPose != nullptr) {
        m_Animated->SampleAndCombine(*kitPose, maxBones, maxFloatSlots);
    }
}

void CHavokAnimatedSkeleton::SampleSingleBone(IAnimationPose* pose, uint32_t bone)
{
    platform::anim::CAnimPose* kitPose = GetKitPose(pose);
    if (m_Animated != nullptr && kitPose != nullptr) {
        kitPose->SetBoneLocalSpace(bone, m_Animated->SampleBone(bone));
    }
}

void CHavokAnimatedSkeleton::SampleSingleFloatSlot(IAnimationPose* pose, uint32_t slot)
{
    platform::anim::CAnimPose* kitPose = GetKitPose(pose);
    if (m_Animated != nullptr && kitPose != nullptr) {
        kitPose->SetFloatSlotValue(slot, m_Animated->SampleFloatSlot(slot));
    }
}

// A negative index keeps its place in the output: bones {3, -1} give bone 3 in out[0] and a
// default transform in out[1]. When an argument or the kit object is null, out is left untouched.
void CHavokAnimatedSkeleton::SampleBones(SBoneTransform* out, const int16_t* bones, uint32_t count)
{
    if (m_Animated == nullptr || out == nullptr || bones == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        out[i] = bones[i] >= 0 ? m_Animated->SampleBone(uint32_t(bones[i])) : SBoneTransform{};
    }
}

void CHavokAnimatedSkeleton::SampleFloatSlots(float* out, const int16_t* slots, uint32_t count)
{
    if (m_Animated == nullptr || out == nullptr || slots == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // An unmapped slot reads as 0, so results stay aligned with the index list.
        out[i] = slots[i] >= 0 ? m_Animated->SampleFloatSlot(uint32_t(slots[i])) : 0.0f;
    }
}

float CHavokAnimatedSkeleton::GetReferencePoseWeightThreshold() const
{
    return m_Animated != nullptr ? m_Animated->GetReferencePoseWeightThreshold() : 0.0f;
}

void CHavokAnimatedSkeleton::SetReferencePoseWeightThreshold(float threshold)
{
    if (m_Animated != nullptr) {
        m_Animated->SetReferencePoseWeightThreshold(threshold);
    }
}

// Without a kit object out keeps its old value, so the caller should initialise it.
void CHavokAnimatedSkeleton::GetMotionDelta(float dt, SBoneTransform& out)
{
    if (m_Animated != nullptr) {
        out = m_Animated->GetMotionDelta(dt);
    }
}

// Duplicates are not filtered: a controller added twice is held twice, and one removal erases only
// the first entry.
void CHavokAnimatedSkeleton::AddAnimationControl(IAnimationController* controller)
{
    if (m_Animated == nullptr || controller == nullptr) {
        return;
    }
    m_Controls.emplace_back(controller);
    platform::anim::CAnimControl* control = GetKitControl(controller);
    if (control != nullptr) {
        m_Animated->AddAnimationControl(control);
        // Balances the reference from GetKitControl.
        control->RemoveReference();
    }
}

void CHavokAnimatedSkeleton::RemoveAnimationControl(IAnimationController* controller)
{
    auto found = std::find_if(m_Controls.begin(), m_Controls.end(),
                              [controller](const SmartPtr<IAnimationController>& held) { return held.Get() == controller; });
    if (m_Animated == nullptr || controller == nullptr || found == m_Controls.end()) {
        return;
    }
    // Held until the kit has let go of its control.
    SmartPtr<IAnimationController> removed = *found;
    // Later controllers move down by one, so indices obtained before a removal no longer match.
    m_Controls.erase(found);
    platform::anim::CAnimControl* control = GetKitControl(controller);
    if (control != nullptr) {
        m_Animated->RemoveAnimationControl(control);
        control->RemoveReference();
    }
}

uint32_t CHavokAnimatedSkeleton::GetNumAnimationControls() const
{
    return m_Animated != nullptr ? m_Animated->GetNumAnimationControls() : 0;
}

// The returned controller carries a reference for the caller; an index past the end gives null.
IAnimationController* CHavokAnimatedSkeleton::GetAnimationControl(uint32_t index)
{
    if (m_Animated == nullptr || index >= m_Controls.size()) {
        return nullptr;
    }
    m_Controls[index]->AddRef();
    return m_Controls[index].Get();
}

void CHavokAnimatedSkeleton::CollectAnnotations(float dt, float minimumSpeed, std::vector<SAnimationAnnotation>& out)
{
    for (const SmartPtr<IAnimationController>& controller : m_Controls) {
        // Written as a negated comparison so that a weight that is not a number is skipped too.
        if (controller.Get() == nullptr || !(controller->GetMasterWeight() > MIN_ANNOTATION_WEIGHT) ||
            controller->GetPlaybackSpeed() < minimumSpeed) {
            continue;
        }
        const int32_t status = controller->GetEaseStatus();
        // Easing in, eased in and easing out still count; a controller that has fully eased out
        // reports nothing.
        if (status != 0 && status != 1 && status != 2) {
            continue;
        }
        SmartPtr<IAnimationBinding> binding;
        binding.Attach(controller->GetAnimationBinding());
        if (binding.Get() == nullptr) {
            continue;
        }
        SmartPtr<ISkeletalAnimation> animation;
        animation.Attach(binding->GetSkeletalAnimation());
        // A controller whose local time has not reached its crop start is outside the part being
        // played.
        if (animation.Get() == nullptr || controller->GetCropStart() > controller->GetLocalTime()) {
            continue;
        }
        float future = 0.0f;
        int32_t loops = 0;
        // The controller turns dt into its own local time. If it answers 1.5 from a local time of
        // 1.2, the animation is asked for the 0.3 seconds from there.
        controller->GetFutureTime(dt, future, loops);
        const float local = controller->GetLocalTime();
        animation->GetAnnotations(local, future - local, out, false, binding.Get());
    }
}

uint32_t CHavokAnimatedSkeleton::GetNumAnnotations(float dt)
{
    if (m_Animated == nullptr) {
        return 0;
    }
    std::vector<SAnimationAnnotation> found;
    // The minimum is so low that no ordinary speed fails it, reverse playback included. The count
    // can therefore exceed what GetAnnotations returns for a higher minimum.
    CollectAnnotations(dt, -3.40282e38f, found);
    return uint32_t(found.size());
}

// The array belongs to the caller, who frees it with delete[]. Test the returned count before
// reading it, because the early return below leaves the output pointer unset.
uint32_t CHavokAnimatedSkeleton::GetAnnotations(float dt, SAnimationAnnotation** out, float minimumSpeed)
{
    if (m_Animated == nullptr || out == nullptr) {
        return 0;
    }
    std::vector<SAnimationAnnotation> found;
    CollectAnnotations(dt, minimumSpeed, found);
    // No empty array is handed out, so a count of 0 leaves nothing to free.
    if (found.empty()) {
        *out = nullptr;
        return 0;
    }
    auto* array = new (std::nothrow) SAnimationAnnotation[found.size()];
    if (array == nullptr) {
        EchoDebugMessage("ERROR: CHavokAnimatedSkeleton::GetAnnotations failed to allocate annotations array");
        *out = nullptr;
        return 0;
    }
    // Moves the texts out of the temporary list instead of copying each string.
    std::move(found.begin(), found.end(), array);
    *out = array;
    return uint32_t(found.size());
}

ISkeleton* CHavokAnimatedSkeleton::GetSkeleton()
{
    if (m_Skeleton.Get() != nullptr) {
        m_Skeleton->AddRef();
    }
    return m_Skeleton.Get();
}

// Adds a kit reference for the caller, who must remove it.
platform::anim::CAnimatedSkeleton* CHavokAnimatedSkeleton::GetHavokObject()
{
    return platform::anim::AddAnimReference(m_Animated);
}
