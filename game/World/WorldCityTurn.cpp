// The world's work for the cities between turns.
#include "game/World/World.h"

#include "game/City/City.h"
#include "game/Player/Player.h"

#include <vector>

namespace
{
// Each city, not being removed, of every living player in player order.
template <typename Step>
void ForEachLivingPlayersCity(const CWorld& world, Step step)
{
    const int32_t count = world.GetNumPlayers();
    for (int32_t index = 0; index < count; ++index) {
        CPlayer* player = world.GetPlayer(index);
        if (!IsLivingPlayer(player)) {
            continue;
        }
        std::vector<CCity*> cities;
        player->GetCities(cities);
        for (CCity* city : cities) {
            if (!city->IsBeingRemoved()) {
                step(*city);
            }
            city->Release();
        }
    }
}
} // namespace

void CWorld::UpdateCitiesZOCContiguity()
{
    ForEachLivingPlayersCity(*this, [](CCity& city) { city.UpdateZOCContiguity(); });
}

void CWorld::UpdateCityConnections()
{
    ForEachLivingPlayersCity(*this, [](CCity& city) { city.UpdateRouteConnections(); });
}
