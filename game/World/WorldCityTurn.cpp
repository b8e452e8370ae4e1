// The world's work for the cities between turns.
#include "game/World/World.h"

#include "game/City/City.h"
#include "game/Player/Player.h"

#include <vector>

void CWorld::UpdateCitiesZOCContiguity()
{
    const int32_t count = GetNumPlayers();
    for (int32_t index = 0; index < count; ++index) {
        CPlayer* player = GetPlayer(index);
        if (!IsLivingPlayer(player)) {
            continue;
        }
        std::vector<CCity*> cities;
        player->GetCities(cities);
        for (CCity* city : cities) {
            if (!city->IsBeingRemoved()) {
                city->UpdateZOCContiguity();
            }
            city->Release();
        }
    }
}
