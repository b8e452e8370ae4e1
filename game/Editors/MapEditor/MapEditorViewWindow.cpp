// The map editor view as a window: its making and end, the map graphics'
// start, finish and release, the mouse messages and the per-frame update
// (keyboard scrolling, pending pictures and saves, housekeeping). The draw
// tree's part is MapEditorViewDrawing.cpp, the pictures of the map
// MapEditorViewThumbnail.cpp.

#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/ListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/ICamera.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Editors/MapEditor/MapEditorKeys.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/Map/MapData.h"
#include "game/Map/MapStamp.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/SelectableObject.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/RootWindows.h"
#include "game/Shell/WorldSceneSink.h"
#include "game/Tasks/MapViewEffectTasks.h"
#include "game/World/World.h"
#include "game/processes/FinishInitMapGfxProcesses.h"
#include "game/processes/FinishTerrainInitProcess.h"
#include "game/processes/MapGraphicInitializationProcess.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

// Carries the editor view through the life of a map and feeds it input. InitMapGfx sizes the grids
// and queues the building, FinishInitMapGfx completes the graphics once the terrains are ready,
// and ReleaseMapGfx undoes both, after which a new map can start. HandleMessage turns mouse
// messages into drags, clicks and zooms, kept in a few flags that the move handler reads.
// OnUpdateTick drives what spans frames: the cloth-map switch, pictures, requested saves and key
// scrolling. This pointer names the view made last, for code that is not handed one.
CMapEditorViewWindow* CurrentMapEditorView = nullptr;

namespace
{
constexpr uint32_t MAP_EDITOR_VIEW_CTRL = 0x4000;
constexpr uint32_t MAP_EDITOR_VIEW_SHIFT = 0x8000;
constexpr int32_t MAP_EDITOR_VIEW_WHEEL_NOTCH = 120;
// One notch changes the camera distance by a tenth of what it is now, so steps shrink as the
// camera comes nearer.
constexpr float MAP_EDITOR_VIEW_WHEEL_ZOOM_SHARE = 0.1f;
constexpr float MAP_EDITOR_VIEW_SCALE_PER_NOTCH = 0.075f;
constexpr float MAP_EDITOR_VIEW_HEIGHT_DRAG_SCALE = 1.25f;
constexpr float MAP_EDITOR_VIEW_SCROLL_SPEED = 1500.0f;   // world units a second
constexpr float MAP_EDITOR_VIEW_SCROLL_CAP = 400.0f;      // world units a frame
constexpr float MAP_EDITOR_VIEW_HOUSEKEEPING_SECONDS = 60.0f;
constexpr float MAP_EDITOR_VIEW_THUMBNAIL_DELAY = 0.01f;
constexpr float MAP_EDITOR_VIEW_START_DISTANCE = 25400.0f;
constexpr const char* MAP_EDITOR_VIEW_SELECTION_TEXTURE = "gfx/MapEditorTileSelectionTexture.png";
constexpr float MAP_EDITOR_VIEW_SELECTION_TINT[4] = {0.784f, 0.784f, 0.784f, 0.125f};
constexpr float MAP_EDITOR_VIEW_HIGHLIGHT_TINT[4] = {0.784f, 0.784f, 0.784f, 0.0627f};

// Capture is given up only if this window holds it, so a release that arrives here cannot take it
// from another window.
void MapEditorViewReleaseCapture(MWin* window)
{
    if (MWin::GetMouseCaptureWindow() == window) {
        MWin::ReleaseMouseCapture();
    }
}

// A tile graphic of the editor's kind in the scene, named and tinted; null
// (logged by its maker) when it cannot be made.
SmartPtr<CEditorTileGraphic> MakeMapEditorViewTileGraphic(CScene* scene, const CSectorMapper& mapper, const char* name,
                                                     const float (&tint)[4])
{
    SmartPtr<CEditorTileGraphic> graphic;
    graphic.Attach(CreateEditorTileGraphic(scene, float(mapper.GetTileWidth()), float(mapper.GetTileHeight()),
                                           MAP_EDITOR_VIEW_SELECTION_TEXTURE));
    if (!graphic) {
        return graphic;
    }
    graphic->SetName(name);
    // The scene is used without a check, so callers must pass a real one. From here both the scene
    // and the returned pointer refer to the node, and both have to let go of it.
    scene->AddNode(graphic.Get());
    graphic->SetSelectionColor(tint[0], tint[1], tint[2], tint[3]);
    return graphic;
}

// Takes the graphic out of its parent before dropping the view's reference; dropping the reference
// alone would leave it in the scene. With no graphic it does nothing, so it can be called again.
void RemoveMapEditorViewTileGraphic(SmartPtr<CEditorTileGraphic>& graphic)
{
    if (graphic) {
        if (CSceneNode* parent = graphic->GetParent()) {
            parent->RemoveChild(graphic.Get());
        }
        graphic.Reset();
    }
}
// The objects' cloth-map look follows the editor view's cloth-map mode.
bool IsMapEditorClothMapShown()
{
    // The query is a plain function without a view argument, so it goes through the global. It
    // answers false once the destructor has cleared that pointer.
    const CMapEditorViewWindow* view = CurrentMapEditorView;
    return view != nullptr && view->GetClothMapMode() != 0;
}
} // namespace

// ---- Making and ending ----

CMapEditorViewWindow::CMapEditorViewWindow(MWin* parent) : CMapViewWindow(parent)
{
    SetName(USER_TYPE_NAME);
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    RegisterForUpdates();
    // Without the tool every tool operation does nothing.
    m_Tool = GetMapEditorTool();
    for (SMapEditorTilePoint& start : m_PlayerStarts) {
        start = SMapEditorTilePoint{};
    }
}

// ReleaseMapGfx still needs the scene, which belongs to the base, so it has to run here, before
// the base's destructor.
CMapEditorViewWindow::~CMapEditorViewWindow()
{
    m_WorkingStamp.Reset();
    ReleaseDXSASEngine();
    ReleaseMapGfx();
    m_SelectedObjects.clear();
    ReleaseMarkerGraphics();
    // A view created later may have taken over the global already; it is cleared only while it
    // still names this one.
    if (CurrentMapEditorView == this) {
        CurrentMapEditorView = nullptr;
    }
}

// The global follows each attempt, so a failed allocation leaves it null. It is set after the
// constructor has run, so code called from the constructor still sees the previous value. The pool
// is not used.
MWin* CMapEditorViewWindow::Create(MWin* parent, MemManager* /*pool*/, uint16_t id)
{
    auto* view = new (std::nothrow) CMapEditorViewWindow(parent);
    CurrentMapEditorView = view;
    if (view == nullptr) {
        return nullptr;
    }
    view->SetId(id);
    return view;
}

void RegisterMapEditorViewWindowType()
{
    // A second registration (a second start in one run) keeps the first.
    RegisterEFUserType(CMapEditorViewWindow::USER_TYPE_NAME, &CMapEditorViewWindow::Create);
}

// ---- The window, messages, frame update ----

void CMapEditorViewWindow::Initialize()
{
    // A second call would run the base's setup again and set the key maps anew.
    if (IsInitialized()) {
        return;
    }
    // The render passes' hashes are the base's (GetRenderPassIds), filled by
    // its Initialize.
    CMapViewWindow::Initialize();
    UseDefaultKeyMap(1);
    SetKeyMap(KEY_SET_NAME, GetMapEditorKeys(), &MapEditorKeyCallback);
}

// Turns window points into screen pixels once, so the handlers below need no further offset: in a
// window whose top is at 40, a point with y 10 becomes 50. Mouse messages handled here mostly
// answer 1, clicks answer with their handler's result, and ticks and unknown codes give 0.
intptr_t CMapEditorViewWindow::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    // The GUI hands a window its own points; the view and its tools work in
    // screen pixels, as its camera's viewport and the drawn outline have
    // them (the view stands below the editor's title bar).
    const GFXRect rect = GetWindowRect();
    const int32_t x = GetGuiPointX(data) + int32_t(rect.left);
    const int32_t y = GetGuiPointY(data) + int32_t(rect.top);
    // The low 16 bits of the parameter are the modifier keys; for the wheel the high 16 bits are
    // the signed turn.
    const uint32_t modifiers = uint32_t(param) & 0xFFFFu;
    // The first mouse message sets the stored positions, so the first movement is not measured
    // from a point where the cursor never was.
    if (!m_SeenFirstMessage && IsMouseCode(code)) {
        m_SeenFirstMessage = true;
        m_LastCursorX = int16_t(x);
        m_LastCursorY = int16_t(y);
        SetLastMousePosition(int16_t(x), int16_t(y));
    }
    switch (code) {
    case MWIN_MOUSE_MOVE:
        OnMouseMoveMessage(x, y, modifiers);
        return 1;
    case MWIN_LEFT_CLICK:
        return OnLeftClick(x, y, modifiers);
    case MWIN_LEFT_DOUBLE_CLICK:
        OnLeftDoubleClick(x, y);
        // The presses of a double click have started drags and taken the capture like any other
        // press, so both are ended here.
        EndAllDrags();
        SetLastMousePosition(int16_t(x), int16_t(y));
        MapEditorViewReleaseCapture(this);
        return 1;
    case MWIN_RIGHT_CLICK:
        return OnRightClick(x, y, modifiers);
    case MWIN_LEFT_UP:
        // The selection must be made before EndAllDrags, which clears the rectangle's flag.
        if (m_RectangleActive != 0) {
            SelectTilesInRectangle();
        }
        MapEditorViewReleaseCapture(this);
        EndAllDrags();
        return 1;
    case MWIN_RIGHT_UP:
    case MWIN_MIDDLE_UP:
        // A height drag is completed by releasing the right or middle button, not the left one.
        if (IsHeightDragActive()) {
            FinishHeightDrag();
        }
        MapEditorViewReleaseCapture(this);
        EndAllDrags();
        return 1;
    case MWIN_LEFT_DOWN:
        // With the capture held, moves and the release reach this window even outside its area.
        // OnMouseMoveMessage also drags only while this window has it.
        MWin::SetMouseCaptureWindow(this);
        OnLeftPress(x, y, modifiers);
        // The press becomes the point from which the first drag step is measured.
        SetLastMousePosition(int16_t(x), int16_t(y));
        return 1;
    case MWIN_RIGHT_DOWN:
        MWin::SetMouseCaptureWindow(this);
        OnRightPress(x, y, modifiers);
        SetLastMousePosition(int16_t(x), int16_t(y));
        return 1;
    case MWIN_WHEEL:
        // The high half passes through a signed 16-bit type to keep its sign: 0xFF88 becomes -120,
        // one notch back, instead of 65416.
        OnMouseWheel(x, y, int32_t(int16_t(uint16_t((uint32_t(param) >> 16) & 0xFFFFu))), modifiers);
        return 1;
    case MWIN_MIDDLE_DOWN: {
        MWin::SetMouseCaptureWindow(this);
        // The other two drags are switched off, so the middle button only turns the camera. By the
        // move handler's use, m_DragPanning turns the camera and m_Rotating moves the ground.
        m_Rotating = 0;
        m_RectangleActive = 0;
        m_DragPanning = 1;
        // Turning by the upper half of the view runs the other way, as a
        // table turned by its far edge.
        m_RotationReversed = y < (int32_t(rect.top) + int32_t(rect.bottom)) / 2 ? 1 : 0;
        SetLastMousePosition(int16_t(x), int16_t(y));
        return 1;
    }
    case MWIN_BUTTON_CLICKED:
        return 1;
    case MWIN_TICK:
        // For a tick the parameter holds the elapsed milliseconds, not modifier keys.
        OnUpdateTick(uint32_t(param));
        return 0;
    default:
        return 0;
    }
}

// Clears the flags only. The mouse capture and a height drag are ended separately, so the callers
// do that beside it.
void CMapEditorViewWindow::EndAllDrags()
{
    m_Rotating = 0;
    m_DragPanning = 0;
    m_RectangleActive = 0;
}

// Updates the hovered tile, carries out the drag in progress, then moves the tool's preview. The
// drags read the flags set by the press handlers.
void CMapEditorViewWindow::OnMouseMoveMessage(int32_t x, int32_t y, uint32_t /*modifiers*/)
{
    m_LastCursorX = int16_t(x);
    m_LastCursorY = int16_t(y);
    // While a picture is pending the camera must stay as BeginMapThumbnail set it, so only the
    // cursor position is noted.
    if (GetSectorMapper() == nullptr || m_ThumbnailPending != 0) {
        return;
    }
    const bool heightDrag = IsHeightDragActive();
    // During a height drag the hovered tile stays fixed, so the whole drag keeps changing the
    // tiles where it began.
    if (!heightDrag) {
        UpdateHoverTile(x, y);
    }
    // Read before SetLastMousePosition below overwrites them; otherwise each drag step would come
    // out as zero.
    const int16_t previousX = m_LastMouseX;
    const int16_t previousY = m_LastMouseY;
    if (MWin::GetMouseCaptureWindow() == this) {
        if (heightDrag) {
            // Each move passes on only its own step: 8 pixels down gives 8 * 1.25 = 10, and 8
            // pixels up gives -10.
            if (m_Tool != nullptr) {
                RaiseBrushedTiles(m_Tool->GetHoveredColumn(), m_Tool->GetHoveredRow(),
                                  float(y - previousY) * MAP_EDITOR_VIEW_HEIGHT_DRAG_SCALE);
            }
        } else {
            // The left or right drag moves the ground with the cursor; the
            // middle drag turns the camera.
            if (m_Rotating != 0) {
                DragPan(previousX, previousY, int16_t(x), int16_t(y));
            }
            if (m_DragPanning != 0) {
                int16_t horizontal = int16_t(previousX - x);
                // Only the sideways turn is reversed. Moving from x 100 to 110 gives -10, or 10
                // when the drag began in the upper half.
                if (m_RotationReversed != 0) {
                    horizontal = int16_t(-horizontal);
                }
                RotateByMouse(horizontal, int16_t(previousY - y));
            }
            if (m_RectangleActive != 0) {
                SetRectangleCorner(float(x), float(y));
            }
        }
    }
    SetLastMousePosition(int16_t(x), int16_t(y));
    UpdateToolInfo();
    if (m_Tool != nullptr && m_Tool->GetPreview() != nullptr) {
        float point[3] = {0.0f, 0.0f, 0.0f};
        PickMapPoint(x, y, point);
        // The picked point has its height last, while the scene has Y up and wants it in the
        // middle: (10, 20, 3) becomes (10, 3, 20).
        const float scenePoint[3] = {point[0], point[2], point[1]};
        m_Tool->UpdatePreview(scenePoint);
    }
}

// No window offset is added here, unlike in HandleMessage, so x and y must already be screen
// pixels.
int CMapEditorViewWindow::OnMouseMove(int32_t /*code*/, MWin* /*source*/, int32_t x, int32_t y)
{
    OnMouseMoveMessage(x, y, GetModifierState());
    return 1;
}

// Shift turns the object to be placed, Ctrl scales it, and the plain wheel zooms. Shift is tested
// first and wins when both are held, even if the tool has nothing to turn.
void CMapEditorViewWindow::OnMouseWheel(int32_t x, int32_t y, int32_t delta, uint32_t modifiers)
{
    // Whole notches only: 240 gives 2, while 60 gives 0 and is dropped, not saved for the next
    // event.
    const int32_t notches = delta / MAP_EDITOR_VIEW_WHEEL_NOTCH;
    ICamera* camera = GetCamera();
    if ((modifiers & MAP_EDITOR_VIEW_SHIFT) != 0) {
        const int32_t kind = m_Tool != nullptr ? m_Tool->GetKind() : -1;
        // The range test depends on the order of the tool kinds. The value -1 for a missing tool
        // must stay outside the placing kinds, because the branch below uses the tool without
        // another check.
        const bool placing = (kind >= MapEditorToolKind::SHARD && kind <= MapEditorToolKind::IMPROVEMENT) ||
                             kind == MapEditorToolKind::PROP;
        // One step an event however many notches it carries.
        if (placing && notches != 0) {
            // Directions go round in eight steps, so 7 forward is 1 back: from 3, 3 + 7 = 10 comes
            // round to 2. This keeps the sum from going negative.
            SetPlacementDirection(m_PlacementDirection + (notches > 0 ? 1 : 7));
            // The tool gets the direction as stored by SetPlacementDirection, not the raw sum.
            m_Tool->SetRotation(m_PlacementDirection);
            m_Tool->UpdatePreview(m_Tool->GetLastPreviewPosition());
        }
    } else if ((modifiers & MAP_EDITOR_VIEW_CTRL) != 0) {
        if (m_Tool != nullptr) {
            // The change adds up in fixed steps, whatever the present scale: two notches forward
            // add 0.15.
            m_Tool->SetObjectScale(m_Tool->GetObjectScale() + float(notches) * MAP_EDITOR_VIEW_SCALE_PER_NOTCH);
            float point[3] = {0.0f, 0.0f, 0.0f};
            PickMapPoint(x, y, point);
            const float scenePoint[3] = {point[0], point[2], point[1]};
            m_Tool->UpdatePreview(scenePoint);
        }
    } else if (camera != nullptr) {
        const float distance = camera->GetZoom();
        // At a distance of 10000 one notch forward gives a step of -1000, one notch back 1000.
        const float step = -distance * float(notches) * MAP_EDITOR_VIEW_WHEEL_ZOOM_SHARE;
        // The target moves only if the step stays short of the nearest zoom. Otherwise turning the
        // wheel at the limit would keep shifting the view sideways without coming closer.
        if (notches > 0 && distance + step > camera->GetZoomMin()) {
            // Zooming in also moves a quarter of the way toward the cursor.
            float ground[3] = {0.0f, 0.0f, 0.0f};
            ScreenToGround(ground, int16_t(x), int16_t(y), nullptr, nullptr);
            GFXVector3 target;
            camera->GetTarget(&target);
            // The ground point's second value lies along the scene's z. With the target's x at
            // 1000 and the cursor's at 2000, the new target is at 1250.
            camera->SetTarget(target.x + (ground[0] - target.x) * 0.25f, target.z + (ground[1] - target.z) * 0.25f);
        }
        camera->SetZoom(distance + step, true);
        UpdateVisibleArea();
    }
    UpdateToolInfo();
}

// The per-frame driver. The scene advances first, then the cloth-map state and waiting terrain
// changes are brought up to date, and only then come pictures and saves, which thus find the view
// current.
void CMapEditorViewWindow::OnUpdateTick(uint32_t elapsedMs)
{
    const float seconds = float(elapsedMs) / 1000.0f;
    AdvanceScene(elapsedMs);
    if (m_Grids[GRID_TERRAIN] != nullptr) {
        // Taking a picture forces the cloth map whatever the zoom.
        RefreshClothMapState(m_ThumbnailMode != 0);
    }
    ApplyPendingTerrainUpdates();
    RebuildClothMapIconBatches(1);
    if (m_ThumbnailPending != 0) {
        // A picture passes through three stages over several ticks: a short wait after
        // BeginMapThumbnail, the queued task, and FinishThumbnail once the task reports
        // completion. A held m_ThumbnailShot keeps a second one from being queued.
        if (m_ThumbnailShot) {
            if (m_ThumbnailShot->IsCompleted()) {
                FinishThumbnail();
            }
        } else {
            m_ThumbnailDelay += seconds;
            // At 4 milliseconds a tick the picture is requested on the third tick (0.012 seconds);
            // a tick of 16 milliseconds is enough by itself.
            if (m_ThumbnailDelay >= MAP_EDITOR_VIEW_THUMBNAIL_DELAY) {
                TakeThumbnail();
            }
        }
    }
    if (m_SaveRequested != 0) {
        // Cleared before saving, so a request made during the save is kept for the next tick.
        m_SaveRequested = 0;
        SaveEditedMap();
    }
    ScrollByKeys(seconds);
    m_HousekeepingSeconds += seconds;
    if (m_HousekeepingSeconds >= MAP_EDITOR_VIEW_HOUSEKEEPING_SECONDS) {
        // Destroyed objects are purged before unused scene nodes are collected, so nodes that only
        // they held can go in the same round.
        if (CWorld* world = GetWorld()) {
            world->PurgeDestroyedObjects();
        }
        m_HousekeepingSeconds = 0.0f;
        PruneClothMapIconSets();
        CollectUnusedSceneNodes(0);
    }
}

// Keys 0 to 3 mean forward, back, left and right as the camera faces. The step is capped at 400
// units, reached at about 0.27 seconds, so one long frame cannot throw the view across the map.
void CMapEditorViewWindow::ScrollByKeys(float seconds)
{
    ICamera* camera = GetCamera();
    if (camera == nullptr || m_ThumbnailPending != 0) {
        return;
    }
    if (m_ScrollHeld[0] == 0 && m_ScrollHeld[1] == 0 && m_ScrollHeld[2] == 0 && m_ScrollHeld[3] == 0) {
        return;
    }
    // However long the frame took, at most this far.
    const float speed = std::min(seconds * MAP_EDITOR_VIEW_SCROLL_SPEED, MAP_EDITOR_VIEW_SCROLL_CAP);
    GFXVector3 forward;
    camera->GetForward(&forward);
    float alongX = forward.x;
    float alongZ = forward.z;
    // Only the ground part of the facing counts. Bringing it to length 1 keeps the scroll speed
    // the same at every pitch, and the test below avoids dividing by nearly zero.
    const float length = std::sqrt(alongX * alongX + alongZ * alongZ);
    if (length > 0.0001f) {
        alongX /= length;
        alongZ /= length;
    } else {
        // Looking straight down: the camera's up is its facing on the ground.
        GFXVector3 up;
        camera->GetUp(&up);
        const float upLength = std::sqrt(up.x * up.x + up.z * up.z);
        alongX = upLength > 0.0001f ? up.x / upLength : 0.0f;
        // If the up vector has no ground part either, forward is taken as +z, so there is always a
        // direction to move in.
        alongZ = upLength > 0.0001f ? up.z / upLength : 1.0f;
    }
    // The perpendicular on the ground, to the right of the facing.
    const float acrossX = alongZ;
    const float acrossZ = -alongX;
    float moveX = 0.0f;
    float moveZ = 0.0f;
    // One row for each key, in the index order of SetScrollKeyHeld: the first value goes along the
    // facing, the second to its right. Opposite keys cancel out, while two neighbouring keys each
    // add a full step and move about 1.41 times as far.
    const float signs[4][2] = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};
    for (int32_t key = 0; key < 4; ++key) {
        if (m_ScrollHeld[key] != 0) {
            moveX += speed * (signs[key][0] * alongX + signs[key][1] * acrossX);
            moveZ += speed * (signs[key][0] * alongZ + signs[key][1] * acrossZ);
        }
    }
    GFXVector3 target;
    camera->GetTarget(&target);
    float point[2] = {target.x + moveX, target.z + moveZ};
    if (const CSectorMapper* mapper = GetSectorMapper()) {
        const float width = float(mapper->GetMapWorldWidth());
        ClampPointToRange(point, -width, width);
    }
    camera->SetTarget(point[0], point[1]);
    UpdateVisibleArea();
}

// Only starts the work: the building runs in processes, and m_MapGfxReady stays 0 until
// FinishInitMapGfx succeeds. Old grids must be freed before the new sector counts are read, since
// freeing uses the old counts.
HRESULT CMapEditorViewWindow::InitMapGfx()
{
    EchoDebugMessage("InitMapGfx Started...");
    // The old map's graphics go first, with the grids at their old size.
    if (m_MapGfxReady != 0) {
        ReleaseMapGfx();
    } else {
        FreeSectorGrids();
    }
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper != nullptr) {
        m_SectorColumns = mapper->GetSectorsAcross();
        m_SectorRows = mapper->GetSectorsDown();
    }
    AllocateSectorGrids();
    // A released map cleared the scene, markers included.
    if (m_TerrainReleasePending != 0 && GetScene() != nullptr) {
        CreateMarkerGraphics();
        m_TerrainReleasePending = 0;
    }
    ClearClothMapIcons();
    // The world's objects put their nodes into this view's scene from now
    // on, and ask it whether the cloth map shows: without the sink they made
    // none, and a forest, hut or city placed in the editor was never seen.
    if (CScene* scene = GetScene()) {
        InstallWorldSceneSink(scene);
        SetClothMapShownQuery(&IsMapEditorClothMapShown);
    }
    // Reset before the building is queued, so the wait for the terrains starts afresh with each
    // map.
    m_TerrainsFinishing = false;
    StartMapGraphicInitialization();
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        // Queued after the building process. If it cannot be allocated it is left out and the rest
        // goes on.
        SmartPtr<CProcess> finish(new (std::nothrow) CFinishMapEditorInitMapGfxProcess());
        if (finish) {
            shell->AddProcess(finish.Get());
        }
    }
    ICamera* camera = GetCamera();
    if (camera != nullptr && mapper != nullptr) {
        camera->SetTarget(float(mapper->GetMapWorldWidth()) * 0.5f, float(mapper->GetMapWorldHeight()) * 0.5f);
        camera->SetZoom(MAP_EDITOR_VIEW_START_DISTANCE, true);
    }
    EchoDebugMessage("InitMapGfx finished.");
    return 0;
}

// Gathers what the building needs into one record and hands it to a process. Without a shell, a
// world or the terrain grid it returns quietly and nothing is built.
void CMapEditorViewWindow::StartMapGraphicInitialization()
{
    CBasicGameShell* shell = GetBasicGameShell();
    CWorld* world = GetWorld();
    if (shell == nullptr || world == nullptr || m_Grids[GRID_TERRAIN] == nullptr) {
        return;
    }
    auto record = std::unique_ptr<SMapGraphicInitData>(new (std::nothrow) SMapGraphicInitData());
    if (!record) {
        return;
    }
    record->scene = GetScene();
    record->mapData.Attach(world->GetMapData());
    // The record gets the grids' pointers while the view keeps them in m_Grids and frees them
    // itself, so they must stay allocated as long as the building uses them.
    record->terrainGrid = m_Grids[GRID_TERRAIN];
    record->waterGrid = m_Grids[GRID_WATER];
    record->cliffGrid = m_Grids[GRID_CLIFF];
    record->chasmEdgeGrid = m_Grids[GRID_CHASM_EDGE];
    record->fifthGrid = m_Grids[GRID_ZOC];
    SmartPtr<CProcess> process(
        new (std::nothrow) CMapGraphicInitializationProcess(IGamePresentation::MAP_VIEW_EDITOR, std::move(record)));
    // If the process could not be made, the record is still freed by its unique pointer.
    if (process) {
        shell->AddProcess(process.Get());
    }
}

// May be called repeatedly until the terrains are ready. E_FAIL means not yet, 0 means done now or
// earlier, and 1 means there is no sector mapper to work with.
HRESULT CMapEditorViewWindow::FinishInitMapGfx()
{
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return 1;
    }
    if (m_MapGfxReady != 0) {
        return 0;
    }
    // Without a terrain grid there is nothing to wait for and the remaining steps run at once.
    if (m_Grids[GRID_TERRAIN] != nullptr &&
        !AreGridTerrainsReady(m_Grids[GRID_TERRAIN], m_SectorColumns, m_SectorRows, GetScene(), m_TerrainsFinishing)) {
        return E_FAIL;
    }
    EchoDebugMessage("FinishInitMapGfx started.");
    // Set before the steps below, so a further call returns early and they run once for each map.
    // It also lets UpdateObjectGraphics and RefreshClothMapState begin their work.
    m_MapGfxReady = 1;
    SetMapGfxInitialized(1);
    BuildClothMapIcons();
    // The objects the world holds already (a generated or loaded map's)
    // make their nodes now, as the world map's view has them make theirs.
    if (auto* sectors = dynamic_cast<COrvaneSectorMapper*>(mapper)) {
        for (int32_t x = 0; x < mapper->GetMapWidth(); ++x) {
            for (int32_t y = 0; y < mapper->GetMapHeight(); ++y) {
                sectors->RebuildObjectsAtTile(x, y);
            }
        }
    }
    if (CScene* scene = GetScene()) {
        // Any earlier pair is taken out first, so that the scene does not keep old tile graphics
        // beside the new ones.
        RemoveMapEditorViewTileGraphic(m_TileSelection);
        RemoveMapEditorViewTileGraphic(m_TileHighlightQuads);
        m_TileSelection = MakeMapEditorViewTileGraphic(scene, *mapper, "TileSelectionGraphics", MAP_EDITOR_VIEW_SELECTION_TINT);
        m_TileHighlightQuads =
            MakeMapEditorViewTileGraphic(scene, *mapper, "TileHighlightGraphics", MAP_EDITOR_VIEW_HIGHLIGHT_TINT);
    }
    SmartPtr<CMapEditorInitDXSASEffectsTask> task(new (std::nothrow) CMapEditorInitDXSASEffectsTask());
    if (!task) {
        EchoDebugMessage("ERROR: InitMapGfx FAILEd to create DXSAS Task - out of memory");
        return E_OUTOFMEMORY;
    }
    // Setting up the effects is queued for the draw manager instead of being done here. Without
    // one the task is simply released.
    if (CDrawManager* drawManager = GetDrawManager()) {
        drawManager->AddTask(task.Get());
    }
    // The editor sees the whole map.
    if (CTileVisibilityGrid* visibility = mapper->GetVisibilityGrid()) {
        visibility->SetRevealAll(true);
    }
    SectorIndexSet sectors;
    // Both corners are inclusive, hence the -1: a map of 100 by 80 tiles is covered from (0, 0) to
    // (99, 79). The hidden flags are refreshed after the reveal above, so that they take it into
    // account.
    if (mapper->CollectSectorsInRect(sectors, 0, 0, mapper->GetMapWidth() - 1, mapper->GetMapHeight() - 1)) {
        mapper->RefreshHiddenFlags(sectors, GetLocalPlayerIndex());
    }
    RebuildClothMapIcons();
    EchoDebugMessage("FinishInitMapGfx finished.");
    return 0;
}

// Returns the view to its state without a map. InitMapGfx, ReleaseResources and the destructor all
// use it, so it must bear being called with nothing left to release.
HRESULT CMapEditorViewWindow::ReleaseMapGfx()
{
    // Cleared first, so that the per-frame updates that test it stop before anything they use goes
    // away.
    m_MapGfxReady = 0;
    SetMapGfxInitialized(0);
    m_ClothMapMode = 0;
    m_BrushedTiles.clear();
    m_BrushedIndex.clear();
    m_PlacedObjects.clear();
    // The selection and the stamp being made hold the map's objects and
    // their definitions: they go with the map, before the world and the
    // definitions do (kept to the window's end, they were released after
    // the definitions were unloaded).
    m_SelectedObjects.clear();
    m_WorkingStamp.Reset();
    // The grids go while the sector counts are still right; the counts are zeroed only afterwards.
    FreeSectorGrids();
    m_SectorColumns = 0;
    m_SectorRows = 0;
    // RemoveAllNodes below takes the markers out as well, so the next InitMapGfx is told to make
    // them again.
    m_TerrainReleasePending = 1;
    RemoveMapEditorViewTileGraphic(m_TileSelection);
    RemoveMapEditorViewTileGraphic(m_TileHighlightQuads);
    if (CScene* scene = GetScene()) {
        scene->RemoveAllNodes();
        UninstallWorldSceneSinkOf(scene);
    }
    ShutdownClothMapIcons();
    return 0;
}

// Only notes the request; the next tick saves. Two requests before that tick give one save, under
// the later name. A null or empty name becomes "Default".
void CMapEditorViewWindow::RequestMapSave(const char* name)
{
    m_MapName = name != nullptr && name[0] != '\0' ? name : "Default";
    m_SaveRequested = 1;
}

std::string CMapEditorViewWindow::GetMapInfoLine() const
{
    const CSectorMapper* mapper = GetSectorMapper();
    if (m_ToolInfoShown == 0 || mapper == nullptr) {
        return {};
    }
    return "Mapname: Work In Progress\nTiles: " + std::to_string(mapper->GetMapWidth()) + "x" +
           std::to_string(mapper->GetMapHeight());
}

void CMapEditorViewWindow::RefreshClothMapState(bool force)
{
    ICamera* camera = GetCamera();
    if (GetScene() == nullptr || m_MapGfxReady == 0) {
        return;
    }
    // The threshold is 1.0 while "ClothMapOnly" forces the cloth map.
    const float threshold = GetEditorMapZoom();
    const float zoom = camera != nullptr ? camera->GetZoomFraction() : 0.0f;
    const int32_t wanted = force || threshold >= zoom ? 1 : 0;
    // SetClothMapMode can return success without switching, so the markers are redrawn only if the
    // stored mode really changed.
    const int32_t before = m_ClothMapMode;
    SetClothMapMode(wanted);
    if (m_ClothMapMode != before) {
        RedrawAllMarkers();
    }
}

// A spawn needs at least one, so 0 and negative counts become 1.
void CMapEditorViewWindow::SetSpawnCount(int32_t count)
{
    m_SpawnCount = count > 0 ? count : 1;
}

void CMapEditorViewWindow::SetSpawnLevel(int32_t level)
{
    m_SpawnLevel = level > 0 ? level : 1;
}

// Reads either kind of list box. The answer is -1 when nothing is selected in a custom list, and
// also for null or a window that is neither kind, so callers must treat -1 as no choice.
int32_t CMapEditorViewWindow::GetListEntryValue(MWin* listBox)
{
    // The editor's tool list is a custom list: its entries' ids are their
    // values.
    if (const auto* custom = dynamic_cast<const CCustomListBox*>(listBox)) {
        const CCustomListBoxEntry* selected = custom->GetSelectedEntry();
        return selected != nullptr ? selected->GetEntryId() : -1;
    }
    const auto* list = dynamic_cast<const ListBox*>(listBox);
    return list != nullptr ? list->GetSelectedValue() : -1;
}

void CMapEditorViewWindow::SetScrollKeyHeld(int32_t index, int32_t held)
{
    // Other indexes are ignored, which protects the four-entry array. The held state is stored as
    // 0 or 1.
    if (index >= 0 && index < 4) {
        m_ScrollHeld[index] = held != 0 ? 1 : 0;
    }
}

// ---- What the map view base asks ----

void CMapEditorViewWindow::ScreenToGround(float* out, int16_t x, int16_t y, GFXVector3* rayOrigin,
                                          GFXVector3* rayDirection)
{
    // Dragging and wheel zoom measure on flat ground here, while the tool previews use
    // PickMapPoint, which also gives a height.
    PickFlatGround(out, x, y, rayOrigin, rayDirection);
}

// The mapper belongs to the world, not to this view, and may be null, so the methods here test it
// before use.
CSectorMapper* CMapEditorViewWindow::GetSectorMapper() const
{
    return GetWorldSectorMapper();
}
