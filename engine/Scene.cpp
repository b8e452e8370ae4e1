#include "engine/Scene.h"

#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/Camera.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerTask.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNode.h"

#include <algorithm>
#include <new>

namespace
{
// Deletes a camera on the thread that draws, between two frames: the
// graphics thread may be reading the camera it last saw while the game
// thread lets the scene's cameras go.
class CDeleteCameraTask final : public CDrawManagerTask
{
public:
    explicit CDeleteCameraTask(ICamera* camera) : m_Camera(camera) {}
    // A task dropped unrun (shut-down) still deletes its camera.
    ~CDeleteCameraTask() override { delete m_Camera; }

    const char* GetTaskName() const override { return "CDeleteCameraTask"; }
    bool PerformTask() override
    {
        delete m_Camera;
        m_Camera = nullptr;
        return true;
    }

private:
    ICamera* m_Camera;
};

void DeleteCameraAfterFrame(ICamera* camera)
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr || !drawManager->IsGraphicsThreadEnabled()) {
        delete camera;
        return;
    }
    CDrawManagerTask* task = new (std::nothrow) CDeleteCameraTask(camera);
    if (task == nullptr) {
        // Without the task the camera is kept rather than freed under a draw.
        EchoDebugMessage("WARNING: CScene: a camera could not be handed to the graphics thread; it is kept");
        return;
    }
    task->AddRef();
    drawManager->AddTask(task);
    task->Release();
}
} // namespace

CScene::CScene()
{
    m_Root = new (std::nothrow) CSceneNode();
    if (m_Root != nullptr) {
        m_Root->AddRef();
        m_Root->SetName("Root");
    }
    // The scene's own camera draws through a render copy, so that the game
    // can move it while the graphics thread draws the last frame's view.
    if (ICamera* camera = new (std::nothrow) CCamera(true)) {
        m_Cameras.push_back(camera);
        m_Camera = camera;
        m_OwnCamera = camera;
    }
    // The nodes and batches ask both for their device objects and states.
    {
        CResourceManagerRef made;
    }
    GetRenderStateManager();
    if (CDrawManager* drawManager = GetDrawManager()) {
        if (drawManager->IsGraphicsThreadEnabled()) {
            m_BatchLock = std::make_unique<CRecursiveLock>();
        }
        drawManager->RegisterScene(this);
        m_Registered = true;
    }
}

CScene::~CScene()
{
    // Out of the draw manager's walks before anything of the scene goes.
    if (m_Registered) {
        if (CDrawManager* drawManager = GetDrawManager()) {
            drawManager->UnregisterScene(this);
        }
    }
    DeleteCameras();
    {
        // A batch that another owner keeps outlives the scene: it must not
        // reach back into it.
        CRecursiveLockGuard hold(m_BatchLock.get());
        for (ISceneNodeBatch* batch : m_Batches) {
            if (batch != nullptr) {
                batch->ForgetScene(this);
            }
        }
    }
    RemoveAllModelBatches();
    if (m_Root != nullptr) {
        m_Root->RemoveAllChildren();
    }
    ReleaseRoot();
}

HRESULT CScene::Update(float seconds)
{
    m_Counts.updated = 0;
    m_Counts.updateCulled = 0;
    ICamera* camera = m_Camera.load();
    if (camera != nullptr) {
        camera->Update(seconds);
    }
    for (SLODCalculator& lod : m_LODCalculators) {
        if (camera == nullptr) {
            break;
        }
        const float fraction = camera->GetZoomFraction();
        if (lod.threshold > fraction) {
            if (lod.value > 0.0f) {
                lod.value = std::max(0.0f, lod.value - 2.0f * seconds);
            }
        } else if (lod.value < 1.0f) {
            lod.value = std::min(1.0f, lod.value + 2.0f * seconds);
        }
    }
    if (m_BatchesEnabled != 0) {
        CRecursiveLockGuard hold(m_BatchLock.get());
        for (size_t i = 0; i < m_Batches.size();) {
            ISceneNodeBatch* batch = m_Batches[i];
            if (batch == nullptr) {
                ++i;
                continue;
            }
            // Held by the scene and its one registrar only: nobody makes
            // instances for it any more, so it leaves the scene.
            if (batch->GetRefCount() == 2) {
                // It keeps the scene: an overflow batch leaves this way and
                // goes on taking instances, drawn through its chain.
                m_Batches.erase(m_Batches.begin() + std::ptrdiff_t(i));
                batch->Release();
                continue;
            }
            const HRESULT ticked = batch->Tick(seconds);
            if (FAILED(ticked)) {
                return ticked;
            }
            ++i;
        }
    }
    m_FrameTime = seconds;
    m_TotalTime += seconds;
    if (m_CullingDisabled == 0) {
        UpdateFrustum();
    }
    if (m_Root == nullptr) {
        return S_OK;
    }
    return UpdateWalk(m_Root, GFXMatrix(), seconds, m_CullingDisabled != 0 ? nullptr : &m_Frustum);
}

bool CScene::IsCulled(CSceneNode* node, const GFXMatrix& world, const CFrustum& frustum)
{
    const CBoundingBox* combined = node->GetBoundingBox(nullptr);
    if (combined->IsEmpty()) {
        return false;
    }
    // The extent alone: a copy of the whole box would take and drop a
    // reference on each of its debug lines' objects, for every node walked.
    CBoundingBox box;
    box.InitFromMinMax(combined->GetMin(), combined->GetMax());
    box.Transform(&world);
    return frustum.IsBoundingBoxOutsideFrustum(box);
}

HRESULT CScene::UpdateWalk(CSceneNode* node, const GFXMatrix& parentWorld, float seconds, const CFrustum* frustum)
{
    if (node == nullptr) {
        return E_POINTER;
    }
    if (node->IsHidden() && node->GetUpdateWhenHidden() == 0) {
        return S_OK;
    }
    const GFXMatrix world = GFXMatrixMultiply(*node->GetLocalMatrix(nullptr), parentWorld);
    if (frustum != nullptr && IsCulled(node, world, *frustum)) {
        ++m_Counts.updateCulled;
        return S_OK;
    }
    ++m_Counts.updated;
    HRESULT result = node->Update(seconds);
    if (SUCCEEDED(result)) {
        // The count is read again each time: an update may add or remove
        // children further on.
        for (int32_t i = 0; i < node->GetChildCount(); ++i) {
            result = UpdateWalk(node->GetChild(i), world, seconds, frustum);
        }
    }
    if (node->IsBoundsDirty()) {
        node->RecalculateBoundingBox();
    }
    return result;
}

bool CScene::NeedsUpdate() const
{
    return m_Root != nullptr && m_Root->NeedsUpdate(true);
}

HRESULT CScene::AddNode(CSceneNode* node)
{
    return m_Root != nullptr ? m_Root->AddChild(node) : E_FAIL;
}

HRESULT CScene::RemoveAllNodes()
{
    return m_Root != nullptr ? m_Root->RemoveAllChildren() : S_OK;
}

void CScene::ReleaseRoot()
{
    if (m_Root != nullptr) {
        CSceneNode* root = m_Root;
        m_Root = nullptr;
        root->Release();
    }
}

int32_t CScene::AddCamera(ICamera* camera)
{
    if (camera == nullptr) {
        return -1;
    }
    // Listed once: the scene deletes every listed camera at the end, and a
    // second entry would delete it again.
    const auto listed = std::find(m_Cameras.begin(), m_Cameras.end(), camera);
    if (listed != m_Cameras.end()) {
        return int32_t(listed - m_Cameras.begin());
    }
    m_Cameras.push_back(camera);
    return int32_t(m_Cameras.size()) - 1;
}

void CScene::RemoveAllCameras()
{
    // The cameras handed in stay their givers' to delete; the scene's own
    // camera has no other owner, so forgetting it would lose it.
    // The active camera is forgotten first, so the graphics thread's next
    // look finds none; the one it may still hold goes after its frame.
    m_Camera = nullptr;
    for (ICamera* camera : m_Cameras) {
        if (camera == m_OwnCamera) {
            DeleteCameraAfterFrame(camera);
        }
    }
    m_OwnCamera = nullptr;
    m_Cameras.clear();
}

void CScene::SetActiveCamera(int32_t index)
{
    if (index >= 0 && size_t(index) < m_Cameras.size() && m_Cameras[size_t(index)] != nullptr) {
        m_Camera = m_Cameras[size_t(index)];
    }
}

void CScene::SetCamera(ICamera* camera)
{
    if (camera != nullptr) {
        m_Camera = camera;
    }
}

ICamera* CScene::GetRenderCamera() const
{
    ICamera* camera = m_Camera.load();
    return camera != nullptr ? camera->GetRenderCamera() : nullptr;
}

float* CScene::ProjectToScreen(float out[2], const GFXVector3& point) const
{
    GFXVector2 screen;
    if (ICamera* camera = m_Camera.load()) {
        camera->Project(&screen, point);
    }
    out[0] = screen.x;
    out[1] = screen.y;
    return out;
}

void CScene::SetClearColor(float red, float green, float blue, float alpha)
{
    m_ClearColor[0] = red;
    m_ClearColor[1] = green;
    m_ClearColor[2] = blue;
    m_ClearColor[3] = alpha;
}

float* CScene::GetClearColor(float out[4]) const
{
    std::copy(m_ClearColor, m_ClearColor + 4, out);
    return out;
}

void CScene::UpdateFrustum()
{
    ICamera* camera = m_Camera.load();
    if (camera == nullptr) {
        return;
    }
    const GFXMatrix* view = camera->GetMatrix(CAMERA_MATRIX_VIEW);
    const GFXMatrix* projection = camera->GetMatrix(CAMERA_MATRIX_PROJECTION);
    if (view != nullptr && projection != nullptr) {
        m_Frustum.Build(*view, *projection);
    }
}

void CScene::SetLODCalculatorCount(int32_t count)
{
    m_LODCalculators.clear();
    if (count <= 0) {
        return;
    }
    // A count read from a view's settings could be anything: a failed
    // allocation leaves the scene without fades rather than ending the game.
    try {
        m_LODCalculators.resize(size_t(count));
    } catch (const std::bad_alloc&) {
        m_LODCalculators.clear();
        EchoDebugMessage("ERROR: Scene failed to allocate LOD calculators: out of memory");
    }
}

void CScene::SetLODThreshold(int32_t index, float threshold)
{
    if (index >= 0 && size_t(index) < m_LODCalculators.size()) {
        m_LODCalculators[size_t(index)].threshold = threshold;
    }
}

void CScene::SetLODValue(int32_t index, float value)
{
    if (index >= 0 && size_t(index) < m_LODCalculators.size()) {
        m_LODCalculators[size_t(index)].value = value;
    }
}

float CScene::GetLODThreshold(int32_t index) const
{
    return index >= 0 && size_t(index) < m_LODCalculators.size() ? m_LODCalculators[size_t(index)].threshold
                                                                 : 0.0f;
}

float CScene::GetLODValue(int32_t index) const
{
    return index >= 0 && size_t(index) < m_LODCalculators.size() ? m_LODCalculators[size_t(index)].value : 1.0f;
}

void CScene::DeleteCameras()
{
    for (ICamera* camera : m_Cameras) {
        delete camera;
    }
    m_Cameras.clear();
    m_Camera = nullptr;
    m_OwnCamera = nullptr;
}

CScene* CreateScene()
{
    return new (std::nothrow) CScene();
}
