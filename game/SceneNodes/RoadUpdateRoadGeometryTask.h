#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"
#include "game/SceneNodes/RoadGraphic.h"

// Rewrites a road graphic's level buffers from the piece lists it was made
// with: a copy, so a rebuild on the game thread meanwhile changes nothing
// it reads. Done when the rewrite answers 0 or more; a buffer that could
// not be made or locked leaves it queued for the next task pass.
//
// Threads: made on the game thread, performed where draw tasks run; the
// reference keeps the graphic alive until then.
class CRoadUpdateRoadGeometryTask : public CDrawManagerTask
{
public:
    // The graphic gets one reference; null completes at once.
    CRoadUpdateRoadGeometryTask(CRoadGraphic* roads, const CRoadGraphic::PieceLists& lists);
    ~CRoadUpdateRoadGeometryTask() override;

    const char* GetTaskName() const override { return "RoadUpdateRoadGeometryTask"; }
    bool PerformTask() override;

private:
    SmartPtr<CRoadGraphic> m_Roads;
    CRoadGraphic::PieceLists m_Lists;
};
