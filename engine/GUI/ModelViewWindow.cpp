#include "engine/GUI/ModelViewWindow.h"

#include "engine/BackgroundNodeFactory.h"
#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/DrawManagerTask.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinNode.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/GUI/ViewEffectsNode.h"
#include "engine/IBackground.h"
#include "engine/ICamera.h"
#include "engine/IColoredNode.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

namespace
{
constexpr float VIEW_HALF_PI = 1.5707964f;
constexpr float VIEW_QUARTER_PI = 0.7853982f;
// The camera's first turn: a quarter turn down and five eighths round.
// Our camera's pitch grows as it looks down (pi/2 is straight down), so
// the downward 45 degrees is +pi/4.
constexpr float START_PITCH = VIEW_QUARTER_PI;
constexpr float START_YAW = 5.0f * VIEW_QUARTER_PI;
constexpr float VIEWPORT_NEAR = 10.0f;
constexpr float VIEWPORT_FAR = 2000.0f;
constexpr float MIN_PAN = 0.0001f;
// The farthest the camera backs off its target (the camera's own default).
constexpr float MAX_ZOOM = 1000.0f;
constexpr float BACKDROP_EXTENT = 999999.0f;
constexpr uint16_t SHIFT_BIT = 0x8000;

// The mouse position and drag state are one for all views: only one can
// hold the capture.
struct SViewDragState
{
    int32_t lastX = 0;
    int32_t lastY = 0;
    bool panning = false;
    bool rotating = false;
};
SViewDragState g_ViewDrag;

// Starts a view's effect engine on the graphics thread, where its device
// resources are made.
class CInitViewEngineTask : public CDrawManagerTask
{
public:
    CInitViewEngineTask(CDXSASEngine* engine, const GFXViewport& viewport) : m_Engine(engine), m_Viewport(viewport) {}

    const char* GetTaskName() const override { return "InitViewEngineTask"; }

    bool PerformTask() override
    {
        if (m_Engine && FAILED(m_Engine->Init(m_Viewport))) {
            EchoDebugMessage("ERROR: CMainMapViewWindow failed to initialize the DXSAS Engine");
        }
        return true;
    }

private:
    SmartPtr<CDXSASEngine> m_Engine;
    GFXViewport m_Viewport;
};

// Moves a started engine's viewport on the graphics thread, between the
// frames that draw with it; queued behind its start.
class CSetViewEngineViewportTask : public CDrawManagerTask
{
public:
    CSetViewEngineViewportTask(CDXSASEngine* engine, const GFXViewport& viewport)
        : m_Engine(engine), m_Viewport(viewport)
    {
    }

    const char* GetTaskName() const override { return "SetViewEngineViewportTask"; }

    bool PerformTask() override
    {
        if (m_Engine) {
            m_Engine->SetViewport(m_Viewport);
        }
        return true;
    }

private:
    SmartPtr<CDXSASEngine> m_Engine;
    GFXViewport m_Viewport;
};

bool SameViewport(const GFXViewport& a, const GFXViewport& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool SameViewportAndDepth(const GFXViewport& a, const GFXViewport& b)
{
    return SameViewport(a, b) && a.minZ == b.minZ && a.maxZ == b.maxZ;
}

// The window's rectangle as a viewport; a corner left of or above the
// screen starts it at 0 and keeps the size.
GFXViewport ViewportOf(const GFXRect& rect)
{
    GFXViewport viewport;
    viewport.x = uint32_t(std::max(rect.left, 0));
    viewport.y = uint32_t(std::max(rect.top, 0));
    viewport.width = uint32_t(std::max(rect.right - rect.left, 0));
    viewport.height = uint32_t(std::max(rect.bottom - rect.top, 0));
    viewport.minZ = 0.0f;
    viewport.maxZ = 1.0f;
    return viewport;
}
} // namespace

CModelViewWindow::CModelViewWindow(MWin* parent) : classEditFieldWin(parent)
{
    SetName("ModelView");
    UseScene(nullptr, false);
    // Changes by itself only through its scene, which the node tree asks.
    ClearFlags(FLAG_SELF_CHANGING);
    RegisterForUpdates();
    // No layout to wait for: the window may be shown at once.
    SetHasLayout(true);
    SetControlsReady(true);
}

CModelViewWindow::~CModelViewWindow()
{
    ReleaseWindowScene();
    FreeDrawnScenes(true);
    m_Engine.Reset();
}

ICamera* CModelViewWindow::GetCamera() const
{
    return m_Scene != nullptr ? m_Scene->GetCamera() : nullptr;
}

HRESULT CModelViewWindow::CreateWindowScene()
{
    if (m_Scene != nullptr) {
        return S_OK;
    }
    UseScene(nullptr, false);
    return m_Scene != nullptr ? S_OK : E_OUTOFMEMORY;
}

void CModelViewWindow::ReleaseWindowScene()
{
    DropBackdrop(m_Background);
    DropBackdrop(m_Foreground);
    DropBackdrop(m_Content);
    if (!m_SharedScene && m_Scene != nullptr) {
        RetireScene(m_Scene, m_EffectsNode);
    }
    m_EffectsNode.Reset();
    m_Scene = nullptr;
    m_SharedScene = false;
}

void CModelViewWindow::RetireScene(CScene* scene, SmartPtr<CSceneNode> effectsNode)
{
    if (GetDrawManager() == nullptr) {
        // Nothing draws without a draw manager.
        effectsNode.Reset();
        delete scene;
        return;
    }
    SRetiredScene retired;
    retired.scene = scene;
    retired.effectsNode = effectsNode;
    m_RetiredScenes.push_back(std::move(retired));
}

void CModelViewWindow::FreeDrawnScenes(bool force)
{
    const CDrawManager* drawManager = GetDrawManager();
    const uint32_t frames = drawManager != nullptr ? drawManager->GetFramesRendered() : 0;
    for (auto it = m_RetiredScenes.begin(); it != m_RetiredScenes.end();) {
        SRetiredScene& retired = *it;
        if (force || drawManager == nullptr || (retired.handedOver && frames - retired.framesAtHandOver >= 2)) {
            retired.effectsNode.Reset();
            delete retired.scene;
            it = m_RetiredScenes.erase(it);
            continue;
        }
        // A tree built since is handed over by now: the tree building
        // ends with it, before the next frame's ticks.
        if (retired.treeBuiltSince && !retired.handedOver) {
            retired.handedOver = true;
            retired.framesAtHandOver = frames;
        }
        ++it;
    }
}

void CModelViewWindow::UseScene(CScene* scene, bool shared)
{
    ReleaseWindowScene();
    if (shared && scene != nullptr) {
        m_Scene = scene;
        m_SharedScene = true;
    } else {
        m_Scene = CreateScene();
        if (m_Scene == nullptr) {
            EchoDebugMessage("ERROR: CModelViewWindow: the scene of window %s could not be made", GetName().c_str());
            return;
        }
        m_Scene->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        SetupCamera();
    }
    m_EffectsNode.Reset(new (std::nothrow) CViewEffectsNode(m_Scene));
    UpdateViewport();
}

void CModelViewWindow::SetupCamera()
{
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    camera->SetPitchRange(-VIEW_HALF_PI, VIEW_HALF_PI);
    camera->SetYUp(true);
    camera->SetTargetOffset(0.0f, 0.0f, 0.0f);
    camera->SetPerspective(camera->GetFieldOfView(), camera->GetAspectRatio(), m_Near, m_Far);
    // A zoom onto the target would put it inside the near plane (a wheel
    // notch with Shift is 1000): the camera stops at the near distance.
    camera->SetZoomLimits(m_Near, MAX_ZOOM);
    camera->AddRotation(START_PITCH, START_YAW, 0);
    camera->Update(0.0f);
}

void CModelViewWindow::SetNearFar(float nearDistance, float farDistance)
{
    m_Near = nearDistance;
    m_Far = farDistance;
    if (ICamera* camera = GetCamera()) {
        camera->SetPerspective(camera->GetFieldOfView(), camera->GetAspectRatio(), m_Near, m_Far);
        camera->SetZoomLimits(m_Near, MAX_ZOOM);
    }
}

void CModelViewWindow::PanByDrag(int32_t lastX, int32_t lastY, int32_t x, int32_t y)
{
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    GFXVector2 from;
    GFXVector2 to;
    GFXVector2 delta;
    if (SUCCEEDED(camera->PickGroundPoint2D(lastX, lastY, &from)) &&
        SUCCEEDED(camera->PickGroundPoint2D(x, y, &to))) {
        delta = GFXVector2{from.x - to.x, from.y - to.y};
    }
    // A view looking along the ground finds no ground under the points:
    // the projection along the view direction still gives a pan.
    if (std::fabs(delta.x) < MIN_PAN && std::fabs(delta.y) < MIN_PAN) {
        if (SUCCEEDED(camera->PickGroundPointOrtho(lastX, lastY, &from)) &&
            SUCCEEDED(camera->PickGroundPointOrtho(x, y, &to))) {
            delta = GFXVector2{from.x - to.x, from.y - to.y};
        }
    }
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    if (!(length >= MIN_PAN)) {
        return;
    }
    if (length > m_MaxPanStep) {
        const float scale = m_MaxPanStep / length;
        delta = GFXVector2{delta.x * scale, delta.y * scale};
    }
    // The ground target is the orbit's centre: panning it moves the orbit.
    camera->AddPan(delta.x, delta.y, true);
    CenterBackdrops();
}

void CModelViewWindow::RotateByDrag(int32_t u, int32_t v)
{
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    // Dragging up (v > 0) tilts the view further down; our pitch grows
    // downward.
    camera->AddRotation(float(v) * ROTATE_PER_PIXEL, float(u) * ROTATE_PER_PIXEL, 0);
    camera->Update(0.0f);
    CenterBackdrops();
}

void CModelViewWindow::CenterBackdrops()
{
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    GFXVector3 eye;
    camera->GetEye(&eye);
    GFXMatrix place;
    place.m[12] = eye.x;
    place.m[13] = eye.y;
    place.m[14] = eye.z;
    for (CSceneNode* node : {m_Background.Get(), m_Foreground.Get()}) {
        if (node != nullptr) {
            node->SetWorldMatrix(place.m);
        }
    }
}

GFXViewport CModelViewWindow::GetWindowViewport() const
{
    return ViewportOf(GetWindowRect());
}

void CModelViewWindow::StoreViewport(const GFXViewport& viewport)
{
    m_Viewport = viewport;
    if (!m_Engine || SameViewportAndDepth(viewport, m_EngineViewport)) {
        return;
    }
    // The engine draws its finished picture into its own viewport: left
    // where the window stood when the engine started, a window moved after
    // (a dialog centred once it is filled) would show its scene elsewhere.
    m_EngineViewport = viewport;
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        // Nothing draws without a draw manager: no frame to wait for.
        m_Engine->SetViewport(viewport);
        return;
    }
    SmartPtr<CSetViewEngineViewportTask> task(new (std::nothrow) CSetViewEngineViewportTask(m_Engine.Get(), viewport));
    if (!task) {
        EchoDebugMessage("ERROR: CModelViewWindow: the effect viewport of window %s could not be moved",
                         GetName().c_str());
        m_EngineViewport = GFXViewport{0, 0, 0, 0, 0.0f, 0.0f};
        return;
    }
    drawManager->AddTask(task.Get());
}

void CModelViewWindow::UpdateViewport()
{
    StoreViewport(ViewportOf(GetWindowRect()));
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    camera->SetViewport(m_Viewport.x, m_Viewport.y, m_Viewport.width, m_Viewport.height, VIEWPORT_NEAR,
                        VIEWPORT_FAR);
    camera->SetPitchRange(-VIEW_HALF_PI, VIEW_HALF_PI);
    camera->Update(0.0f);
}

GFXRect CModelViewWindow::GetWindowRect() const
{
    int32_t left = 0;
    int32_t top = 0;
    for (const MWin* window = this; window != nullptr; window = window->GetParent()) {
        left += window->GetX();
        top += window->GetY();
    }
    return GFXRect{left, top, left + GetWidth(), top + GetHeight()};
}

HRESULT CModelViewWindow::SetBackgroundImage(const char* imageName, bool byName, CTextureWrapper* image)
{
    return SetPicture(false, imageName, byName, image, nullptr);
}

HRESULT CModelViewWindow::SetForegroundImage(const char* imageName, bool byName, CTextureWrapper* image)
{
    return SetPicture(true, imageName, byName, image, nullptr);
}

HRESULT CModelViewWindow::SetBackgroundImageEx(const char* imageName, const GFXColorValue* color, bool byName,
                                               CTextureWrapper* image)
{
    return SetPicture(false, imageName, byName, image, color);
}

HRESULT CModelViewWindow::SetForegroundImageEx(const char* imageName, const GFXColorValue* color, bool byName,
                                               CTextureWrapper* image)
{
    return SetPicture(true, imageName, byName, image, color);
}

HRESULT CModelViewWindow::SetPicture(bool foreground, const char* imageName, bool byName, CTextureWrapper* image,
                                     const GFXColorValue* color)
{
    if (imageName == nullptr || imageName[0] == '\0') {
        return E_INVALIDARG;
    }
    if (m_Scene == nullptr) {
        return E_FAIL;
    }
    const GFXRect rect = GetWindowRect();
    SmartPtr<CSceneNode> node;
    if (byName) {
        node.Attach(CreateFittingBackgroundNode(nullptr, rect.left, rect.top, rect.right, rect.bottom, imageName));
        // A texture the resource manager cannot measure still gets its plain
        // picture node (which warns and draws nothing): the view keeps its
        // backdrops first and last either way.
        if (!node) {
            node.Attach(CreateBackgroundNode(nullptr, rect.left, rect.top, rect.right, rect.bottom, imageName, 0));
        }
    } else {
        node.Attach(CreateBackgroundNodeFromTexture(image, rect));
    }
    if (!node) {
        EchoDebugMessage("WARNING: CModelViewWindow: no picture node for %s in window %s; the old one stays",
                         imageName, GetName().c_str());
        return E_FAIL;
    }
    if (foreground) {
        IBackground* picture = nullptr;
        if (node->QueryInterface(IID_BACKGROUND, reinterpret_cast<void**>(&picture))) {
            picture->SetBackgroundValue(1);
            picture->Release();
        }
    }
    const std::string name = GetName() + (foreground ? "_Scene FG: " : "_Scene BG: ") + imageName;
    node->SetName(name.c_str());
    // Drawn in screen space wherever the camera looks: never culled.
    CBoundingBox box;
    box.InitFromMinMax({-BACKDROP_EXTENT, -BACKDROP_EXTENT, -BACKDROP_EXTENT},
                       {BACKDROP_EXTENT, BACKDROP_EXTENT, BACKDROP_EXTENT});
    node->SetLocalBoundingBox(&box);
    if (color != nullptr) {
        IColoredNode* colored = nullptr;
        if (node->QueryInterface(IID_COLORED_NODE, reinterpret_cast<void**>(&colored))) {
            colored->SetColor(0, color);
            colored->Release();
        }
    }
    if (foreground) {
        SetForegroundNode(node.Get());
    } else {
        SetBackgroundNode(node.Get());
    }
    CenterBackdrops();
    return S_OK;
}

void CModelViewWindow::SetBackgroundNode(CSceneNode* node)
{
    SmartPtr<CSceneNode> next(node);
    DropBackdrop(m_Background);
    m_Background = next;
    RestackBackdrops();
}

void CModelViewWindow::SetForegroundNode(CSceneNode* node)
{
    SmartPtr<CSceneNode> next(node);
    DropBackdrop(m_Foreground);
    m_Foreground = next;
    RestackBackdrops();
}

void CModelViewWindow::SetContentNode(CSceneNode* node)
{
    SmartPtr<CSceneNode> next(node);
    DropBackdrop(m_Content);
    m_Content = next;
    RestackBackdrops();
}

void CModelViewWindow::DropBackdrop(SmartPtr<CSceneNode>& node)
{
    if (!node) {
        return;
    }
    if (CSceneNode* parent = node->GetParent()) {
        parent->RemoveChild(node.Get());
    }
    node.Reset();
}

void CModelViewWindow::RestackBackdrops()
{
    CSceneNode* root = m_Scene != nullptr ? m_Scene->GetRoot() : nullptr;
    if (root == nullptr) {
        return;
    }
    // Taken out with a reference each, then put back in the new order.
    std::vector<SmartPtr<CSceneNode>> others;
    for (int32_t i = 0; i < root->GetChildCount(); ++i) {
        CSceneNode* child = root->GetChild(i);
        if (child != m_Background.Get() && child != m_Foreground.Get() && child != m_Content.Get()) {
            others.emplace_back(child);
        }
    }
    for (CSceneNode* own : {m_Background.Get(), m_Content.Get(), m_Foreground.Get()}) {
        if (own != nullptr && own->GetParent() != nullptr) {
            own->GetParent()->RemoveChild(own);
        }
    }
    for (const SmartPtr<CSceneNode>& other : others) {
        root->RemoveChild(other.Get());
    }
    if (m_Background) {
        root->AddChild(m_Background.Get());
    }
    if (m_Content) {
        root->AddChild(m_Content.Get());
    }
    for (const SmartPtr<CSceneNode>& other : others) {
        root->AddChild(other.Get());
    }
    if (m_Foreground) {
        root->AddChild(m_Foreground.Get());
    }
}

void CModelViewWindow::ReleaseDXSASEngine()
{
    m_Engine.Reset();
}

CDXSASEngine* CModelViewWindow::EnsureDXSASEngine()
{
    if (m_Engine) {
        return m_Engine.Get();
    }
    m_Engine.Attach(CreateDXSASEngine());
    if (!m_Engine) {
        EchoDebugMessage("ERROR: CMainMapViewWindow failed to allocate DXSAS Engine - out of memory");
        return nullptr;
    }
    m_Engine->SetBasePath("gfx/");
    m_EngineViewport = m_Viewport;
    SmartPtr<CInitViewEngineTask> init(new (std::nothrow) CInitViewEngineTask(m_Engine.Get(), m_Viewport));
    CDrawManager* drawManager = GetDrawManager();
    if (!init || drawManager == nullptr) {
        EchoDebugMessage("ERROR: CMainMapViewWindow failed to initialize the DXSAS Engine");
        return m_Engine.Get();
    }
    drawManager->AddTask(init.Get());
    return m_Engine.Get();
}

HRESULT CModelViewWindow::AddDXSASEffect(CEffectWrapper* effect, const char* name, int32_t enabled)
{
    CDXSASEngine* engine = EnsureDXSASEngine();
    return engine != nullptr ? engine->AddEffect(effect, name, enabled) : E_FAIL;
}

HRESULT CModelViewWindow::AddUserDefinedCommand(const char* name, int32_t (*update)(),
                                                int32_t (*execute)(const char*, uint32_t, CEffectWrapper*,
                                                                   CDrawManagerNode*))
{
    if (!m_Engine) {
        return E_FAIL;
    }
    m_Engine->AddUserDefinedCommand(name, update, execute);
    return S_OK;
}

CDXSASDrawManagerNode* CModelViewWindow::CreateDefaultDrawNode(CDrawManagerNode* /*parent*/, CDXSASEngine* engine)
{
    return CreateDXSASDrawManagerNode(nullptr, engine);
}

void CModelViewWindow::FillDefaultDrawNode(CDXSASDrawManagerNode* node, CScene* scene)
{
    BuildSceneDrawTree(node, scene);
}

CDXSASDrawManagerNode* CModelViewWindow::BuildSceneDrawNode()
{
    if (m_Scene == nullptr || m_NodeFactory == nullptr) {
        return nullptr;
    }
    CDXSASDrawManagerNode* node = m_NodeFactory(nullptr, m_Engine.Get());
    if (node == nullptr) {
        EchoDebugMessage("ERROR: CModelViewWindow: no scene draw node for window %s", GetName().c_str());
        return nullptr;
    }
    node->SetName((GetName() + "_SceneDMNode").c_str());
    node->SetRenderContext(m_Scene);
    if (m_NodeFiller != nullptr) {
        m_NodeFiller(node, m_Scene);
    }
    // After the filler, which lets go of the extra nodes it found.
    if (m_EffectsNode) {
        node->AddExtraNode(m_EffectsNode.Get());
    }
    return node;
}

void CModelViewWindow::RecalculateRects()
{
    classEditFieldWin::RecalculateRects();
    UpdateViewport();
}

void CModelViewWindow::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    // Whatever this tree holds of the window, it is not a scene let go of.
    FreeDrawnScenes(false);
    for (SRetiredScene& retired : m_RetiredScenes) {
        retired.treeBuiltSince = true;
    }
    if (IsClosing() && !force) {
        return;
    }
    const bool wanted = force || (parentNode != nullptr && !IsHidden(true));
    if (!wanted) {
        return;
    }
    // Only on a change: a cut scene's camera keeps its own near and far.
    if (!SameViewport(ViewportOf(GetWindowRect()), m_Viewport)) {
        UpdateViewport();
    }
    CDrawManagerNode* drawNode = AttachOwnDrawNode(parentNode);
    SmartPtr<CMWinNode> node;
    node.Attach(GetNode());
    if (CModelViewWindowNode* viewNode = dynamic_cast<CModelViewWindowNode*>(node.Get())) {
        viewNode->SetViewport(m_Viewport);
    }
    RefreshDirtyNode();
    if (drawNode != nullptr) {
        // The pool's reference a taken node carries becomes the parent's:
        // a release here would send the node back to its pool.
        if (CDXSASDrawManagerNode* sceneNode = BuildSceneDrawNode()) {
            drawNode->AddChild(sceneNode);
        }
        AddOverlayDrawNodes(drawNode);
    }
    const uint32_t count = GetChildCount();
    for (uint32_t index = 0; index < count; ++index) {
        if (MWin* child = GetChildAt(index)) {
            child->UpdateNodeTree(drawNode, force);
        }
    }
    if (drawNode != nullptr) {
        drawNode->Release();
    }
}

bool CModelViewWindow::IsNodeTreeDirty() const
{
    if (IsClosing() || IsHidden(true)) {
        return false;
    }
    if (classEditFieldWin::IsNodeTreeDirty()) {
        return true;
    }
    return m_Scene != nullptr && m_Scene->NeedsUpdate();
}

CMWinNode* CModelViewWindow::MakeNode()
{
    return new (std::nothrow) CModelViewWindowNode();
}

void CModelViewWindow::AdvanceScene(uint32_t elapsedMs)
{
    if (m_Paused || m_Scene == nullptr) {
        // The camera still takes up the turn while the scene's time stands.
        if (ICamera* camera = GetCamera()) {
            camera->Update(0.0f);
        }
        return;
    }
    m_Scene->Update(float(elapsedMs) / 1000.0f);
}

intptr_t CModelViewWindow::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const int32_t x = GetGuiPointX(data);
    const int32_t y = GetGuiPointY(data);
    switch (code) {
    case MWIN_TICK: {
        FreeDrawnScenes(false);
        const uint32_t elapsedMs = uint32_t(param);
        ICamera* camera = GetCamera();
        if (m_AutoRotate && m_AutoRotateSpeed != 0.0f && camera != nullptr) {
            camera->AddRotation(0.0f, float(elapsedMs) * m_AutoRotateSpeed, 0);
        }
        AdvanceScene(elapsedMs);
        CenterBackdrops();
        return 0;
    }
    case MWIN_WHEEL: {
        if (GetUserValue() == 0) {
            return 0;
        }
        // The wheel's summed delta rides in the high half, the modifiers
        // (0x8000 Shift) in the low half.
        const int16_t delta = int16_t(uint16_t(param >> 16));
        float zoom = float(delta) / 120.0f * WHEEL_ZOOM_STEP;
        if ((param & SHIFT_BIT) != 0) {
            zoom *= WHEEL_SHIFT_FACTOR;
        }
        if (ICamera* camera = GetCamera()) {
            camera->AddZoom(zoom, true);
        }
        CenterBackdrops();
        NotifyOwner(this, MakeMWinMessage(MSG_VIEW_ZOOMED, GetId()), param, data);
        return 1;
    }
    case MWIN_LEFT_DOWN:
    case MWIN_MIDDLE_DOWN:
        SetMouseCaptureWindow(this);
        g_ViewDrag.panning = code == MWIN_LEFT_DOWN;
        g_ViewDrag.rotating = code == MWIN_MIDDLE_DOWN;
        g_ViewDrag.lastX = x;
        g_ViewDrag.lastY = y;
        return 1;
    case MWIN_LEFT_UP:
    case MWIN_MIDDLE_UP:
        if (GetMouseCaptureWindow() == this) {
            ReleaseMouseCapture();
        }
        g_ViewDrag.panning = false;
        g_ViewDrag.rotating = false;
        return 1;
    case MWIN_MOUSE_MOVE:
        if (GetMouseCaptureWindow() != this) {
            return 0;
        }
        if (g_ViewDrag.panning && m_DragPan) {
            PanByDrag(g_ViewDrag.lastX, g_ViewDrag.lastY, x, y);
        } else if (g_ViewDrag.rotating && m_DragRotate) {
            int32_t u = g_ViewDrag.lastX - x;
            const int32_t v = g_ViewDrag.lastY - y;
            // The point is the window's own: its middle is half its height.
            if (m_InvertRotationAboveMiddle && y < GetHeight() / 2) {
                u = -u;
            }
            RotateByDrag(u, v);
        }
        g_ViewDrag.lastX = x;
        g_ViewDrag.lastY = y;
        return 1;
    case MWIN_DRAG_START:
        // The shell reports a held button's moves as a drag start first:
        // while the view drags the camera, no window may start a drag.
        return GetMouseCaptureWindow() == this ? 1 : 0;
    case MWIN_DRAG_DROP:
        if ((message & 0xFFFFu) == GetId()) {
            return NotifyOwner(this, message, param, data);
        }
        return 0;
    default:
        (void)window;
        return 0;
    }
}
