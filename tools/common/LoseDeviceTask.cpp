/*
 * QueueDeviceLoss checks for a ready device and queues a task, which later simulates the loss on
 * whatever device the draw manager then has.
 */
#include "tools/common/LoseDeviceTask.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "platform/gfx/IGfxDevice.h"

bool CLoseDeviceTask::PerformTask()
{
    CDrawManager* drawManager = GetDrawManager();
    platform::IGfxDevice* device = drawManager != nullptr ? drawManager->GetD3DDevice() : nullptr;
    if (device != nullptr) {
        device->SimulateDeviceLoss(true);
    }
    // The device is looked up again when the task runs; if it has gone by then, the task still
    // counts as done.
    return true;
}

bool QueueDeviceLoss()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr || !drawManager->IsDeviceReady()) {
        EchoDebugMessage("ERROR: there is no display device to lose");
        return false;
    }
    SmartPtr<CLoseDeviceTask> lose(new CLoseDeviceTask());
    drawManager->AddTask(lose.Get());
    return true;
}
