// A creation-parameter record filled from an object that exists (the map
// editor copies objects with it), and the binding of the world's modifier
// instances to the object made for them.
#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/UnitType.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "platform/os/AsciiText.h"

#include <string>

namespace
{
// The definition an object is made from, by its kind; empty for a kind
// without one or an object that is not of the kind's class.
std::string CreationDataTypeName(const CBasicGameObject& object)
{
    switch (object.GetKind()) {
    case GAME_OBJECT_KIND_UNIT:
        if (const CUnit* unit = dynamic_cast<const CUnit*>(&object)) {
            return unit->GetUnitType() != nullptr ? unit->GetUnitType()->GetInternalName() : "";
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
        if (const CResourceHoard* hoard = dynamic_cast<const CResourceHoard*>(&object)) {
            return hoard->PeekResourceType() != nullptr ? hoard->PeekResourceType()->GetInternalName() : "";
        }
        break;
    default:
        // Shards, props and battle units keep no definition name of their
        // own in this world yet.
        break;
    }
    return std::string();
}
}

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
    params.SetDataTypeName(CreationDataTypeName(*object).c_str());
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
