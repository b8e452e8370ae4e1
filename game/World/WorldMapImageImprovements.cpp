#include "game/World/WorldMapImage.h"

#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Map/MapFileRecords.h"
#include "game/Map/MapSaver.h"
#include "game/World/World.h"

// Cities and improvements: the map image's records of them.

namespace
{
// The record of an improvement: its tile, type, owner and up to four of the
// tiles it stands on with their quarters; name empty (a city's hub record
// carries the city's name).
SMapFileImprovement MakeImprovementRecord(const CImprovement& improvement)
{
    SMapFileImprovement record;
    record.x = improvement.GetTileX();
    record.y = improvement.GetTileY();
    const char* typeName = improvement.GetTypeInternalName();
    record.typeName = typeName != nullptr ? typeName : "";
    record.owner = improvement.GetOwner();
    const uint32_t tiles = improvement.GetNumPlacedTiles();
    for (uint32_t i = 0; i < tiles && record.tileCount < SMapFileImprovement::MAX_TILES; ++i) {
        SMapFileOccupiedTile& tile = record.tiles[record.tileCount];
        SubTileData subTiles;
        improvement.GetPlacedTile(i, &tile.x, &tile.y, &subTiles);
        tile.subTileData = subTiles.m_Value;
        ++record.tileCount;
    }
    return record;
}
} // namespace

void CWorldMapImage::CaptureCitiesAndImprovements(CMapSaver& image) const
{
    for (int32_t i = 0; i < m_World.GetNumCities(); ++i) {
        CCity* city = m_World.GetCityByIndex(i);
        if (city == nullptr) {
            continue;
        }
        CImprovement* hub = city->GetCityHub();
        CImprovement* improvement = hub != nullptr ? dynamic_cast<CImprovement*>(hub->GetGameObject()) : nullptr;
        if (improvement != nullptr && !city->IsBeingRemoved()) {
            SMapFileImprovement record = MakeImprovementRecord(*improvement);
            record.x = city->GetHubTileX();
            record.y = city->GetHubTileY();
            record.name = city->GetCityName();
            record.owner = city->GetOwnerPlayerId();
            image.AddImprovementRecord(record);
        }
        if (hub != nullptr) {
            hub->GetGameObject()->Release();
        }
        city->Release();
    }
    // A hub comes back with its city: it is not recorded twice.
    for (int32_t i = 0; i < m_World.GetNumImprovements(); ++i) {
        CImprovement* improvement = m_World.GetImprovement(i);
        if (improvement == nullptr) {
            continue;
        }
        if (!improvement->IsDestroyed() && !improvement->IsCityHub()) {
            image.AddImprovementRecord(MakeImprovementRecord(*improvement));
        }
        improvement->Release();
    }
}
