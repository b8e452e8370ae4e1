/*
 * Collects the annotations that a node's update crosses and turns them into printable lines.
 * WatchAnimCheckAnnotations registers a plain function as the node's observer with the collector
 * as its context, and that function passes each annotation on to Record. Record stamps it with the
 * frame last given to SetFrame, so SetFrame has to run before the update it describes. PrintNew
 * then prints whatever was added since its last call.
 */
#include "tools/animcheck/AnimCheckEvents.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/AnimationNode.h"
#include "engine/Animation/AnimationTypes.h"
#include "engine/Animation/IAnimationNode.h"
#include "engine/Animation/ISkeletalAnimation.h"
#include "engine/Animation/ISkeleton.h"
#include "engine/Core/SmartPtr.h"
#include "platform/anim/AnimReferenced.h"
#include "platform/anim/AnimSkeleton.h"

#include <cstdio>

namespace
{
// How far apart an annotation's time and the time of the same text in an
// animation may lie and still be the same annotation, in seconds.
constexpr float SAME_TIME = 0.0001f;

// The search window starts SAME_TIME before the annotation and is twice as long, so it is centred
// on it: for 0.7 s it runs from 0.6999 to 0.7001. Within it the text must match exactly.
bool HoldsAnnotation(const ISkeletalAnimation& animation, const SAnimationAnnotation& annotation)
{
    std::vector<SAnimationAnnotation> found;
    animation.GetAnnotations(annotation.time - SAME_TIME, 2.0f * SAME_TIME, found, true, nullptr);
    for (const SAnimationAnnotation& candidate : found) {
        if (candidate.text == annotation.text) {
            return true;
        }
    }
    return false;
}

// Gives an empty name for a negative bone, a missing skeleton, a skeleton without the Havok
// interface, or an index past the last bone.
std::string GetBoneName(IAnimationNode& node, int32_t bone)
{
    SmartPtr<ISkeleton> skeleton;
    skeleton.Attach(node.GetSkeleton(0));
    IHavokSkeleton* kitSide = nullptr;
    if (bone < 0 || !skeleton ||
        !skeleton->QueryInterface(ANIMIID_HAVOK_SKELETON, reinterpret_cast<void**>(&kitSide))) {
        return std::string();
    }
    SmartPtr<IHavokSkeleton> held;
    held.Attach(kitSide);
    platform::anim::CAnimSkeleton* kit = kitSide->GetHavokObject();
    std::string name;
    if (kit != nullptr && size_t(bone) < kit->bones.size()) {
        name = kit->bones[size_t(bone)].name;
    }
    // Gives back the reference that came with GetHavokObject. The name is copied before this,
    // since the skeleton may not outlive it.
    platform::anim::RemoveAnimReference(kit);
    return name;
}

void RecordAnnotation(void* context, CAnimationNode& node, const SAnimationAnnotation& annotation)
{
    static_cast<CAnimCheckEvents*>(context)->Record(node, annotation);
}
} // namespace

std::string FormatAnimCheckEvent(const SAnimCheckEvent& event)
{
    // snprintf cuts a longer line at 511 characters and still ends it with a null.
    char line[512];
    std::snprintf(line, sizeof(line), "event %u (%.3f s): type %d index %d \"%s\" at %.3f s, bone %d%s%s",
                  event.frame, double(event.seconds), event.type, event.typeIndex, event.text.c_str(),
                  double(event.animationTime), event.bone, event.boneName.empty() ? "" : " ",
                  event.boneName.c_str());
    return line;
}

void CAnimCheckEvents::SetFrame(uint32_t frame, float seconds)
{
    m_Frame = frame;
    m_Seconds = seconds;
}

void CAnimCheckEvents::Record(IAnimationNode& node, const SAnimationAnnotation& annotation)
{
    SAnimCheckEvent event;
    event.frame = m_Frame;
    event.seconds = m_Seconds;
    event.animationTime = annotation.time;
    event.text = annotation.text;
    event.bone = annotation.boneIndex;
    event.boneName = GetBoneName(node, annotation.boneIndex);
    std::vector<ISkeletalAnimation*> playing;
    node.GetActiveAnimations(playing);
    for (ISkeletalAnimation* animation : playing) {
        // Type -1 doubles as "not found yet", so the first match is kept. The loop still goes on
        // to the end, because each listed animation has to be released.
        if (event.type == -1 && HoldsAnnotation(*animation, annotation)) {
            event.type = animation->GetAnimationType();
            event.typeIndex = animation->GetTypeIndex();
        }
        animation->Release();
    }
    m_Events.push_back(event);
}

void CAnimCheckEvents::PrintNew()
{
    // Printed events stay in the vector for GetEvents; only the index moves on.
    for (; m_Printed < m_Events.size(); ++m_Printed) {
        std::printf("%s\n", FormatAnimCheckEvent(m_Events[m_Printed]).c_str());
    }
}

void WatchAnimCheckAnnotations(CAnimationNode& node, CAnimCheckEvents& events)
{
    node.SetAnnotationObserver(&RecordAnnotation, &events);
}
