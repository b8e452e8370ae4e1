/*
 * Runs the life of one queue step: Update counts the delay down, initialises the entry, then
 * either starts it or finishes it unstarted, and calls the virtual hooks that concrete entries
 * override. The remaining helpers are what those hooks use to reach the target's animation node
 * and its controllers. Pointers returned by the node helpers carry a reference, so callers attach
 * them to a SmartPtr. Update does not test the finished flag itself, so its caller must stop
 * updating a finished entry.
 */
#include "engine/Animation/AnimationQueueEntry.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/IAnimationController.h"
#include "engine/Animation/IAnimationNode.h"
#include "engine/SceneNode.h"

namespace
{
// Below this a delay counts as run out, so a delay of 0 starts at the first update.
constexpr float START_TOLERANCE = 0.00001f;
}

CAnimationQueueEntry::CAnimationQueueEntry(CSceneNode* target, float delay) : m_Target(target), m_Delay(delay) {}

CAnimationQueueEntry::~CAnimationQueueEntry() = default;

void CAnimationQueueEntry::Describe(SAnimationQueueEntryInfo& out) const
{
    out.kind = "entry";
    out.delay = m_Delay;
}

void CAnimationQueueEntry::Update(float dt)
{
    m_Delay -= dt;
    if (m_Active != 0) {
        OnUpdate(dt);
        return;
    }
    if (m_Delay >= START_TOLERANCE) {
        return;
    }
    // Comes before GetDuration because the length may depend on what OnInitialize sets up.
    EnsureInitialized();
    const float duration = GetDuration();
    // With delay 0 and a duration of 2, a first dt of 2.5 leaves m_Delay at -2.5, so the entry is
    // skipped. A duration of 0 never skips.
    if (duration > START_TOLERANCE && -m_Delay >= duration) {
        // Its whole span lies behind it (a long frame, a late queueing):
        // starting now would leave listeners on a finished entry that no
        // update or clear ever removes.
        OnSkip();
        m_Finished = 1;
        OnFinish();
        return;
    }
    // Drops the overshoot, so time since the start counts from this update: delay 0.1 and dt 0.25
    // give -0.15, reset to 0. OnUpdate first runs at the next update.
    m_Delay = 0.0f;
    m_Active = 1;
    OnStart();
}

void CAnimationQueueEntry::EnsureInitialized()
{
    if (m_Initialized == 0) {
        OnInitialize();
        m_Initialized = 1;
    }
}

void CAnimationQueueEntry::Finish()
{
    // Set before the hook, so OnFinish already sees IsFinished() as true.
    m_Finished = 1;
    OnFinish();
}

void CAnimationQueueEntry::ForgetTarget()
{
    // The follow-up chain must end in null, or this walk would not stop.
    for (CAnimationQueueEntry* entry = this; entry != nullptr; entry = entry->m_FollowUp.Get()) {
        entry->m_Target = nullptr;
    }
}

void CAnimationQueueEntry::SetFollowUp(CAnimationQueueEntry* entry)
{
    m_FollowUp.Reset(entry);
}

IAnimationNode* CAnimationQueueEntry::QueryAnimationNode() const
{
    if (m_Target == nullptr) {
        return nullptr;
    }
    void* node = nullptr;
    if (!m_Target->QueryInterface(IID_ANIMATION_NODE, &node)) {
        return nullptr;
    }
    return static_cast<IAnimationNode*>(node);
}

void CAnimationQueueEntry::StartController(IAnimationController* controller, float easeInTime,
                                           float playbackSpeed, int32_t maxCycles)
{
    // Restarting a controller in mid ease-in would throw it back to its crop start.
    if (controller == nullptr || controller->GetEaseStatus() == EASE_EASING_IN) {
        return;
    }
    controller->SetOverflowCount(0);
    controller->SetUnderflowCount(0);
    controller->SetLocalTime(controller->GetCropStart());
    controller->SetPlaybackSpeed(playbackSpeed);
    controller->SetMaxCycles(maxCycles);
    controller->EaseIn(easeInTime);
}

IAnimationController* CAnimationQueueEntry::GetController(IAnimationNode* node, int32_t skeleton, int32_t animation,
                                                          bool existingOnly)
{
    // Asked first because GetAnimationController would make the missing controller.
    if (node == nullptr || (existingOnly && node->HasAnimationController(skeleton, animation) == 0)) {
        return nullptr;
    }
    return node->GetAnimationController(skeleton, animation);
}

int32_t CAnimationQueueEntry::CollectControllers(int32_t type, int32_t typeIndex,
                                                std::vector<SmartPtr<IAnimationController>>& controllers) const
{
    controllers.clear();
    SmartPtr<IAnimationNode> node;
    node.Attach(QueryAnimationNode());
    if (node.Get() == nullptr) {
        return -1;
    }
    const int32_t animation = node->FindAnimationIndexByAnimationTypeAndTypeIndex(type, typeIndex);
    if (animation < 0) {
        return 0;
    }
    const int32_t skeletons = int32_t(node->GetSkeletonCount());
    for (int32_t skeleton = 0; skeleton < skeletons; ++skeleton) {
        SmartPtr<IAnimationController> controller;
        controller.Attach(GetController(node.Get(), skeleton, animation, false));
        if (controller.Get() != nullptr) {
            // The list takes its own reference; the local one goes at the end of the iteration.
            controllers.push_back(controller);
        }
    }
    return 1;
}
