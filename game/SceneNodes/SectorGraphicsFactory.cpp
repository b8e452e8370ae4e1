#include "game/SceneNodes/SectorGraphicsFactory.h"

#include "engine/IScene.h"
#include "engine/SceneNode.h"
#include "game/SceneNodes/ChasmEdgeGraphic.h"
#include "game/SceneNodes/CliffGraphic.h"
#include "game/SceneNodes/RoadGraphic.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/SceneNodes/WaterGraphic.h"
#include "game/SceneNodes/ZOCGraphic.h"

namespace
{
// The game's own graphics: each sector's terrain, and the water, cliffs,
// chasm edges and zone-of-control borders over it.
class CGameSectorGraphicsFactory : public ISectorGraphicsFactory
{
public:
    CSceneNode* CreateTerrainGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                     int32_t row, float waterLevel, float tileRateX, float tileRateZ,
                                     int32_t flag) override
    {
        return ::CreateTerrainGraphic(scene, mapData, mapper, column, row, waterLevel, tileRateX, tileRateZ, flag);
    }
    CSceneNode* CreateWaterGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                   int32_t row, CSceneNode* terrain, float waterLevel) override
    {
        return ::CreateWaterGraphic(scene, mapData, mapper, column, row, dynamic_cast<CTerrainGraphic*>(terrain),
                                    waterLevel);
    }
    CSceneNode* CreateCliffGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                   int32_t row, CSceneNode* terrain) override
    {
        return ::CreateCliffGraphic(scene, mapData, mapper, column, row, dynamic_cast<CTerrainGraphic*>(terrain));
    }
    CSceneNode* CreateChasmEdgeGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                       int32_t row, CSceneNode* terrain) override
    {
        return ::CreateChasmEdgeGraphic(scene, mapData, mapper, column, row,
                                        dynamic_cast<CTerrainGraphic*>(terrain));
    }
    CSceneNode* CreateZOCGraphic(IScene* scene, int32_t column, int32_t row, const float lower[2],
                                 const float upper[2], float height, CSceneNode* terrain) override
    {
        return ::CreateZOCGraphic(scene, column, row, lower, upper, height, terrain);
    }
    // The terrain draws a battle map's ground as it draws the world's: the
    // battle's draw node chooses its passes, so there is nothing to mark.
    void MarkTacticalTerrain(CSceneNode*) override {}
    // The terrain sets itself up in full when it is made; one whose set-up
    // could not run then (no draw manager yet) runs it now.
    HRESULT FinishTerrainInit(CSceneNode* terrain, IScene* scene) override
    {
        if (terrain == nullptr) {
            return E_INVALIDARG;
        }
        return terrain->IsInitialized() ? S_OK : terrain->Initialize(scene);
    }
    HRESULT FinishGenerateRoads(ICoreUnknown* roads) override
    {
        auto* graphic = dynamic_cast<CRoadGraphic*>(roads);
        return graphic != nullptr ? graphic->UpdateRoadPieces() : E_INVALIDARG;
    }
};

CGameSectorGraphicsFactory s_GameFactory;
ISectorGraphicsFactory* s_Factory = nullptr;
} // namespace

ISectorGraphicsFactory& GetSectorGraphicsFactory()
{
    return s_Factory != nullptr ? *s_Factory : s_GameFactory;
}

void SetSectorGraphicsFactory(ISectorGraphicsFactory* factory)
{
    s_Factory = factory;
}
