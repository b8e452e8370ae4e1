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

#include <cmath>

namespace
{
// The angles as single-precision radians, so that both screens place the
// camera on the very same float values.
constexpr float ELEVATION_OF_REACH = 0.942477822303772f;   // 54 degrees
constexpr float BEARING = 2.356194496154785f;              // 135 degrees
constexpr float ELEVATION = 0.6283185482025146f;           // 36 degrees
constexpr float AIM_HEIGHT_SHARE = 0.7f;
} // namespace

void ComputeCloseUpCamera(const GFXVector3& subjectPosition, float height, float fieldOfView, float extraDistance,
                          GFXVector3* outPosition, GFXVector3* outDirection)
{
    const float d = AIM_HEIGHT_SHARE * height;
    const float halfTan = std::tan(fieldOfView * 0.5f);
    // A zero field of view would put the camera at infinity: take the
    // subject's own reach only.
    const float reach = halfTan != 0.0f ? d * std::sin(ELEVATION_OF_REACH) / halfTan : 0.0f;
    const float r = d * std::cos(ELEVATION_OF_REACH) + reach + extraDistance;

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
    control->SetScene(scene, nullptr, nullptr, &CreateWorldMapCloseUpDrawNode, &FillWorldMapCloseUpDrawNode);
    control->SetPaused(true);

    GFXVector3 eye;
    GFXVector3 forward;
    map->GetEye(&eye);
    map->GetForward(&forward);
    camera.SetFreeMode(true);
    camera.SetFreePose(eye, GFXVec3Normalize(forward));
    // A rectangle reaching left of or above the screen starts at 0, as the
    // control's own viewport does.
    const GFXRect rect = control->GetWindowRect();
    const int32_t left = rect.left > 0 ? rect.left : 0;
    const int32_t top = rect.top > 0 ? rect.top : 0;
    const uint32_t width = rect.right > left ? uint32_t(rect.right - left) : 0;
    const uint32_t height = rect.bottom > top ? uint32_t(rect.bottom - top) : 0;
    camera.SetViewport(uint32_t(left), uint32_t(top), width, height, CLOSE_UP_NEAR_PLANE, CLOSE_UP_FAR_PLANE);
    const float aspect = height != 0 ? float(width) / float(height) : map->GetAspectRatio();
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
    const SVector3& where = subject->GetPosition();
    GFXVector3 position;
    GFXVector3 direction;
    ComputeCloseUpCamera(GFXVector3{where.x, where.y, where.z}, subjectHeight, fieldOfView, extraDistance,
                         &position, &direction);
    camera.SetFreePose(position, direction);
    scene->SetCamera(&camera);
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
