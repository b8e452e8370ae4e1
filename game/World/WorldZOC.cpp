// The world's face of the map's territory borders for the zone-of-control
// graphics.
#include "game/World/World.h"

#include "game/Map/MapData.h"

// Without a map nothing counts as changed. Negative coordinates are turned away before the cast,
// which would make -1 a huge section number.
int32_t CWorld::IsSectorZOCChanged(int32_t sectorX, int32_t sectorY) const
{
    if (MapData == nullptr || sectorX < 0 || sectorY < 0) {
        return 0;
    }
    return MapData->IsBorderSectionChanged(uint32_t(sectorX), uint32_t(sectorY));
}

void CWorld::ClearSectorZOCChanged(int32_t sectorX, int32_t sectorY)
{
    if (MapData != nullptr && sectorX >= 0 && sectorY >= 0) {
        MapData->ClearBorderSectionChanged(uint32_t(sectorX), uint32_t(sectorY));
    }
}

int32_t CWorld::IsZOCChangedEverywhere() const
{
    return MapData != nullptr ? MapData->IsBorderChangedEverywhere() : 0;
}

void CWorld::SetZOCRebuildPickedUp(int32_t value)
{
    if (MapData != nullptr) {
        MapData->SetBorderRebuildPickedUp(value);
    }
}

// Null without a map or for a player outside 0 to the player count less one. The caller gets a
// pointer to the outlines, not a copy of its own.
const std::vector<STerritoryOutline>* CWorld::GetZOCBorders(int32_t player)
{
    if (MapData == nullptr || player < 0 || player >= GetNumPlayers()) {
        return nullptr;
    }
    return MapData->GetTerritoryOutlines(player);
}
