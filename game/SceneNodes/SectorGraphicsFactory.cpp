#include "game/SceneNodes/SectorGraphicsFactory.h"

namespace
{
// Makes nothing; as it never made a graphic, it has none to finish.
class CNullSectorGraphicsFactory : public ISectorGraphicsFactory
{
public:
    CSceneNode* CreateTerrainGraphic(IScene*, CMapData*, CSectorMapper*, int32_t, int32_t, float, float,
                                     float, int32_t) override
    {
        return nullptr;
    }
    CSceneNode* CreateWaterGraphic(IScene*, CMapData*, CSectorMapper*, int32_t, int32_t, CSceneNode*,
                                   float) override
    {
        return nullptr;
    }
    CSceneNode* CreateCliffGraphic(IScene*, CMapData*, CSectorMapper*, int32_t, int32_t, CSceneNode*) override
    {
        return nullptr;
    }
    CSceneNode* CreateChasmEdgeGraphic(IScene*, CMapData*, CSectorMapper*, int32_t, int32_t,
                                       CSceneNode*) override
    {
        return nullptr;
    }
    CSceneNode* CreateZOCGraphic(IScene*, int32_t, int32_t, const float[2], const float[2], float,
                                 CSceneNode*) override
    {
        return nullptr;
    }
    void MarkTacticalTerrain(CSceneNode*) override {}
    HRESULT FinishTerrainInit(CSceneNode*, IScene*) override { return E_NOTIMPL; }
    HRESULT FinishGenerateRoads(ICoreUnknown*) override { return E_NOTIMPL; }
};

CNullSectorGraphicsFactory s_NullFactory;
ISectorGraphicsFactory* s_Factory = nullptr;
} // namespace

ISectorGraphicsFactory& GetSectorGraphicsFactory()
{
    return s_Factory != nullptr ? *s_Factory : s_NullFactory;
}

void SetSectorGraphicsFactory(ISectorGraphicsFactory* factory)
{
    s_Factory = factory;
}
