// The unit's place in the game object manager's construction table.
#include "game/Objects/Unit.h"

#include "game/Objects/Caravan.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/NPCChamp.h"

namespace
{
// Supplies the functions that construct the four unit classes, set a unit's level and create its
// listener, all reached through the shared factory table. The table points to them only once
// RegisterUnitFactories has run.
CMobileGameObject* ConstructUnit(const SUnitConstruction& args)
{
    return new CUnit(args.unitType, args.groupingType, args.formation);
}

CMobileGameObject* ConstructCaravan(const SUnitConstruction& args)
{
    return new CCaravan(args.unitType, args.groupingType, args.formation);
}

CMobileGameObject* ConstructNPCChamp(const SUnitConstruction& args)
{
    // This constructor and the champion's take notSovereign ahead of the three arguments that the
    // plain unit and the caravan share.
    return new CNPCChamp(args.notSovereign, args.unitType, args.groupingType, args.formation);
}

CMobileGameObject* ConstructChampion(const SUnitConstruction& args)
{
    return new CChampion(args.notSovereign, args.unitType, args.groupingType, args.formation);
}

void SetUnitLevel(CMobileGameObject* object, int32_t level, int32_t restoreHitPoints)
{
    // The table passes the base type, so an object that is not a CUnit is left unchanged.
    CUnit* unit = dynamic_cast<CUnit*>(object);
    if (unit != nullptr) {
        unit->SetLevel(level, restoreHitPoints);
    }
}

int32_t CreateUnitListener(CMobileGameObject* object)
{
    CUnit* unit = dynamic_cast<CUnit*>(object);
    return unit != nullptr ? unit->CreateListener() : 0;
}
} // namespace

void RegisterUnitFactories()
{
    // Bound by reference, so the assignments reach the shared table and not a copy.
    SGameObjectFactories& factories = GetGameObjectFactories();
    factories.constructUnit[UNIT_CLASS_UNIT] = &ConstructUnit;
    factories.constructUnit[UNIT_CLASS_CARAVAN] = &ConstructCaravan;
    factories.constructUnit[UNIT_CLASS_NPC_CHAMP] = &ConstructNPCChamp;
    factories.constructUnit[UNIT_CLASS_CHAMPION] = &ConstructChampion;
    factories.setUnitLevel = &SetUnitLevel;
    factories.createUnitListener = &CreateUnitListener;
}
