#pragma once

#include "game/SceneNodes/TerrainGraphicTask.h"

// Makes a terrain sector's fog-morph stream and zeroes it.
class CTerrainCreateFogMorphVBTask : public CTerrainGraphicTask
{
public:
    explicit CTerrainCreateFogMorphVBTask(CTerrainGraphic* terrain);
    ~CTerrainCreateFogMorphVBTask() override;

    const char* GetTaskName() const override { return "TerrainCreateFogMorphVBTask"; }

protected:
    int32_t PerformOnTerrain(CTerrainGraphic& terrain) override;
};
