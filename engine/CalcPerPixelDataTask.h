#pragma once

#include "engine/DrawManagerTask.h"

class CTextureWrapper;

// Builds a loaded texture's pixel-hit data on the graphics thread, where the
// texture may be locked: asked for when picking is switched on for a
// texture that is already loaded (an unloaded one builds it when it loads).
//
// Threads: built on any thread; performed on the graphics thread.
class CCalcPerPixelDataTask : public CDrawManagerTask
{
public:
    // The texture gets one reference; null completes at once.
    explicit CCalcPerPixelDataTask(CTextureWrapper* texture);
    ~CCalcPerPixelDataTask() override;

    const char* GetTaskName() const override { return "CalcPerPixelDataTask"; }
    // Always done: a texture unloaded meanwhile builds its data at its load.
    bool PerformTask() override;

private:
    CTextureWrapper* m_Texture;   // one reference
};
