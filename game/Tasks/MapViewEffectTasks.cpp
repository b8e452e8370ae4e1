#include "game/Tasks/MapViewEffectTasks.h"

#include "game/TileEditorViewEffects.h"

// No map view exists in this build: those tasks wait, as they would before
// their view is made.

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
    // Until an editor is open there is no view to set up: asked again at
    // the next pass.
    CTileEditorViewEffects* view = GetTileEditorViewEffects();
    if (view == nullptr) {
        return false;
    }
    // A failure is logged; the view then draws without post effects.
    view->InitDXSASEffects();
    return true;
}

bool CMapEditorUpdateClothMapModeTask::PerformTask()
{
    // Waits for: CMapEditorViewWindow
    return false;
}
