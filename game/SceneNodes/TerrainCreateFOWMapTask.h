#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"

class CFogOfWarMap;

// Makes a fog-of-war map's textures on the graphics thread; tried again at
// the next task pass while the creation fails.
//
// Threads: built where the map is initialised; performed where draw tasks run.
class CTerrainCreateFOWMapTask : public CDrawManagerTask
{
public:
    // The map gets one reference; null completes at once.
    explicit CTerrainCreateFOWMapTask(CFogOfWarMap* map);
    ~CTerrainCreateFOWMapTask() override;

    const char* GetTaskName() const override { return "TerrainCreateFOWMapTask"; }
    bool PerformTask() override;

private:
    SmartPtr<CFogOfWarMap> m_Map;
};
