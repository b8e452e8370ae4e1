#pragma once

#include "engine/DrawManagerTask.h"

// What the game's restore task does once the device has been reset: the
// cached device objects and the live scene nodes make again what they let
// go of at the loss.
class CRestoreResourcesTask : public CDrawManagerTask
{
public:
    const char* GetTaskName() const override { return "RestoreResourcesTask"; }
    bool PerformTask() override;
};
