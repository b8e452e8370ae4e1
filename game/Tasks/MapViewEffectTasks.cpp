#include "game/Tasks/MapViewEffectTasks.h"

// No map view exists in this build: every task waits, as it would before
// its view is made.

bool CMainMapInitDXSASEffectsTask::PerformTask()
{
    // Waits for: CMainMapViewWindow
    return false;
}

bool CMainMapUpdateClothMapModeTask::PerformTask()
{
    // Waits for: CMainMapViewWindow
    return false;
}

bool CMapEditorInitDXSASEffectsTask::PerformTask()
{
    // Waits for: CMapEditorViewWindow
    return false;
}

bool CTileEditorInitDXSASEffectsTask::PerformTask()
{
    // Waits for: CTileEditorWnd
    return false;
}

bool CMapEditorUpdateClothMapModeTask::PerformTask()
{
    // Waits for: CMapEditorViewWindow
    return false;
}
