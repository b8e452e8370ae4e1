// The city details screen's close-up: the world map's own scene, drawn in
// the screen's scene control through a camera of the screen's aimed at the
// city's hub. The map keeps its scene; only its active camera is borrowed
// while the screen shows, and given back when it hides or the city changes.

#include "game/Screens/CityDetailsWnd.h"

#include "engine/BoundingBox.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Screens/CloseUpCamera.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/UnitSceneViewWindow.h"

void CCityDetailsWnd::SetUpCityView()
{
    CMainMapViewWindow* view = CurrentMainMapView;
    CScene* scene = view != nullptr ? view->GetScene() : nullptr;
    if (m_SceneControl == nullptr || scene == nullptr || !m_City) {
        return;
    }
    ICamera* mapCamera = scene->GetCamera();
    if (mapCamera == nullptr) {
        return;
    }
    // Set up twice without a hide between (a refresh), the map's own camera
    // stays the one saved.
    if (mapCamera != &m_Camera) {
        m_SavedMapCamera = mapCamera;
    }
    if (m_SavedMapCamera == nullptr) {
        return;
    }
    // The screen's camera goes in first: the control fits the scene's
    // camera to its own rectangle and depth range as it takes the scene,
    // and the map's camera must come back as the map left it.
    scene->SetCamera(&m_Camera);
    m_SceneControl->SetScene(scene, nullptr, nullptr, &CreateWorldMapCloseUpDrawNode, &FillWorldMapCloseUpDrawNode);
    // The map's scene moves on with the screen's ticks; the control must not
    // run it a second time.
    m_SceneControl->SetPaused(true);
    const ICamera& map = *m_SavedMapCamera;

    GFXVector3 eye;
    GFXVector3 forward;
    map.GetEye(&eye);
    map.GetForward(&forward);
    m_Camera.SetFreeMode(true);
    m_Camera.SetFreePose(eye, GFXVec3Normalize(forward));
    const GFXViewport& viewport = m_SceneControl->GetViewport();
    m_Camera.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height, CLOSE_UP_NEAR_PLANE,
                         CLOSE_UP_FAR_PLANE);
    const float aspect =
        viewport.height != 0 ? float(viewport.width) / float(viewport.height) : map.GetAspectRatio();
    const float fieldOfView = map.GetFieldOfView();
    m_Camera.SetPerspective(fieldOfView, aspect, CLOSE_UP_NEAR_PLANE, CLOSE_UP_FAR_PLANE);
    m_Camera.SetZoomRange(CLOSE_UP_MIN_DISTANCE, map.GetZoomMax());
    m_Camera.SetZoom(map.GetZoom(), false);

    SmartPtr<CImprovement> hub;
    hub.Attach(m_City->GetCityHub());
    if (!hub) {
        return;
    }
    float height = 0.0f;
    SmartPtr<CSceneNode> graphic;
    graphic.Attach(hub->GetGraphic());
    if (graphic) {
        CBoundingBox box;
        graphic->GetBoundingBox(&box);
        height = box.GetMax().y - box.GetMin().y;
    }
    // A map object stands at (x, y) on the ground with its height in z;
    // the scene's ground is x, z with y up.
    const SVector3& where = hub->GetPosition();
    GFXVector3 position;
    GFXVector3 direction;
    ComputeCloseUpCamera(GFXVector3{where.x, where.z, where.y}, height, m_Camera.GetFieldOfView(),
                         CLOSE_UP_CITY_EXTRA_DISTANCE, &position, &direction);
    m_Camera.SetFreePose(position, direction);
}

void CCityDetailsWnd::RestoreMapCamera()
{
    if (m_SceneControl != nullptr && m_SceneControl->IsSceneShared()) {
        m_SceneControl->ClearScene(false);
    }
    if (m_SavedMapCamera == nullptr) {
        return;
    }
    CMainMapViewWindow* view = CurrentMainMapView;
    CScene* scene = view != nullptr ? view->GetScene() : nullptr;
    if (scene != nullptr && scene->GetCamera() == &m_Camera) {
        scene->SetCamera(m_SavedMapCamera);
    }
    m_SavedMapCamera = nullptr;
}
