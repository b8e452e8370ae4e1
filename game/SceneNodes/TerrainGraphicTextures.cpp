// Placeholder so the class links while the textures are written; replaced whole.
#include "game/SceneNodes/TerrainGraphic.h"

CTextureWrapper* CTerrainGraphic::GetTileGroundTexture(int32_t, int32_t) const
{
    return nullptr;
}
