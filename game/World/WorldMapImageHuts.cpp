#include "game/World/WorldMapImage.h"

// Goodie huts, lairs, camps and dungeons.

void CWorldMapImage::CreateDungeon(const SMapFileObject&, int32_t, int32_t) {}

void CWorldMapImage::CreateGoodieHut(const std::string&, const std::string&, int32_t, int32_t, int32_t, bool, int32_t,
                                     int32_t)
{
}

int32_t CWorldMapImage::FindGoodieHutType(const std::string&, SMapGoodieHutTypeInfo&) const
{
    return 0;
}

void CWorldMapImage::GetGoodieHutTypes(std::vector<SMapGoodieHutTypeInfo>&) const {}

void CWorldMapImage::CaptureDungeons(CMapSaver&) const {}

void CWorldMapImage::CaptureGoodieHuts(CMapSaver&) const {}
