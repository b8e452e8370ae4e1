/*
 * Puts the local visibility grid into the state the run asks for: it reaches the grid through the
 * world sector mapper, then tells it to reveal everything, initialises it afresh, or leaves it
 * untouched for any other value.
 */
#include "tools/worldcheck/WorldCheckExplore.h"

#include "platform/os/HResult.h"
#include "engine/Core/DebugLog.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"

bool ApplyWorldCheckExplore(EWorldCheckExplore explore)
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    CTileVisibilityGrid* grid = mapper != nullptr ? mapper->GetVisibilityGrid() : nullptr;
    if (grid == nullptr) {
        EchoDebugMessage("ERROR: worldcheck: the world has no visibility grid to explore");
        return false;
    }
    if (explore == EWorldCheckExplore::ALL) {
        grid->SetRevealAll(true);
    } else if (explore == EWorldCheckExplore::NONE) {
        // Sector size over tile size gives the tiles per sector, for example 640 / 64 = 10. A tile
        // size of zero or less counts as 1, which keeps the division defined.
        const int32_t tileWidth = mapper->GetTileWidth() > 0 ? mapper->GetTileWidth() : 1;
        const int32_t tileDepth = mapper->GetTileHeight() > 0 ? mapper->GetTileHeight() : 1;
        if (FAILED(grid->Initialize(grid->GetMapWidth(), grid->GetMapHeight(),
                                    mapper->GetSectorWorldWidth() / tileWidth,
                                    mapper->GetSectorWorldHeight() / tileDepth))) {
            return false;
        }
    }
    return true;
}
