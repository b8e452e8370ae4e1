#pragma once

#include "engine/DrawManagerTask.h"

#include <cstdint>
#include <string>

class CGraphicWrapper;

// Makes the device object of a handle that was built without one (a
// deferred request, a restore that failed), on the graphics thread. A load
// that fails is tried again in the next task pass, ten failed loads in all;
// then the task gives up with a log line and the handle stays unloaded until
// someone asks for it again.
//
// Threads: built on any thread; performed on the graphics thread.
class CReloadGraphicTask : public CDrawManagerTask
{
public:
    // The graphic gets one reference; null completes at once.
    explicit CReloadGraphicTask(CGraphicWrapper* graphic);
    ~CReloadGraphicTask() override;

    // "ReloadGraphicTask_" and the graphic's name.
    const char* GetTaskName() const override { return m_TaskName.c_str(); }
    bool PerformTask() override;

    uint32_t GetFailedLoads() const { return m_FailedLoads; }

private:
    CGraphicWrapper* m_Graphic;   // one reference
    std::string m_TaskName;
    uint32_t m_FailedLoads = 0;
};
