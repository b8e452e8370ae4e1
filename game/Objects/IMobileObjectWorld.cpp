#include "game/Objects/IMobileObjectWorld.h"

#include "engine/GameObjectPlayerQueries.h"
#include "game/Objects/IWorldQueries.h"
#include "game/Objects/MobileObject.h"

namespace
{
IMobileObjectWorld* g_MobileObjectWorld = nullptr;
} // namespace

bool IMobileObjectWorld::ArePlayersAtWar(int32_t player, int32_t otherPlayer) const
{
    return GetWorldQueries()->IsAtWarWith(player, otherPlayer);
}

bool IMobileObjectWorld::IsLocalPlayer(int32_t player) const
{
    return GetGameObjectPlayerQueries().IsLocalPlayer(player);
}

void IMobileObjectWorld::OnUnitAwaitingOrders(CMobileGameObject* object)
{
    if (object != nullptr) {
        GetWorldQueries()->UpdateUnitAwaitingOrders(object->GetOwner(), object);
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
