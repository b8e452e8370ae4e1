/*
 * Succeeds only once a draw manager exists and its InitScreenSpaceEffect returns a success code.
 */
#include "engine/Initialize2DScreenSpaceEffectTask.h"

#include "engine/DrawManager.h"

bool CInitialize2DScreenSpaceEffectTask::PerformTask()
{
    CDrawManager* drawManager = GetDrawManager();
    return drawManager != nullptr && SUCCEEDED(drawManager->InitScreenSpaceEffect());
}
