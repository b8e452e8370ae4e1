#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"

#include <cstdint>
#include <vector>

class CFogOfWarMap;

// Writes a fog-of-war map's picture of the tile states it was queued with
// into the map's texture on the graphics thread. The states are the task's
// own copy, so the map's next scan may go on while it waits. A failed
// write is tried again at the next task pass without swapping the map's
// textures a second time.
//
// Threads: built where the map is updated; performed where draw tasks run.
class CTerrainUpdateFOWMapTask : public CDrawManagerTask
{
public:
    // The map gets one reference; null completes at once.
    CTerrainUpdateFOWMapTask(CFogOfWarMap* map, std::vector<uint8_t> states);
    ~CTerrainUpdateFOWMapTask() override;

    const char* GetTaskName() const override { return "TerrainUpdateFOWMapTask"; }
    bool PerformTask() override;

private:
    SmartPtr<CFogOfWarMap> m_Map;
    std::vector<uint8_t> m_States;
    bool m_Swapped = false;
};
