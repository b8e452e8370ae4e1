#include "game/Shell/WorldTileLevel.h"

#include "engine/SectorMapper.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"

#include <cmath>

float GetWorldTileLevel(float worldX, float worldY, const void* unitTest)
{
    const CSectorMapper* mapper = CSectorMapper::GetCurrentSectorMapper();
    if (mapper == nullptr || GetGameContext().GetGameType() > IGameContext::GAME_CAMPAIGN ||
        GetGamePresentation().IsTacticalScreenShown()) {
        return GROUND_TILE_LEVEL;
    }
    // Waits for: CMainMapViewWindow
    const int32_t tileWidth = mapper->GetTileWidth();
    const int32_t tileHeight = mapper->GetTileHeight();
    if (tileWidth <= 0 || tileHeight <= 0) {
        return GROUND_TILE_LEVEL;
    }
    const int32_t x = int32_t(std::floor(worldX / float(tileWidth)));
    const int32_t y = int32_t(std::floor(worldY / float(tileHeight)));
    if (x < 0 || y < 0 || x >= mapper->GetMapWidth() || y >= mapper->GetMapHeight()) {
        return GROUND_TILE_LEVEL;
    }
    (void)unitTest;
    // Waits for: CTileLevelGrid
    return GROUND_TILE_LEVEL;
}
