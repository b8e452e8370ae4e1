#include "game/Screens/MainMapViewWindow.h"

#include "game/Objects/OrvaneSectorMapper.h"
#include "game/SceneNodes/ClothMapIcons.h"

// Exploration, new cities and the founding rules change where a city may
// stand at any moment of a turn; a sector a frame keeps the markers within
// about a second of the map on a large world without a frame that checks
// every tile at once.
void CMainMapViewWindow::RefreshTileYieldSector()
{
    if (AreTileYieldIconsShown() == 0) {
        return;
    }
    auto* sectors = dynamic_cast<COrvaneSectorMapper*>(GetSectorMapper());
    if (sectors == nullptr || sectors->GetSectorCount() <= 0 || sectors->GetSectorsAcross() <= 0) {
        return;
    }
    if (m_NextTileYieldSector >= sectors->GetSectorCount()) {
        m_NextTileYieldSector = 0;
    }
    const int32_t across = sectors->GetSectorsAcross();
    sectors->RefreshTileYieldMarkers(m_NextTileYieldSector % across, m_NextTileYieldSector / across);
    ++m_NextTileYieldSector;
    RebuildTileYieldIconBatches(1);
}
