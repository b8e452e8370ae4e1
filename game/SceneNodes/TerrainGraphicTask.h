#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"

#include <cstdint>

class CTerrainGraphic;

// The shape every terrain sector task shares: it holds the sector's
// terrain graphic and runs one of its device operations on the graphics
// thread. The task is done when the operation answers 0 or more; a negative
// answer (a buffer or texture not made yet, a failed lock) leaves it queued
// for the next task pass, and the first such failure is logged once.
//
// Threads: built where the terrain is set up or updated; performed where
// draw tasks run. The reference keeps the terrain alive until then, even
// when the scene lets go of it meanwhile.
class CTerrainGraphicTask : public CDrawManagerTask
{
public:
    // The terrain gets one reference; null completes at once.
    explicit CTerrainGraphicTask(CTerrainGraphic* terrain);
    ~CTerrainGraphicTask() override;

    bool PerformTask() final;

protected:
    // The operation; its result decides whether the task is done.
    virtual int32_t PerformOnTerrain(CTerrainGraphic& terrain) = 0;
    // Borrowed; null for a task made without a terrain.
    CTerrainGraphic* GetTerrain() const { return m_Terrain.Get(); }

private:
    SmartPtr<CTerrainGraphic> m_Terrain;
    bool m_FailureLogged = false;
};
