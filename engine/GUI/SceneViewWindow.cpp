/*
 * Runs processes beside the base view's scene, finds nodes under the mouse with a camera ray, and
 * holds the cut scene attached to the window. The scene and the process manager may each be its
 * own or shared, and that decides what is emptied, deleted or merely forgotten. A change of scene
 * follows a fixed order: cut scene, held node and processes leave while the old scene is still in
 * place, then the new ones come in. Picking goes from a screen point to a ray, to the nodes hit,
 * to the one that stands highest.
 */
#include "engine/GUI/SceneViewWindow.h"

#include "engine/Core/ProcessManager.h"
#include "engine/CutScene.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/ICamera.h"
#include "engine/IEffectRenderer.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"

#include <new>
#include <utility>

CSceneViewWindow::CSceneViewWindow(MWin* parent) : CModelViewWindow(parent)
{
    SetName("SceneViewWnd");
    m_Processes = new (std::nothrow) CProcessManager();
}

CSceneViewWindow::~CSceneViewWindow()
{
    // The cut scene goes first, while its cameras can still be taken out of a living scene. With
    // the process manager dropped next, ClearScene finds a null pointer and only empties the
    // nodes. A shared scene is left alone: ClearScene would answer it by building a new scene and
    // manager in a window that is going away.
    LetGoOfCutScene();
    DropProcessManager();
    if (!IsSceneShared()) {
        ClearScene(false);
    }
    m_HeldNode.Reset();
}

void CSceneViewWindow::ReleaseWindowScene()
{
    // Must come before the base call: the cameras are removed through GetScene, which has to
    // return the old scene still.
    LetGoOfCutScene();
    CModelViewWindow::ReleaseWindowScene();
}

void CSceneViewWindow::SetScene(CScene* scene, CSceneNode* heldNode, CProcessManager* processes,
                                ModelViewDrawNodeFactory factory, ModelViewDrawNodeFiller filler)
{
    // Held first: the node given may be the one held now.
    SmartPtr<CSceneNode> held(heldNode);
    // These three steps still work on the old scene, so they must stay ahead of UseScene.
    LetGoOfCutScene();
    m_HeldNode.Reset();
    DropProcessManager();
    UseScene(scene, scene != nullptr);
    m_HeldNode = held;
    if (processes != nullptr) {
        m_Processes = processes;
        m_SharedProcesses = true;
    } else {
        m_Processes = new (std::nothrow) CProcessManager();
        m_SharedProcesses = false;
    }
    // A filler given without a factory is ignored.
    if (factory != nullptr) {
        SetDrawNodeFactory(factory);
        if (filler != nullptr) {
            SetDrawNodeFiller(filler);
        }
    }
}

void CSceneViewWindow::ClearScene(bool keepHeldNode)
{
    // The nodes of a shared scene are another owner's, so the window stops sharing instead of
    // removing them. The held node is dropped on this path even when keepHeldNode is true.
    if (IsSceneShared()) {
        SetScene(nullptr, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    CScene* scene = GetScene();
    CSceneNode* root = scene != nullptr ? scene->GetRoot() : nullptr;
    if (root != nullptr) {
        // Kept through the removals by a reference of its own.
        SmartPtr<CSceneNode> held(keepHeldNode ? m_HeldNode.Get() : nullptr);
        // Child 0 is taken until none is left, because each removal shifts the rest.
        // RemoveSceneNode is virtual: an override has to detach the node from the root, or this
        // loop never ends.
        while (root->GetChildCount() > 0) {
            RemoveSceneNode(root->GetChild(0));
        }
        if (held) {
            scene->AddNode(held.Get());
        }
    }
    if (m_Processes != nullptr) {
        m_Processes->RemoveAll(1);
    }
    if (m_ClearsEffectsOnReset) {
        if (IEffectRenderer* effects = GetEffectRenderer()) {
            effects->ClearRenderSets();
        }
    }
}

HRESULT CSceneViewWindow::AddSceneNode(CSceneNode* node, CSceneNode* under)
{
    CScene* scene = GetScene();
    CSceneNode* root = scene != nullptr ? scene->GetRoot() : nullptr;
    if (node == nullptr || root == nullptr) {
        return E_FAIL;
    }
    HRESULT hr = S_OK;
    if (under == nullptr) {
        hr = root->AddChild(node);
    } else {
        // The search goes by name, not by pointer. When the tree already holds a node of that
        // name, `under` is not added, yet the new node still goes below the `under` that was
        // passed in.
        if (root->FindNodeByName(under->GetName()) == nullptr) {
            root->AddChild(under);
        }
        hr = under->AddChild(node);
    }
    // A node added after the foreground would draw over it.
    if (SUCCEEDED(hr) && GetForegroundNode() != nullptr) {
        RestackBackdrops();
    }
    return hr;
}

HRESULT CSceneViewWindow::RemoveSceneNode(CSceneNode* node)
{
    if (node == nullptr) {
        return E_INVALIDARG;
    }
    if (CSceneNode* parent = node->GetParent()) {
        parent->RemoveChild(node);
    }
    return S_OK;
}

bool CSceneViewWindow::GetPickRay(int32_t x, int32_t y, GFXVector3* origin, GFXVector3* direction) const
{
    const ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return false;
    }
    // The camera's rays start at its viewport's corner.
    const GFXViewport& viewport = GetViewport();
    // With the viewport's corner at 200, 100, the screen point 350, 160 reaches the camera as 150,
    // 60.
    return SUCCEEDED(camera->GetPickRay(x - int32_t(viewport.x), y - int32_t(viewport.y), origin, direction));
}

bool CSceneViewWindow::PickNodes(int32_t x, int32_t y, std::vector<CSceneNode*>& nodes)
{
    GFXVector3 origin;
    GFXVector3 direction;
    // The ray is only built once there is a scene, and a missing camera ends the pick here too.
    // The pictures and hidden nodes are still among the hits; PickNodeWithPoint sorts them out.
    if (GetScene() == nullptr || !GetPickRay(x, y, &origin, &direction)) {
        return false;
    }
    return GetScene()->PickNodes(origin, direction, nodes) > 0;
}

CSceneNode* CSceneViewWindow::PickNodeAt(int32_t x, int32_t y)
{
    return PickNodeWithPoint(x, y, nullptr);
}

// The winner is the node whose own origin stands highest, not the one nearest to the camera or the
// one hit at the highest point. PickNodeAt comes here with a null point, which skips the search
// for the exact crossing.
CSceneNode* CSceneViewWindow::PickNodeWithPoint(int32_t x, int32_t y, GFXVector3* point)
{
    std::vector<CSceneNode*> hits;
    if (!PickNodes(x, y, hits)) {
        return nullptr;
    }
    const ICamera* camera = GetCamera();
    const bool yUp = camera != nullptr && camera->IsYUp();
    CSceneNode* best = nullptr;
    float bestHeight = 0.0f;
    for (CSceneNode* node : hits) {
        // The pictures cover the whole view and sit at the camera: they
        // would win every pick.
        if (node == GetBackgroundNode() || node == GetForegroundNode() || node->IsHidden()) {
            continue;
        }
        GFXMatrix world;
        node->GetWorldMatrix(&world);
        // Elements 13 and 14 are the y and z of the matrix's translation. The comparison below is
        // strict, so of the heights 2, 5 and 5 the first 5 wins.
        const float height = yUp ? world.m[13] : world.m[14];
        if (best == nullptr || height > bestHeight) {
            best = node;
            bestHeight = height;
        }
    }
    if (best == nullptr) {
        return nullptr;
    }
    if (point != nullptr) {
        GFXVector3 origin;
        GFXVector3 direction;
        std::vector<GFXVector3> points;
        if (GetPickRay(x, y, &origin, &direction) && GetScene()->IntersectNode(origin, direction, best, points)) {
            // The nearest of the box's crossings is where the ray meets it.
            float nearest = 0.0f;
            for (size_t i = 0; i < points.size(); ++i) {
                const GFXVector3 offset = GFXVec3Subtract(points[i], origin);
                // Squared distances order the points just as well and save the root: crossings 10
                // and 14 away compare as 100 and 196, and the first is kept.
                const float distance = GFXVec3Dot(offset, offset);
                if (i == 0 || distance < nearest) {
                    nearest = distance;
                    *point = points[i];
                }
            }
        }
    }
    // The hits are borrowed, so the caller's reference is taken here; the caller has to release
    // it.
    best->AddRef();
    return best;
}

intptr_t CSceneViewWindow::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    switch (GetMWinCode(message)) {
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
    case MWIN_DRAG_DROP:
        return NotifyOwner(this, message, param, data);
    case MWIN_DRAG_START: {
        const intptr_t result = NotifyOwner(this, message, param, data);
        // The view's own drag of the camera: nothing else starts one.
        return GetMouseCaptureWindow() == this ? 1 : result;
    }
    default:
        return CModelViewWindow::HandleMessage(window, message, param, data);
    }
}

void CSceneViewWindow::KeepCutScene(CCutScene* cutScene)
{
    // Handing in the cut scene already held must change nothing; going on would strip its cameras
    // from the scene and make it forget this window.
    if (cutScene == m_CutScene.Get()) {
        return;
    }
    // Held before the old one goes: letting go of it may drop the last
    // reference of a cut scene that handed itself in.
    SmartPtr<CCutScene> next(cutScene);
    LetGoOfCutScene();
    m_CutScene = next;
}

void CSceneViewWindow::AdvanceScene(uint32_t elapsedMs)
{
    // The test asks whether the scene is shared, not the manager: a shared manager beside an own
    // scene is still updated here.
    if (m_Processes != nullptr && !IsSceneShared() && !IsPaused()) {
        m_Processes->Update(elapsedMs);
    }
    CModelViewWindow::AdvanceScene(elapsedMs);
}

void CSceneViewWindow::LetGoOfCutScene()
{
    if (!m_CutScene) {
        return;
    }
    // The cut scene owns its cameras: the scene only forgets them.
    if (GetScene() != nullptr) {
        // This empties the scene's whole camera list, which is why it is reached only when a cut
        // scene is attached.
        GetScene()->RemoveAllCameras();
    }
    // The member gives up its reference before the cut scene is told, so a call back into
    // KeepCutScene(nullptr) finds nothing left to do. The local reference keeps the cut scene
    // alive until its own call has returned.
    SmartPtr<CCutScene> old(std::move(m_CutScene));
    old->ForgetSceneViewWindow(this);
}

void CSceneViewWindow::DropProcessManager()
{
    if (m_Processes != nullptr && !m_SharedProcesses) {
        m_Processes->RemoveAll(1);
        delete m_Processes;
    }
    // Pointer and flag are reset together, so a manager made later is not taken for a shared one.
    m_Processes = nullptr;
    m_SharedProcesses = false;
}
