#pragma once

#include <cstdint>

class CBasicGameObject;
class CSceneNode;
class IAnimationNode;

// The queue entries a unit's animation routines are made of: each call
// makes one entry for one animated item (a member's character or its rider),
// gives it the playback speed the game constants set for its animation type
// on the map it plays on, starts the unit type's particle effect of that type
// with it, paces the unit's walk by the animation's root motion, and answers
// how long the entry lasts, in seconds from now, so that the routine can time
// what follows.
//
// node is the item's animation node, item the entry's target; unit a world
// unit (CUnit) or a tactical unit (CTacticalUnit), any other object (or
// none) reads no speeds and starts no effect. All pointers are borrowed.
// A call that cannot make or queue its entry answers 0.
//
// Threads: the game thread.

// The world map's factor of the type: the all-types factor times the
// factor of the type's category (the all-types one alone for a type outside
// every category); 1 without game constants.
float GetPlaybackSpeedModifier(int32_t type);
// The same from the tactical keys.
float GetTacticalPlaybackSpeedModifier(int32_t type);
// GetPlaybackSpeedModifier for a world unit, the tactical one for a tactical
// unit, 1 for anything else.
float GetUnitPlaybackSpeedModifier(const CBasicGameObject* unit, int32_t type);

// Plays the animation (type, index) once and holds its last pose. With
// move set the unit's speed follows the animation's forward root motion; a
// unit left without speed walks at 420 times the movement modifier.
float QueuePlayAndStayAnimation(IAnimationNode* node, CSceneNode* item, int32_t move, CBasicGameObject* unit,
                                float delay, int32_t type, int32_t index, float blendTime, float speedFactor);
// The same paused on its pose (the cloth map's figurines).
float QueuePlayAndPauseAnimation(IAnimationNode* node, CSceneNode* item, int32_t move, CBasicGameObject* unit,
                                 float delay, int32_t type, int32_t index, float blendTime, float speedFactor);
// One of the node's animations of the type drawn by likelihood, played and
// held.
float QueueRandomPlayAndStayAnimation(IAnimationNode* node, CSceneNode* item, CBasicGameObject* unit, int32_t type,
                                      float delay, float blendIn, float blendOut, float speedFactor);
// plays plays of the type, drawn by likelihood (again for every play with
// repick set). The answer is the moment the last play ends.
float QueueRandomLoopAnimation(IAnimationNode* node, CSceneNode* item, CBasicGameObject* unit, int32_t type,
                               float delay, float blendIn, float blendOut, uint32_t plays, float speedFactor,
                               int32_t repick);
// Whatever plays on the node when the entry starts fades out over blendTime.
float QueueStopAllAnimations(IAnimationNode* node, CSceneNode* item, float delay, float blendTime);
// The item fades out over fadeTime seconds once the entry starts.
float QueueUnitFadeOut(IAnimationNode* node, CSceneNode* item, float delay, float fadeTime);
// The unit type's "AnimationParticleEffect" of the type: queued to start at
// the delay, or, for an effect tied to an animation event, handed to the
// world unit to start at that event.
float QueueAnimationParticleEffect(IAnimationNode* node, CSceneNode* item, float delay, CBasicGameObject* unit,
                                   int32_t type);
// Nothing for an empty name.
float QueueParticleEffectEntry(IAnimationNode* node, CSceneNode* item, float delay, CBasicGameObject* unit,
                               const char* effectName, float scale, float offsetX, float offsetY, float offsetZ);
