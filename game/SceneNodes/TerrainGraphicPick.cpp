// Placeholder so the class links while picking is written; replaced whole.
#include "game/SceneNodes/TerrainGraphic.h"

int32_t CTerrainGraphic::IntersectRay(const float*, const float*, float*) const
{
    return 0;
}

int32_t CTerrainGraphic::IsPointOnRoad(const float*) const
{
    return 0;
}
