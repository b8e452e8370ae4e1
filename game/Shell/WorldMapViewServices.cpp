/*
 * Passes requests on to the view in CurrentMainMapView, which is read again on every call, so no
 * view is held here. How much of a view is needed differs: the fade functions want one that is
 * initialised and not hidden, the scene getters one that is initialised, and the cloth map test
 * and the terrain lights any view at all.
 */
#include "game/Shell/WorldMapViewServices.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Scene.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Screens/FullscreenBackgroundWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/MapViewOptions.h"
#include "game/Shell/IGamePresentation.h"

namespace
{
// In frames per second; at 20 a frame lasts 50 ms.
constexpr float SLOWEST_FAST_TRANSITION_FPS = 20.0f;

CMainMapViewWindow* GetShownView()
{
    CMainMapViewWindow* view = CurrentMainMapView;
    return view != nullptr && view->IsInitialized() && !view->IsHidden(true) ? view : nullptr;
}
} // namespace

bool IsClothMapActive()
{
    // Tested first, so the cloth map option cannot make this true during a tactical battle.
    if (GetGamePresentation().IsTacticalScreenShown()) {
        return false;
    }
    if (IsMapOptionOn(MAP_OPTION_CLOTH_MAP_ONLY)) {
        return true;
    }
    const CMainMapViewWindow* view = CurrentMainMapView;
    return view != nullptr && view->IsClothMapMode();
}

void ResetWorldMapScreenFade()
{
    if (IsMapOptionOn(MAP_OPTION_FAST_MAP_TRANSITION)) {
        return;
    }
    if (CMainMapViewWindow* view = GetShownView()) {
        view->ResetCrossFade();
    }
}

// RestoreWorldViewTransition is the other half of the pair; it tests the option and the view again
// itself.
bool KeepWorldViewTransition()
{
    if (IsMapOptionOn(MAP_OPTION_FAST_MAP_TRANSITION)) {
        return false;
    }
    CMainMapViewWindow* view = GetShownView();
    if (view == nullptr) {
        return false;
    }
    view->SaveCrossFade();
    return true;
}

void RestoreWorldViewTransition()
{
    if (IsMapOptionOn(MAP_OPTION_FAST_MAP_TRANSITION)) {
        return;
    }
    if (CMainMapViewWindow* view = GetShownView()) {
        view->RestoreCrossFade();
    }
}

CSceneNode* GetWorldMapScene()
{
    CMainMapViewWindow* view = CurrentMainMapView;
    // The scene is tested too, because its root is read through it.
    if (view == nullptr || !view->IsInitialized() || view->GetScene() == nullptr) {
        return nullptr;
    }
    return view->GetScene()->GetRoot();
}

CScene* GetWorldMapEffectScene()
{
    CMainMapViewWindow* view = CurrentMainMapView;
    if (view == nullptr || !view->IsInitialized()) {
        return nullptr;
    }
    return view->GetScene();
}

void RefreshWorldTerrainLighting()
{
    if (CMainMapViewWindow* view = CurrentMainMapView) {
        view->ApplyTerrainLighting();
    }
}

void StartWorldMapTransitionFade(float duration, float maxStep)
{
    CMainMapViewWindow* view = GetShownView();
    if (view == nullptr) {
        return;
    }
    const CBasicGameShell* shell = GetBasicGameShell();
    // Without a shell the rate counts as 0, which is below the limit, so the fade runs even with
    // the fast option on.
    const float rate = shell != nullptr ? shell->GetFramesPerSecond() : 0.0f;
    if (IsMapOptionOn(MAP_OPTION_FAST_MAP_TRANSITION) && rate >= SLOWEST_FAST_TRANSITION_FPS) {
        return;
    }
    // The fade starts from a picture of the map as it was, HUD left out.
    // A full-screen popup covers the map and owns the shared picture: the
    // fade then goes without one, unseen under the popup.
    SmartPtr<CTextureWrapper> picture;
    if (GetOpenFullscreenPopupCount() == 0) {
        // The update has to come before the texture is fetched, so that the picture shows the map
        // as it is now.
        StartFullscreenBackgroundUpdate(1);
        picture.Attach(GetFullscreenBackgroundTexture());
    }
    // picture is null here when a full-screen popup is open.
    view->BeginCrossFade(0, duration, maxStep, picture.Get());
}
