// The unit's place in the game object manager's construction table.
#include "game/Objects/Unit.h"

#include "game/Objects/GameObjectFactories.h"

namespace
{
CMobileGameObject* ConstructUnit(const SUnitConstruction& args)
{
    return new CUnit(args.unitType, args.groupingType, args.formation);
}

void SetUnitLevel(CMobileGameObject* object, int32_t level, int32_t restoreHitPoints)
{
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
    SGameObjectFactories& factories = GetGameObjectFactories();
    factories.constructUnit[UNIT_CLASS_UNIT] = &ConstructUnit;
    factories.setUnitLevel = &SetUnitLevel;
    factories.createUnitListener = &CreateUnitListener;
}
