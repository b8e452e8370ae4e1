// The search for a tile near a start where a player may found a city: a
// minor faction's capital goes there when its start tile will not take one.
#include "game/World/World.h"

#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Player/Player.h"

#include <cstdlib>
#include <map>
#include <string>

int32_t CWorld::FindFoundingTileNear(const CPlayer& player, int32_t x, int32_t y, int32_t radius, int32_t& outX,
                                     int32_t& outY) const
{
    outX = -1;
    outY = -1;
    std::string message;
    std::map<std::string, float> yields;
    for (int32_t ring = 0; ring <= radius; ++ring) {
        for (int32_t tileY = y - ring; tileY <= y + ring; ++tileY) {
            for (int32_t tileX = x - ring; tileX <= x + ring; ++tileX) {
                // Inside the ring's square only its border is new.
                if (std::abs(tileX - x) != ring && std::abs(tileY - y) != ring) {
                    continue;
                }
                if (!IsTileOnMap(tileX, tileY) || GetTerrainCategory(tileX, tileY) != TERRAIN_CATEGORY_LAND) {
                    continue;
                }
                message.clear();
                yields.clear();
                if (player.CheckCityFoundingSite(tileX, tileY, message, yields) != 0) {
                    outX = tileX;
                    outY = tileY;
                    return 1;
                }
            }
        }
    }
    return 0;
}
