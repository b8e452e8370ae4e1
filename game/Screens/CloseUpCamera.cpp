#include "game/Screens/CloseUpCamera.h"

#include "engine/BasicGameObject.h"
#include "engine/BoundingBox.h"
#include "engine/Camera.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "game/DrawNodeRenderModes.h"
#include "game/MainMapDrawManagerNode.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/UnitSceneViewWindow.h"

#include <algorithm>
#include <cmath>

namespace
{
// The angles as single-precision radians, so that both screens place the
// camera on the very same float values.
constexpr float ELEVATION_OF_REACH = 0.942477822303772f;   // 54 degrees
constexpr float BEARING = 2.356194496154785f;              // 135 degrees
constexpr float ELEVATION = 0.6283185482025146f;           // 36 degrees
constexpr float AIM_HEIGHT_SHARE = 0.7f;

// A subject without art (no graphic, or an empty bounding box) is seen as
// if it stood this high: the camera neither sits on the ground nor aims
// at it.
float CloseUpSubjectHeight(float height)
{
    return height > 0.0f ? height : CLOSE_UP_DEFAULT_HEIGHT;
}
} // namespace

void ComputeCloseUpCamera(const GFXVector3& subjectPosition, float height, float fieldOfView, float extraDistance,
                          GFXVector3* outPosition, GFXVector3* outDirection)
{
    const float d = AIM_HEIGHT_SHARE * CloseUpSubjectHeight(height);
    const float halfTan = std::tan(fieldOfView * 0.5f);
    // A zero field of view would put the camera at infinity: take the
    // subject's own reach only.
    const float reach = halfTan != 0.0f ? d * std::sin(ELEVATION_OF_REACH) / halfTan : 0.0f;
    // Never nearer than the camera's distance range allows: a small subject
    // would otherwise be seen from inside it.
    const float r = std::max(d * std::cos(ELEVATION_OF_REACH) + reach + extraDistance, CLOSE_UP_MIN_DISTANCE);

    GFXVector3 position;
    position.x = subjectPosition.x + std::sin(BEARING) * r * std::cos(ELEVATION);
    position.y = d + r * std::sin(ELEVATION);
    position.z = subjectPosition.z + std::cos(BEARING) * r * std::cos(ELEVATION);

    GFXVector3 direction;
    direction.x = subjectPosition.x - position.x;
    direction.y = d - position.y;
    direction.z = subjectPosition.z - position.z;
    const float length =
        std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (length > 0.0f) {
        direction.x /= length;
        direction.y /= length;
        direction.z /= length;
    }
    if (outPosition != nullptr) {
        *outPosition = position;
    }
    if (outDirection != nullptr) {
        *outDirection = direction;
    }
}

CDXSASDrawManagerNode* CreateWorldMapCloseUpDrawNode(CDrawManagerNode* /*parent*/, CDXSASEngine* engine)
{
    return CreateMainMapDrawManagerNode(nullptr, engine, RENDER_MODE_SCENE);
}

void FillWorldMapCloseUpDrawNode(CDXSASDrawManagerNode* node, CScene* scene)
{
    auto* mapNode = dynamic_cast<CMainMapDrawManagerNode*>(node);
    if (mapNode == nullptr || scene == nullptr) {
        return;
    }
    mapNode->SetScene(scene);
    scene->UpdateFrustum();
    FillMainMapDrawManagerNode(mapNode, scene, scene->GetFrustum());
}

ICamera* SetUpWorldMapCloseUp(CUnitSceneViewWindow* control, CCamera& camera, CBasicGameObject* subject,
                              float extraDistance, ICamera* savedMapCamera)
{
    CMainMapViewWindow* view = CurrentMainMapView;
    CScene* scene = view != nullptr ? view->GetScene() : nullptr;
    ICamera* current = scene != nullptr ? scene->GetCamera() : nullptr;
    if (control == nullptr || subject == nullptr || current == nullptr) {
        return savedMapCamera;
    }
    // Set up twice without an end between (a refresh), the map's own
    // camera stays the one saved.
    ICamera* map = current != &camera ? current : savedMapCamera;
    if (map == nullptr) {
        return savedMapCamera;
    }
    // The close-up's camera goes in first: the control fits the scene's
    // active camera to its own rectangle, depth range and pitch range as it
    // takes the scene, and the map's camera must stay as the map set it.
    scene->SetCamera(&camera);
    control->SetScene(scene, nullptr, nullptr, &CreateWorldMapCloseUpDrawNode, &FillWorldMapCloseUpDrawNode);
    // The map's scene moves on with the screen's ticks; the control must not
    // run it a second time.
    control->SetPaused(true);

    GFXVector3 eye;
    GFXVector3 forward;
    map->GetEye(&eye);
    map->GetForward(&forward);
    camera.SetFreeMode(true);
    camera.SetFreePose(eye, GFXVec3Normalize(forward));
    const GFXViewport& viewport = control->GetViewport();
    camera.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height, CLOSE_UP_NEAR_PLANE,
                       CLOSE_UP_FAR_PLANE);
    const float aspect =
        viewport.height != 0 ? float(viewport.width) / float(viewport.height) : map->GetAspectRatio();
    const float fieldOfView = map->GetFieldOfView();
    camera.SetPerspective(fieldOfView, aspect, CLOSE_UP_NEAR_PLANE, CLOSE_UP_FAR_PLANE);
    camera.SetZoomRange(CLOSE_UP_MIN_DISTANCE, map->GetZoomMax());
    camera.SetZoom(map->GetZoom(), false);

    float subjectHeight = 0.0f;
    SmartPtr<CSceneNode> graphic;
    graphic.Attach(subject->GetGraphic());
    if (graphic) {
        CBoundingBox box;
        graphic->GetBoundingBox(&box);
        subjectHeight = box.GetMax().y - box.GetMin().y;
    }
    // A map object stands at (x, y) on the ground with its height in z;
    // the scene's ground is x, z with y up.
    const SVector3& where = subject->GetPosition();
    GFXVector3 position;
    GFXVector3 direction;
    ComputeCloseUpCamera(GFXVector3{where.x, where.z, where.y}, subjectHeight, fieldOfView, extraDistance,
                         &position, &direction);
    // A free camera's target is its position plus its direction, and the
    // distance fog scales with the eye's distance to the target: the
    // direction reaches the aimed point, so the fog lies as far beyond the
    // subject as the map's lies beyond its target.
    const float aimX = where.x - position.x;
    const float aimY = AIM_HEIGHT_SHARE * CloseUpSubjectHeight(subjectHeight) - position.y;
    const float aimZ = where.y - position.z;
    const float reach = std::sqrt(aimX * aimX + aimY * aimY + aimZ * aimZ);
    camera.SetFreePose(position, reach > 0.0f ? GFXVec3Scale(direction, reach) : direction);
    return map;
}

void EndWorldMapCloseUp(CUnitSceneViewWindow* control, const CCamera& camera, ICamera* savedMapCamera)
{
    if (control != nullptr && control->IsSceneShared()) {
        control->ClearScene(false);
    }
    CMainMapViewWindow* view = CurrentMainMapView;
    CScene* scene = view != nullptr ? view->GetScene() : nullptr;
    if (scene != nullptr && savedMapCamera != nullptr && scene->GetCamera() == &camera) {
        scene->SetCamera(savedMapCamera);
    }
}
