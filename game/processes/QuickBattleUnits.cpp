/*
 * Holds references to the two combatants for the chain's processes and answers shared questions
 * about them. Either pointer may be null, so the methods test before use.
 */
#include "game/processes/QuickBattleUnits.h"

#include "engine/SectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

SQuickBattleUnits::SQuickBattleUnits(CUnit* attackerUnit, CBasicGameObject* defenderObject)
    : attacker(attackerUnit), defender(defenderObject)
{
}

// Defined here, where CUnit is a complete type; the header only declares it, and the smart
// pointers release their objects at this point.
SQuickBattleUnits::~SQuickBattleUnits() = default;

CUnit* SQuickBattleUnits::DefenderUnit() const
{
    return dynamic_cast<CUnit*>(defender.Get());
}

bool SQuickBattleUnits::LocalPlayerTakesPart() const
{
    const CWorld* world = GetWorld();
    // A negative index means no local player; without this test an owner of -1 could match it.
    if (world == nullptr || world->LocalPlayerIndex < 0) {
        return false;
    }
    return (attacker && attacker->GetOwner() == world->LocalPlayerIndex) ||
           (defender && defender->GetOwner() == world->LocalPlayerIndex);
}

void SQuickBattleUnits::StopAnimations() const
{
    if (attacker) {
        attacker->SetAnimationStatus(0, 1);
    }
    if (CUnit* unit = DefenderUnit()) {
        unit->SetAnimationStatus(0, 1);
    }
}

void GetTileOffset(const CBasicGameObject& object, float& x, float& y)
{
    x = 0.0f;
    y = 0.0f;
    const CSectorMapper* mapper = object.GetSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    const SVector3& position = object.GetPosition();
    // With a tile centre at 100 and the object at 98.5, x becomes -1.5.
    x = position.x - float(mapper->TileXToWorld(object.GetTileX(), true));
    y = position.y - float(mapper->TileYToWorld(object.GetTileY(), true));
}
