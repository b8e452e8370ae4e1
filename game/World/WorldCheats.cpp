/*
 * Flips the reveal-all flag of the world's tile visibility grid, then brings hidden objects, stack
 * markers and the map view into line with it.
 */
#include "game/World/World.h"

#include "engine/TileVisibilityGrid.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Shell/IGamePresentation.h"

void CWorld::ToggleRevealMap()
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    CTileVisibilityGrid* grid = mapper != nullptr ? mapper->GetVisibilityGrid() : nullptr;
    // Without a world sector mapper or its grid there is no flag to flip, so nothing is refreshed
    // either.
    if (grid == nullptr) {
        return;
    }
    grid->SetRevealAll(!grid->IsRevealAll());
    // Objects hidden in fog show (or hide again) at once, not when their
    // sector next changes.
    mapper->RefreshHiddenInSectorRect(mapper->GetSectorX(0), mapper->GetSectorY(0),
                                      mapper->GetSectorX(mapper->GetMapWidth()),
                                      mapper->GetSectorY(mapper->GetMapHeight()), LocalPlayerIndex);
    RefreshStackMarkerVisibility();
    GetGamePresentation().RequestMapViewRefresh();
}
