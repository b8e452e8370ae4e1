// Placeholder so the class links while the render is written; replaced whole.
#include "game/SceneNodes/TerrainGraphic.h"

HRESULT CTerrainGraphic::Render(IRenderContext* scene)
{
    return CSceneNode::Render(scene);
}
