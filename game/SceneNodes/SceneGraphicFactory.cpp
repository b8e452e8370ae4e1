#include "game/SceneNodes/SceneGraphicFactory.h"

#include "engine/Core/DebugLog.h"
#include "engine/IScene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Defs/DefValueTypes.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/Shell/WorldLighting.h"

#include <new>

CTerrainGraphic* CreateTerrainGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                      int32_t row, float waterLevel, float tileRateX, float tileRateZ,
                                      int32_t flag)
{
    if (scene == nullptr || mapData == nullptr || mapper == nullptr) {
        EchoDebugMessage("WARNING: CreateTerrainGraphic - invalid parameters");
        return nullptr;
    }
    CTerrainGraphic* terrain = new (std::nothrow) CTerrainGraphic();
    if (terrain == nullptr) {
        EchoDebugMessage("WARNING: CreateTerrainGraphic - failed to create terrain");
        return nullptr;
    }
    terrain->AddRef();
    terrain->SetMapData(mapData, mapper, column, row, waterLevel, tileRateX, tileRateZ);

    SDefVector3 direction;
    GetDefaultWorldTerrainLightDir(direction);
    const float towards[3] = {direction.x, direction.y, direction.z};
    terrain->SetLightDirection(towards);
    SDefColor colour;
    GetDefaultWorldTerrainLightDiffuse(colour);
    const float diffuse[4] = {colour.r, colour.g, colour.b, colour.a};
    terrain->SetLightDiffuse(diffuse);
    GetDefaultWorldTerrainLightAmbient(colour);
    const float ambient[4] = {colour.r, colour.g, colour.b, colour.a};
    terrain->SetLightAmbient(ambient);
    colour = GetDefaultWorldTerrainRimLightColor0();
    terrain->SetRimLightColor0(colour.r, colour.g, colour.b, colour.a);
    colour = GetDefaultWorldTerrainRimLightColor1();
    terrain->SetRimLightColor1(colour.r, colour.g, colour.b, colour.a);
    if (flag != 0) {
        terrain->DisableFogOfWar();
    }
    // A sector whose set-up failed is kept all the same: its next update
    // finds what is missing and draws without it.
    terrain->Initialize(scene);
    RegisterSceneNode(terrain);
    return terrain;
}
