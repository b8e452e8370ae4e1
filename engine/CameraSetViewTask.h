#pragma once

#include "engine/DrawManagerTask.h"
#include "engine/Renderer/GFXMath.h"

// Gives the renderer a camera's view and projection matrices on the
// graphics thread. Always completes, with or without a renderer.
//
// Threads: built on any thread; performed on the graphics thread.
class CCameraSetViewTask : public CDrawManagerTask
{
public:
    // Both matrices are copied.
    CCameraSetViewTask(const GFXMatrix& view, const GFXMatrix& projection) : m_View(view), m_Projection(projection)
    {
    }

    const char* GetTaskName() const override { return "CameraSetViewTask"; }
    bool PerformTask() override;

private:
    GFXMatrix m_View;
    GFXMatrix m_Projection;
};
