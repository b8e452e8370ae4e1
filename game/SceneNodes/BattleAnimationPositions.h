#pragma once

#include "game/Objects/CharacterGfxData.h"

#include <cstdint>
#include <vector>

class CBasicGameObject;

// Pairs the members of two units about to show an exchange and places
// them, so that the two files meet along a line between the units instead
// of fighting across the whole tile. The battle set-up calls, in order,
// ClearBattleTargets on both, ChooseCharacterGfxDataBattleTargets and
// CalculateBattleAnimationPositions (attacker first). Units are CUnit or
// CTacticalUnit; anything else makes every operation do nothing.
//
// Threads: the game thread.

struct SBattleLinePoint
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// 0..6 (BattleAnimationBehavior); every unit answers Stationary while the
// option "AllowUnitBattleMovementWithinTile" is off.
int32_t GetBattleAnimationBehavior(CBasicGameObject* unit);
void ClearBattleTargets(CBasicGameObject* unit);
void ChooseCharacterGfxDataBattleTargets(CBasicGameObject* first, CBasicGameObject* second);
void ChooseCharacterGfxDataBattleTargets_OneToOne(CBasicGameObject* first, CBasicGameObject* second);
void ChooseCharacterGfxDataBattleTargets_Spread(CBasicGameObject* first, CBasicGameObject* second);
void CalculateBattleAnimationPositions(CBasicGameObject* first, CBasicGameObject* second);
// The meeting points (empty when an argument is null).
std::vector<SBattleLinePoint> ComputeBattleLinePoints(CBasicGameObject* first, CBasicGameObject* second,
                                                      bool jitter, const CharacterGfxDataList* firstList,
                                                      const CharacterGfxDataList* secondList);
std::vector<SBattleLinePoint> ComputeDefenderMemberPoints(CBasicGameObject* first, CBasicGameObject* second,
                                                          const CharacterGfxDataList* firstList,
                                                          const CharacterGfxDataList* secondList);
// The battle set-up of two units: the calls above in order, then each unit
// that does not lie knocked prone turns to face the other.
void SetUpBattleAnimation(CBasicGameObject* attacker, CBasicGameObject* defender);
