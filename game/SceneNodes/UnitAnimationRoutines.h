#pragma once

#include "game/Objects/CharacterGfxData.h"

#include <cstdint>

class CBasicGameObject;
class CSceneNode;
class IAnimationNode;
class IMultiCharacterGraphic;

// What one member acts out for each animation status: which animation type
// it plays (the weapon's variant from its record, else the plain type, else
// an idle), how it blends in, how long it lasts and what follows. Every
// one-shot ends by blending back into the member's battle idle, so a unit
// given one status after another never freezes. A model lacking a type
// falls back as each routine says and logs a "WARNING: " naming the unit.
//
// Common arguments: node is the item's animation node, item the member's
// character (or the rider on it), record the member's record, unit the world
// or tactical unit, delay the member's start in seconds. Each routine does
// nothing when one of them is null. All pointers are borrowed; the records'
// prone flags are the only values written.
//
// Threads: the game thread. Random draws come from the thread's 15-bit
// generator.

// The loop's fading and the routines' step between plays: the next
// animation starts blending in this long before the one before ends.
constexpr float UNIT_ANIMATION_BLEND = 0.3f;
// What a world unit on the cloth map walks at (times the movement modifier).
constexpr float UNIT_ANIMATION_CLOTH_MOVE_SPEED = 420.0f;

// Held and looping.
void DoUnitAnimation_Idle(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record, CBasicGameObject* unit,
                          float delay);
void DoUnitAnimation_BattleIdle(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                CBasicGameObject* unit, float delay, float blendIn);
void DoUnitAnimation_SpellIdle(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                               CBasicGameObject* unit, float delay);
void DoUnitAnimation_WorkerDig(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                               CBasicGameObject* unit, float delay);
void DoUnitAnimation_Attack(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record, CBasicGameObject* unit,
                            float delay);
void DoUnitAnimation_Stunned(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                             CBasicGameObject* unit, float delay);

// Movement: the unit's speed follows the animation's root motion when move
// is set (the item is the member's character).
void DoUnitAnimation_Run(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record, CBasicGameObject* unit,
                         float delay, int32_t move);
void DoUnitAnimation_Walk(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record, CBasicGameObject* unit,
                          float delay, int32_t move);
// The unit's override type held (status 22).
void DoUnitAnimation_OverrideHold(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                  CBasicGameObject* unit, float delay, int32_t move);
// Every status while the cloth map shows: the unit's pose, paused, at once.
void DoUnitAnimation_ClothPose(int32_t move, IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                               CBasicGameObject* unit);

// One-shots.
void DoUnitAnimation_AttackOnce(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                CBasicGameObject* unit, float delay);
void DoUnitAnimationAttackKillOnce(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                   CBasicGameObject* unit, float delay);
void DoUnitAnimationRangedAttackOnce(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                     CBasicGameObject* unit, float delay, IMultiCharacterGraphic* characters);
void DoUnitAnimationOnHitOnce(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                              CBasicGameObject* unit, float delay);
void DoUnitAnimation_DodgeOnce(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                               CBasicGameObject* unit, float delay);
void DoUnitAnimation_BlockOnce(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                               CBasicGameObject* unit, float delay);
void DoUnitAnimation_KnockedProne(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                  CBasicGameObject* unit, float delay);
void DoUnitAnimation_Recover(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                             CBasicGameObject* unit, float delay);
void DoUnitAnimation_Greeting(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                              CBasicGameObject* unit, float delay);
void DoUnitAnimation_Awaken(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                            CBasicGameObject* unit, float delay);
// The special strikes: type, else the fall-back type; without a rider the
// speed varies by up to variance either way.
void DoUnitAnimationOfType_PlayOnce(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                    CBasicGameObject* unit, float delay, int32_t type, int32_t fallbackType,
                                    float variance);
// The unit's override type once (status 25).
void DoUnitAnimation_OverrideOnce(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                  CBasicGameObject* unit, float delay);
// The casts turn the member to the unit's heading first; the ranged
// attack does so for character 0 only.
void DoUnitAnimation_CastSpellRanged(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                     CBasicGameObject* unit, float delay, IMultiCharacterGraphic* characters);
void DoUnitAnimation_CastSpellMelee(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                    CBasicGameObject* unit, float delay, IMultiCharacterGraphic* characters);
void DoUnitAnimation_CastSpellGlobal(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                     CBasicGameObject* unit, float delay, IMultiCharacterGraphic* characters);

// Where a member of a group stands and falls: the group's node and
// characters, the member's index, the item's place in the member's list (0
// the character, 1 its rider), an offset the flight starts from and the
// unit's records.
struct SUnitAnimationMember
{
    IMultiCharacterGraphic* characters = nullptr;
    uint32_t memberIndex = 0;
    int32_t itemPosition = 0;
    CSceneNode* sceneNode = nullptr;
    float baseOffset[3] = {0.0f, 0.0f, 0.0f};
    CharacterGfxDataList* members = nullptr;
};

// The death animation (a prone one, a fly-back one when the unit asks for
// it), the body flung back for a fly-back, then faded out.
void DoUnitAnimation_Death(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record, CBasicGameObject* unit,
                           float delay, const SUnitAnimationMember& member);
// The member's flight: a wait of the delay, then the figure flung along its
// heading, swerving to its side of the file. Started through the shell's
// processes; nothing without them.
void DoUnitAnimation_DeathFlyback(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                                  CBasicGameObject* unit, float delay, const SUnitAnimationMember& member);
// The unit thrown onto the fly-back tile: it idles, faces away from the
// tile, flies there, idles again and is put on the tile. Without a tile
// ((-1, -1)) it flies back from its heading and stays on its own.
void DoUnitAnimation_KnockBack(IAnimationNode* node, CSceneNode* item, CharacterGfxData* record,
                               CBasicGameObject* unit, const SUnitAnimationMember& member);
