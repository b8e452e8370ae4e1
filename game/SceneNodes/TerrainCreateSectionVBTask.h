#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"

class CTerrainGraphic;

// Builds and fills a terrain sector's own vertex stream and its normal map
// on the graphics thread; tried again at the next task pass while the
// buffer cannot be had or locked.
//
// Threads: built where the terrain is set up or rebuilt; performed where
// draw tasks run. The reference keeps the terrain alive until then.
class CTerrainCreateSectionVBTask : public CDrawManagerTask
{
public:
    // The terrain gets one reference; null completes at once.
    explicit CTerrainCreateSectionVBTask(CTerrainGraphic* terrain);
    ~CTerrainCreateSectionVBTask() override;

    const char* GetTaskName() const override { return "TerrainCreateSectionVBTask"; }
    bool PerformTask() override;

private:
    SmartPtr<CTerrainGraphic> m_Terrain;
};
