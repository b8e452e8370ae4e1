#pragma once

#include "game/SceneNodes/TerrainGraphicTask.h"

// Makes and fills a terrain sector's environment map.
class CTerrainEnvironmentMapTask : public CTerrainGraphicTask
{
public:
    explicit CTerrainEnvironmentMapTask(CTerrainGraphic* terrain);
    ~CTerrainEnvironmentMapTask() override;

    const char* GetTaskName() const override { return "TerrainCreateEnvironmentMapTask"; }

protected:
    int32_t PerformOnTerrain(CTerrainGraphic& terrain) override;
};
