#pragma once

#include "game/SceneNodes/TerrainGraphicTask.h"

// Computes a terrain sector's blend maps and its next texture set.
class CTerrainCalcTexturesTask : public CTerrainGraphicTask
{
public:
    explicit CTerrainCalcTexturesTask(CTerrainGraphic* terrain);
    ~CTerrainCalcTexturesTask() override;

    const char* GetTaskName() const override { return "TerrainCalcTexturesTask"; }

protected:
    int32_t PerformOnTerrain(CTerrainGraphic& terrain) override;
};
