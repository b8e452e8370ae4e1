#include "game/World/WorldMapImage.h"

// Forests, swamps, mountains, rivers and tile clearing.

void CWorldMapImage::ClearWorldTile(int32_t, int32_t, bool) {}

void CWorldMapImage::RebuildTerrainObjects(int32_t, int32_t) {}

void CWorldMapImage::CreateForest(int32_t, int32_t, CForestType*, const SMapFileForest&, bool) {}

void CWorldMapImage::CreateSwamp(int32_t, int32_t, CForestType*, const SMapFileForest&) {}

int32_t CWorldMapImage::GetTerrainObjectAt(int32_t, int32_t, SMapFileForest&) const
{
    return 0;
}
