#pragma once

#include "engine/DrawManagerTask.h"

#include <cstdint>

class CTexturePainter;

// Builds the tiles of one image state of a texture painter once the
// state's texture has loaded, on the graphics thread. A painter that only
// the task still holds has been let go by its window: the task then ends
// without work.
//
// Threads: built on any thread; performed on the graphics thread.
class CCreateTextureTilesTask : public CDrawManagerTask
{
public:
    // The painter gets one reference; null completes at once.
    CCreateTextureTilesTask(CTexturePainter* painter, uint32_t stateNumber);
    ~CCreateTextureTilesTask() override;

    const char* GetTaskName() const override { return "CreateTextureTilesTask"; }
    // Done when the painter is gone or built the tiles; queued again while
    // the texture is not loaded.
    bool PerformTask() override;

    uint32_t GetStateNumber() const { return m_StateNumber; }

private:
    CTexturePainter* m_Painter;   // one reference
    uint32_t m_StateNumber;
};
