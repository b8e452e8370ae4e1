/*
 * Maps an animation id to the animation types to try, in order of preference, and the way to play
 * them. The id is tested against the "any" value first, then the stance ranges, then the status
 * table, and the first match returns. Nothing is stored between calls, so the same id gives the
 * same choice. Ids and types are separate numberings that share values: id 20 is a stance idle,
 * while type 20 is the bow attack.
 */
#include "game/SceneNodes/SceneAnimationChoice.h"

namespace
{
// The animation types (the animation definitions' numbering) the statuses
// play.
constexpr int32_t TYPE_IDLE = SCENE_ANIMATION_TYPE_IDLE;
constexpr int32_t TYPE_BATTLE_IDLE = 3;
constexpr int32_t TYPE_GREETING = 12;
constexpr int32_t TYPE_WALK = SCENE_ANIMATION_TYPE_WALK;
constexpr int32_t TYPE_RUN = 14;
constexpr int32_t TYPE_DEATH = 15;
constexpr int32_t TYPE_ATTACK = 17;
constexpr int32_t TYPE_ATTACK_BOW = 20;
constexpr int32_t TYPE_ATTACK_KILL = 25;
constexpr int32_t TYPE_ON_HIT = 33;
constexpr int32_t TYPE_DODGE = 41;
constexpr int32_t TYPE_CAST_SPELL_MELEE = 50;
constexpr int32_t TYPE_WORKER_DIG = 58;
constexpr int32_t TYPE_AWAKEN = 79;
constexpr int32_t TYPE_STUNNED = 93;
constexpr int32_t TYPE_RECOVER = 102;
constexpr int32_t TYPE_SPELL_IDLE = 111;
constexpr int32_t TYPE_BLOCK = 112;
constexpr int32_t TYPE_CAST_RANGED_SPELL = 121;
constexpr int32_t TYPE_CAST_GLOBAL_SPELL = 130;

// The stance idles and walks a unit's records hold.
constexpr int32_t FIRST_STANCE_IDLE = 17;
constexpr int32_t LAST_STANCE_IDLE = 24;
constexpr int32_t STAFF_STANCE_IDLE = 75;
constexpr int32_t FIRST_STANCE_WALK = 25;
constexpr int32_t LAST_STANCE_WALK = 32;
constexpr int32_t STAFF_STANCE_WALK = 76;

// A row of the status table. The types are listed by preference and -1 fills the unused places.
struct SStatusAnimation
{
    // Relative to SCENE_ANIMATION_STATUS_BASE, not the animation id itself.
    int32_t status;
    ESceneAnimationPlay play;
    int32_t types[SSceneAnimationChoice::MAX_TYPES];
};

// Each status with its plain type and the fall-backs a model without it
// plays; a one-shot that lacks its type stands idle rather than play
// nothing.
constexpr SStatusAnimation STATUS_ANIMATIONS[] = {
    {0, ESceneAnimationPlay::LOOP, {TYPE_IDLE, -1, -1}},
    {1, ESceneAnimationPlay::LOOP, {TYPE_RUN, TYPE_WALK, -1}},
    {2, ESceneAnimationPlay::LOOP, {TYPE_WALK, TYPE_RUN, -1}},
    {3, ESceneAnimationPlay::LOOP, {TYPE_WALK, TYPE_RUN, -1}},
    {4, ESceneAnimationPlay::LOOP, {TYPE_ATTACK, TYPE_IDLE, -1}},
    {5, ESceneAnimationPlay::HOLD, {TYPE_DEATH, -1, -1}},
    {6, ESceneAnimationPlay::LOOP, {TYPE_BATTLE_IDLE, TYPE_IDLE, -1}},
    {7, ESceneAnimationPlay::LOOP, {TYPE_SPELL_IDLE, TYPE_IDLE, -1}},
    {8, ESceneAnimationPlay::LOOP, {TYPE_WORKER_DIG, TYPE_IDLE, -1}},
    {9, ESceneAnimationPlay::ONCE, {TYPE_ATTACK, TYPE_IDLE, -1}},
    {10, ESceneAnimationPlay::ONCE, {TYPE_ATTACK_KILL, TYPE_ATTACK, TYPE_IDLE}},
    {11, ESceneAnimationPlay::ONCE, {TYPE_ATTACK_BOW, TYPE_ATTACK, TYPE_IDLE}},
    {12, ESceneAnimationPlay::ONCE, {TYPE_ON_HIT, TYPE_IDLE, -1}},
    {13, ESceneAnimationPlay::ONCE, {TYPE_CAST_RANGED_SPELL, TYPE_IDLE, -1}},
    {14, ESceneAnimationPlay::ONCE, {TYPE_CAST_SPELL_MELEE, TYPE_IDLE, -1}},
    {15, ESceneAnimationPlay::ONCE, {TYPE_CAST_GLOBAL_SPELL, TYPE_IDLE, -1}},
    {16, ESceneAnimationPlay::ONCE, {TYPE_GREETING, TYPE_IDLE, -1}},
    {17, ESceneAnimationPlay::ONCE, {TYPE_DODGE, TYPE_IDLE, -1}},
    {21, ESceneAnimationPlay::LOOP, {TYPE_STUNNED, TYPE_IDLE, -1}},
    {20, ESceneAnimationPlay::ONCE, {TYPE_RECOVER, TYPE_IDLE, -1}},
    {23, ESceneAnimationPlay::ONCE, {TYPE_BLOCK, TYPE_IDLE, -1}},
    {24, ESceneAnimationPlay::ONCE, {TYPE_AWAKEN, TYPE_IDLE, -1}},
};
} // namespace

SSceneAnimationChoice ChooseSceneAnimation(int32_t animationId)
{
    SSceneAnimationChoice choice;
    // Only the flag and the looping are set; the type list keeps its defaults.
    if (animationId == SCENE_ANIMATION_ANY) {
        choice.play = ESceneAnimationPlay::LOOP;
        choice.any = true;
        return choice;
    }
    // Ids 17 to 24 and 75 all end in the one idle type, so the difference between stances is lost
    // here.
    if ((animationId >= FIRST_STANCE_IDLE && animationId <= LAST_STANCE_IDLE) || animationId == STAFF_STANCE_IDLE) {
        choice.play = ESceneAnimationPlay::LOOP;
        choice.types[0] = TYPE_IDLE;
        return choice;
    }
    // Ids 25 to 32 and 76 likewise share the walk, with the run as the second choice.
    if ((animationId >= FIRST_STANCE_WALK && animationId <= LAST_STANCE_WALK) || animationId == STAFF_STANCE_WALK) {
        choice.play = ESceneAnimationPlay::LOOP;
        choice.types[0] = TYPE_WALK;
        choice.types[1] = TYPE_RUN;
        return choice;
    }
    for (const SStatusAnimation& entry : STATUS_ANIMATIONS) {
        // Status 10 gives ONCE with types 25, 17 and then the idle. The search compares each row,
        // so the table need not be sorted, but a second row for a status would never be reached.
        if (animationId == SCENE_ANIMATION_STATUS_BASE + entry.status) {
            choice.play = entry.play;
            // The -1 entries are copied too, so no default type remains behind the row's own.
            for (int32_t i = 0; i < SSceneAnimationChoice::MAX_TYPES; ++i) {
                choice.types[i] = entry.types[i];
            }
            return choice;
        }
    }
    // Reached by ids without a rule, such as statuses 18, 19 and 22 if no stance range holds them.
    // The choice is returned as constructed, so callers must cope with its defaults.
    return choice;
}
