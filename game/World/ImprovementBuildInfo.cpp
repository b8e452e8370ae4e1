#include "game/World/ImprovementBuildInfo.h"

#include "game/Defs/ImprovementTypeSeams.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"

CImprovementBuildInfo::CImprovementBuildInfo(int32_t owner, const char* typeName)
    : Owner(owner), TypeName(typeName != nullptr ? typeName : "")
{
}

void CImprovementBuildInfo::SetTile(int32_t x, int32_t y, SubTileData subTiles, int32_t direction)
{
    Tile = (uint32_t(y & 0xFFFF) << 16) | uint32_t(x & 0xFFFF);
    SubTiles = subTiles;
    Direction = direction;
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper != nullptr) {
        Position.x = float(mapper->TileXToWorld(x, true));
        Position.y = float(mapper->TileYToWorld(y, true));
        Position.z = 0.0f;
    }
    if (TypeName.empty()) {
        return;
    }
    // TODO: a "Harbor" type works out the direction of the water next to
    // the tile once the world answers it; the given direction stays.
    DesignSubTiles = SubTileData(GetImprovementTypeQuarters(TypeName.c_str()));
}
