#pragma once

#include <cstdint>

// How the scene sink plays a unit animation id (ISceneSink::PlayNodeAnimation)
// on a character: the animation types of the character's pack it tries, in
// order (the first the model has animations of is played), and how it
// plays.
//
// A least form: it knows the plain type of each status only, where the
// unit animation driver picks the weapon's variant of every action, staggers
// the members and plays the sounds.
enum class ESceneAnimationPlay
{
    NONE,   // an id the scene does not know: nothing is played
    LOOP,   // until another animation eases it out
    ONCE,   // once, then back to the idle animation
    HOLD,   // once, then held at its last pose (a death)
};

struct SSceneAnimationChoice
{
    static constexpr int32_t MAX_TYPES = 3;
    // -1 ends the list.
    int32_t types[MAX_TYPES] = {-1, -1, -1};
    ESceneAnimationPlay play = ESceneAnimationPlay::NONE;
    // Any animation the model knows: its first one, whatever its type.
    bool any = false;
};

// The animation types of the pack the sink uses (the animation definitions'
// numbering).
constexpr int32_t SCENE_ANIMATION_TYPE_IDLE = 0;
constexpr int32_t SCENE_ANIMATION_TYPE_WALK = 13;

// The unit animation ids the sink is asked for: the stance idles (17 .. 24,
// 75) and walks (25 .. 32, 76), -1 for any animation, and 1000 + a unit's
// animation status (1005 dying, 1009 an attack, 1012 hit, ...).
constexpr int32_t SCENE_ANIMATION_ANY = -1;
constexpr int32_t SCENE_ANIMATION_STATUS_BASE = 1000;

SSceneAnimationChoice ChooseSceneAnimation(int32_t animationId);
