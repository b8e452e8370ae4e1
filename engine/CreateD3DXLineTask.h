#pragma once

#include "engine/DrawManagerTask.h"

#include <string>

class IGFXLine;

// Has the resource cache make (or hand out) a named line object on the
// graphics thread and gives it its width. Retried every pass until the
// cache has a device to make it with.
//
// Threads: built on any thread; performed on the graphics thread. The out
// pointer is written there; its owner reads it only while drawing, on the
// same thread.
class CCreateD3DXLineTask : public CDrawManagerTask
{
public:
    // out receives the line with one reference for its owner, who has
    // released any line it held before; it must outlive the task. A null
    // out completes the task at once.
    CCreateD3DXLineTask(const char* name, float width, IGFXLine** out);

    const char* GetTaskName() const override { return "CreateD3DXLineTask"; }
    bool PerformTask() override;

private:
    std::string m_Name;
    float m_Width;
    IGFXLine** m_Out;   // borrowed
};
