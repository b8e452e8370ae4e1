#include "game/Tasks/MapViewEffectTasks.h"

#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Editors/TileEditor/TileEditorViewWindow.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/TileEditorViewEffects.h"

// The world map view's own work touches its camera and the map's objects,
// which belong to the game thread: from the graphics thread it is handed
// back there, in the order the tasks came. The view is looked up when the
// work runs, so a view gone meanwhile is no view.

bool CMainMapInitDXSASEffectsTask::PerformTask()
{
    RunOnGameThread([] {
        if (CMainMapViewWindow* view = CurrentMainMapView) {
            view->InitDXSASEffects();
        }
    });
    return true;
}

bool CTacticalMapInitDXSASEffectsTask::PerformTask()
{
    RunOnGameThread([] {
        if (CTacticalMapViewWindow* view = CurrentTacticalMapView) {
            view->InitDXSASEffects();
        }
    });
    return true;
}

bool CMainMapUpdateClothMapModeTask::PerformTask()
{
    const int32_t mode = m_Mode;
    RunOnGameThread([mode] { ApplyClothMapRenderMode(mode); });
    return true;
}

bool CMapEditorInitDXSASEffectsTask::PerformTask()
{
    // Until the editor's layout has made its view there is nothing to set
    // up: asked again at the next pass.
    if (CurrentMapEditorView == nullptr) {
        return false;
    }
    RunOnGameThread([] {
        if (CMapEditorViewWindow* view = CurrentMapEditorView) {
            view->InitDXSASEffects();
        }
    });
    return true;
}

bool CTileEditorInitDXSASEffectsTask::PerformTask()
{
    // The editor's view starts its engine here, on the thread that draws,
    // and applies the player's post-effect settings.
    if (CTileEditorViewWindow* editorView = CurrentTileEditorView) {
        editorView->InitDXSASEffects();
        return true;
    }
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
    // The view's grid belongs to the game thread; a view gone meanwhile has
    // no terrain left to switch.
    const int32_t mode = m_Mode;
    RunOnGameThread([mode] {
        if (CMapEditorViewWindow* view = CurrentMapEditorView) {
            view->ApplyClothMapModeToTerrain(mode);
        }
    });
    return true;
}
