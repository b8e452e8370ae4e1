/*
 * Declares a terrain task that adds only a name and the PerformOnTerrain step, leaving the terrain
 * pointer to the base class's constructor.
 */
#pragma once

#include "game/SceneNodes/TerrainGraphicTask.h"

// Makes and fills a terrain sector's passable map.
class CCreatePassableTerrainMapTask : public CTerrainGraphicTask
{
public:
    explicit CCreatePassableTerrainMapTask(CTerrainGraphic* terrain);
    ~CCreatePassableTerrainMapTask() override;

    const char* GetTaskName() const override { return "TerrainCreatePassableTerrainMapTask"; }

protected:
    int32_t PerformOnTerrain(CTerrainGraphic& terrain) override;
};
