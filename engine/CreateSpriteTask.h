#pragma once

#include "engine/DrawManagerTask.h"

#include <string>

class CSpriteWrapper;

// Has the resource cache make (or hand out) a named sprite on the graphics
// thread. Retried every pass, with "WARNING: CCreateSpriteTask: Unable to
// get sprite: %s", until there is one.
//
// Threads: built on any thread; performed on the graphics thread. The out
// pointer is written there; its owner reads it only after the task ran.
class CCreateSpriteTask : public CDrawManagerTask
{
public:
    // out receives the sprite with a reference for its owner (who has
    // released any sprite it held before); it must outlive the task. With
    // a null out the sprite is only made and cached.
    CCreateSpriteTask(const char* name, CSpriteWrapper** out);

    const char* GetTaskName() const override { return "CreateSpriteTask"; }
    bool PerformTask() override;

private:
    std::string m_Name;
    CSpriteWrapper** m_Out;   // borrowed
};
