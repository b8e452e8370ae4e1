/*
 * Turns a request to play, pause, loop, stop or fade an item's animation into one queue entry on
 * its animation node and returns that entry's measured duration. The play calls share a path:
 * scale the playback speed by unit kind and animation type, queue the matching particle effect at
 * the same delay, build the entry, then queue and measure it. The two calls that take a move flag
 * also write the unit's walking speed before queueing. Nothing is kept here between calls; the
 * lasting effects are in the node's queue, the unit's move speed and the world unit's pending
 * effect.
 */
#include "game/SceneNodes/UnitAnimationQueueing.h"

#include "engine/Animation/AnimationPlayAndPauseQueueEntry.h"
#include "engine/Animation/AnimationPlayAndStayQueueEntry.h"
#include "engine/Animation/AnimationStopAllQueueEntry.h"
#include "engine/Animation/IAnimationNode.h"
#include "engine/Animation/RandomAnimationLoopQueueEntry.h"
#include "engine/Animation/RandomAnimationPlayAndStayQueueEntry.h"
#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/AnimationTypeNames.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneAnimationMotionData.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/ParticleEffectQueueEntry.h"
#include "game/SceneNodes/UnitAnimationAccessors.h"
#include "game/SceneNodes/UnitTransparencyFadeQueueEntry.h"

#include <string>

namespace
{
// A unit whose animation gives it no pace still walks: this many world
// units a second, times the map's movement modifier.
constexpr float QUEUEING_FALLBACK_MOVE_SPEED = 420.0f;
// Speeds at or below this count as standing still. It is a little above zero, so a tiny remainder
// such as 0.00005 also gets the fallback pace.
constexpr float QUEUEING_NO_MOVE_SPEED = 0.0001f;

using PlaybackKey = float SOrvanePresentationValues::*;

// The animation types of one playback category (inclusive ranges of the
// animation type numbering) and the category's two keys.
struct SPlaybackCategory
{
    // Both ends are included, so a single type is written with first equal to last, as in {12,
    // 12}.
    int32_t first;
    int32_t last;
    // Both keys are pointers to float members, so the table names fields without holding any defs.
    // The values are read through the current COrvaneDefs on each lookup.
    PlaybackKey world;
    PlaybackKey tactical;
};

// A category may own several separate ranges: idle, for example, covers 0 to 2, 51 to 53, 66 to 73
// and 81. No two ranges overlap, so the order of the rows does not change a result; a new row must
// keep it that way, because the search stops at the first match. Types in the gaps, such as 11, 58
// or 82, and those from 111 up have no category factor.
constexpr SPlaybackCategory PLAYBACK_CATEGORIES[] = {
    {0, 2, &SOrvanePresentationValues::PlaybackSpeedModifier_Idle,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_Idle},
    {51, 53, &SOrvanePresentationValues::PlaybackSpeedModifier_Idle,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_Idle},
    {66, 73, &SOrvanePresentationValues::PlaybackSpeedModifier_Idle,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_Idle},
    {81, 81, &SOrvanePresentationValues::PlaybackSpeedModifier_Idle,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_Idle},
    {3, 10, &SOrvanePresentationValues::PlaybackSpeedModifier_BattleIdle,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_BattleIdle},
    {12, 12, &SOrvanePresentationValues::PlaybackSpeedModifier_Greeting,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_Greeting},
    {13, 14, &SOrvanePresentationValues::PlaybackSpeedModifier_Run,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_Run},
    {80, 80, &SOrvanePresentationValues::PlaybackSpeedModifier_Run,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_Run},
    {15, 16, &SOrvanePresentationValues::PlaybackSpeedModifier_Death,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_Death},
    {92, 92, &SOrvanePresentationValues::PlaybackSpeedModifier_Death,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_Death},
    {17, 24, &SOrvanePresentationValues::PlaybackSpeedModifier_Attack,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_Attack},
    {25, 32, &SOrvanePresentationValues::PlaybackSpeedModifier_AttackKill,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_AttackKill},
    {75, 76, &SOrvanePresentationValues::PlaybackSpeedModifier_AttackKill,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_AttackKill},
    {33, 40, &SOrvanePresentationValues::PlaybackSpeedModifier_OnHit,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_OnHit},
    {78, 78, &SOrvanePresentationValues::PlaybackSpeedModifier_OnHit,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_OnHit},
    {41, 48, &SOrvanePresentationValues::PlaybackSpeedModifier_Dodge,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_Dodge},
    {77, 77, &SOrvanePresentationValues::PlaybackSpeedModifier_Dodge,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_Dodge},
    {50, 50, &SOrvanePresentationValues::PlaybackSpeedModifier_CastSpell,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_CastSpell},
    {57, 57, &SOrvanePresentationValues::PlaybackSpeedModifier_Victory,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_Victory},
    {79, 79, &SOrvanePresentationValues::PlaybackSpeedModifier_Awaken,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_Awaken},
    {83, 91, &SOrvanePresentationValues::PlaybackSpeedModifier_KnockedProne,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_KnockedProne},
    {93, 101, &SOrvanePresentationValues::PlaybackSpeedModifier_Stunned,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_Stunned},
    {102, 110, &SOrvanePresentationValues::PlaybackSpeedModifier_Recover,
     &SOrvanePresentationValues::PlaybackSpeedModifierTactical_Recover},
};

// Scans the table for the type's category and multiplies two factors. With a tactical all-types
// factor of 1.5 and a tactical attack factor of 2, type 18 falls in 17 to 24 and gives 3; type 58
// matches no row and gives 1.5.
float ComputePlaybackFactor(int32_t type, bool tactical)
{
    const COrvaneDefs* defs = GetGlobalDefs();
    // A neutral factor lets animations play at their own pace while no constants are available,
    // where 0 would freeze them.
    if (defs == nullptr) {
        return 1.0f;
    }
    const float all = tactical ? defs->PlaybackSpeedModifierTactical_All : defs->PlaybackSpeedModifier_All;
    for (const SPlaybackCategory& category : PLAYBACK_CATEGORIES) {
        if (type >= category.first && type <= category.last) {
            // The conditional in parentheses picks the key first; ->* then reads that float from
            // the defs, and the product comes last.
            return all * defs->*(tactical ? category.tactical : category.world);
        }
    }
    return all;
}

// The map's movement modifier for the unit: 1 without game constants or for
// another object.
float GetUnitMovementModifier(const CBasicGameObject* unit)
{
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs == nullptr) {
        return 1.0f;
    }
    // World and tactical units have separate constants, so one unit type can walk at a different
    // pace on each map.
    if (IsWorldUnit(unit)) {
        return defs->MovementSpeedModifier;
    }
    if (IsTacticalUnit(unit)) {
        return defs->MovementSpeedModifierTactical;
    }
    return 1.0f;
}

// The node keeps its own reference; the duration is read after queueing,
// as the entries count their time from the moment they joined the queue.
float QueueAndMeasure(IAnimationNode* node, CAnimationQueueEntry* entry)
{
    // The caller must still hold its own reference here, since the entry is used again after it
    // has been handed to the node.
    node->QueueAnimation(entry);
    return entry->GetDuration();
}
} // namespace

float GetPlaybackSpeedModifier(int32_t type)
{
    return ComputePlaybackFactor(type, false);
}

float GetTacticalPlaybackSpeedModifier(int32_t type)
{
    return ComputePlaybackFactor(type, true);
}

// The play calls reach this before they test unit for null, so both kind tests below have to
// accept a null unit.
float GetUnitPlaybackSpeedModifier(const CBasicGameObject* unit, int32_t type)
{
    if (IsWorldUnit(unit)) {
        return GetPlaybackSpeedModifier(type);
    }
    if (IsTacticalUnit(unit)) {
        return GetTacticalPlaybackSpeedModifier(type);
    }
    return 1.0f;
}

// Order matters here: the motion data must be known before the unit's speed is written, and the
// entry's speed must be final before it is queued, because the measured duration is what the
// caller times its next entry by.
float QueuePlayAndStayAnimation(IAnimationNode* node, CSceneNode* item, int32_t move, CBasicGameObject* unit,
                                float delay, int32_t type, int32_t index, float blendTime, float speedFactor)
{
    if (node == nullptr || item == nullptr) {
        return 0.0f;
    }
    // The caller's factor multiplies the constants rather than replacing them: a modifier of 1.5
    // and a speedFactor of 0.9 play at 1.35.
    const float playback = GetUnitPlaybackSpeedModifier(unit, type) * speedFactor;
    // Given the same delay as the animation, so both start together. Its answer is dropped: the
    // duration returned below covers the animation alone.
    QueueAnimationParticleEffect(node, item, delay, unit, type);
    SmartPtr<CAnimationPlayAndStayQueueEntry> entry(
        new CAnimationPlayAndStayQueueEntry(item, delay, type, index, blendTime, playback));
    if (unit != nullptr) {
        SmartPtr<COrvaneAnimationMotionData> motion(new COrvaneAnimationMotionData());
        // Fills motion for this exact clip; the forward rate and the factor used below both come
        // from it.
        node->CalcAnimationMotionData(type, index, motion.Get());
        const float modifier = GetUnitMovementModifier(unit);
        if (move != 0) {
            // The walk is scaled by the playback speed too, so the ground covered keeps up with
            // the feet. A forward rate of 300 with a modifier of 1.5 and a playback of 0.5 gives a
            // speed of 225.
            SetUnitMoveSpeed(unit, motion->m_Rates[2] * modifier * playback);
        }
        // Tested even when move is 0, so a unit that never had a speed gets one, while a speed set
        // earlier is left alone. A modifier of 1.5 gives 630.
        if (GetUnitMoveSpeed(unit) <= QUEUEING_NO_MOVE_SPEED) {
            SetUnitMoveSpeed(unit, modifier * QUEUEING_FALLBACK_MOVE_SPEED);
        }
        // An animation without root motion reports a factor of 0: it keeps
        // its pace rather than freezing.
        if (motion->m_Factor > 0.0f) {
            entry->SetPlaybackSpeed(entry->GetPlaybackSpeed() * motion->m_Factor);
        }
    }
    return QueueAndMeasure(node, entry.Get());
}

// Follows the same steps as the play-and-stay call with two differences: the unit's speed leaves
// out the playback factor, and the motion factor does not touch the entry's playback speed.
float QueuePlayAndPauseAnimation(IAnimationNode* node, CSceneNode* item, int32_t move, CBasicGameObject* unit,
                                 float delay, int32_t type, int32_t index, float blendTime, float speedFactor)
{
    if (node == nullptr || item == nullptr) {
        return 0.0f;
    }
    const float playback = GetUnitPlaybackSpeedModifier(unit, type) * speedFactor;
    QueueAnimationParticleEffect(node, item, delay, unit, type);
    SmartPtr<CAnimationPlayAndPauseQueueEntry> entry(
        new CAnimationPlayAndPauseQueueEntry(item, delay, type, index, blendTime, playback));
    if (unit != nullptr) {
        SmartPtr<COrvaneAnimationMotionData> motion(new COrvaneAnimationMotionData());
        node->CalcAnimationMotionData(type, index, motion.Get());
        const float modifier = GetUnitMovementModifier(unit);
        if (move != 0) {
            // A forward rate of 300 and a modifier of 1.5 give 450 here, whatever the playback
            // speed is.
            SetUnitMoveSpeed(unit, motion->m_Rates[2] * modifier);
        }
        // As in the play-and-stay call, this also catches a unit that came in without a speed
        // while move is 0.
        if (GetUnitMoveSpeed(unit) <= QUEUEING_NO_MOVE_SPEED) {
            SetUnitMoveSpeed(unit, modifier * QUEUEING_FALLBACK_MOVE_SPEED);
        }
    }
    return QueueAndMeasure(node, entry.Get());
}

// The clip is left to the entry: this call only lists the candidates with their weights. It does
// not touch the unit's move speed, so it suits animations played on the spot.
float QueueRandomPlayAndStayAnimation(IAnimationNode* node, CSceneNode* item, CBasicGameObject* unit, int32_t type,
                                      float delay, float blendIn, float blendOut, float speedFactor)
{
    if (node == nullptr || item == nullptr) {
        return 0.0f;
    }
    const float playback = GetUnitPlaybackSpeedModifier(unit, type) * speedFactor;
    QueueAnimationParticleEffect(node, item, delay, unit, type);
    SmartPtr<CRandomAnimationPlayAndStayQueueEntry> entry(
        new CRandomAnimationPlayAndStayQueueEntry(item, delay, blendIn, 1, blendOut, playback));
    // A negative type is not asked of the node. The entry then has no candidates but is still
    // queued and measured.
    const int32_t count = type >= 0 ? node->GetAnimationCountOfType(type) : 0;
    for (int32_t i = 0; i < count; ++i) {
        // Candidates have to be added before the entry is queued, since it is measured straight
        // afterwards.
        entry->AddCandidate(type, i, node->GetAnimationLikelihood(type, i));
    }
    return QueueAndMeasure(node, entry.Get());
}

float QueueRandomLoopAnimation(IAnimationNode* node, CSceneNode* item, CBasicGameObject* unit, int32_t type,
                               float delay, float blendIn, float blendOut, uint32_t plays, float speedFactor,
                               int32_t repick)
{
    if (node == nullptr || item == nullptr) {
        return 0.0f;
    }
    // One playback speed serves every play of the loop, because all candidates are of the same
    // type.
    const float playback = GetUnitPlaybackSpeedModifier(unit, type) * speedFactor;
    QueueAnimationParticleEffect(node, item, delay, unit, type);
    // The loop entry draws every play's animation when it is first measured
    // and cross-fades between differing draws: that is the re-pick, so the
    // flag has nothing more to switch. The last play is left at its end
    // pose; the routines' stop-all entry fades it.
    (void)repick;
    SmartPtr<CRandomAnimationLoopQueueEntry> entry(
        new CRandomAnimationLoopQueueEntry(item, delay, blendIn, blendOut, plays, blendOut, 0, playback));
    // As in the play-and-stay form, a negative type leaves the entry without candidates.
    const int32_t count = type >= 0 ? node->GetAnimationCountOfType(type) : 0;
    for (int32_t i = 0; i < count; ++i) {
        entry->AddCandidate(type, i, node->GetAnimationLikelihood(type, i));
    }
    return QueueAndMeasure(node, entry.Get());
}

float QueueStopAllAnimations(IAnimationNode* node, CSceneNode* item, float delay, float blendTime)
{
    if (node == nullptr || item == nullptr) {
        return 0.0f;
    }
    // Needs no unit: a stop has no animation type, so there is no speed to look up and no effect
    // to start.
    SmartPtr<CAnimationStopAllQueueEntry> entry(new CAnimationStopAllQueueEntry(item, delay, blendTime));
    return QueueAndMeasure(node, entry.Get());
}

float QueueUnitFadeOut(IAnimationNode* node, CSceneNode* item, float delay, float fadeTime)
{
    if (node == nullptr || item == nullptr) {
        return 0.0f;
    }
    SmartPtr<CUnitTransparencyFadeQueueEntry> entry(
        new CUnitTransparencyFadeQueueEntry(item, delay, CUnitTransparencyFadeQueueEntry::FADE_OUT, fadeTime));
    // The duration is measured as for an animation, so a caller can time something after the fade
    // as well.
    return QueueAndMeasure(node, entry.Get());
}

float QueueAnimationParticleEffect(IAnimationNode* node, CSceneNode* item, float delay, CBasicGameObject* unit,
                                   int32_t type)
{
    // The range test guards the unit type lookups below, which are all keyed by type. node and
    // item are not tested here; the queueing call at the end does that.
    if (unit == nullptr || type < 0 || type >= ANIMATION_TYPE_COUNT) {
        return 0.0f;
    }
    SmartPtr<CUnit> base;
    // For a tactical unit this is the world unit behind it. It is held until the return because
    // the unit type is reached through it and an event-bound effect is stored on it.
    base.Attach(GetBaseUnit(unit));
    const CUnitType* unitType = base ? base->GetUnitType() : nullptr;
    if (unitType == nullptr) {
        return 0.0f;
    }
    // A tactical unit reads its world unit's entry without asking first; an
    // absent entry reads as an empty name, which starts nothing either.
    if (IsWorldUnit(unit) && !unitType->HasAnimationParticleEffect(type)) {
        return 0.0f;
    }
    const std::string effectName = unitType->GetAnimationParticleName(type);
    const float scale = unitType->GetAnimationParticleScale(type);
    const std::string eventType = unitType->GetAnimationParticleEventType(type);
    float offset[3] = {0.0f, 0.0f, 0.0f};
    unitType->GetAnimationParticleOffset(type, offset);
    if (!eventType.empty()) {
        // Tied to an animation event: the unit starts it when the event comes.
        base->SetPendingAnimationEffect(effectName.c_str(), scale, 0, 0.0f, -1, -1, offset);
        // Nothing joined the queue, so there is no duration to report.
        return 0.0f;
    }
    return QueueParticleEffectEntry(node, item, delay, unit, effectName.c_str(), scale, 0.0f, 0.0f, 0.0f);
}

float QueueParticleEffectEntry(IAnimationNode* node, CSceneNode* item, float delay, CBasicGameObject* unit,
                               const char* effectName, float scale, float offsetX, float offsetY, float offsetZ)
{
    // The null test must come before the look at the first character. This is also where a unit
    // type without an effect name ends up, so an empty name is an ordinary case and not an error.
    if (node == nullptr || item == nullptr || effectName == nullptr || effectName[0] == '\0') {
        return 0.0f;
    }
    SmartPtr<CParticleEffectQueueEntry> entry(
        new CParticleEffectQueueEntry(item, delay, unit, effectName, scale, offsetX, offsetY, offsetZ));
    return QueueAndMeasure(node, entry.Get());
}
