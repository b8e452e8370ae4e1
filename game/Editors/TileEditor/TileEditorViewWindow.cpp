// The tile editor view as a window: its making and end, its set-up (scene,
// camera, viewport), the mouse messages and the update tick, and the
// camera's orbit, pan, zoom and clamping. The draw tree is
// TileEditorViewRendering.cpp, the commands TileEditorViewCommands.cpp.

#include "game/Editors/TileEditor/TileEditorViewWindow.h"

#include "engine/Core/SmartPtr.h"
#include "engine/EffectTriggerDef.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinNode.h"
#include "engine/Grid.h"
#include "engine/ICamera.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Editors/TileEditor/TileEditorKeys.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/Graphics/TileDesignGraphicInstance.h"
#include "game/SceneNodes/EffectRenderNode.h"
#include "game/SceneNodes/TileEditorBaseGraphic.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileDesigns/TileDesignPath.h"
#include "game/TileEditorViewEffects.h"

#include <algorithm>
#include <cmath>
#include <new>

CTileEditorViewWindow* CurrentTileEditorView = nullptr;

namespace
{
constexpr float TILE_EDITOR_VIEW_NEAR = 20.0f;
constexpr float TILE_EDITOR_VIEW_FAR = 6000.0f;
constexpr float TILE_EDITOR_VIEW_FIELD_OF_VIEW = 0.31415927f;
constexpr float TILE_EDITOR_VIEW_SMOOTHING = 0.05f;
constexpr float TILE_EDITOR_VIEW_NEAREST = 50.0f;
constexpr float TILE_EDITOR_VIEW_FARTHEST = 5000.0f;
constexpr float TILE_EDITOR_VIEW_START_DISTANCE = 1262.5f;
constexpr float TILE_EDITOR_VIEW_HALF_PI = 1.5707964f;
// 15 degrees above the ground at the lowest, about 84 at the highest; with
// free pitch as far below.
constexpr float TILE_EDITOR_VIEW_LOWEST_PITCH = 0.2617994f;
constexpr float TILE_EDITOR_VIEW_HIGHEST_PITCH = 1.4608406f;
constexpr float TILE_EDITOR_VIEW_ORBIT_PITCH = 0.0075f;   // radians per pixel
constexpr float TILE_EDITOR_VIEW_ORBIT_YAW = 0.005f;
// A pan step shorter than this is left to add up with the next moves; a
// longer one than the maximum is cut to it.
constexpr float TILE_EDITOR_VIEW_PAN_MIN_STEP = 1.0f;
constexpr float TILE_EDITOR_VIEW_PAN_MAX_STEP = 2.0f;
constexpr int32_t TILE_EDITOR_VIEW_WHEEL_NOTCH = 120;
constexpr float TILE_EDITOR_VIEW_ZOOM_SHARE = 0.1f;
constexpr float TILE_EDITOR_VIEW_TURN_PER_NOTCH = 0.075f;
constexpr float TILE_EDITOR_VIEW_SCALE_PER_NOTCH = 0.075f;
// Zooming in draws the target this share of the way to the cursor.
constexpr float TILE_EDITOR_VIEW_CURSOR_PULL = 0.15f;
// The tile editor window's scale range when the view has no owner.
constexpr float TILE_EDITOR_VIEW_MIN_SCALE = 0.01f;
constexpr float TILE_EDITOR_VIEW_MAX_SCALE = 2.0f;
constexpr uint32_t TILE_EDITOR_VIEW_CTRL = 0x4000;
constexpr uint32_t TILE_EDITOR_VIEW_SHIFT = 0x8000;
constexpr float TILE_EDITOR_VIEW_LOD_THRESHOLDS[] = {0.5f, 0.6f, 0.7f, 0.75f, 0.85f, 0.94f, 0.98f, 0.99f};
constexpr float TILE_EDITOR_VIEW_CLEAR_COLOUR[4] = {0.0f, 0.0f, 0.0f, 0.25f};

// The colours the design's own slots do not set: white, but for the
// building colours primary, secondary and roof.
const SDefColor& TileEditorViewWhite()
{
    static const SDefColor white{1.0f, 1.0f, 1.0f, 1.0f};
    return white;
}

SDefColor TileEditorViewByteColour(float r, float g, float b, float a)
{
    return SDefColor{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

void TileEditorViewReleaseCapture(MWin* window)
{
    if (MWin::GetMouseCaptureWindow() == window) {
        MWin::ReleaseMouseCapture();
    }
}
} // namespace

// ---- Making and ending ----

CTileEditorViewWindow::CTileEditorViewWindow(MWin* parent) : classEditFieldWin(nullptr)
{
    // The base took the next control id.
    SetName(USER_TYPE_NAME);
    if (parent != nullptr) {
        MWin::AttachChildWindow(parent, this, 0);
    }
    m_Viewport = GFXViewport{0, 0, 0, 0, 0.0f, 0.0f};
    RegisterForUpdates();

    // The editable design lives in the registry; a second view (or a second
    // editor session) finds the one made before.
    if (!m_TileDesign) {
        CTileDesign* design = FindTileDesign(EDITABLE_DESIGN_NAME);
        if (design == nullptr) {
            design = CTileDesignManager::CreateTileDesign(EDITABLE_DESIGN_NAME, NEW_DESIGN_DISPLAY_NAME, 1);
        }
        m_TileDesign.Attach(design);
    }
    if (m_TileDesign) {
        m_TileDesign->SetInternalName(EDITABLE_DESIGN_NAME, 1);
        m_TileDesign->SetTypeID(CTileDesign::TYPE_ID);
        m_TileDesign->SetSubTileFlags(15);
        SmartPtr<CTileDesignPath> path;
        path.Attach(m_TileDesign->FindPath(FIRST_PATH_NAME));
        if (!path) {
            // The design's list holds the new path.
            m_TileDesign->AddPath(FIRST_PATH_NAME);
        }
        m_CurrentPath = 0;
    }
    CreatePlacementObject();

    // No layout to load: open and loaded from the start.
    SetHasLayout(true);
    SetControlsReady(true);

    for (SDefColor& colour : m_ColorTable) {
        colour = TileEditorViewWhite();
    }
    m_ColorTable[6] = TileEditorViewByteColour(212.0f, 190.0f, 148.0f, 255.0f);
    m_ColorTable[7] = TileEditorViewByteColour(181.0f, 186.0f, 184.0f, 155.0f);
    m_ColorTable[8] = TileEditorViewByteColour(209.0f, 41.0f, 41.0f, 255.0f);
}

CTileEditorViewWindow::~CTileEditorViewWindow()
{
    ReleaseGraphics();
    m_Object.Reset();
    m_TerrainTexture.Reset();
    m_AttachedEffects.Clear();
    m_AttachedEffects.SetScene(nullptr);
    m_EffectMarkers.clear();
    m_SelectedEffectMarker.Reset();
    m_SelectedEffectEntry.Reset();
    m_PreviewGraphic.Reset();
    m_DesignGraphic.Reset();
    m_BaseGraphic.Reset();
    m_GridNode.Reset();
    m_QuadrantGridNode.Reset();
    m_EffectRenderNode.Reset();
    m_TileDesign.Reset();
    m_Camera = nullptr;
    delete m_Scene;
    m_Scene = nullptr;
    // The engine goes after the scene that its nodes drew.
    m_ViewEffects.reset();
    m_EffectName.clear();
    TileEditorViewReleaseCapture(this);
    if (CurrentTileEditorView == this) {
        CurrentTileEditorView = nullptr;
    }
}

MWin* CTileEditorViewWindow::Create(MWin* parent, MemManager* /*pool*/, uint16_t id)
{
    auto* view = new (std::nothrow) CTileEditorViewWindow(parent);
    CurrentTileEditorView = view;
    if (view == nullptr) {
        return nullptr;
    }
    view->SetId(id);
    return view;
}

void CTileEditorViewWindow::RegisterUserType()
{
    // A second registration (a second start in one run) keeps the first.
    RegisterEFUserType(USER_TYPE_NAME, &CTileEditorViewWindow::Create);
}

// ---- Set-up ----

void CTileEditorViewWindow::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    ComputeRenderPassHashes();
    UseDefaultKeyMap(1);
    SetKeyMap(KEY_SET_NAME, GetTileEditorKeys(), &TileEditorKeyCallback);
    LoadTerrainTexture();
    // Either failure leaves the window uninitialised; the next Initialize
    // tries again. (Their texts go to the trace hook, which writes nothing.)
    if (FAILED(InitializeScene())) {
        return;
    }
    if (FAILED(InitializeGraphics())) {
        return;
    }
    classEditFieldWin::Initialize();
}

void CTileEditorViewWindow::LoadTerrainTexture()
{
    m_TerrainTexture.Reset();
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources == nullptr) {
        return;
    }
    CTerrainType* terrain = FindTerrainTypeByIndex(m_TerrainIndex);
    if (terrain == nullptr) {
        return;
    }
    const char* name = terrain->GetTerrainObjectGraphic();
    if (name != nullptr && name[0] != '\0') {
        m_TerrainTexture.Attach(resources->GetTexture(name, true, false));
    }
    terrain->Release();
}

HRESULT CTileEditorViewWindow::InitializeScene()
{
    // A second try (after the graphics failed) keeps the scene made before.
    if (m_Scene == nullptr) {
        m_Scene = CreateScene();
        if (m_Scene == nullptr) {
            return E_FAIL;
        }
    }
    m_Camera = m_Scene->GetCamera();
    if (m_Camera == nullptr) {
        return E_FAIL;
    }
    ICamera* camera = m_Camera;
    // The ground plane is y = 0: picked points give x and z.
    camera->SetYUp(true);
    // Straight down at first; the pitch limits below take it to the
    // steepest allowed at the first update.
    camera->SetRotation(TILE_EDITOR_VIEW_HALF_PI, -TILE_EDITOR_VIEW_HALF_PI);
    camera->SetFieldOfView(TILE_EDITOR_VIEW_FIELD_OF_VIEW);
    camera->SetSmoothing(true, TILE_EDITOR_VIEW_SMOOTHING);
    camera->SetTarget(0.0f, 0.0f);
    camera->SetZoomRange(TILE_EDITOR_VIEW_NEAREST, TILE_EDITOR_VIEW_FARTHEST);
    if (m_FreePitch != 0) {
        camera->SetPitchRange(-TILE_EDITOR_VIEW_HIGHEST_PITCH, TILE_EDITOR_VIEW_HIGHEST_PITCH);
    } else {
        camera->SetPitchRange(TILE_EDITOR_VIEW_LOWEST_PITCH, TILE_EDITOR_VIEW_HIGHEST_PITCH);
    }
    camera->SetZoom(TILE_EDITOR_VIEW_START_DISTANCE, true);
    UpdateViewport();

    m_Scene->SetClearColor(TILE_EDITOR_VIEW_CLEAR_COLOUR[0], TILE_EDITOR_VIEW_CLEAR_COLOUR[1],
                           TILE_EDITOR_VIEW_CLEAR_COLOUR[2], TILE_EDITOR_VIEW_CLEAR_COLOUR[3]);
    const int32_t levels = int32_t(std::size(TILE_EDITOR_VIEW_LOD_THRESHOLDS));
    m_Scene->SetLODCalculatorCount(levels);
    for (int32_t index = 0; index < levels; ++index) {
        m_Scene->SetLODThreshold(index, TILE_EDITOR_VIEW_LOD_THRESHOLDS[index]);
    }

    if (!m_EffectRenderNode) {
        m_EffectRenderNode.Reset(new (std::nothrow) CEffectEditorRenderNode());
        if (m_EffectRenderNode) {
            m_EffectRenderNode->Initialize(m_Scene);
            m_Scene->AddNode(m_EffectRenderNode.Get());
        }
    }
    m_AttachedEffects.SetScene(m_Scene);
    // The post effects' holder, made here on the main thread: the draw task
    // that starts its engine (InitDXSASEffects) finds it in place.
    if (!m_ViewEffects) {
        m_ViewEffects.reset(new (std::nothrow) CTileEditorViewEffects(m_Viewport, &SetRenderModeCallback));
        if (m_ViewEffects) {
            SetTileEditorViewEffects(m_ViewEffects.get());
        }
    }
    return S_OK;
}

void CTileEditorViewWindow::UpdateViewport()
{
    int32_t x = GetX();
    int32_t y = GetY();
    if (const MWin* parent = GetParent()) {
        x += parent->GetX();
        y += parent->GetY();
    }
    const uint32_t left = uint32_t(std::max(x, 0));
    const uint32_t top = uint32_t(std::max(y, 0));
    const uint32_t width = uint32_t(std::max<int32_t>(GetWidth(), 0));
    const uint32_t height = uint32_t(std::max<int32_t>(GetHeight(), 0));
    if (m_Camera != nullptr) {
        m_Camera->SetViewport(left, top, width, height, TILE_EDITOR_VIEW_NEAR, TILE_EDITOR_VIEW_FAR);
        // The projection follows the rectangle's shape.
        m_Camera->Update(0.0f);
    }
    m_Viewport = GFXViewport{left, top, width, height, 0.0f, 1.0f};
}

void CTileEditorViewWindow::SetPosition(int32_t x, int32_t y)
{
    classEditFieldWin::SetPosition(x, y);
    UpdateViewport();
}

void CTileEditorViewWindow::SetSize(uint16_t width, uint16_t height)
{
    classEditFieldWin::SetSize(width, height);
    UpdateViewport();
}

void CTileEditorViewWindow::CreateNode()
{
    // The base makes the node MakeNode gives, named after the window, in
    // place of the old one, and marks it dirty.
    classEditFieldWin::CreateNode();
}

CMWinNode* CTileEditorViewWindow::MakeNode()
{
    return new (std::nothrow) CModelViewWindowNode();
}

void CTileEditorViewWindow::ReleaseResources()
{
    ReleaseGraphics();
    m_Object.Reset();
    m_TerrainTexture.Reset();
    classEditFieldWin::ReleaseResources();
}

void CTileEditorViewWindow::ToggleFreePitch()
{
    m_FreePitch = m_FreePitch != 0 ? 0 : 1;
    if (m_Camera == nullptr) {
        return;
    }
    if (m_FreePitch != 0) {
        m_Camera->SetPitchRange(-TILE_EDITOR_VIEW_HIGHEST_PITCH, TILE_EDITOR_VIEW_HIGHEST_PITCH);
    } else {
        m_Camera->SetPitchRange(TILE_EDITOR_VIEW_LOWEST_PITCH, TILE_EDITOR_VIEW_HIGHEST_PITCH);
    }
}

// ---- Messages ----

intptr_t CTileEditorViewWindow::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const int16_t x = int16_t(GetGuiPointX(data));
    const int16_t y = int16_t(GetGuiPointY(data));
    m_MouseX = x;
    m_MouseY = y;
    if (code < MWIN_MOUSE_MOVE || code > MWIN_TICK) {
        return 0;
    }
    switch (code) {
    case MWIN_MOUSE_MOVE:
        if (MWin::GetMouseCaptureWindow() == this) {
            if (m_LeftDrag != 0) {
                Pan(m_LastMouseX, m_LastMouseY, x, y);
            } else if (m_MiddleDrag != 0) {
                Orbit(m_LastMouseX, m_LastMouseY, x, y);
            }
        }
        UpdatePlacement(true);
        return 1;
    case MWIN_LEFT_CLICK:
        OnClick(x, y);
        return 1;
    case MWIN_LEFT_DOUBLE_CLICK:
        m_LeftDrag = 0;
        m_MiddleDrag = 0;
        TileEditorViewReleaseCapture(this);
        return 1;
    case MWIN_RIGHT_CLICK:
        CancelAction();
        return 1;
    case MWIN_LEFT_UP:
    case MWIN_RIGHT_UP:
    case MWIN_MIDDLE_UP:
        TileEditorViewReleaseCapture(this);
        m_LeftDrag = 0;
        m_MiddleDrag = 0;
        return 1;
    case MWIN_LEFT_DOWN:
        MWin::SetMouseCaptureWindow(this);
        m_LastMouseX = x;
        m_LastMouseY = y;
        m_LeftDrag = 1;
        return 1;
    case MWIN_RIGHT_DOWN:
        MWin::SetMouseCaptureWindow(this);
        m_LastMouseX = x;
        m_LastMouseY = y;
        return 1;
    case MWIN_WHEEL:
        OnMouseWheel(param);
        return 1;
    case MWIN_MIDDLE_DOWN:
        MWin::SetMouseCaptureWindow(this);
        m_LastMouseX = x;
        m_LastMouseY = y;
        m_LeftDrag = 0;
        m_MiddleDrag = 1;
        return 1;
    case MWIN_BUTTON_CLICKED:
        return 1;
    case MWIN_TICK:
        if (m_Scene != nullptr) {
            m_Scene->Update(float(uint32_t(param)) / 1000.0f);
        }
        return 0;
    default:
        return 0;
    }
}

// ---- Camera ----

void CTileEditorViewWindow::Orbit(int16_t lastX, int16_t lastY, int16_t x, int16_t y)
{
    if (m_Camera != nullptr) {
        const float pitch = float(int32_t(y) - int32_t(lastY)) * TILE_EDITOR_VIEW_ORBIT_PITCH;
        const float yaw = float(int32_t(lastX) - int32_t(x)) * TILE_EDITOR_VIEW_ORBIT_YAW;
        m_Camera->AddRotation(pitch, yaw, 0);
    }
    m_LastMouseX = x;
    m_LastMouseY = y;
}

void CTileEditorViewWindow::Pan(int16_t lastX, int16_t lastY, int16_t x, int16_t y)
{
    if (m_Camera == nullptr) {
        return;
    }
    float lastGroundX = 0.0f;
    float lastGroundZ = 0.0f;
    float groundX = 0.0f;
    float groundZ = 0.0f;
    if (!ScreenToGround(lastX, lastY, &lastGroundX, &lastGroundZ) || !ScreenToGround(x, y, &groundX, &groundZ)) {
        return;
    }
    float stepX = lastGroundX - groundX;
    float stepZ = lastGroundZ - groundZ;
    const float length = std::sqrt(stepX * stepX + stepZ * stepZ);
    if (length < TILE_EDITOR_VIEW_PAN_MIN_STEP) {
        // Left to add up with the next moves.
        return;
    }
    if (length > TILE_EDITOR_VIEW_PAN_MAX_STEP) {
        stepX *= TILE_EDITOR_VIEW_PAN_MAX_STEP / length;
        stepZ *= TILE_EDITOR_VIEW_PAN_MAX_STEP / length;
    }
    m_Camera->MoveTargetTo(m_Camera->GetTargetX() + stepX, m_Camera->GetTargetY() + stepZ, true);
    ClampCameraTarget(-CAMERA_TARGET_LIMIT, -CAMERA_TARGET_LIMIT, CAMERA_TARGET_LIMIT, CAMERA_TARGET_LIMIT);
    m_LastMouseX = x;
    m_LastMouseY = y;
}

void CTileEditorViewWindow::ClampCameraTarget(float minX, float minZ, float maxX, float maxZ)
{
    if (m_Camera == nullptr) {
        return;
    }
    const float x = std::clamp(m_Camera->GetTargetX(), minX, maxX);
    const float z = std::clamp(m_Camera->GetTargetY(), minZ, maxZ);
    // The look-at point follows at once.
    m_Camera->MoveTargetTo(x, z, true);
}

void CTileEditorViewWindow::OnMouseWheel(uintptr_t param)
{
    const int32_t delta = int32_t(int16_t(uint16_t((uint32_t(param) >> 16) & 0xFFFFu)));
    const uint32_t modifiers = uint32_t(param) & 0xFFFFu;
    // Truncated toward zero: the shell sends whole notches only.
    const int32_t notches = delta / TILE_EDITOR_VIEW_WHEEL_NOTCH;
    if ((modifiers & TILE_EDITOR_VIEW_SHIFT) != 0) {
        if (m_Object) {
            SVector3 rotation = m_Object->GetRotation();
            rotation.y += float(notches) * TILE_EDITOR_VIEW_TURN_PER_NOTCH;
            m_Object->SetRotation(rotation);
            UpdatePlacement(true);
        }
        return;
    }
    if ((modifiers & TILE_EDITOR_VIEW_CTRL) != 0) {
        if (m_Object) {
            // The owner's range; without one the tile editor window's
            // defaults.
            const float maximum = m_Owner != nullptr ? m_Owner->GetMaxObjectScale() : TILE_EDITOR_VIEW_MAX_SCALE;
            const float minimum = m_Owner != nullptr ? m_Owner->GetMinObjectScale() : TILE_EDITOR_VIEW_MIN_SCALE;
            float scale = m_Object->GetScale() + float(notches) * TILE_EDITOR_VIEW_SCALE_PER_NOTCH;
            scale = std::min(scale, maximum);
            scale = std::max(scale, minimum);
            m_Object->SetScale(scale);
            UpdatePlacement(true);
            if (m_Owner != nullptr) {
                m_Owner->RefreshToolPanels(m_Object.Get());
            }
        }
        return;
    }
    if (m_Camera == nullptr) {
        return;
    }
    const float step = -TILE_EDITOR_VIEW_ZOOM_SHARE * m_Camera->GetZoom() * float(notches);
    m_Camera->AddZoom(step, true);
    if (notches <= 0) {
        return;
    }
    // Closer: unless the camera is already as close as it goes, the target
    // moves a little towards the ground under the cursor.
    if (m_Camera->GetZoomMin() < m_Camera->GetZoom() + step) {
        float groundX = 0.0f;
        float groundZ = 0.0f;
        if (ScreenToGround(m_MouseX, m_MouseY, &groundX, &groundZ)) {
            const float targetX = m_Camera->GetTargetX();
            const float targetZ = m_Camera->GetTargetY();
            m_Camera->MoveTargetTo(targetX + (groundX - targetX) * TILE_EDITOR_VIEW_CURSOR_PULL,
                                   targetZ + (groundZ - targetZ) * TILE_EDITOR_VIEW_CURSOR_PULL, true);
            ClampCameraTarget(-CAMERA_TARGET_LIMIT, -CAMERA_TARGET_LIMIT, CAMERA_TARGET_LIMIT, CAMERA_TARGET_LIMIT);
        }
    }
}

bool CTileEditorViewWindow::ScreenToGround(int32_t x, int32_t y, float* groundX, float* groundZ) const
{
    if (m_Camera == nullptr) {
        return false;
    }
    GFXVector2 ground;
    if (FAILED(m_Camera->PickGroundPoint2D(x, y, &ground))) {
        return false;
    }
    if (groundX != nullptr) {
        *groundX = ground.x;
    }
    if (groundZ != nullptr) {
        *groundZ = ground.y;
    }
    return true;
}

bool CTileEditorViewWindow::GroundToScreen(float x, float z, int32_t* screenX, int32_t* screenY) const
{
    if (m_Camera == nullptr || m_Viewport.width == 0 || m_Viewport.height == 0) {
        return false;
    }
    GFXVector2 screen;
    if (FAILED(m_Camera->Project(&screen, GFXVector3{x, 0.0f, z}))) {
        return false;
    }
    // The camera's pixels are the screen's; the window's start at its
    // viewport's corner.
    const float windowX = screen.x - float(m_Viewport.x);
    const float windowY = screen.y - float(m_Viewport.y);
    if (!std::isfinite(windowX) || !std::isfinite(windowY)) {
        return false;
    }
    if (screenX != nullptr) {
        *screenX = int32_t(std::lround(windowX));
    }
    if (screenY != nullptr) {
        *screenY = int32_t(std::lround(windowY));
    }
    return true;
}
