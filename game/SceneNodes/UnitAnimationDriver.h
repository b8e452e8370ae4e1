#pragma once

#include "game/Objects/CharacterGfxData.h"

#include <cstdint>
#include <vector>

class CBasicGameObject;
class CSceneNode;
class IAnimationNode;
class IMultiCharacterGraphic;

// Turns a unit's animation status into queued animations on its members'
// characters: the weapon's variant of each action with plainer fall-backs,
// small random start delays so a file of soldiers does not move as one, the
// tile's lighting and the status's sound. Game logic never plays an
// animation itself; it sets a status and hands it here.
//
// A unit is a CUnit (object kind unit) or a CTacticalUnit (kind tactical
// unit); other objects are ignored. Every random draw comes from the
// program's 15-bit generator (platform/os/CrtRandom.h).
//
// Threads: the game thread. Nothing is kept between calls.

// One member's status change. All pointers borrowed.
struct UnitAnimationRequest
{
    CBasicGameObject* unit = nullptr;
    int32_t status = 0;
    CharacterGfxDataList* memberData = nullptr;
    uint32_t memberIndex = 0;
    CSceneNode* sceneNode = nullptr;
    IMultiCharacterGraphic* characters = nullptr;
};

// Queues the status of one member; a request that fails a check does
// nothing and says nothing.
void DoUnitAnimation(UnitAnimationRequest request);

// DoUnitAnimation for every character of the unit's node (level 0 of a
// level-of-detail container): what a unit does when its status changes.
// Returns how many members were dispatched (0 without a node or its
// characters).
int32_t DispatchUnitAnimationStatus(CBasicGameObject* unit, int32_t status, CharacterGfxDataList* memberData,
                                    CSceneNode* sceneNode);

// Whether character 0 has any animation of the types that serve the
// status (the spell rules ask it before a unit casts).
bool HasAnimationsForKind(IMultiCharacterGraphic* characters, int32_t status);

// Plays (or stops) the unit's sound for the status.
void PlayUnitAnimationSound(int32_t status, CBasicGameObject* unit);

// Seconds before the member starts the status.
float GetUnitAnimationStartDelay(int32_t status, const CharacterGfxData& record, bool firstLiving);

// The items a status is queued on: the character (a reference added), and
// with includeAttached the node attached to it (a rider), likewise. The
// caller releases them.
void BuildAnimatedItemList(CSceneNode* character, std::vector<CSceneNode*>& items, int32_t includeAttached);

void ApplyTileLightingToNode(IAnimationNode* node, int32_t tileX, int32_t tileY);

// Steps the character a moment so that the new entries take effect at once.
void NudgeCharacterGraphic(IAnimationNode* node, CSceneNode* character);

void PlayUnitPositionalSound(CBasicGameObject* unit, const char* soundName, int32_t farAlways,
                             int32_t farIfSelected);

// 0: the worker's shovel in the right hand; 2: no tool.
void SetCharacterToolMode(CSceneNode* item, int32_t mode);
