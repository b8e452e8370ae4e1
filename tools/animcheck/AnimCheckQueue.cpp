/*
 * Sets up a walker's animations, queues its walk, attack and idles, and moves it while it walks.
 * PrepareAnimCheckWalker has to come first, since it assigns the types and type indices by which
 * the other two functions find animations. QueueAnimCheckWalker then chains the entries so that
 * each starts where the one before ends, and writes those times into the schedule.
 * MoveAnimCheckWalker reads the walk's end from that schedule at each step.
 */
#include "tools/animcheck/AnimCheckQueue.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/AnimationLoopQueueEntry.h"
#include "engine/Animation/AnimationMotionData.h"
#include "engine/Animation/AnimationNode.h"
#include "engine/Animation/AnimationStopAllQueueEntry.h"
#include "engine/Animation/ISkeletalAnimation.h"
#include "engine/Animation/RandomAnimationPlayAndStayQueueEntry.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMath.h"

#include <cstdio>

namespace
{
const char* const SECOND_ATTACK_FILE = "Gfx/Models/WalkerAttack2.hkb";

// A row is matched to an animation by its position in the file alone, so the table's order must
// follow the file's.
struct SWalkerAnimation
{
    const char* name;
    int32_t type;
    int32_t typeIndex;
    // Reaches the random idle entry through GetAnimationLikelihood; the two idles go in at 3 to 1.
    uint32_t likelihood;
};
// Walker.hkb's animations in file order.
const SWalkerAnimation WALKER_ANIMATIONS[] = {
    {"Walk", ANIMCHECK_TYPE_WALK, 0, 100},
    {"Attack", ANIMCHECK_TYPE_ATTACK, 0, 100},
    {"Idle", ANIMCHECK_TYPE_IDLE, 0, 3},
    {"Idle2", ANIMCHECK_TYPE_IDLE, 1, 1},
};
constexpr uint32_t WALKER_ANIMATION_COUNT = sizeof(WALKER_ANIMATIONS) / sizeof(WALKER_ANIMATIONS[0]);

constexpr uint32_t WALK_LOOPS = 3;

// The root motion the game's definitions give an animation, here the
// motion the file extracted over the whole animation (none without it).
void GiveMotionData(ISkeletalAnimation& animation)
{
    // An animation without extracted motion gets no motion data from here.
    if (!animation.HasExtractedMotion()) {
        return;
    }
    SBoneTransform total;
    // Sampled at the full duration, this is the movement from the first to the last moment of the
    // animation. Only its translation is passed on.
    animation.GetExtractedMotion(animation.GetDuration(), total);
    SmartPtr<CAnimationMotionData> motion(new CAnimationMotionData());
    motion->m_Totals[0] = total.translation.x;
    motion->m_Totals[1] = total.translation.y;
    motion->m_Totals[2] = total.translation.z;
    animation.SetMotionData(motion.Get());
}
// Cross-fades, in seconds.
constexpr float WALK_EASE = 0.2f;
// Used both for the stop of the walk and for the attack's ease in, so the two fades cover the same
// 0.2 s.
constexpr float ATTACK_EASE = 0.2f;
// Used as the attack's ease out and again for the idles that follow it.
constexpr float IDLE_EASE = 0.3f;
} // namespace

HRESULT PrepareAnimCheckWalker(CAnimationNode& walker)
{
    CAnimationHKBFileData* file = walker.GetFileData();
    // A file with more than four animations is accepted, but only the first four are given a type
    // here.
    if (file == nullptr || file->GetAnimationCount() < WALKER_ANIMATION_COUNT) {
        EchoDebugMessage("ERROR: animcheck: the walker %s holds %u animations, not the %u of Walk, Attack, Idle, "
                         "Idle2",
                         walker.GetModelFileName().c_str(), file != nullptr ? file->GetAnimationCount() : 0u,
                         WALKER_ANIMATION_COUNT);
        return E_FAIL;
    }
    for (uint32_t index = 0; index < WALKER_ANIMATION_COUNT; ++index) {
        SmartPtr<ISkeletalAnimation> animation;
        animation.Attach(file->GetAnimation(index));
        if (animation) {
            animation->SetAnimationType(WALKER_ANIMATIONS[index].type);
            animation->SetTypeIndex(WALKER_ANIMATIONS[index].typeIndex);
            animation->SetLikelihood(WALKER_ANIMATIONS[index].likelihood);
            GiveMotionData(*animation);
        }
    }
    // Another attack from a file of animations alone, as the game merges
    // one file per animation.
    const HRESULT hr = walker.LoadHKBFile(SECOND_ATTACK_FILE, ANIMCHECK_TYPE_ATTACK, 1, 0, 100, nullptr, 0);
    // The merged attack was asked for with type index 1, beside the file's own attack at 0. A
    // failure ends the preparation before anything is bound.
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: animcheck: the second attack %s was not merged into the walker (0x%08X)",
                         SECOND_ATTACK_FILE, uint32_t(hr));
        return hr;
    }
    // Every animation plays on the walker's skeleton: the pairs the game's
    // character graphics would add one by one.
    return walker.BindAllAnimations();
}

void MoveAnimCheckWalker(CAnimationNode& walker, const SAnimCheckSchedule& schedule, float time, float seconds)
{
    // Written as a negated comparison so that a NaN step is refused as well. The 0.0001 s lets a
    // step that lands on the walk's end with a rounding error still count: with an end of 3 s,
    // 3.00005 moves the walker and 3.033 does not.
    if (!(seconds > 0.0f) || time > schedule.walkEnd + 0.0001f) {
        return;
    }
    CAnimationMotionData motion;
    walker.CalcAnimationMotionData(ANIMCHECK_TYPE_WALK, 0, &motion);
    // Rates are per second, so a rate of 1.5 with a factor of 1 and a step of 1/30 s gives 0.05
    // units.
    const float step = seconds * motion.m_Factor;
    const float local[3] = {motion.m_Rates[0] * step, motion.m_Rates[1] * step, motion.m_Rates[2] * step};
    // The model's motion turned into the world by the node's matrix (row
    // vectors: the rows are the model's axes in the world).
    GFXMatrix world;
    walker.GetWorldMatrix(&world);
    // Reads only the three axis rows and writes only the translation in m[12] to m[14], so
    // updating in place cannot disturb the later axes. A motion of 0.05 along the model's third
    // axis adds 0.05 times m[8], m[9] and m[10].
    for (int axis = 0; axis < 3; ++axis) {
        world.m[12 + axis] +=
            local[0] * world.m[axis] + local[1] * world.m[4 + axis] + local[2] * world.m[8 + axis];
    }
    walker.SetWorldMatrix(world.m);
}

HRESULT QueueAnimCheckWalker(CAnimationNode& walker, SAnimCheckSchedule& schedule)
{
    SmartPtr<CAnimationLoopQueueEntry> walk(new CAnimationLoopQueueEntry(
        &walker, 0.0f, ANIMCHECK_TYPE_WALK, 0, WALK_LOOPS, WALK_EASE, WALK_EASE, 0, 1.0f));
    // GetDuration is used as an end time on the queue's clock, not as a length. For the walk,
    // which starts at 0, the two are the same; for the attack below, the start is already
    // included, so an attack from 3 s to 4 s is expected to give 4.
    schedule.walkEnd = walk->GetDuration();
    schedule.attackStart = schedule.walkEnd;
    // The walk fades while the attack eases in.
    SmartPtr<CAnimationStopAllQueueEntry> stop(new CAnimationStopAllQueueEntry(&walker, schedule.attackStart,
                                                                               ATTACK_EASE));
    SmartPtr<CAnimationLoopQueueEntry> attack(new CAnimationLoopQueueEntry(
        &walker, schedule.attackStart, ANIMCHECK_TYPE_ATTACK, 0, 1, ATTACK_EASE, IDLE_EASE, 1, 1.0f));
    schedule.attackEnd = attack->GetDuration();
    schedule.idleStart = schedule.attackEnd;
    SmartPtr<CRandomAnimationPlayAndStayQueueEntry> idles(
        new CRandomAnimationPlayAndStayQueueEntry(&walker, schedule.idleStart, IDLE_EASE, 1, IDLE_EASE, 1.0f));
    // Candidates are added by type index from 0 up to the count, which relies on the idles being
    // numbered without gaps, as 0 and 1 are in the table.
    const int32_t idleCount = walker.GetAnimationCountOfType(ANIMCHECK_TYPE_IDLE);
    for (int32_t index = 0; index < idleCount; ++index) {
        idles->AddCandidate(ANIMCHECK_TYPE_IDLE, index, walker.GetAnimationLikelihood(ANIMCHECK_TYPE_IDLE, index));
    }
    // Checked before anything is queued, so on failure the walker's queue is left as it was,
    // although the schedule already holds the computed times. The negated comparisons also catch
    // NaN.
    if (!(schedule.walkEnd > 0.0f) || !(schedule.attackEnd > schedule.attackStart) || idleCount == 0) {
        EchoDebugMessage("ERROR: animcheck: the walker's queue cannot be timed (walk until %.3f s, attack until "
                         "%.3f s, %d idles)",
                         double(schedule.walkEnd), double(schedule.attackEnd), idleCount);
        return E_FAIL;
    }
    // Queued in order of start time. The stop and the attack share one start, and the stop goes in
    // first because it is meant for the walk, not for the attack.
    walker.QueueAnimation(walk.Get());
    walker.QueueAnimation(stop.Get());
    walker.QueueAnimation(attack.Get());
    walker.QueueAnimation(idles.Get());
    return S_OK;
}
