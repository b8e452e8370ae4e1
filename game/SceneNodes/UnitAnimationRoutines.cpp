/*
 * Chooses which animations a unit's character plays for each action and queues them on its node
 * one after another. A routine checks its arguments, tries animation types from the specific to
 * the plain, and queues the first one the model has. Held routines stop there; one-shot routines
 * take the moment the clip ends and queue a stop-all and an idle from then on. The character's
 * record supplies types and speed, and its prone flag, written by the knock-down and recover
 * routines, steers later idles, hits and deaths. Deaths and knock-backs can also start processes
 * on the game shell that fling the body.
 */
#include "game/SceneNodes/UnitAnimationRoutines.h"

#include "engine/Animation/IAnimationNode.h"
#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/RandomHelpers.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/WaitProcess.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/AnimationTypeNames.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/SceneNodes/UnitAnimationAccessors.h"
#include "game/SceneNodes/UnitAnimationQueueing.h"
#include "game/Shell/IGamePresentation.h"
#include "game/processes/AnimateFlyBackProcess.h"
#include "game/processes/UnitStepProcesses.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// Animation type numbers of the plain forms the routines fall back to.
constexpr int32_t ROUTINE_TYPE_IDLE = 0;
// The last battle idle tried before the plain idle, when the record's own battle idle type has no
// animations.
constexpr int32_t ROUTINE_TYPE_BATTLE_IDLE = 3;
constexpr int32_t ROUTINE_TYPE_CLOTH_POSE = 11;
constexpr int32_t ROUTINE_TYPE_GREETING = 12;
constexpr int32_t ROUTINE_TYPE_WALK = 13;
constexpr int32_t ROUTINE_TYPE_RUN = 14;
constexpr int32_t ROUTINE_TYPE_DEATH = 15;
constexpr int32_t ROUTINE_TYPE_DEATH_FLY_BACK = 16;
constexpr int32_t ROUTINE_TYPE_ATTACK = 17;
constexpr int32_t ROUTINE_TYPE_ON_HIT = 33;
constexpr int32_t ROUTINE_TYPE_DODGE = 41;
constexpr int32_t ROUTINE_TYPE_CAST_SPELL_MELEE = 50;
constexpr int32_t ROUTINE_TYPE_WORKER_DIG = 58;
constexpr int32_t ROUTINE_TYPE_AWAKEN = 79;
// Tried only for tactical units; world units start with the plain run.
constexpr int32_t ROUTINE_TYPE_BATTLE_RUN = 80;
constexpr int32_t ROUTINE_TYPE_PRONE_IDLE = 81;
constexpr int32_t ROUTINE_TYPE_ON_HIT_PRONE = 82;
constexpr int32_t ROUTINE_TYPE_KNOCKED_PRONE = 83;
constexpr int32_t ROUTINE_TYPE_PRONE_DEATH = 92;
constexpr int32_t ROUTINE_TYPE_RECOVER = 102;
constexpr int32_t ROUTINE_TYPE_SPELL_IDLE = 111;
constexpr int32_t ROUTINE_TYPE_BLOCK = 112;
constexpr int32_t ROUTINE_TYPE_CAST_RANGED_SPELL = 121;
constexpr int32_t ROUTINE_TYPE_CAST_GLOBAL_SPELL = 130;

// Each idle is played between 0.9 and 1.1 times the record's speed, so characters sharing a clip
// drift out of step.
constexpr float ROUTINE_IDLE_SPEED_MIN = 0.9f;
constexpr float ROUTINE_IDLE_SPEED_MAX = 1.1f;
// Up to 30 degrees to the member's side of the file.
constexpr float ROUTINE_FLY_BACK_MAX_SWERVE = 0.5235988f;
constexpr float ROUTINE_PI = 3.14159265f;
// The tile a fly-back without a landing tile names.
constexpr int32_t ROUTINE_NO_TILE = -1;

// Types outside the numbering count as having no animations. That lets the routines put -1 or an
// unchecked type from a record into their lists and simply have it passed over.
int32_t CountAnimations(IAnimationNode* node, int32_t type)
{
    return type >= 0 && type < ANIMATION_TYPE_COUNT ? node->GetAnimationCountOfType(type) : 0;
}

// Answers 0 to count - 1: a draw of 7 with a count of 3 gives 1. The test for 0 avoids a division
// by zero.
int32_t DrawIndexBelow(int32_t count)
{
    return count > 0 ? PresentationRand() % count : 0;
}

const char* GetRoutineUnitName(const CBasicGameObject* unit)
{
    return unit->GetName().c_str();
}

// Either sign is enough: a target of its own, or the active flag.
bool MemberActs(const CharacterGfxData& record)
{
    return record.target != CharacterGfxData::NO_TARGET || record.active != 0;
}

// Each routine calls this before it reads the record or the unit, so a null argument makes the
// whole routine do nothing.
bool HasRoutineArguments(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record, CBasicGameObject* unit)
{
    return node != nullptr && item != nullptr && record != nullptr && unit != nullptr;
}

// How a one-shot routine plays its animation.
struct SOneShotPlay
{
    const char* routine;   // for the warning
    const char* what;      // "No %s animations found"; null: no warning
    // When set, a member that neither has a target nor is active skips the clip, and its follow-up
    // starts at 0.
    bool onlyWhenActing;
    float blendIn;
    float blendOut;
    bool fullEnd;          // the next entry starts at the end, not 0.3 before
};

// One play of the first type the model has; the moment the follow-up starts
// (0 when nothing played). A clip shorter than the blend still ends after
// it started: never before the delay.
float PlayOneShot(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record, CBasicGameObject* unit,
                  float delay, float speed, std::initializer_list<int32_t> types, const SOneShotPlay& play)
{
    // Answering 0 rather than the delay sends a member without a part in the action into its idle
    // straight away.
    if (play.onlyWhenActing && !MemberActs(*record)) {
        return 0.0f;
    }
    // The order of the list is the order of preference; only the first type with animations is
    // queued.
    for (int32_t type : types) {
        if (CountAnimations(node, type) <= 0) {
            continue;
        }
        const float duration =
            QueueRandomLoopAnimation(node, item, unit, type, delay, play.blendIn, play.blendOut, 1, speed, 1);
        // The follow-up normally overlaps the clip's last 0.3 seconds so the two can blend. With a
        // delay of 1, a clip ending at 2.5 answers 2.2; one ending at 1.2 would give 0.9 and is
        // raised to 1.
        return play.fullEnd ? duration : std::max(duration - UNIT_ANIMATION_BLEND, delay);
    }
    // Reached only when none of the listed types has an animation, so a missing first choice with
    // a working fallback goes unreported.
    if (play.what != nullptr) {
        EchoDebugMessage("WARNING: %s: No %s animations found for unit: %s", play.routine, play.what,
                         GetRoutineUnitName(unit));
    }
    return 0.0f;
}

// The one-shot's tail: what plays fades from the end on, and the battle
// idle takes over.
void EndOneShotInBattleIdle(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                            CBasicGameObject* unit, float end, float blendIn)
{
    // Queued before the idle on purpose. Both start at end, and a stop-all fades whatever is
    // playing at that moment, so the other way round it could take the new idle with it.
    QueueStopAllAnimations(node, item, end, UNIT_ANIMATION_BLEND);
    DoUnitAnimation_BattleIdle(node, item, record, unit, end, blendIn);
}

// A held type, else idle, each warned of as the routine words it.
void PlayHeldOrIdle(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record, CBasicGameObject* unit,
                    float delay, int32_t type, const char* routine, const char* missing, const char* bothMissing)
{
    const float speed = record->speedFactor;
    if (CountAnimations(node, type) > 0) {
        // Neither blend is used, so the held pose replaces what came before without a cross-fade.
        QueueRandomPlayAndStayAnimation(node, item, unit, type, delay, 0.0f, 0.0f, speed);
        return;
    }
    // The idle keeps the caller's delay and speed; only the type changes.
    if (CountAnimations(node, ROUTINE_TYPE_IDLE) > 0) {
        EchoDebugMessage("WARNING: %s: No %s animations found for unit: %s   Defaulting to regular idle", routine,
                         missing, GetRoutineUnitName(unit));
        QueueRandomPlayAndStayAnimation(node, item, unit, ROUTINE_TYPE_IDLE, delay, 0.0f, 0.0f, speed);
        return;
    }
    EchoDebugMessage("WARNING: %s: No %s animations found for unit: %s", routine, bothMissing,
                     GetRoutineUnitName(unit));
}

// The character's place in its group: -1 for an item that is no character.
int32_t GetItemCharacterIndex(CSceneNode* item)
{
    void* out = nullptr;
    // An item that does not offer the character interface is an ordinary case here, not an error.
    if (item == nullptr || !item->QueryInterface(IID_CHARACTER_GRAPHIC, &out)) {
        return -1;
    }
    ICharacterGraphic* character = static_cast<ICharacterGraphic*>(out);
    const int32_t index = character->GetStackIndex();
    // Gives back the reference QueryInterface handed out; the index is read first because
    // character must not be used afterwards.
    character->Release();
    return index;
}

// The member takes the unit's heading (an index the group lacks changes
// nothing).
void TurnMemberToUnitHeading(CSceneNode* item, CBasicGameObject* unit, IMultiCharacterGraphic* characters,
                             bool onlyFirst)
{
    // With onlyFirst set, only the character with index 0 is turned and the others keep their
    // rotation. The negative test has to come before the cast to an unsigned index below.
    const int32_t index = GetItemCharacterIndex(item);
    if (characters == nullptr || index < 0 || (onlyFirst && index != 0)) {
        return;
    }
    characters->SetMemberRotation(uint32_t(index), unit->GetRotation().y);
}

// A cast ends in the battle idle while the battle screen shows, else in
// the plain idle.
void EndCast(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record, CBasicGameObject* unit, float end)
{
    // Same order as in the battle idle tail: the stop-all goes in ahead of the idle that starts at
    // the same moment.
    QueueStopAllAnimations(node, item, end, UNIT_ANIMATION_BLEND);
    if (GetGamePresentation().IsTacticalScreenShown()) {
        DoUnitAnimation_BattleIdle(node, item, record, unit, end, UNIT_ANIMATION_BLEND);
    } else {
        DoUnitAnimation_Idle(node, item, record, unit, end);
    }
}

// Four points of a flight along the heading (radians about the vertical
// axis): the start, a tenth of the way, the landing and a little beyond,
// from the offset.
void BuildFlightPoints(const float offset[3], float heading, float distance, float points[4][3])
{
    // With no offset, a heading of 0 and a distance of 200, the points lie at z 0, 20, 200 and
    // 200.1 with x at 0. A heading of a quarter turn runs along x instead. The height stays at the
    // offset's, and the last point stays apart from the landing even when the distance is 0.
    const float along[4] = {0.0f, 0.1f * distance, distance, distance + 0.1f};
    const float sine = std::sin(heading);
    const float cosine = std::cos(heading);
    for (int32_t i = 0; i < 4; ++i) {
        points[i][0] = offset[0] + along[i] * sine;
        points[i][1] = offset[1];
        points[i][2] = offset[2] + along[i] * cosine;
    }
}

CBasicGameShell* GetRoutineShell()
{
    CBasicGameShell* shell = GetBasicGameShell();
    // A shell without a process manager counts as no shell, so callers have one test to make
    // before they add a process.
    return shell != nullptr && shell->GetProcessManager() != nullptr ? shell : nullptr;
}
} // namespace

// Queues the looping rest pose that fits the unit's state, and nothing if the model lacks it.
// There is no fallback and no warning, so a prone character without a prone idle keeps what it is
// doing.
void DoUnitAnimation_Idle(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record, CBasicGameObject* unit,
                          float delay)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    // Drawn whether or not anything plays, so a model's gaps do not shift
    // the draws after it.
    const float speed = record->speedFactor * PresentationRandomFloatInRange(ROUTINE_IDLE_SPEED_MIN, ROUTINE_IDLE_SPEED_MAX);
    // The spell stance wins over lying prone, and both win over the plain idle.
    const int32_t type = IsUnitInSpellStance(unit) != 0 ? ROUTINE_TYPE_SPELL_IDLE
                         : record->prone != 0          ? ROUTINE_TYPE_PRONE_IDLE
                                                       : ROUTINE_TYPE_IDLE;
    if (CountAnimations(node, type) > 0) {
        QueueRandomPlayAndStayAnimation(node, item, unit, type, delay, 0.0f, UNIT_ANIMATION_BLEND, speed);
    }
}

// Serves as the end of most one-shots. Unlike the plain idle it has fallbacks: the type for the
// unit's state, then battle idle 3, then idle 0, and nothing, without a warning, if all are
// missing.
void DoUnitAnimation_BattleIdle(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                CBasicGameObject* unit, float delay, float blendIn)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    const float speed = record->speedFactor * PresentationRandomFloatInRange(ROUTINE_IDLE_SPEED_MIN, ROUTINE_IDLE_SPEED_MAX);
    // The prone flag is read at the time of the call, so a routine that changes it must do so
    // before it queues its tail.
    const int32_t type = IsUnitInSpellStance(unit) != 0 ? ROUTINE_TYPE_SPELL_IDLE
                         : record->prone != 0          ? ROUTINE_TYPE_PRONE_IDLE
                                                       : record->battleIdleType;
    if (CountAnimations(node, type) > 0) {
        QueueRandomPlayAndStayAnimation(node, item, unit, type, delay, blendIn, UNIT_ANIMATION_BLEND, speed);
    } else if (CountAnimations(node, ROUTINE_TYPE_BATTLE_IDLE) > 0) {
        QueueRandomPlayAndStayAnimation(node, item, unit, ROUTINE_TYPE_BATTLE_IDLE, delay, blendIn,
                                        UNIT_ANIMATION_BLEND, speed);
    } else if (CountAnimations(node, ROUTINE_TYPE_IDLE) > 0) {
        // The plain idle starts without the caller's blend-in, unlike the two choices above.
        QueueRandomPlayAndStayAnimation(node, item, unit, ROUTINE_TYPE_IDLE, delay, 0.0f, UNIT_ANIMATION_BLEND,
                                        speed);
    }
}

// Plays at the record's exact speed, without the random spread the two idle routines use.
void DoUnitAnimation_SpellIdle(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                               CBasicGameObject* unit, float delay)
{
    if (HasRoutineArguments(node, item, record, unit)) {
        PlayHeldOrIdle(node, item, record, unit, delay, ROUTINE_TYPE_SPELL_IDLE, "DoUnitAnimation_SpellIdle",
                       "spell idle", "spell idle or regular idle");
    }
}

void DoUnitAnimation_WorkerDig(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                               CBasicGameObject* unit, float delay)
{
    if (HasRoutineArguments(node, item, record, unit)) {
        PlayHeldOrIdle(node, item, record, unit, delay, ROUTINE_TYPE_WORKER_DIG, "DoUnitAnimation_WorkerDig", "dig",
                       "dig or idle");
    }
}

void DoUnitAnimation_Attack(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record, CBasicGameObject* unit,
                            float delay)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    // The record's own attack is used if the model has it, else the plain attack 17. Only when
    // that is missing too does the helper warn and fall back to the idle.
    const int32_t type = CountAnimations(node, record->attackType) > 0 ? record->attackType : ROUTINE_TYPE_ATTACK;
    PlayHeldOrIdle(node, item, record, unit, delay, type, "DoUnitAnimation_Attack", "attack", "attack or idle");
}

// Holds the record's stunned animation, or else its battle idle type. The plain idle 0 is not
// tried, so a model with neither keeps its present pose and only a warning is written.
void DoUnitAnimation_Stunned(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                             CBasicGameObject* unit, float delay)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    const float speed = record->speedFactor;
    if (CountAnimations(node, record->stunnedType) > 0) {
        QueueRandomPlayAndStayAnimation(node, item, unit, record->stunnedType, delay, 0.0f, 0.0f, speed);
        return;
    }
    if (CountAnimations(node, record->battleIdleType) > 0) {
        EchoDebugMessage("WARNING: DoUnitAnimation_Stunned: No stunned animations found for unit: %s   Defaulting "
                         "to regular idle",
                         GetRoutineUnitName(unit));
        QueueRandomPlayAndStayAnimation(node, item, unit, record->battleIdleType, delay, 0.0f, 0.0f, speed);
        return;
    }
    EchoDebugMessage("WARNING: DoUnitAnimation_Stunned: No stunned or regular idle animations found for unit: %s",
                     GetRoutineUnitName(unit));
}

// Picks the gait by map and lets the queueing call set the unit's speed from the clip when move is
// set. The order is 80, 14, 13 for a tactical unit and 14, 13 for any other.
void DoUnitAnimation_Run(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record, CBasicGameObject* unit,
                         float delay, int32_t move)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    const float speed = record->speedFactor;
    const bool tactical = IsTacticalUnit(unit);
    // A battle runs its own run; on the world map, and for a model without
    // one, the plain run; without that a walk.
    const int32_t choices[] = {tactical ? ROUTINE_TYPE_BATTLE_RUN : ROUTINE_TYPE_RUN,
                               tactical ? ROUTINE_TYPE_RUN : -1, ROUTINE_TYPE_WALK};
    // The -1 a world unit has in the middle counts as no animations and is passed over.
    for (int32_t type : choices) {
        const int32_t count = CountAnimations(node, type);
        if (count > 0) {
            // One of the type's clips is picked by an even draw, not by the likelihoods the random
            // entries use, because the speed has to come from the very clip that plays.
            QueuePlayAndStayAnimation(node, item, move, unit, delay, type, DrawIndexBelow(count),
                                      UNIT_ANIMATION_BLEND, speed);
            return;
        }
    }
    if (CountAnimations(node, ROUTINE_TYPE_IDLE) > 0) {
        EchoDebugMessage("WARNING: DoUnitAnimation_Run: no run or walk animations found for unit: %s  Defaulting to "
                         "idle",
                         GetRoutineUnitName(unit));
        // The move flag is still passed on. If the idle has no forward motion the unit's speed
        // comes out at 0, and the queueing call replaces it with the fallback pace, so the unit
        // still gets to its goal.
        QueuePlayAndStayAnimation(node, item, move, unit, delay, ROUTINE_TYPE_IDLE, 0, UNIT_ANIMATION_BLEND, speed);
        return;
    }
    EchoDebugMessage("WARNING: DoUnitAnimation_Run: no run or walk animations found for unit: %s  No idle "
                     "animations either",
                     GetRoutineUnitName(unit));
}

// The run routine turned round: the walk is preferred and the run is the substitute, with no
// difference between the maps. The clip starts without a blend.
void DoUnitAnimation_Walk(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record, CBasicGameObject* unit,
                          float delay, int32_t move)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    const float speed = record->speedFactor;
    for (int32_t type : {ROUTINE_TYPE_WALK, ROUTINE_TYPE_RUN}) {
        const int32_t count = CountAnimations(node, type);
        if (count > 0) {
            QueuePlayAndStayAnimation(node, item, move, unit, delay, type, DrawIndexBelow(count), 0.0f, speed);
            return;
        }
    }
    if (CountAnimations(node, ROUTINE_TYPE_IDLE) > 0) {
        EchoDebugMessage("WARNING: DoUnitAnimation_Walk: no run or walk animations found for unit: %s  Defaulting "
                         "to idle",
                         GetRoutineUnitName(unit));
        QueuePlayAndStayAnimation(node, item, move, unit, delay, ROUTINE_TYPE_IDLE, 0, 0.0f, speed);
        return;
    }
    EchoDebugMessage("WARNING: DoUnitAnimation_Walk: no run or walk animations found for unit: %s  no idle "
                     "animations found either",
                     GetRoutineUnitName(unit));
}

void DoUnitAnimation_OverrideHold(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                  CBasicGameObject* unit, float delay, int32_t move)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    // The type is set on the unit from elsewhere, so it may be one this model lacks or a number
    // outside the range; the count below covers both.
    const int32_t type = GetUnitOverrideAnimationType(unit);
    if (CountAnimations(node, type) <= 0) {
        EchoDebugMessage("WARNING: DoUnitAnimation_Override: No animations of type %ld found for unit: %s",
                         long(type), GetRoutineUnitName(unit));
        return;
    }
    // The type's first clip is used every time, so repeated calls show the same pose.
    QueuePlayAndStayAnimation(node, item, move, unit, delay, type, 0, 0.0f, record->speedFactor);
}

// Shows the unit as a still figure at a fixed move speed. The pose comes from the unit, or from
// the first idle clip when the model has no cloth poses.
void DoUnitAnimation_ClothPose(int32_t move, IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                               CBasicGameObject* unit)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    const float speed = record->speedFactor;
    const int32_t poses = CountAnimations(node, ROUTINE_TYPE_CLOTH_POSE);
    if (poses > 0) {
        const int32_t wanted = GetUnitClothPoseIndex(unit);
        // An index the model lacks falls back to the first pose: with 3 poses, 2 is kept while 5
        // and -1 become 0.
        const int32_t index = wanted >= 0 && wanted < poses ? wanted : 0;
        QueuePlayAndPauseAnimation(node, item, move, unit, 0.0f, ROUTINE_TYPE_CLOTH_POSE, index, 0.0f, speed);
        // Must follow the queueing call, which writes the unit's speed from the clip and would
        // otherwise overwrite this one.
        SetUnitMoveSpeed(unit, UNIT_ANIMATION_CLOTH_MOVE_SPEED);
        return;
    }
    // Here the speed can be set first: the pose below is queued with move 0, which leaves alone
    // any speed above the standstill limit.
    SetUnitMoveSpeed(unit, UNIT_ANIMATION_CLOTH_MOVE_SPEED);
    if (CountAnimations(node, ROUTINE_TYPE_IDLE) > 0) {
        QueuePlayAndPauseAnimation(node, item, 0, unit, 0.0f, ROUTINE_TYPE_IDLE, 0, 0.0f, speed);
    }
}

void DoUnitAnimation_AttackOnce(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                CBasicGameObject* unit, float delay)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    // The attack blends in over the current pose, while the battle idle after it starts without a
    // blend-in.
    const SOneShotPlay play{"DoUnitAnimation_AttackOnce", "attack", true, UNIT_ANIMATION_BLEND, 0.0f, false};
    const float end = PlayOneShot(node, item, record, unit, delay, record->speedFactor,
                                  {record->attackType, ROUTINE_TYPE_ATTACK}, play);
    EndOneShotInBattleIdle(node, item, record, unit, end, 0.0f);
}

// A model without a killing blow uses its ordinary attack, first the record's and then type 17.
// The clip starts at full weight and the blending is done at its end.
void DoUnitAnimationAttackKillOnce(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                   CBasicGameObject* unit, float delay)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    const SOneShotPlay play{"DoUnitAnimationAttackKillOnce", "regular attack kill", true, 0.0f,
                            UNIT_ANIMATION_BLEND, false};
    const float end = PlayOneShot(node, item, record, unit, delay, record->speedFactor,
                                  {record->attackKillType, record->attackType, ROUTINE_TYPE_ATTACK}, play);
    EndOneShotInBattleIdle(node, item, record, unit, end, UNIT_ANIMATION_BLEND);
}

void DoUnitAnimationRangedAttackOnce(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                     CBasicGameObject* unit, float delay, IMultiCharacterGraphic* characters)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    // Only the group's first character is turned to the unit's heading before it shoots; the call
    // changes nothing for the rest or without a characters object.
    TurnMemberToUnitHeading(item, unit, characters, true);
    // Plays for every member, whether or not it has a target or is active.
    const SOneShotPlay play{"DoUnitAnimationRangedAttackOnce", "ranged attack once", false, 0.0f,
                            UNIT_ANIMATION_BLEND, false};
    const float end = PlayOneShot(node, item, record, unit, delay, record->speedFactor,
                                  {record->attackType, ROUTINE_TYPE_ATTACK}, play);
    EndOneShotInBattleIdle(node, item, record, unit, end, UNIT_ANIMATION_BLEND);
}

// Chooses between three reactions: a knock-down when the unit has just gone prone, a hit on the
// ground for a member already lying, and an ordinary hit otherwise.
void DoUnitAnimationOnHitOnce(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                              CBasicGameObject* unit, float delay)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    // A blow that fells the unit knocks the member down instead.
    if (IsUnitProne(unit) != 0 && record->prone == 0) {
        // The call sets the record's prone flag, so the next hit fails the test above and plays
        // the reaction for a lying member instead of a second fall.
        DoUnitAnimation_KnockedProne(node, item, record, unit, delay);
        return;
    }
    // A lying member uses type 82 whatever its record says. A standing one uses the record's type,
    // or 33 if the record names none. Type 33 is also the fallback in each case, so a model
    // without prone hits still reacts.
    const int32_t first = record->prone != 0                          ? ROUTINE_TYPE_ON_HIT_PRONE
                          : record->onHitType == CharacterGfxData::NO_TYPE ? ROUTINE_TYPE_ON_HIT
                                                                           : record->onHitType;
    const SOneShotPlay play{"DoUnitAnimationOnHitOnce", "on hit", true, 0.0f, UNIT_ANIMATION_BLEND, false};
    const float end =
        PlayOneShot(node, item, record, unit, delay, record->speedFactor, {first, ROUTINE_TYPE_ON_HIT}, play);
    EndOneShotInBattleIdle(node, item, record, unit, end, UNIT_ANIMATION_BLEND);
}

// Only members with a target or the active flag dodge; the others go straight to the battle idle.
void DoUnitAnimation_DodgeOnce(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                               CBasicGameObject* unit, float delay)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    const SOneShotPlay play{"DoUnitAnimation_DodgeOnce", "dodge", true, 0.0f, UNIT_ANIMATION_BLEND, false};
    const float end = PlayOneShot(node, item, record, unit, delay, record->speedFactor,
                                  {record->dodgeType, ROUTINE_TYPE_DODGE}, play);
    EndOneShotInBattleIdle(node, item, record, unit, end, UNIT_ANIMATION_BLEND);
}

void DoUnitAnimation_BlockOnce(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                               CBasicGameObject* unit, float delay)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    // No blend on either side of the block itself; the battle idle that follows brings its own
    // blend-in.
    const SOneShotPlay play{"DoUnitAnimation_BlockOnce", "Block", true, 0.0f, 0.0f, false};
    const float end = PlayOneShot(node, item, record, unit, delay, record->speedFactor,
                                  {record->blockType, ROUTINE_TYPE_BLOCK}, play);
    EndOneShotInBattleIdle(node, item, record, unit, end, UNIT_ANIMATION_BLEND);
}

void DoUnitAnimation_KnockedProne(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                  CBasicGameObject* unit, float delay)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    // Set first: the battle idle that follows is then the prone idle.
    record->prone = 1;
    // Plays for every member, since the whole unit falls, not just those in the exchange.
    const SOneShotPlay play{"DoUnitAnimation_KnockedProne", "knocked prone", false, 0.0f, 0.0f, false};
    const float end = PlayOneShot(node, item, record, unit, delay, record->speedFactor,
                                  {record->knockedProneType, ROUTINE_TYPE_KNOCKED_PRONE}, play);
    EndOneShotInBattleIdle(node, item, record, unit, end, UNIT_ANIMATION_BLEND);
}

void DoUnitAnimation_Recover(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                             CBasicGameObject* unit, float delay)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    // Cleared before anything is queued: the battle idle in the tail reads the flag, and with it
    // still set the member would get up and then lie in the prone idle.
    record->prone = 0;
    const SOneShotPlay play{"DoUnitAnimation_Recover", "recover", false, 0.0f, 0.0f, false};
    const float end = PlayOneShot(node, item, record, unit, delay, record->speedFactor,
                                  {record->recoverType, ROUTINE_TYPE_RECOVER}, play);
    EndOneShotInBattleIdle(node, item, record, unit, end, UNIT_ANIMATION_BLEND);
}

// Ends in the plain idle rather than the battle idle. That idle is always type 0 at the record's
// speed, so neither the prone flag nor the spell stance is looked at.
void DoUnitAnimation_Greeting(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                              CBasicGameObject* unit, float delay)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    const float speed = record->speedFactor;
    const SOneShotPlay play{"DoUnitAnimation_Greeting", "greeting", false, UNIT_ANIMATION_BLEND, 0.0f, false};
    const float end = PlayOneShot(node, item, record, unit, delay, speed, {ROUTINE_TYPE_GREETING}, play);
    // Ahead of the idle, as in the other tails. It is queued even if the model has no idle, so the
    // greeting still fades out.
    QueueStopAllAnimations(node, item, end, UNIT_ANIMATION_BLEND);
    if (CountAnimations(node, ROUTINE_TYPE_IDLE) > 0) {
        QueueRandomPlayAndStayAnimation(node, item, unit, ROUTINE_TYPE_IDLE, end, UNIT_ANIMATION_BLEND, 0.0f, speed);
    } else {
        EchoDebugMessage("WARNING: DoUnitAnimation_Greeting: No idle animations found for unit: %s",
                         GetRoutineUnitName(unit));
    }
}

void DoUnitAnimation_Awaken(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                            CBasicGameObject* unit, float delay)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    // With no wording given, a model without this animation passes silently to its battle idle.
    const SOneShotPlay play{"DoUnitAnimation_Awaken", nullptr, false, UNIT_ANIMATION_BLEND, 0.0f, false};
    const float end =
        PlayOneShot(node, item, record, unit, delay, record->speedFactor, {ROUTINE_TYPE_AWAKEN}, play);
    EndOneShotInBattleIdle(node, item, record, unit, end, UNIT_ANIMATION_BLEND);
}

// Plays a type the caller chooses, with one fallback, for members that act. Speeds are spread
// evenly about the record's: a variance of 0.2 and a speed of 1 give 0.8 to 1.2.
void DoUnitAnimationOfType_PlayOnce(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                    CBasicGameObject* unit, float delay, int32_t type, int32_t fallbackType,
                                    float variance)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    float speed = record->speedFactor;
    // A record with an attached node keeps its exact speed, and no random number is drawn for it.
    if (record->hasAttachedNode == 0) {
        speed *= PresentationRandomFloatInRange(1.0f - variance, 1.0f + variance);
    }
    const SOneShotPlay play{"DoUnitAnimationOfType_PlayOnce", "fallback", true, UNIT_ANIMATION_BLEND, 0.0f, false};
    const float end = PlayOneShot(node, item, record, unit, delay, speed, {type, fallbackType}, play);
    EndOneShotInBattleIdle(node, item, record, unit, end, 0.0f);
}

void DoUnitAnimation_OverrideOnce(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                  CBasicGameObject* unit, float delay)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    const int32_t type = GetUnitOverrideAnimationType(unit);
    float end = 0.0f;
    // Checked here rather than left to the one-shot helper, so the warning can name the type. For
    // the same reason the helper is given no wording of its own.
    if (CountAnimations(node, type) > 0) {
        const SOneShotPlay play{"DoUnitAnimation_Override", nullptr, false, UNIT_ANIMATION_BLEND, 0.0f, false};
        end = PlayOneShot(node, item, record, unit, delay, record->speedFactor, {type}, play);
    } else {
        EchoDebugMessage("WARNING: DoUnitAnimation_Override: No animations of type %s found for unit: %s",
                         GetAnimationTypeName(type).c_str(), GetRoutineUnitName(unit));
    }
    // Also runs when nothing was found: end is then 0, and the battle idle takes over at once.
    EndOneShotInBattleIdle(node, item, record, unit, end, UNIT_ANIMATION_BLEND);
}

void DoUnitAnimation_CastSpellRanged(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                     CBasicGameObject* unit, float delay, IMultiCharacterGraphic* characters)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    // Each character the routine is called for faces the unit's heading, not just the first as
    // with a ranged attack.
    TurnMemberToUnitHeading(item, unit, characters, false);
    // The cast plays to its full end; the follow-up does not cut into its last 0.3 seconds.
    const SOneShotPlay play{"DoUnitAnimation_CastSpellRanged", "cast spell", false, 0.0f, 0.0f, true};
    const float end = PlayOneShot(node, item, record, unit, delay, record->speedFactor,
                                  {record->castRangedType, ROUTINE_TYPE_CAST_RANGED_SPELL}, play);
    EndCast(node, item, record, unit, end);
}

// Has a single type with no record variant, and ends in the battle idle whichever screen is shown,
// unlike the other two casts.
void DoUnitAnimation_CastSpellMelee(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                    CBasicGameObject* unit, float delay, IMultiCharacterGraphic* characters)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    TurnMemberToUnitHeading(item, unit, characters, false);
    const SOneShotPlay play{"DoUnitAnimation_CastSpellMelee", "cast spell", false, 0.0f, 0.0f, true};
    const float end = PlayOneShot(node, item, record, unit, delay, record->speedFactor,
                                  {ROUTINE_TYPE_CAST_SPELL_MELEE}, play);
    EndOneShotInBattleIdle(node, item, record, unit, end, UNIT_ANIMATION_BLEND);
}

// Same course as the ranged cast, but with the record's global cast type and 130 as the fallback.
void DoUnitAnimation_CastSpellGlobal(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                     CBasicGameObject* unit, float delay, IMultiCharacterGraphic* characters)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    TurnMemberToUnitHeading(item, unit, characters, false);
    const SOneShotPlay play{"DoUnitAnimation_CastSpellGlobal", "cast spell", false, 0.0f, 0.0f, true};
    const float end = PlayOneShot(node, item, record, unit, delay, record->speedFactor,
                                  {record->castGlobalType, ROUTINE_TYPE_CAST_GLOBAL_SPELL}, play);
    EndCast(node, item, record, unit, end);
}

// Settles the death type and whether the body flies, plays the clip once, starts the flight if
// there is one, and queues the fade-out. No idle follows, so the last pose stays while the item
// fades.
void DoUnitAnimation_Death(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record, CBasicGameObject* unit,
                           float delay, const SUnitAnimationMember& member)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    const float speed = record->speedFactor;
    // Only a wish at this point: a prone member or a model without the flying death clears it
    // again below.
    bool fly = HasFlybackRequest(unit) != 0;
    int32_t type = GetUnitDeathAnimationType(unit);
    // A member on the ground dies where it lies.
    if (record->prone != 0) {
        type = ROUTINE_TYPE_PRONE_DEATH;
        fly = false;
    } else if (fly) {
        type = ROUTINE_TYPE_DEATH_FLY_BACK;
    }
    // Without the flying clip the member dies the plain death, type 15, on the spot, and not the
    // type the unit named.
    if (fly && CountAnimations(node, type) <= 0) {
        type = ROUTINE_TYPE_DEATH;
        fly = false;
    }
    float end = 0.0f;
    if (CountAnimations(node, type) > 0) {
        end = QueueRandomLoopAnimation(node, item, unit, type, delay, 0.0f, 0.0f, 1, speed, 1);
    } else if (CountAnimations(node, ROUTINE_TYPE_IDLE) > 0) {
        EchoDebugMessage("WARNING: DoUnitAnimation_Death: No death animations found for unit: %s   Defaulting to "
                         "regular idle",
                         GetRoutineUnitName(unit));
        QueueRandomPlayAndStayAnimation(node, item, unit, ROUTINE_TYPE_IDLE, 0.0f, 0.0f, 0.0f, speed);
    } else {
        EchoDebugMessage("WARNING: DoUnitAnimation_Death: No death or regular idle animations found for unit: %s",
                         GetRoutineUnitName(unit));
    }
    // A rider's mount is not flung.
    if (fly && record->hasAttachedNode == 0) {
        // Uses the same delay as the death clip, so the body leaves the ground as the clip begins.
        DoUnitAnimation_DeathFlyback(node, item, record, unit, delay, member);
    }
    // The fade begins when the death clip ends and takes one second: a clip ending at 2.5 has the
    // item gone at 3.5. If no death clip played, end is 0 and the fade starts at once.
    QueueUnitFadeOut(node, item, end, 1.0f);
}

// Works out a random flight for one member and hands it to the process manager, to start after the
// delay. The member's scene node and characters object are both needed; without either the member
// simply dies where it stands.
void DoUnitAnimation_DeathFlyback(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                  CBasicGameObject* unit, float delay, const SUnitAnimationMember& member)
{
    if (!HasRoutineArguments(node, item, record, unit) || member.characters == nullptr ||
        member.sceneNode == nullptr) {
        return;
    }
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float minTime = 0.0f;
    float maxTime = 0.0f;
    int32_t tileX = ROUTINE_NO_TILE;
    int32_t tileY = ROUTINE_NO_TILE;
    GetFlybackParameters(unit, minDistance, maxDistance, minTime, maxTime, tileX, tileY);
    // Distance and time are drawn separately for each member, so a group does not land in one line
    // or at one moment.
    const float distance = PresentationRandomFloatInRange(minDistance, maxDistance);
    const float seconds = PresentationRandomFloatInRange(minTime, maxTime);
    float swerve = PresentationRandomFloatInRange(0.0f, ROUTINE_FLY_BACK_MAX_SWERVE);
    // Members on the left of the file swerve to the left.
    if (record->position[0] < 0.0f) {
        // The swerve was drawn as 0 to 30 degrees; the sign comes from the member's place, so with
        // a negative x a draw of 0.3 becomes -0.3 and the group spreads outwards.
        swerve = -swerve;
    }
    // All three parts are radians about the vertical axis and simply add up: the member's own
    // turn, the unit's heading and the swerve.
    const float heading = member.characters->GetMemberRotation(member.memberIndex) + unit->GetRotation().y + swerve;
    float points[4][3];
    BuildFlightPoints(member.baseOffset, heading, distance, points);
    CBasicGameShell* shell = GetRoutineShell();
    if (shell == nullptr) {
        return;
    }
    // The body is flung when the member's death starts.
    SmartPtr<CProcess> wait(new CWaitProcess(uint32_t(std::max(delay, 0.0f) * 1000.0f)));
    // The wait counts in whole milliseconds, so a delay of 1.25 seconds becomes 1250. Negative
    // delays are raised to 0 first, because converting a negative float to an unsigned integer is
    // undefined.
    wait->SetNextProcess(SmartPtr<CProcess>(new CAnimateFlyBackProcess(
        member.sceneNode, int32_t(member.memberIndex), points[0], points[1], points[2], points[3], seconds, 0, 0)));
    // Only the wait is added; the flight hangs behind it as its next process.
    shell->AddProcess(wait.Get());
}

// Runs once for each item of a member but throws the member once, from its first item. The unit
// survives, so after the flight its animation status is set and, if a landing tile was named, it
// is moved there.
void DoUnitAnimation_KnockBack(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                               CBasicGameObject* unit, const SUnitAnimationMember& member)
{
    if (!HasRoutineArguments(node, item, record, unit)) {
        return;
    }
    // Every item goes into its idle at once, a rider included, before the test that leaves only
    // the first item to start the flight.
    DoUnitAnimation_Idle(node, item, record, unit, 0.0f);
    // The flight is the member's, not each item's: a rider flies with its
    // mount.
    if (member.itemPosition != 0 || member.characters == nullptr || member.sceneNode == nullptr) {
        return;
    }
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float minTime = 0.0f;
    float maxTime = 0.0f;
    int32_t tileX = ROUTINE_NO_TILE;
    int32_t tileY = ROUTINE_NO_TILE;
    GetFlybackParameters(unit, minDistance, maxDistance, minTime, maxTime, tileX, tileY);
    const float distance = PresentationRandomFloatInRange(minDistance, maxDistance);
    const float seconds = PresentationRandomFloatInRange(minTime, maxTime);
    // One coordinate differing from -1 is enough to count as a tile.
    const bool hasTile = tileX != ROUTINE_NO_TILE || tileY != ROUTINE_NO_TILE;
    const float memberTurn = member.characters->GetMemberRotation(member.memberIndex);
    float heading = 0.0f;
    if (hasTile) {
        // Thrown towards the tile, facing away from it.
        const int32_t direction = unit->GetDirectionToTile(tileX, tileY);
        // A negative direction leaves the facing unchanged.
        if (direction >= 0) {
            // Directions are numbered 0 to 7 around the unit, so adding 4 gives the opposite one:
            // 6 becomes 10 and wraps to 2.
            unit->SetFacing((direction + 4) % 8);
        }
        // The x difference comes first to match the flight points, which use the sine for x and
        // the cosine for z. A tile straight up in y gives 0 and flies along z; one straight up in
        // x gives a quarter turn and flies along x. How far the member flies still comes from the
        // drawn distance, not from the tile.
        heading = std::atan2(float(tileX - unit->GetTileX()), float(tileY - unit->GetTileY())) + memberTurn;
    } else {
        // No tile to land on: thrown back from where it faces, staying put.
        heading = unit->GetRotation().y + memberTurn + ROUTINE_PI;
    }
    float points[4][3];
    BuildFlightPoints(member.baseOffset, heading, distance, points);
    CBasicGameShell* shell = GetRoutineShell();
    if (shell == nullptr) {
        return;
    }
    SmartPtr<CProcess> flight(new CAnimateFlyBackProcess(member.sceneNode, int32_t(member.memberIndex), points[0],
                                                         points[1], points[2], points[3], seconds, 0, 0));
    // Appended steps run in order once the flight is over: first the status, then the move to the
    // tile. Moving the unit any earlier would shift the ground under the flight.
    flight->AppendProcess(SmartPtr<CProcess>(new CUnitSetAnimationStatusProcess(unit, 0)));
    if (hasTile) {
        flight->AppendProcess(SmartPtr<CProcess>(new CUnitMoveToTileProcess(unit, tileX, tileY)));
    }
    // Adding the flight is enough, as the appended steps are chained to it. There is no wait in
    // front, so the throw starts immediately, unlike a death flight.
    shell->AddProcess(flight.Get());
}
