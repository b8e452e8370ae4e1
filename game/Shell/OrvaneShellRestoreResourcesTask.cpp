#include "game/Shell/OrvaneShellRestoreResourcesTask.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/IEffectRenderer.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"

COrvaneShellRestoreResourcesTask::COrvaneShellRestoreResourcesTask(const platform::SRect& windowRect,
                                                                   bool fullScreen)
    : m_WindowRect(windowRect), m_FullScreen(fullScreen)
{
}

bool COrvaneShellRestoreResourcesTask::PerformTask()
{
    RestoreResources();
    // The live scene nodes made again what they let go of at the loss.
    RestoreSceneNodes();
    // The effect buffers' contents went with the device: the pools are made
    // again and the running effects' particles start over.
    if (IEffectRenderer* effects = GetEffectRenderer()) {
        effects->Reset();
    }
    // The cursor's surfaces and image come back with them.
    if (CDrawManager* drawManager = GetDrawManager()) {
        drawManager->OnDeviceRestored();
    }
    // A full-screen window loses its cursor clipping with the device.
    if (m_FullScreen) {
        platform::ClipCursor(&m_WindowRect);
    }
    DebugMessage("COrvaneShellRestoreResourcesTask: the device's resources are back");
    return true;
}

int QueueShellRestoreResourcesTask(const platform::SRect& windowRect, bool fullScreen)
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return 0;
    }
    SmartPtr<COrvaneShellRestoreResourcesTask> task(new COrvaneShellRestoreResourcesTask(windowRect, fullScreen));
    drawManager->AddTask(task.Get());
    return 1;
}
