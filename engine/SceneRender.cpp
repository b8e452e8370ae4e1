// The scene's drawing: the frame's bracket, the culled walk of the tree and
// the deferred nodes drawn back to front after it.

#include "engine/Scene.h"

#include "engine/ICamera.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/SceneNode.h"

#include <algorithm>
#include <utility>

namespace
{
// The renderer with a reference for the caller; null without one.
IRenderer* TakeRenderer()
{
    CDrawManager* drawManager = GetDrawManager();
    return drawManager != nullptr ? drawManager->GetRenderer() : nullptr;
}

bool AppliesToDevice(const CRenderStateManager* states)
{
    return states != nullptr && states->GetRenderer() != nullptr;
}
} // namespace

HRESULT CScene::BeginRender()
{
    m_SortDeferred = 0;
    m_Counts.drawn = 0;
    m_Counts.renderCulled = 0;
    m_Counts.deferred = 0;
    HRESULT result = S_OK;
    CDrawManager* drawManager = GetDrawManager();
    if ((m_Flags & FLAG_CLEAR) != 0) {
        result = drawManager != nullptr ? drawManager->Clear(m_ClearColor[0], m_ClearColor[1], m_ClearColor[2],
                                                             m_ClearColor[3], 1.0f, 0, true, true, false)
                                        : E_FAIL;
    }
    ICamera* renderCamera = GetRenderCamera();
    const GFXMatrix* view = nullptr;
    const GFXMatrix* projection = nullptr;
    if (renderCamera != nullptr) {
        renderCamera->CommitView(true);
        view = renderCamera->GetMatrix(CAMERA_MATRIX_VIEW);
        projection = renderCamera->GetMatrix(CAMERA_MATRIX_PROJECTION);
    }
    if (view != nullptr && projection != nullptr) {
        m_RenderFrustum.Build(*view, *projection);
    } else {
        m_RenderFrustum = m_Frustum;
    }
    SmartPtr<IRenderer> renderer;
    renderer.Attach(TakeRenderer());
    if (!renderer) {
        return E_FAIL;
    }
    CRenderStateManager* states = GetRenderStateManager();
    m_PushedFrameStates = false;
    if (renderCamera != nullptr && states != nullptr) {
        const bool apply = AppliesToDevice(states);
        states->PushWorldMatrix(nullptr, apply);
        states->PushRenderState(GFXRS_ZWRITEENABLE, 1);
        if (view != nullptr && projection != nullptr) {
            states->SetViewProjection(*view, *projection);
        }
        m_PushedFrameStates = true;
    }
    if ((m_Flags & FLAG_BEGIN_SCENE) != 0) {
        result = renderer->BeginScene();
    }
    return result;
}

HRESULT CScene::EndRender()
{
    SmartPtr<IRenderer> renderer;
    renderer.Attach(TakeRenderer());
    if (!renderer) {
        return E_FAIL;
    }
    HRESULT result = S_OK;
    if ((m_Flags & FLAG_BEGIN_SCENE) != 0) {
        result = renderer->EndScene();
    }
    // Only what BeginRender pushed: a frame begun without a camera pushed
    // nothing, and popping then would take the states of whoever drew
    // around the scene.
    CRenderStateManager* states = GetRenderStateManager();
    if (m_PushedFrameStates && states != nullptr) {
        states->PopRenderState(GFXRS_ZWRITEENABLE);
        states->PopWorldMatrix(AppliesToDevice(states));
    }
    m_PushedFrameStates = false;
    return result;
}

HRESULT CScene::Render()
{
    const HRESULT begun = BeginRender();
    if (FAILED(begun)) {
        return begun;
    }
    if (m_Root != nullptr) {
        RenderWalk(m_Root, GFXMatrix());
    }
    if (m_SortDeferred != 0) {
        SortDeferredNodes();
    }
    RenderDeferredNodes();
    RenderModelBatches();
    return EndRender();
}

HRESULT CScene::RenderWalk(CSceneNode* node, const GFXMatrix& parentWorld)
{
    if (node->IsHidden()) {
        return S_OK;
    }
    node->SetRenderPass(m_RenderPass);
    const GFXMatrix world = GFXMatrixMultiply(*node->GetLocalMatrix(nullptr), parentWorld);
    if (IsCulled(node, world, m_RenderFrustum)) {
        ++m_Counts.renderCulled;
        return S_OK;
    }
    HRESULT result = node->PreRender(this);
    if (FAILED(result)) {
        return result;
    }
    if (node->IsDeferredRender()) {
        AddDeferredNode(node);
    } else {
        ++m_Counts.drawn;
        result = node->Render(this);
        if (FAILED(result)) {
            node->PostRender(this);
            return result;
        }
    }
    // A child that cannot draw yet (its resources still loading, a device
    // call refused) keeps its own subtree back, not its siblings': the
    // first failure is still the walk's result.
    HRESULT childFailure = S_OK;
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        CSceneNode* child = node->GetChild(i);
        if (child == nullptr || child->IsHidden()) {
            continue;
        }
        const HRESULT walked = RenderWalk(child, world);
        if (FAILED(walked) && SUCCEEDED(childFailure)) {
            childFailure = walked;
        }
    }
    const HRESULT posted = node->PostRender(this);
    return FAILED(childFailure) ? childFailure : posted;
}

void CScene::AddDeferredNode(CSceneNode* node)
{
    if (node != nullptr) {
        m_DeferredNodes.push_back(node);
    }
}

void CScene::SortDeferredNodes()
{
    // The view being drawn: with the graphics thread the game moves the
    // camera meanwhile, and only its render copy holds this frame's view.
    const ICamera* camera = GetRenderCamera();
    if (camera == nullptr) {
        return;
    }
    GFXVector3 eye;
    GFXVector3 target;
    camera->GetEye(&eye);
    camera->GetTarget(&target);
    const GFXVector3 direction = {target.x - eye.x, target.y - eye.y, target.z - eye.z};
    const float lengthSquared = direction.x * direction.x + direction.y * direction.y + direction.z * direction.z;
    // An eye on its target has no view direction: every key would divide by 0.
    if (lengthSquared <= 0.0f) {
        return;
    }
    std::vector<std::pair<float, CSceneNode*>> keyed;
    keyed.reserve(m_DeferredNodes.size());
    for (CSceneNode* node : m_DeferredNodes) {
        GFXMatrix world;
        node->GetWorldMatrix(&world);
        const float dx = world.m[12] - eye.x;
        const float dy = world.m[13] - eye.y;
        const float dz = world.m[14] - eye.z;
        keyed.emplace_back((dx * direction.x + dy * direction.y + dz * direction.z) / lengthSquared, node);
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) {
        m_DeferredNodes[i] = keyed[i].second;
    }
}

void CScene::RenderDeferredNodes()
{
    if (m_DeferredNodes.empty()) {
        return;
    }
    CRenderStateManager* states = GetRenderStateManager();
    const bool apply = AppliesToDevice(states);
    if (apply) {
        states->PushRenderState(GFXRS_ZWRITEENABLE, 0);
        states->PushRenderState(GFXRS_ALPHABLENDENABLE, 1);
    }
    // From the end: after a sort the farthest node is drawn first.
    while (!m_DeferredNodes.empty()) {
        CSceneNode* node = m_DeferredNodes.back();
        GFXMatrix world;
        node->GetWorldMatrix(&world);
        if (states != nullptr) {
            states->PushWorldMatrix(&world, apply);
        }
        ++m_Counts.deferred;
        node->Render(this);
        if (states != nullptr) {
            states->PopWorldMatrix(apply);
        }
        m_DeferredNodes.pop_back();
    }
    if (apply) {
        states->PopRenderState(GFXRS_ALPHABLENDENABLE);
        states->PopRenderState(GFXRS_ZWRITEENABLE);
    }
}
