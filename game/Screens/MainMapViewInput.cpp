// The world map view's mouse: panning, turning, zooming and box selection,
// the ground and the game object under a screen point, the hovered tile's
// highlight and the view's draw nodes.

#include "game/Screens/MainMapViewWindow.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/ICamera.h"
#include "engine/BoundingBox.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "engine/Shell/BasicGameShell.h"
#include "engine/TileVisibilityGrid.h"
#include "game/DrawNodeRenderModes.h"
#include "game/GameInterfaceIds.h"
#include "game/MainMapDrawManagerNode.h"
#include "game/Screens/ScreenBoxLineNode.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/SceneNodes/ITerrainGraphic.h"
#include "game/SceneNodes/SelectableNodePicking.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainImageScrollItemEntry.h"
#include "game/Screens/MainMapViewBackdrop.h"
#include "game/Screens/MapViewOptions.h"
#include "game/Screens/MainUnitVitalsSubWnd.h"
#include "game/Screens/MiniMapWnd.h"
#include "game/Screens/SelectObjectFunctor.h"
#include "game/Shell/WorldMapViewServices.h"
#include "game/World/World.h"

#include <cmath>
#include <new>
#include <vector>

namespace
{
constexpr uint32_t SHIFT_FLAG = 0x8000;
constexpr uint32_t CONTROL_FLAG = 0x4000;
// The mouse wheel reports 120 for one notch on Windows.
constexpr float WHEEL_NOTCH = 120.0f;
// The share of the present camera distance that one notch covers, so that a step is large far out
// and small close in. OnMouseWheel applies it twice over, ZoomByWheel once.
constexpr float WHEEL_ZOOM_SHARE = 0.15f;
constexpr float SHIFT_WHEEL_DIVISOR = 100.0f;
constexpr float TWO_PI = 6.2831855f;
constexpr float PI = 3.1415927f;
constexpr const char* BOX_LINE_NAME = "MainMapViewWindow_BoxLine";
constexpr float BOX_LINE_WIDTH = 2.0f;

// The mouse as every world map view follows it (one exists at a time).
struct SMouseTracking
{
    // False until the first message arrives. HandleMessage then copies the view's last mouse
    // position, so that the first movement is not measured from the corner at 0, 0.
    bool started = false;
    int16_t previousX = 0;
    int16_t previousY = 0;
};
SMouseTracking g_Mouse;

// Clamps to the range of a byte and rounds to the nearest: 0.5 gives 127.5 + 0.5, hence 128. The
// clamping comes first because converting an out-of-range float to an integer is undefined.
uint8_t ToColourByte(float value)
{
    if (value >= 1.0f) {
        return 255;
    }
    if (value <= 0.0f) {
        return 0;
    }
    return uint8_t(value * 255.0f + 0.5f);
}
} // namespace

// Clicks act on the position stored by the last move, while moves, hovers, the wheel and drops use
// the point that came with the message. Most button cases return 1; a click returns whatever its
// handler decided, and a shift click returns 0.
intptr_t CMainMapViewWindow::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const int32_t x = GetGuiPointX(data);
    const int32_t y = GetGuiPointY(data);
    const uint32_t flags = uint32_t(param);
    if (!g_Mouse.started) {
        g_Mouse.started = true;
        g_Mouse.previousX = m_LastMouseX;
        g_Mouse.previousY = m_LastMouseY;
    }
    // Codes above the hover code are turned away before the switch, so a new case with a higher
    // code would never be reached unless this test changes too.
    if (code > MWIN_HOVER) {
        return 0;
    }
    switch (code) {
    case MWIN_HOVER:
        return OnMouseMove(-1, nullptr, x, y);
    case MWIN_MOUSE_MOVE:
        OnMouseMoveMessage(x, y);
        return 1;
    case MWIN_LEFT_CLICK:
        if ((flags & SHIFT_FLAG) != 0) {
            OnShiftClick(m_LastMouseX, m_LastMouseY);
            return 0;
        }
        return OnLeftClick(m_LastMouseX, m_LastMouseY, flags) != 0 ? 1 : 0;
    case MWIN_LEFT_DOUBLE_CLICK:
        OnDoubleClick(m_LastMouseX, m_LastMouseY);
        EndDrag();
        return 1;
    case MWIN_RIGHT_CLICK:
        return OnRightClick(m_LastMouseX, m_LastMouseY, flags) != 0 ? 1 : 0;
    case MWIN_RIGHT_DOUBLE_CLICK:
        OnRightDoubleClick(m_LastMouseX, m_LastMouseY);
        EndDrag();
        return 1;
    case MWIN_LEFT_UP:
        // The box must be evaluated before EndDrag, which clears the mark tested here.
        if (m_BoxSelecting != 0) {
            SelectInBox();
        }
        EndDrag();
        return 1;
    case MWIN_LEFT_DOWN:
        OnLeftDown(flags);
        return 1;
    case MWIN_WHEEL:
        OnMouseWheel(x, y, flags);
        return 1;
    // After its own handler a middle double click goes on as a left click would, including the
    // shift variant.
    case MWIN_MIDDLE_DOUBLE_CLICK:
        OnMiddleDoubleClick(x, y);
        if ((flags & SHIFT_FLAG) != 0) {
            OnShiftClick(m_LastMouseX, m_LastMouseY);
            return 0;
        }
        return OnLeftClick(m_LastMouseX, m_LastMouseY, flags) != 0 ? 1 : 0;
    case MWIN_MIDDLE_UP:
        if (IsMapOptionOn(MAP_OPTION_SNAP_BACK)) {
            SnapHeadingBack();
        }
        // A box can be open here although the middle button went up: a left press with shift or
        // control during a turn starts one. It is completed rather than dropped.
        if (m_BoxSelecting != 0) {
            SelectInBox();
        }
        EndDrag();
        return 1;
    case MWIN_MIDDLE_DOWN:
        OnMiddleDown();
        return 1;
    case MWIN_BUTTON_CLICKED:
    case MWIN_VALUE_CHANGED:
        return 1;
    case MWIN_TICK:
        OnUpdateTick(uint32_t(param));
        return 0;
    case MWIN_DRAG_DROP:
        OnDrop(x, y);
        return 1;
    default:
        return 0;
    }
}

// Turns one mouse movement into its effects: hover state first, then whichever drag is active. The
// previous position is updated at the very end, so that pan and turn receive the step since the
// last move and not the way since the press.
void CMainMapViewWindow::OnMouseMoveMessage(int32_t x, int32_t y)
{
    // Must come first, since UpdateHoverTile reads the stored position and not the arguments.
    SetLastMousePosition(int16_t(x), int16_t(y));
    SMainMapViewShared& shared = GetMainMapViewShared();
    shared.movedSinceFocus = 1;
    // The distance is that of a single step on either axis. Slow movement in steps no larger than
    // the threshold therefore lets the hover timer run on.
    if (std::fabs(float(x - g_Mouse.previousX)) > HOVER_MOVE_PIXELS ||
        std::fabs(float(y - g_Mouse.previousY)) > HOVER_MOVE_PIXELS) {
        shared.hoverTimer = 0.0f;
    }
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper != nullptr) {
        UpdateHoverTile();
        float ground[3] = {0.0f, 0.0f, 0.0f};
        GetGroundPoint(ground, int16_t(x), int16_t(y));
        // Told on each move, even when UpdateHoverTile returned early because the tile is the
        // same.
        if (CMainGameWnd* screen = GetMainGameWnd()) {
            screen->SetHoveredTile(mapper->PositionToTileX(ground[0]), mapper->PositionToTileY(ground[1]));
        }
        // A drag has effect just while this window holds the capture. If another window takes it,
        // the drag marks stay set but the camera and the box stand still.
        if (GetMouseCaptureWindow() == this) {
            if ((m_DragPanning != 0 || m_Rotating != 0) && AreGuiToolTipsEnabled()) {
                if (CToolTipManager* toolTips = GetToolTipManager()) {
                    toolTips->HideToolTip();
                }
            }
            if (m_DragPanning != 0) {
                DragPan(g_Mouse.previousX, g_Mouse.previousY, int16_t(x), int16_t(y));
            }
            if (m_Rotating != 0) {
                // Measured as previous minus present: a move from 200 to 210 gives -10, and +10
                // when the turn is reversed. The vertical part is not affected by the reversal.
                int16_t horizontal = int16_t(g_Mouse.previousX - x);
                if (m_RotationReversed != 0) {
                    horizontal = int16_t(-horizontal);
                }
                RotateByMouse(horizontal, int16_t(g_Mouse.previousY - y));
            }
            if (m_BoxSelecting != 0) {
                UpdateSelectionBox(float(x), float(y));
            }
        }
    }
    g_Mouse.previousX = int16_t(x);
    g_Mouse.previousY = int16_t(y);
}

// Captures the mouse and chooses one of two drags: a selection box with shift or control held,
// otherwise panning. The three drag marks are written together so that exactly one is set
// afterwards.
void CMainMapViewWindow::OnLeftDown(uint32_t flags)
{
    // The press counts where the last move left the mouse.
    const int16_t x = m_LastMouseX;
    const int16_t y = m_LastMouseY;
    SetMouseCaptureWindow(this);
    if ((flags & (SHIFT_FLAG | CONTROL_FLAG)) != 0) {
        m_DragPanning = 0;
        m_Rotating = 0;
        m_BoxStart[0] = float(x);
        m_BoxStart[1] = float(y);
        m_BoxStartCopy[0] = float(x);
        m_BoxStartCopy[1] = float(y);
        m_BoxSelecting = 1;
        // Collapses the box onto the press point at once. Without this the corners of the previous
        // box would be drawn and evaluated until the mouse moves.
        UpdateSelectionBox(float(x), float(y));
    } else {
        m_BoxSelecting = 0;
        m_Rotating = 0;
        m_DragPanning = 1;
    }
    // The first step of the drag is measured from the press, so the map does not jump when it
    // begins.
    g_Mouse.previousX = x;
    g_Mouse.previousY = y;
}

// Starts a turn and ends any pan or box in progress. The direction is settled here once, so
// crossing the middle during the drag does not flip it. In a window at y 0 with a height of 1000,
// a press at y 300 is reversed and one at y 500 is not.
void CMainMapViewWindow::OnMiddleDown()
{
    const int16_t x = m_LastMouseX;
    const int16_t y = m_LastMouseY;
    SetMouseCaptureWindow(this);
    g_Mouse.previousX = x;
    g_Mouse.previousY = y;
    m_DragPanning = 0;
    m_BoxSelecting = 0;
    m_Rotating = 1;
    // Above the middle a drag to the right turns the other way, as the
    // ground there moves under the hand the other way.
    m_RotationReversed = int32_t(y) < GetY() + GetHeight() / 2 ? 1 : 0;
}

// Ends whichever drag is running and is harmless without one. The capture is released only if this
// window owns it, so another window's drag is left alone. Marking the node dirty lets the next
// draw drop the box.
void CMainMapViewWindow::EndDrag()
{
    g_Mouse.previousX = m_LastMouseX;
    g_Mouse.previousY = m_LastMouseY;
    if (GetMouseCaptureWindow() == this) {
        ReleaseMouseCapture();
    }
    m_DragPanning = 0;
    m_Rotating = 0;
    m_BoxSelecting = 0;
    SetNodeDirty();
}

// Turns the camera back to the preset heading and keeps the pitch.
void CMainMapViewWindow::SnapHeadingBack()
{
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    const float heading = m_PresetHeading;
    const float current = camera->GetYaw();
    float turn = 0.0f;
    if (current > heading) {
        turn = -(current - heading);
    } else if (current < heading - PI) {
        turn = -((TWO_PI - heading) + current);
    } else if (current > heading - PI) {
        turn = -(current - heading);
    }
    // Motion still under way is stopped first, as it could otherwise carry the camera on from the
    // new heading. The update with zero time then follows the new rotation at once.
    camera->StopMotion();
    camera->SetRotation(camera->GetPitch(), camera->GetYaw() + turn);
    camera->Update(0.0f);
}

void CMainMapViewWindow::OnDrop(int32_t x, int32_t y)
{
    // An item row of the vitals panel dropped on a unit hands one item to
    // it; dropped anywhere else it goes back into its strip.
    if (auto* itemRow = dynamic_cast<CMainImageScrollItemEntry*>(MWin::GetDraggedWindow())) {
        SmartPtr<CBasicGameObject> picked;
        // The ground fallback is on, so a drop on the unit's tile counts as well as one on its
        // figure. Attach takes the reference that PickObjectAt returns.
        picked.Attach(PickObjectAt(int16_t(x), int16_t(y), 1));
        auto* target = dynamic_cast<CUnit*>(picked.Get());
        CMainUnitVitalsSubWnd* vitals = GetMainUnitVitalsSubWnd();
        if (target != nullptr && vitals != nullptr) {
            vitals->TradeDraggedItem(itemRow, target);
        }
        // Asked again because the trade may already have ended the drag. Only a row that is still
        // the dragged window is sent back.
        if (MWin::GetDraggedWindow() == itemRow) {
            itemRow->SetDragging(false, false);
        }
        return;
    }
    if (CMiniMapWnd* miniMap = GetMiniMapWnd(); miniMap != nullptr && MWin::GetDraggedWindow() == miniMap) {
        miniMap->SetDragging(false, true);
    }
}

// Finds the ground under a window point without regard to the terrain's relief. The result is in
// map order: out[0] is the world's x, out[1] the world's z, and out[2] stays 0. With no camera or
// no hit all three are 0. The ray is written out whenever the camera supplies one, even if the
// ground itself is missed, and GetGroundPoint and PickObjectAt continue with it.
void CMainMapViewWindow::ScreenToGround(float* out, int16_t x, int16_t y, GFXVector3* rayOrigin,
                                        GFXVector3* rayDirection)
{
    out[0] = 0.0f;
    out[1] = 0.0f;
    out[2] = 0.0f;
    const ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    const GFXViewport& viewport = GetViewport();
    // The camera expects points relative to the viewport, while the arguments are relative to the
    // window system's origin.
    const int32_t localX = int32_t(x) - int32_t(viewport.x);
    const int32_t localY = int32_t(y) - int32_t(viewport.y);
    GFXVector3 origin;
    GFXVector3 direction;
    const bool hasRay = SUCCEEDED(camera->GetPickRay(localX, localY, &origin, &direction));
    if (hasRay && rayOrigin != nullptr) {
        *rayOrigin = origin;
    }
    if (hasRay && rayDirection != nullptr) {
        *rayDirection = direction;
    }
    // Solves the ray for the height of the cloth map. An eye 500 above it with a direction.y of
    // -0.5 gives -500 / -0.5, so the map is met 1000 along the ray. A level ray is excluded here
    // because it would divide by zero.
    if (hasRay && IsClothMapMode() && direction.y != 0.0f) {
        // The flat map lies at the cloth height whatever the terrain. The
        // distance comes from the ray itself: a line through the eye and a
        // point one unit on loses the direction's low bits far out.
        const float along = (CLOTH_MAP_HEIGHT - origin.y) / direction.y;
        // A negative distance puts the plane behind the eye. Such a ray falls through to the
        // camera's own ground pick.
        if (along >= 0.0f) {
            out[0] = origin.x + along * direction.x;
            out[1] = origin.z + along * direction.z;
            return;
        }
    }
    GFXVector2 ground;
    if (SUCCEEDED(camera->PickGroundPoint2D(localX, localY, &ground))) {
        out[0] = ground.x;
        out[1] = ground.y;
    }
}

// Like ScreenToGround, but with the terrain's relief taken into account outside cloth map mode. On
// a terrain hit out[2] is the height at that point; on the flat fallback it is 0.
void CMainMapViewWindow::GetGroundPoint(float* out, int16_t x, int16_t y)
{
    out[0] = 0.0f;
    out[1] = 0.0f;
    out[2] = 0.0f;
    if (GetScene() == nullptr) {
        return;
    }
    GFXVector3 origin;
    GFXVector3 direction;
    float flat[3] = {0.0f, 0.0f, 0.0f};
    ScreenToGround(flat, x, y, &origin, &direction);
    if (!IsClothMapMode()) {
        // Any sector's terrain walks the whole map's cells along the ray
        // from the eye outwards: its hit is the nearest the ray makes.
        for (int32_t column = 0; column < m_GridColumns; ++column) {
            for (int32_t row = 0; row < m_GridRows; ++row) {
                CSceneNode* terrain = GetGridEntry(m_TerrainGrid, column, row);
                void* face = nullptr;
                // The search moves on past sectors without a terrain until one can answer. Its
                // successful query adds a reference, which is released right after the ray test,
                // before either way out of the loop.
                if (terrain == nullptr || !terrain->QueryInterface(IID_TERRAIN_GRAPHIC, &face) || face == nullptr) {
                    continue;
                }
                const auto* graphic = static_cast<ITerrainGraphic*>(face);
                const float rayOrigin[3] = {origin.x, origin.y, origin.z};
                const float rayDirection[3] = {direction.x, direction.y, direction.z};
                float hit[3] = {0.0f, 0.0f, 0.0f};
                const int32_t found = graphic->IntersectRay(rayOrigin, rayDirection, hit);
                terrain->Release();
                if (found != 0) {
                    // The hit comes in world order and is stored in map order, so y and z change
                    // places.
                    out[0] = hit[0];
                    out[1] = hit[2];
                    out[2] = hit[1];
                    return;
                }
                // The terrain answers for the whole map: one miss is every
                // terrain's miss.
                column = m_GridColumns;
                break;
            }
        }
    }
    out[0] = flat[0];
    out[1] = flat[1];
    out[2] = 0.0f;
}

// Tries the figures under the point first and then, if asked, the tile on the ground. The result
// may be null; otherwise the caller owns a reference to it.
CBasicGameObject* CMainMapViewWindow::PickObjectAt(int16_t x, int16_t y, int32_t fallBackToGround)
{
    CScene* scene = GetScene();
    const CWorld* world = GetWorld();
    CSectorMapper* mapper = GetSectorMapper();
    if (scene == nullptr || world == nullptr) {
        return nullptr;
    }
    GFXVector3 origin;
    GFXVector3 direction;
    float flat[3] = {0.0f, 0.0f, 0.0f};
    ScreenToGround(flat, x, y, &origin, &direction);
    SSelectableNodePick pick;
    CBasicGameObject* object = nullptr;
    if (PickSelectableNode(*scene, origin, direction, pick)) {
        // The pick holds a reference to its node, but just the kind and id stored beside it are
        // needed from here on.
        pick.node->Release();
        object = world->GetObjectByKindAndID(pick.objectKind, pick.objectId);
        // An unregistered or hidden object is given back and treated as no hit, so the ground
        // fallback still gets its chance.
        if (object != nullptr && (!object->IsRegistered() || object->IsHiddenFromLocalPlayer())) {
            object->Release();
            object = nullptr;
        }
    }
    if (object == nullptr && fallBackToGround != 0 && mapper != nullptr) {
        float ground[3] = {0.0f, 0.0f, 0.0f};
        GetGroundPoint(ground, x, y);
        object = mapper->GetObjectAtPosition(SMapPosition{ground[0], ground[1], 0.0f});
    }
    return object;
}

// Moves the camera by the difference between the ground under the previous and the present mouse
// point, so the grabbed ground follows the hand. If x 500 was under the mouse and x 480 is now,
// the camera pans by +20. When either point misses the ground the step is dropped and a running
// tour goes on.
void CMainMapViewWindow::DragPan(int16_t previousX, int16_t previousY, int16_t x, int16_t y)
{
    ICamera* camera = GetCamera();
    if (camera == nullptr || m_Mode == MODE_AUTO_PAN) {
        return;
    }
    camera->SetSmoothing(true, CAMERA_SMOOTHING);
    const GFXViewport& viewport = GetViewport();
    GFXVector2 from;
    GFXVector2 to;
    if (FAILED(camera->PickGroundPoint2D(previousX - int32_t(viewport.x), previousY - int32_t(viewport.y), &from)) ||
        FAILED(camera->PickGroundPoint2D(x - int32_t(viewport.x), y - int32_t(viewport.y), &to))) {
        return;
    }
    float moveX = from.x - to.x;
    float moveY = from.y - to.y;
    const float length = std::sqrt(moveX * moveX + moveY * moveY);
    // Near the horizon a few pixels can span a huge stretch of ground. Both parts are scaled by
    // the same factor, which shortens the step and keeps its direction: at twice the limit each is
    // halved.
    if (length > MAX_DRAG_PAN) {
        moveX *= MAX_DRAG_PAN / length;
        moveY *= MAX_DRAG_PAN / length;
    }
    camera->AddPan(moveX, moveY, true);
    // The target is held within the map's bounds in the default mode alone.
    if (m_Mode == MODE_DEFAULT) {
        if (const CSectorMapper* mapper = GetSectorMapper()) {
            ClampCameraTarget(0.0f, 0.0f, float(mapper->GetMapWorldWidth()), float(mapper->GetMapWorldHeight()));
        }
    }
    m_TourRunning = 0;
}

void CMainMapViewWindow::RotateByMouse(int16_t horizontal, int16_t vertical)
{
    if (ICamera* camera = GetCamera()) {
        camera->SetSmoothing(true, CAMERA_SMOOTHING);
    }
    m_TourRunning = 0;
    CMapViewWindow::RotateByMouse(horizontal, vertical);
}

// Recolours, shows and moves the highlight when the mouse reaches another tile. While it stays on
// the same tile nothing is reconsidered, so a change of mode, selection or occupant there shows up
// only after hasHoveredTile has been cleared or the tile has changed.
void CMainMapViewWindow::UpdateHoverTile()
{
    CSectorMapper* mapper = GetSectorMapper();
    CWorld* world = GetWorld();
    if (mapper == nullptr) {
        return;
    }
    float ground[3] = {0.0f, 0.0f, 0.0f};
    GetGroundPoint(ground, m_LastMouseX, m_LastMouseY);
    const int32_t tileX = mapper->PositionToTileX(ground[0]);
    const int32_t tileY = mapper->PositionToTileY(ground[1]);
    SMainMapViewShared& shared = GetMainMapViewShared();
    if (shared.hasHoveredTile && shared.hoveredX == tileX && shared.hoveredY == tileY) {
        return;
    }
    const bool valid = TestSpellTarget(tileX, tileY);
    const int32_t local = world != nullptr ? world->LocalPlayerIndex : -1;
    // While a spell is being aimed the colour alone tells a valid target from an invalid one,
    // green or red. Visibility and the map option are not consulted.
    if (IsSpellTargetMode()) {
        if (valid) {
            SetTileHighlightColorRGBA(0.2f, 1.0f, 0.2f, 0.2f);
        } else {
            SetTileHighlightColorRGBA(1.0f, 0.2f, 0.2f, 0.2f);
        }
    } else {
        SmartPtr<CBasicGameObject> selected;
        if (auto* sectors = dynamic_cast<COrvaneSectorMapper*>(mapper)) {
            selected.Attach(sectors->GetSelectedUnit());
        }
        const CTileVisibilityGrid* visibility = mapper->GetVisibilityGrid();
        // The tests for a selected unit and for the world stand before the calls on the world,
        // which rely on them through short-circuit evaluation.
        const bool show = IsMapOptionOn(MAP_OPTION_HIGHLIGHT_CURSOR, true) && selected && world != nullptr &&
                          world->GetTileTerrainVariant(tileX, tileY) != 0 && visibility != nullptr &&
                          mapper->IsTileExploredByPlayer(tileX, tileY, local);
        if (show) {
            ShowTileHighlight();
            // An occupied tile without a unit ends up with the same colour as an empty one; friend
            // and foe colours are for units.
            if (world->IsTileEmpty(tileX, tileY, true, true, true, true, true, true, false, true, true)) {
                SetTileHighlightColorRGBA(0.2f, 0.8f, 0.8f, 0.2f);
            } else {
                SmartPtr<CWorldUnit> standing;
                standing.Attach(world->FindUnitAtTile(tileX, tileY));
                if (standing) {
                    const CPlayer* localPlayer = world->GetLocalPlayer();
                    int32_t ownAllegiance = 0;
                    if (localPlayer != nullptr) {
                        // The local side's allegiance is read from the player who owns the
                        // sovereign, not directly from the local player. Without a sovereign it
                        // stays 0.
                        SmartPtr<CUnit> sovereign;
                        sovereign.Attach(localPlayer->GetSovereign());
                        const CPlayer* sovereignOwner = sovereign ? world->GetPlayer(sovereign->GetOwner()) : nullptr;
                        ownAllegiance = sovereignOwner != nullptr ? sovereignOwner->GetAllegiance() : 0;
                    }
                    const CPlayer* owner = world->GetPlayer(standing->GetOwner());
                    const int32_t allegiance = owner != nullptr ? owner->GetAllegiance() : 0;
                    // A unit is friendly by the local player, sovereign or not.
                    const bool friendly = standing->GetOwner() == local || allegiance == ownAllegiance;
                    if (friendly) {
                        SetTileHighlightColorRGBA(0.0f, 1.0f, 0.2f, 0.2f);
                    } else {
                        SetTileHighlightColorRGBA(1.0f, 0.2f, 0.2f, 0.2f);
                    }
                } else {
                    SetTileHighlightColorRGBA(0.2f, 0.8f, 0.8f, 0.2f);
                }
            }
        } else {
            HideTileHighlight();
        }
    }
    // Reached in all modes, even when the highlight was just hidden, so it stands on the right
    // tile when it is next shown.
    SetTileHighlightTile(tileX, tileY, 0);
    shared.hasHoveredTile = true;
    shared.hoveredX = tileX;
    shared.hoveredY = tileY;
}

// Stores three corners; the fourth is m_BoxStart. From a start at 100, 100 with the mouse at 300,
// 250 they are 300, 100, then 300, 250, then 100, 250. SelectInBox depends on index 1 being the
// corner opposite the start.
void CMainMapViewWindow::UpdateSelectionBox(float x, float y)
{
    m_BoxCorners[0][0] = x;
    m_BoxCorners[0][1] = m_BoxStart[1];
    m_BoxCorners[1][0] = x;
    m_BoxCorners[1][1] = y;
    m_BoxCorners[2][0] = m_BoxStart[0];
    m_BoxCorners[2][1] = y;
    SetNodeDirty();
}

// Works in two steps: a coarse rectangle of tiles yields candidates, then the functor tests each
// against the box on the screen.
void CMainMapViewWindow::SelectInBox()
{
    CSectorMapper* mapper = GetSectorMapper();
    const ICamera* camera = GetCamera();
    const CWorld* world = GetWorld();
    if (mapper == nullptr || camera == nullptr || world == nullptr) {
        return;
    }
    // The drag may have gone in any direction, so the edges are sorted before use.
    const float left = std::min(m_BoxStart[0], m_BoxCorners[1][0]);
    const float right = std::max(m_BoxStart[0], m_BoxCorners[1][0]);
    const float top = std::min(m_BoxStart[1], m_BoxCorners[1][1]);
    const float bottom = std::max(m_BoxStart[1], m_BoxCorners[1][1]);
    // The candidates: the local player's units on the tiles under the box's
    // corners (a tile of margin round them for figures standing over a
    // tile's edge); the box itself decides by each unit's projected point.
    int32_t minX = mapper->GetMapWidth();
    int32_t minY = mapper->GetMapHeight();
    int32_t maxX = -1;
    int32_t maxY = -1;
    const float corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    for (const float(&corner)[2] : corners) {
        float ground[3] = {0.0f, 0.0f, 0.0f};
        ScreenToGround(ground, int16_t(corner[0]), int16_t(corner[1]), nullptr, nullptr);
        const int32_t tileX = mapper->PositionToTileX(ground[0]);
        const int32_t tileY = mapper->PositionToTileY(ground[1]);
        // The starting values are beyond the map on both sides, so the first corner replaces them.
        // Corners over tiles 10 and 14 give a range of 9 to 15, which is cut to the map's edges in
        // the call below.
        minX = std::min(minX, tileX - 1);
        minY = std::min(minY, tileY - 1);
        maxX = std::max(maxX, tileX + 1);
        maxY = std::max(maxY, tileY + 1);
    }
    std::vector<CBasicGameObject*> candidates;
    mapper->CollectObjectsInRect(std::max(minX, 0), std::max(minY, 0), std::min(maxX, mapper->GetMapWidth() - 1),
                                 std::min(maxY, mapper->GetMapHeight() - 1), CUnit::OBJECT_KIND_UNIT, candidates,
                                 world->LocalPlayerIndex, true);
    CBasicGameObject* last = nullptr;
    CSelectObjectFunctor select(camera, left, top, right, bottom, &last);
    for (CBasicGameObject* candidate : candidates) {
        if (!candidate->IsDestroyed()) {
            select.Visit(candidate);
        }
    }
    // With no unit in the box no new selection is made and the portrait is merely refreshed.
    if (last != nullptr) {
        SelectObject(last, 0, 0, 0);
    } else {
        if (CMainGameWnd* screen = GetMainGameWnd()) {
            screen->RefreshSelectionPortrait();
        }
    }
    // The collected objects carry a reference each. They are released after SelectObject, because
    // last points to one of them without a reference of its own.
    for (CBasicGameObject* candidate : candidates) {
        candidate->Release();
    }
    SetNodeDirty();
}

void CMainMapViewWindow::OnMouseWheel(int32_t /*x*/, int32_t /*y*/, uint32_t flags)
{
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    // The wheel's movement is the signed upper half of the flags: 0xFF88 there reads as -120, one
    // notch backwards. The division is cut towards zero, so a movement of 60 counts as no notch.
    const int16_t wheel = int16_t(uint16_t(flags >> 16));
    const int32_t notches = int32_t(float(wheel) / WHEEL_NOTCH);
    // Comes before the mode test and returns, so with shift held the wheel turns the placed
    // building instead of zooming. The raw movement is passed on, not the notches.
    if (m_Mode == MODE_CITY_BUILD && (flags & SHIFT_FLAG) != 0) {
        TurnPlacementPreview(wheel);
        return;
    }
    if (m_Mode != MODE_DEFAULT && m_Mode != MODE_ORDER && m_Mode != MODE_SPELL_TARGET && m_Mode != MODE_CITY_BUILD) {
        return;
    }
    // Forward notches make this negative, which brings the camera nearer. At a distance of 1000
    // one notch gives -150, and the doubled use below takes the camera to 700; with shift held the
    // step is 3 instead of 300.
    float amount = -camera->GetZoom() * float(notches) * WHEEL_ZOOM_SHARE;
    if ((flags & SHIFT_FLAG) != 0) {
        amount /= SHIFT_WHEEL_DIVISOR;
    }
    if (notches > 0) {
        if (IsMapOptionOn(MAP_OPTION_ZOOM_TO_CURSOR, true)) {
            // The ground under the cursor stays under it: the target moves
            // towards it by the share of the eye's way the zoom covers.
            const GFXViewport& viewport = GetViewport();
            GFXVector2 ground;
            GFXVector3 lookAt;
            GFXVector3 eye;
            camera->GetTarget(&lookAt);
            camera->GetEye(&eye);
            const float toTarget = GFXVec3Length(GFXVec3Subtract(lookAt, eye));
            if (SUCCEEDED(camera->PickGroundPoint2D(m_LastMouseX - int32_t(viewport.x),
                                                    m_LastMouseY - int32_t(viewport.y), &ground)) &&
                toTarget > 0.0f) {
                const float distance = camera->GetZoom();
                // A trial zoom, undone three lines below, that measures how far the eye really
                // moves. Both calls apply at once so that GetEye sees the result.
                camera->SetZoom(distance + 2.0f * amount, true);
                GFXVector3 nearer;
                camera->GetEye(&nearer);
                camera->SetZoom(distance, true);
                const float moved = GFXVec3Length(GFXVec3Subtract(nearer, eye));
                // If the eye moves 300 of the 1000 towards its target, the share is 0.3. With the
                // target at x 0 and the cursor's ground at x 100, the target then moves to x 30.
                const float share = moved / toTarget;
                camera->AddZoom(2.0f * amount, false);
                camera->MoveTargetTo(lookAt.x + (ground.x - lookAt.x) * share,
                                     lookAt.z + (ground.y - lookAt.z) * share, false);
            } else {
                camera->AddZoom(2.0f * amount, false);
            }
        } else {
            camera->AddZoom(2.0f * amount, false);
        }
    } else {
        // Also reached with no whole notch: the amount is then zero, but free mode still ends.
        camera->AddZoom(2.0f * amount, false);
        camera->SetFreeMode(false);
    }
    m_TourRunning = 0;
}

void CMainMapViewWindow::PanByKeys(float dx, float dy)
{
    PanAlongView(dx, dy);
}

// The plain form of the wheel zoom, without mode checks or a pull towards the cursor. Its step is
// half that of OnMouseWheel: at a distance of 1000 one notch gives 150. Any call without a forward
// notch empties the zoom accumulator.
void CMainMapViewWindow::ZoomByWheel(int32_t /*x*/, int32_t /*y*/, uint32_t flags)
{
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    const int16_t wheel = int16_t(uint16_t(flags >> 16));
    const int32_t notches = int32_t(float(wheel) / WHEEL_NOTCH);
    float amount = -camera->GetZoom() * float(notches) * WHEEL_ZOOM_SHARE;
    if ((flags & SHIFT_FLAG) != 0) {
        amount /= SHIFT_WHEEL_DIVISOR;
    }
    camera->AddZoom(amount, false);
    if (notches <= 0) {
        m_ZoomAccumulator = 0.0f;
    }
}

// The target is not the point itself but falls short of it by a quarter of the offset from the eye
// to the reference. With the reference 400 further along x than the eye, the target's x is the
// point's x less 100.
void CMainMapViewWindow::MoveCameraToGroundPoint(const float point[3], const float reference[3], int32_t atOnce)
{
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    GFXVector3 eye;
    camera->GetEye(&eye);
    camera->MoveTargetTo(point[0] - (reference[0] - eye.x) / 4.0f, point[2] - (reference[1] - eye.z) / 4.0f,
                         atOnce != 0);
}

// Returns null if there is no scene, if the backdrop is up, or if the node cannot be made, so the
// caller must be ready to draw without it.
CDXSASDrawManagerNode* CMainMapViewWindow::BuildSceneDrawNode()
{
    CScene* scene = GetScene();
    // The backdrop's quad stands for the scene and its effects.
    if (scene == nullptr || GetMainMapViewBackdrop() != 0) {
        return nullptr;
    }
    const bool cloth = IsClothMapActive();
    // Without a running effect the node draws its own mode: the map and its
    // icons on the cloth map, else the scene.
    CMainMapDrawManagerNode* node =
        CreateMainMapDrawManagerNode(nullptr, GetDXSASEngine(), cloth ? RENDER_MODE_MAP_AND_ICONS : RENDER_MODE_SCENE);
    if (node == nullptr) {
        EchoDebugMessage("ERROR: CMainMapViewWindow::UpdateMWinNode FAILED to get new man map draw manager node - out "
                         "of memory");
        return nullptr;
    }
    node->SetName("MainMapViewDMNode");
    node->SetClothMapShown(cloth ? 1 : 0);
    node->SetScene(scene);
    node->SetRenderContext(scene);
    // The frustum has to be current before the next line collects by it; otherwise the node would
    // be filled for the camera's earlier position.
    scene->UpdateFrustum();
    FillMainMapDrawManagerNode(node, scene, scene->GetFrustum());
    scene->GetRoot()->SetDirty(true);
    return node;
}

void CMainMapViewWindow::AddOverlayDrawNodes(CDrawManagerNode* windowNode)
{
    // Under the selection box, as the scene would be.
    AddMainMapViewBackdropNode(windowNode, GetViewport());
    if (m_BoxSelecting == 0 || windowNode == nullptr) {
        return;
    }
    // The start point is repeated at the end to close the outline. The order follows
    // UpdateSelectionBox, so the line runs round the edges and does not cross the box.
    const float points[5][2] = {{m_BoxStart[0], m_BoxStart[1]},
                                {m_BoxCorners[0][0], m_BoxCorners[0][1]},
                                {m_BoxCorners[1][0], m_BoxCorners[1][1]},
                                {m_BoxCorners[2][0], m_BoxCorners[2][1]},
                                {m_BoxStart[0], m_BoxStart[1]}};
    // Packed as alpha, red, green, blue from the high byte down, with the alpha at full.
    const uint32_t colour = (uint32_t(255) << 24) | (uint32_t(ToColourByte(BOX_RED)) << 16) |
                            (uint32_t(ToColourByte(BOX_GREEN)) << 8) | uint32_t(ToColourByte(BOX_BLUE));
    CDrawManagerNode* box =
        new (std::nothrow) CScreenBoxLineNode("MainMapViewBoxLine", BOX_LINE_NAME, BOX_LINE_WIDTH, points, colour);
    if (box == nullptr) {
        return;
    }
    // Holds the node while it is being attached. The Release after AddChild gives up this method's
    // share and leaves the node to its parent.
    box->AddRef();
    windowNode->AddChild(box);
    box->Release();
}
