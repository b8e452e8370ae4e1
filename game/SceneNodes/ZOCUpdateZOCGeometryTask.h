#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"
#include "game/SceneNodes/ZOCGraphic.h"

// Rebuilds a zone-of-control graphic's border lists and buffers on the
// graphics thread from the borders copied when it was queued, so the game
// thread may rebuild the map's outlines meanwhile. A rebuild that failed
// stays queued and runs again at the next task pass.
//
// Threads: built where the graphic is updated; performed where draw tasks run.
class CZOCUpdateZOCGeometryTask : public CDrawManagerTask
{
public:
    // The graphic gets one reference; null completes at once.
    CZOCUpdateZOCGeometryTask(CZOCGraphic* graphic, SZOCBorderSnapshot borders);
    ~CZOCUpdateZOCGeometryTask() override;

    const char* GetTaskName() const override { return "ZOCUpdateZOCGeometryTask"; }
    bool PerformTask() override;

private:
    SmartPtr<CZOCGraphic> m_Graphic;
    SZOCBorderSnapshot m_Borders;
};
