/*
 * Answers one query by ruling out, in turn, every case where tiles count as flat, so that the grid
 * is read only for a tile inside the map. Nothing is kept between calls.
 */
#include "game/Shell/WorldTileLevel.h"

#include "engine/BasicGameObject.h"
#include "engine/SectorMapper.h"
#include "engine/TileLevelGrid.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/WorldMapViewServices.h"
#include "game/World/IGameContext.h"

#include <cmath>
#include <vector>

float GetWorldTileLevel(float worldX, float worldY, const void* unitTest)
{
    CSectorMapper* mapper = CSectorMapper::GetCurrentSectorMapper();
    if (mapper == nullptr || GetGameContext().GetGameType() > IGameContext::GAME_CAMPAIGN ||
        GetGamePresentation().IsTacticalScreenShown()) {
        return GROUND_TILE_LEVEL;
    }
    // The cloth map's look flattens every tile.
    if (IsClothMapActive()) {
        return GROUND_TILE_LEVEL;
    }
    const int32_t tileWidth = mapper->GetTileWidth();
    const int32_t tileHeight = mapper->GetTileHeight();
    // Both sizes are divisors below, so zero must not get past here.
    if (tileWidth <= 0 || tileHeight <= 0) {
        return GROUND_TILE_LEVEL;
    }
    // Rounding down, not towards zero, keeps positions just off the map out: -10 with a tile width
    // of 64 gives -1, where a plain cast would give tile 0.
    const int32_t x = int32_t(std::floor(worldX / float(tileWidth)));
    const int32_t y = int32_t(std::floor(worldY / float(tileHeight)));
    const CTileLevelGrid* grid = mapper->GetTileLevelGrid();
    if (grid == nullptr || x < 0 || y < 0 || x >= mapper->GetMapWidth() || y >= mapper->GetMapHeight()) {
        return GROUND_TILE_LEVEL;
    }
    float level = float(grid->GetValue(x, y));
    if (unitTest != nullptr) {
        std::vector<CBasicGameObject*> units;
        if (mapper->CollectObjectsAtTile(x, y, GAME_OBJECT_KIND_UNIT, units) > 0) {
            level = TILE_LEVEL_WITH_UNITS;
        }
        // The collected units come with references, which are given back here.
        for (CBasicGameObject* unit : units) {
            unit->Release();
        }
    }
    return level;
}
