#include "engine/CutSceneCamera.h"

#include "engine/Camera.h"
#include "engine/CutScene.h"
#include "engine/GUI/SceneViewWindow.h"
#include "engine/Renderer/GFXViewMath.h"

#include <new>

namespace
{
constexpr float HALF_PI = 1.5707964f;
} // namespace

CCutSceneCamera::CCutSceneCamera() = default;

CCutSceneCamera::~CCutSceneCamera() = default;

HRESULT CCutSceneCamera::CreateCamera()
{
    if (m_CutScene == nullptr) {
        return E_FAIL;
    }
    m_Camera.reset();
    std::unique_ptr<CCamera> camera(new (std::nothrow) CCamera(true));
    if (camera) {
        GFXRect rect;
        if (const CSceneViewWindow* window = m_CutScene->GetSceneViewWindow()) {
            rect = window->GetWindowRect();
        }
        // A rectangle reaching left of or above the screen keeps its size
        // from its own edges; a negative corner is no place for a viewport.
        const int32_t width = rect.right - rect.left;
        const int32_t height = rect.bottom - rect.top;
        camera->SetViewport(uint32_t(rect.left > 0 ? rect.left : 0), uint32_t(rect.top > 0 ? rect.top : 0),
                            uint32_t(width > 0 ? width : 0), uint32_t(height > 0 ? height : 0), m_NearPlane,
                            m_FarPlane);
        camera->SetRotation(HALF_PI, -HALF_PI);
        camera->SetYUp(true);
        camera->SetFreeMode(true);
        const GFXVector3 position{m_Position.x, m_Position.y, m_Position.z};
        const GFXVector3 lookAt{m_LookAt.x, m_LookAt.y, m_LookAt.z};
        // The direction keeps its length: the camera's target is then the
        // look-at point, and what measures the camera's distance to its
        // target (the distance fog of the game's batches, zoom scaling)
        // measures the scene's and not one unit.
        camera->SetFreePose(position, GFXVec3Subtract(lookAt, position));
        camera->SetFieldOfView(m_FieldOfView);
    }
    m_CutScene = nullptr;
    m_Camera = std::move(camera);
    return S_OK;
}
