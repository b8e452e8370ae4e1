#include "game/City/City.h"

#include "engine/BasicGameObject.h"
#include "engine/GameObjectPlayerQueries.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <utility>
#include <vector>

void CCity::Raze()
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    const int32_t owner = GetOwnerPlayerId();
    // The tiles are read first: painting may change the tile objects.
    std::vector<std::pair<int32_t, int32_t>> cityTiles;
    {
        CRecursiveLockGuard hold(m_TileObjectLock);
        for (const CBasicGameObject* tile : m_TileObjects) {
            if (tile != nullptr && !tile->IsDestroyed() &&
                world->GetTerrainCategory(tile->GetTileX(), tile->GetTileY()) == TERRAIN_CATEGORY_CITY) {
                cityTiles.emplace_back(tile->GetTileX(), tile->GetTileY());
            }
        }
    }
    for (const auto& tile : cityTiles) {
        world->PaintTileTerrainByName(tile.first, tile.second, "Land", 0, false, false, false);
    }
    // The world's list may hold the last reference.
    AddRef();
    world->RemoveCity(this, -1);
    if (owner != -1 && GetGameObjectPlayerQueries().IsLocalPlayer(owner)) {
        GetGamePresentation().PlaySound("Raze", 1, 1);
        GetGamePresentation().RequestMapViewRefresh();
    }
    Release();
}
