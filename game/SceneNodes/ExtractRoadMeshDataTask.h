#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"

class CRoadGraphic;

// Turns the loaded road piece models into the process's road meshes, once:
// queued by the first road graphic that rebuilds its roads. Always done
// after one try.
//
// Threads: made on the game thread, performed where draw tasks run.
class CExtractRoadMeshDataTask : public CDrawManagerTask
{
public:
    // The graphic gets one reference; without one the task does nothing.
    explicit CExtractRoadMeshDataTask(CRoadGraphic* roads);
    ~CExtractRoadMeshDataTask() override;

    const char* GetTaskName() const override { return "CExtractRoadMeshDataTask"; }
    bool PerformTask() override;

private:
    SmartPtr<CRoadGraphic> m_Roads;
};
