#include "game/World/WorldMapImage.h"

// Shards, resource hoards and the resource types a map draws from.

void CWorldMapImage::CreateShard(const SMapFileObject&, int32_t, int32_t) {}

void CWorldMapImage::CreateHoard(const SMapFileObject&, int32_t, int32_t) {}

void CWorldMapImage::CreateResourceHoard(const std::string&, int32_t, int32_t, int32_t) {}

void CWorldMapImage::GetResourceTypes(std::vector<std::string>&, std::vector<float>&) const {}

void CWorldMapImage::CaptureShards(CMapSaver&) const {}

void CWorldMapImage::CaptureResourceHoards(CMapSaver&) const {}
