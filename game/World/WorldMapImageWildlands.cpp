#include "game/World/WorldMapImage.h"

// Wildlands, the objects map stamps carry, and world props.

int32_t CWorldMapImage::CreateWildlands(const std::string&, int32_t, int32_t, float)
{
    return 0;
}

void CWorldMapImage::CreateObjectFromParams(const CGameObjectCreationParams&, float, float, float, float, int32_t,
                                            int32_t)
{
}

void CWorldMapImage::OnStampPlaced(int32_t, int32_t, int32_t, int32_t) {}

void CWorldMapImage::CreateProp(const SMapFileObject&, int32_t, int32_t, bool) {}

void CWorldMapImage::CaptureWorldProps(CMapSaver&) const {}
