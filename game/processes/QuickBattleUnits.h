#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>

class CBasicGameObject;
class CUnit;

// The two units of an acted-out quick battle, as every process of its
// chain holds them: a reference on each from the process's construction to
// its destruction. The defender is a map object, in practice a unit.
//
// Threads: the game thread.
struct SQuickBattleUnits
{
    SQuickBattleUnits(CUnit* attacker, CBasicGameObject* defender);
    ~SQuickBattleUnits();
    SQuickBattleUnits(const SQuickBattleUnits&) = delete;
    SQuickBattleUnits& operator=(const SQuickBattleUnits&) = delete;

    // The defender as a unit; null when it is another kind of object.
    CUnit* DefenderUnit() const;
    // The owner of the attacker or of the defender is the world's local
    // player.
    bool LocalPlayerTakesPart() const;
    // Both back to animation status 0 (a unit off screen cuts the acting short).
    void StopAnimations() const;

    SmartPtr<CUnit> attacker;
    SmartPtr<CBasicGameObject> defender;
};

// The position within its tile: the object's ground position minus its
// tile's centre (height 0); zeros without a sector mapper.
void GetTileOffset(const CBasicGameObject& object, float& x, float& y);
