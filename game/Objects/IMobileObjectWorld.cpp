/*
 * Keeps the one installed world pointer and answers the queries that forward to player objects or
 * the player-query interface. GetMobileObjectWorld returns null while nothing is installed, as no
 * default object stands in here.
 */
#include "game/Objects/IMobileObjectWorld.h"

#include "engine/GameObjectPlayerQueries.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

namespace
{
IMobileObjectWorld* g_MobileObjectWorld = nullptr;
} // namespace

bool IMobileObjectWorld::ArePlayersAtWar(int32_t player, int32_t otherPlayer) const
{
    // A player the world does not know is at war with nobody.
    const CPlayer* owner = PeekWorldPlayer(player);
    return owner != nullptr && owner->IsAtWarWith(otherPlayer);
}

bool IMobileObjectWorld::IsLocalPlayer(int32_t player) const
{
    return GetGameObjectPlayerQueries().IsLocalPlayer(player);
}

void IMobileObjectWorld::OnUnitAwaitingOrders(CMobileGameObject* object)
{
    // A null object is treated like one without an owner: nobody is told.
    CPlayer* owner = object != nullptr ? PeekWorldPlayer(object->GetOwner()) : nullptr;
    if (owner != nullptr) {
        owner->UpdateUnitAwaitingOrders(dynamic_cast<CUnit*>(object));
    }
}

IMobileObjectWorld* GetMobileObjectWorld()
{
    return g_MobileObjectWorld;
}

void SetMobileObjectWorld(IMobileObjectWorld* world)
{
    g_MobileObjectWorld = world;
}
