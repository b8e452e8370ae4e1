#pragma once

#include "game/Objects/CharacterGfxData.h"

#include <cstdint>

class CBasicGameObject;
class CUnit;
struct SVector3;

// What the unit animation driver and the battle placement read of a unit,
// the same for a world unit (CUnit) and a tactical unit (CTacticalUnit,
// many values through the world unit it stands for). Anything else gives
// the default named.
//
// Threads: the game thread.

// With a reference added; null.
CUnit* GetBaseUnit(CBasicGameObject* unit);
// Borrowed; null.
CharacterGfxDataList* GetUnitMemberDataList(CBasicGameObject* unit);
// World position; 0, 0, 0.
SVector3 GetUnitPosition(CBasicGameObject* unit);
// Movement speed; 1 / nothing.
float GetUnitMoveSpeed(CBasicGameObject* unit);
void SetUnitMoveSpeed(CBasicGameObject* unit, float speed);
// A world unit takes the offset as the whole unit's battle target (the
// index is not used); a tactical unit sets the member's target position
// and moving flag, then the unit's offset.
void SetMemberBattleTarget(CBasicGameObject* unit, uint32_t memberIndex, const float offset[3]);
// 15 ("Death").
int32_t GetUnitDeathAnimationType(CBasicGameObject* unit);
int32_t HasFlybackRequest(CBasicGameObject* unit);
// Distances, times, target tile; nothing for other objects.
void GetFlybackParameters(CBasicGameObject* unit, float& minDistance, float& maxDistance, float& minTime,
                          float& maxTime, int32_t& tileX, int32_t& tileY);
int32_t IsUnitProne(CBasicGameObject* unit);
int32_t IsUnitInSpellStance(CBasicGameObject* unit);
int32_t WasUnitMauling(CBasicGameObject* unit);
int32_t IsUnitCreature(CBasicGameObject* unit);
int32_t IsUnitIntelligent(CBasicGameObject* unit);
int32_t IsUnitFemale(CBasicGameObject* unit);
int32_t UnitHasSoundEmitter(CBasicGameObject* unit);
// -1 when none.
int32_t GetUnitOverrideAnimationType(CBasicGameObject* unit);
// The "ClothPose" animation the unit shows on the cloth map; 0.
int32_t GetUnitClothPoseIndex(CBasicGameObject* unit);
// A world unit: its own; a tactical unit: its world unit's.
bool IsWorldUnit(const CBasicGameObject* unit);
bool IsTacticalUnit(const CBasicGameObject* unit);
