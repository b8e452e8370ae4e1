/*
 * Picks out hoards of one resource kind during a walk over the map's objects, and has a hoard on a
 * player's own land build an improvement. In the search, Visit goes through Test, so counting and
 * collecting follow the same rule and the count grows even without an output list. The build step
 * checks only registration and territory; whether the player can pay is left to the hoard's
 * PerformAction.
 */
#include "game/Game/ResourceHoardFunctors.h"

#include "game/Defs/GameObjectKind.h"
#include "game/Defs/ResourceType.h"
#include "game/Game/ResourceHoard.h"
#include "game/World/World.h"

CFindResourcesHoardsOfResourceType::CFindResourcesHoardsOfResourceType(const char* kindName,
                                                                       std::vector<CResourceHoard*>* output,
                                                                       bool includeShards)
    : m_KindName(kindName != nullptr ? kindName : "")
    , m_Output(output)
    , m_IncludeShards(includeShards)
{
    m_RegisteredOnly = true;
    m_OwnerFilter = -1;
}

bool CFindResourcesHoardsOfResourceType::Test(CBasicGameObject* object)
{
    if (object == nullptr) {
        return false;
    }
    const int32_t kind = object->GetKind();
    if (kind != GAME_OBJECT_KIND_RESOURCE_HOARD && !(m_IncludeShards && kind == GAME_OBJECT_KIND_ORVANE_SHARD)) {
        return false;
    }
    const CResourceHoard* hoard = dynamic_cast<const CResourceHoard*>(object);
    if (hoard == nullptr || hoard->PeekResourceType() == nullptr || !hoard->IsResourceKind(m_KindName.c_str())) {
        return false;
    }
    ++m_Count;
    return true;
}

void CFindResourcesHoardsOfResourceType::Visit(CBasicGameObject* object)
{
    if (Test(object) && m_Output != nullptr) {
        // Test has already proved the type with a dynamic_cast, so the static_cast holds. The
        // reference added here goes with the list, whose owner must release it.
        CResourceHoard* hoard = static_cast<CResourceHoard*>(object);
        hoard->AddRef();
        m_Output->push_back(hoard);
    }
}

int CBuildImprovementOnResourceIfInMyTerritoryFunctor::Apply(CResourceHoard* hoard)
{
    const CWorld* world = GetWorld();
    if (hoard == nullptr || world == nullptr || !hoard->IsRegistered() ||
        world->GetTileOwner(hoard->GetTileX(), hoard->GetTileY()) != m_PlayerIndex) {
        return 0;
    }
    return hoard->PerformAction(CResourceHoard::ACTION_BUILD_IMPROVEMENT, m_PlayerIndex);
}
