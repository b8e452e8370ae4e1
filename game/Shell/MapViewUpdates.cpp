/*
 * Passes changed settings on to whichever map views exist at the time of the call. The views are
 * reached through global pointers that may be null, so they are tested on each call. Brightness
 * and contrast also go to the display's gamma ramp, which needs no view, and the city banners are
 * reached through the world instead of a view.
 */
#include "game/Shell/MapViewUpdates.h"

#include "engine/Scene.h"
#include "game/City/City.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Shell/DisplayGamma.h"
#include "game/Shell/WorldMapViewServices.h"
#include "game/World/World.h"

void ApplyMainMapPostEffects()
{
    if (CMainMapViewWindow* view = CurrentMainMapView) {
        view->ApplyPostEffectSettings();
    }
}

void UpdateMapObjectAnimations(float seconds)
{
    CMainMapViewWindow* view = CurrentMainMapView;
    CScene* scene = view != nullptr ? view->GetScene() : nullptr;
    // Written as a negated comparison so that NaN is turned away along with negative times;
    // seconds < 0 would let NaN through to the scene.
    if (scene == nullptr || !(seconds >= 0.0f)) {
        return;
    }
    scene->Update(seconds);
}

void ApplyWorldTintToMainMap()
{
    // The models and the water blend the tint in as they draw; the terrain
    // binds its ambient light (tint included) when its lights are set.
    RefreshWorldTerrainLighting();
}

void UpdateMainMapClothMap(int32_t force)
{
    if (CMainMapViewWindow* view = CurrentMainMapView) {
        view->UpdateClothMapMode(force);
    }
}

void ApplyMainMapZoomLevels()
{
    CMainMapViewWindow* view = CurrentMainMapView;
    if (view != nullptr && view->IsInitialized()) {
        view->ApplySceneLODThresholds();
    }
}

void ApplyMapViewBrightness()
{
    ApplyDisplayGamma();
    if (CMainMapViewWindow* view = CurrentMainMapView) {
        view->ApplyBrightness();
    }
    if (CTacticalMapViewWindow* view = CurrentTacticalMapView) {
        view->ApplyBrightness();
    }
    // The three views are tested separately, not as alternatives, so each one that exists is
    // brought up to date.
    if (CMapEditorViewWindow* view = CurrentMapEditorView) {
        view->ApplyBrightness();
    }
}

void ApplyMapViewContrast()
{
    ApplyDisplayGamma();
    if (CMainMapViewWindow* view = CurrentMainMapView) {
        view->ApplyContrast();
    }
    if (CTacticalMapViewWindow* view = CurrentTacticalMapView) {
        view->ApplyContrast();
    }
    if (CMapEditorViewWindow* view = CurrentMapEditorView) {
        view->ApplyContrast();
    }
}

void ApplyEditorZoom()
{
    if (CMapEditorViewWindow* view = CurrentMapEditorView) {
        view->UpdateSceneLevels();
    }
}

void SetZoomLimitOff(int32_t off)
{
    SetMainMapZoomLimit(off != 0 ? 1 : 0);
}

void SetCityHudsVisible(int32_t visible)
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    // HoldCities leaves the city lock before the walk: the banners' scene
    // nodes are touched without it.
    for (CCity* city : world->HoldCities()) {
        // Only exactly 1 shows the banners: 2 or -1 hides them, unlike SetZoomLimitOff, where any
        // non-zero value counts as on.
        city->SetHUDGraphicVisible(visible == 1 ? 1 : 0);
        // Drops the reference HoldCities gave for this city.
        city->Release();
    }
}
