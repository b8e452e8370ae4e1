#pragma once

#include "game/SceneNodes/TerrainGraphicTask.h"

// Builds and fills a terrain sector's own vertex stream and its normal map
// on the graphics thread; tried again at the next task pass while the
// buffer cannot be had or locked.
class CTerrainCreateSectionVBTask : public CTerrainGraphicTask
{
public:
    explicit CTerrainCreateSectionVBTask(CTerrainGraphic* terrain);
    ~CTerrainCreateSectionVBTask() override;

    const char* GetTaskName() const override { return "TerrainCreateSectionVBTask"; }

protected:
    int32_t PerformOnTerrain(CTerrainGraphic& terrain) override;
};
