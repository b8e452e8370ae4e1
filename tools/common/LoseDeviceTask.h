#pragma once

#include "engine/DrawManagerTask.h"

// Loses the display device as a switch away from a full-screen game would,
// on the thread that holds the device (the graphics thread when it runs):
// the next present finds it lost. For the developer programs that check the
// restore paths.
class CLoseDeviceTask : public CDrawManagerTask
{
public:
    const char* GetTaskName() const override { return "LoseDeviceTask"; }
    bool PerformTask() override;
};

// Queues the loss with the draw manager (performed at once without the
// graphics thread). False, with an ERROR line, without a device.
bool QueueDeviceLoss();
