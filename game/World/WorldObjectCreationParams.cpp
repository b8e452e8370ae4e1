// A creation-parameter record filled from an object that exists (the map
// editor copies objects with it), and the binding of the world's modifier
// instances to the object made for them.
#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/ResourceType.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldProp.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "platform/os/AsciiText.h"

#include <string>

namespace
{
const char* CreationUnitTypeName(const CUnit& unit)
{
    const char* name = unit.GetUnitTypeName();
    return name != nullptr ? name : "";
}

// The unit's roam radius, for a unit that roams about a tile; -1 (the
// record's default: no roam area) for one that was never given an area.
int32_t CreationWanderRadius(const CUnit& unit)
{
    return unit.GetRoamCentre().IsUnset() ? -1 : unit.GetRoamRadius();
}

// The definition an object is made from, by its kind, and its wander
// radius where the kind has one; an empty name for a kind without one or an
// object that is not of the kind's class.
std::string CreationDataTypeName(const CBasicGameObject& object, int32_t& wanderRadius)
{
    switch (object.GetKind()) {
    case GAME_OBJECT_KIND_UNIT:
        if (const CUnit* unit = dynamic_cast<const CUnit*>(&object)) {
            wanderRadius = CreationWanderRadius(*unit);
            return CreationUnitTypeName(*unit);
        }
        break;
    case GAME_OBJECT_KIND_TACTICAL_UNIT:
        // A battle unit stands for its world unit: a copy makes that unit.
        if (const CTacticalUnit* battleUnit = dynamic_cast<const CTacticalUnit*>(&object)) {
            if (const CUnit* unit = battleUnit->GetWorldUnit()) {
                wanderRadius = CreationWanderRadius(*unit);
                return CreationUnitTypeName(*unit);
            }
        }
        break;
    case GAME_OBJECT_KIND_IMPROVEMENT:
        if (const CImprovement* improvement = dynamic_cast<const CImprovement*>(&object)) {
            const char* name = improvement->GetTypeInternalName();
            return name != nullptr ? name : "";
        }
        break;
    case GAME_OBJECT_KIND_GOODIE_HUT:
        if (const CGoodieHut* hut = dynamic_cast<const CGoodieHut*>(&object)) {
            return hut->GetTypeName();
        }
        break;
    case GAME_OBJECT_KIND_QUEST_LOCATION:
        if (const CQuestLocation* location = dynamic_cast<const CQuestLocation*>(&object)) {
            return location->GetTypeName();
        }
        break;
    case GAME_OBJECT_KIND_RESOURCE_HOARD:
    case GAME_OBJECT_KIND_ORVANE_SHARD:
        if (const CResourceHoard* hoard = dynamic_cast<const CResourceHoard*>(&object)) {
            return hoard->PeekResourceType() != nullptr ? hoard->PeekResourceType()->GetInternalName() : "";
        }
        break;
    case GAME_OBJECT_KIND_WORLD_PROP:
        if (const CWorldProp* prop = dynamic_cast<const CWorldProp*>(&object)) {
            return prop->GetTileDesignName();
        }
        break;
    default:
        break;
    }
    return std::string();
}
} // namespace

void CWorld::FillCreationParamsFromObject(const CBasicGameObject* object, CGameObjectCreationParams& params) const
{
    if (object == nullptr) {
        return;
    }
    const SVector3& position = object->GetPosition();
    SDefVector3 at;
    at.x = position.x;
    at.y = position.y;
    at.z = position.z;
    params.SetPosition(at);
    params.SetObjectType(GetGameObjectKindName(object->GetKind()));
    params.SetDisplayName(object->GetName().c_str());
    params.SetFacing(object->GetFacing());
    if (IsMajorPlayer(object->GetOwner()) != 0) {
        params.SetOwner(object->GetOwner());
    }
    int32_t wanderRadius = -1;
    params.SetDataTypeName(CreationDataTypeName(*object, wanderRadius).c_str());
    if (wanderRadius != -1) {
        params.SetWanderRadius(wanderRadius);
    }
}

void CWorld::BindModifierTargets(const char* targetName, const CBasicGameObject* object)
{
    if (targetName == nullptr || object == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(GameModifierLock);
    for (COrvaneGameModifierInstance* instance : GameModifierInstances) {
        if (instance != nullptr && platform::EqualsNoCase(instance->GetTargetName(), targetName)) {
            instance->SetCreatedUnitID(object->GetObjectID());
        }
    }
}
