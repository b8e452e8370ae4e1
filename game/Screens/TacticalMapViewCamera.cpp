// The tactical map view's camera: its set-up for the battle map, the box
// its target keeps to, the view's update after a move, the per-frame tick
// (time scale, scene, camera, hover focus), the mouse's drags and wheel,
// and the key set "TacticalMapKeys".

#include "game/Screens/TacticalMapViewWindow.h"

#include "engine/BoundingBox.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/ICamera.h"
#include "engine/KeyMapManager.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Scene.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Map/MapData.h"
#include "game/Screens/MainActionsPopupWnd.h"
#include "game/Screens/MapViewOptions.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Shell/DistanceFog.h"
#include "game/World/World.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr float TACTICAL_TILE_UNITS = 100.0f;
// The camera's margins: each side of the map at zoom fraction 0 keeps this
// share of the map's size from the target.
constexpr float TACTICAL_BOUNDS_MARGIN_SHARE = 0.4f;
constexpr float TACTICAL_LOOK_AT_HEIGHT = 50.0f;
constexpr float TACTICAL_EYE_ABOVE_GROUND = 40.0f;
constexpr float TACTICAL_MOVE_PAN_EPSILON = 1.0f;
constexpr float TACTICAL_MOVE_ROTATION_EPSILON = 0.001f;
constexpr float TACTICAL_HOVER_FOCUS_SECONDS = 1.0f;
constexpr int32_t TACTICAL_HOVER_MOVE_PIXELS = 5;
constexpr float TACTICAL_WHEEL_NOTCH = 120.0f;
constexpr float TACTICAL_WHEEL_ZOOM_SHARE = 0.15f;
constexpr float TACTICAL_SHIFT_WHEEL_DIVISOR = 100.0f;
// The zoom to the cursor takes the target this share of the way.
constexpr float TACTICAL_ZOOM_TO_CURSOR_SHARE = 0.25f;
constexpr uint32_t TACTICAL_SHIFT_FLAG = 0x8000;
constexpr uint32_t TACTICAL_CONTROL_FLAG = 0x4000;
constexpr float TACTICAL_KEY_TURN_STEP = 0.03f;
constexpr float TACTICAL_KEY_MOVE_STEP = 3.0f;
constexpr float TACTICAL_FOG_PLANE_STEP = 0.1f;

// The key set's commands.
enum ETacticalMapKey : int32_t
{
    TACTICAL_KEY_TOGGLE_GRID = 0,
    TACTICAL_KEY_DEFEND = 1,
    TACTICAL_KEY_SPELL_BOOK = 2,
    TACTICAL_KEY_NOTHING_CTRL_K = 3,
    TACTICAL_KEY_MOVE_FORWARD = 5,
    TACTICAL_KEY_MOVE_BACK = 6,
    TACTICAL_KEY_MOVE_LEFT = 7,
    TACTICAL_KEY_MOVE_RIGHT = 8,
    TACTICAL_KEY_PITCH_UP = 9,
    TACTICAL_KEY_PITCH_DOWN = 10,
    TACTICAL_KEY_YAW_LEFT = 11,
    TACTICAL_KEY_YAW_RIGHT = 12,
    TACTICAL_KEY_CAMERA_VIEW = 13,
    TACTICAL_KEY_PAUSE = 14,
    TACTICAL_KEY_FOG_NEAR_UP = 15,
    TACTICAL_KEY_FOG_NEAR_DOWN = 16,
    TACTICAL_KEY_FOG_FAR_UP = 17,
    TACTICAL_KEY_FOG_FAR_DOWN = 18,
    TACTICAL_KEY_NOTHING_T = 19,
    TACTICAL_KEY_QUICK_SLOT_FIRST = 20,
    TACTICAL_KEY_QUICK_SLOT_LAST = 26,
};

constexpr int32_t TACTICAL_MOD_NONE = 0;
constexpr int32_t TACTICAL_MOD_CTRL = 0x4000;
constexpr int32_t TACTICAL_MOD_SHIFT = 0x8000;
constexpr int32_t TACTICAL_MOD_CTRL_SHIFT = 0xC000;
constexpr int32_t TACTICAL_KEY_CODE_PAUSE = 0x104;
constexpr int32_t TACTICAL_KEY_CODE_LEFT = 0x109;
constexpr int32_t TACTICAL_KEY_CODE_UP = 0x10A;
constexpr int32_t TACTICAL_KEY_CODE_RIGHT = 0x10B;
constexpr int32_t TACTICAL_KEY_CODE_DOWN = 0x10C;

constexpr SKeyBinding TacticalKeyRow(int32_t key, int32_t modifiers, int32_t command, int32_t held)
{
    return SKeyBinding{key, modifiers, command, 1, held};
}

constexpr SKeyBinding TACTICAL_MAP_KEYS[] = {
    TacticalKeyRow('G', TACTICAL_MOD_CTRL, TACTICAL_KEY_TOGGLE_GRID, 0),
    TacticalKeyRow(' ', TACTICAL_MOD_NONE, TACTICAL_KEY_DEFEND, 1),
    TacticalKeyRow('M', TACTICAL_MOD_NONE, TACTICAL_KEY_SPELL_BOOK, 2),
    TacticalKeyRow('K', TACTICAL_MOD_CTRL, TACTICAL_KEY_NOTHING_CTRL_K, 3),
    TacticalKeyRow(TACTICAL_KEY_CODE_UP, TACTICAL_MOD_CTRL, TACTICAL_KEY_PITCH_UP, 9),
    TacticalKeyRow(TACTICAL_KEY_CODE_DOWN, TACTICAL_MOD_CTRL, TACTICAL_KEY_PITCH_DOWN, 10),
    TacticalKeyRow(TACTICAL_KEY_CODE_LEFT, TACTICAL_MOD_CTRL, TACTICAL_KEY_YAW_LEFT, 11),
    TacticalKeyRow(TACTICAL_KEY_CODE_RIGHT, TACTICAL_MOD_CTRL, TACTICAL_KEY_YAW_RIGHT, 12),
    TacticalKeyRow(TACTICAL_KEY_CODE_UP, TACTICAL_MOD_SHIFT, TACTICAL_KEY_MOVE_FORWARD, 5),
    TacticalKeyRow(TACTICAL_KEY_CODE_DOWN, TACTICAL_MOD_SHIFT, TACTICAL_KEY_MOVE_BACK, 6),
    TacticalKeyRow(TACTICAL_KEY_CODE_LEFT, TACTICAL_MOD_SHIFT, TACTICAL_KEY_MOVE_LEFT, 7),
    TacticalKeyRow(TACTICAL_KEY_CODE_RIGHT, TACTICAL_MOD_SHIFT, TACTICAL_KEY_MOVE_RIGHT, 8),
    TacticalKeyRow('C', TACTICAL_MOD_CTRL_SHIFT, TACTICAL_KEY_CAMERA_VIEW, 13),
    TacticalKeyRow(TACTICAL_KEY_CODE_PAUSE, TACTICAL_MOD_NONE, TACTICAL_KEY_PAUSE, 14),
    TacticalKeyRow(TACTICAL_KEY_CODE_UP, TACTICAL_MOD_CTRL_SHIFT, TACTICAL_KEY_FOG_NEAR_UP, 15),
    TacticalKeyRow(TACTICAL_KEY_CODE_DOWN, TACTICAL_MOD_CTRL_SHIFT, TACTICAL_KEY_FOG_NEAR_DOWN, 16),
    TacticalKeyRow(TACTICAL_KEY_CODE_LEFT, TACTICAL_MOD_CTRL_SHIFT, TACTICAL_KEY_FOG_FAR_UP, 17),
    TacticalKeyRow(TACTICAL_KEY_CODE_RIGHT, TACTICAL_MOD_CTRL_SHIFT, TACTICAL_KEY_FOG_FAR_DOWN, 18),
    TacticalKeyRow('T', TACTICAL_MOD_NONE, TACTICAL_KEY_NOTHING_T, 14),
    TacticalKeyRow('1', TACTICAL_MOD_NONE, 20, 0),
    TacticalKeyRow('2', TACTICAL_MOD_NONE, 21, 0),
    TacticalKeyRow('3', TACTICAL_MOD_NONE, 22, 0),
    TacticalKeyRow('4', TACTICAL_MOD_NONE, 23, 0),
    TacticalKeyRow('5', TACTICAL_MOD_NONE, 24, 0),
    TacticalKeyRow('6', TACTICAL_MOD_NONE, 25, 0),
    TacticalKeyRow('7', TACTICAL_MOD_NONE, 26, 0),
    SKeyBinding{0, 0, 0, KEY_BINDING_END, 0},
};

// The plane's factor and the battle's own copy of it move together, so
// that the next battle starts from the adjusted value too.
void AdjustTacticalFogPlane(bool nearPlane, float amount)
{
    STacticalMapViewShared& shared = GetTacticalMapViewShared();
    if (nearPlane) {
        AdjustDistanceFogNearPlane(amount);
        shared.fogNear += amount;
    } else {
        AdjustDistanceFogFarPlane(amount);
        shared.fogFar += amount;
    }
}
} // namespace

const SKeyBinding* CTacticalMapViewWindow::GetTacticalMapKeys()
{
    return TACTICAL_MAP_KEYS;
}

void CTacticalMapViewWindow::SetupTacticalCamera()
{
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    const CSectorMapper* mapper = GetSectorMapper();
    SmartPtr<CMapData> map;
    if (const CWorld* world = GetWorld()) {
        map.Attach(world->GetTacticalMapData());
    }
    const float largest = mapper != nullptr ? ComputeLargestTileDistance(map.Get(), mapper->GetMapWidth(),
                                                                          mapper->GetMapHeight())
                                            : 0.0f;
    const float maximum = ComputeMaxCameraDistance(largest, camera->GetFieldOfView());
    camera->ResetOrientation();
    camera->SetYUp(true);
    camera->SetFieldOfView(FIELD_OF_VIEW);
    camera->SetSmoothing(true, CAMERA_SMOOTHING);
    camera->SetZoomRange(MIN_DISTANCE, maximum);
    camera->SetPitchRange(MIN_PITCH, MAX_PITCH);
    camera->SetRotation(START_PITCH, START_YAW);
}

float CTacticalMapViewWindow::ComputeLargestTileDistance(const CMapData* map, int32_t columns, int32_t rows)
{
    if (map == nullptr) {
        return 0.0f;
    }
    bool haveReference = false;
    int32_t referenceX = 0;
    int32_t referenceY = 0;
    float largest = 0.0f;
    for (int32_t y = 0; y < rows; ++y) {
        for (int32_t x = 0; x < columns; ++x) {
            SmartPtr<CTerrainType> terrain;
            terrain.Attach(map->GetTileTerrainType(uint32_t(x), uint32_t(y)));
            if (!terrain) {
                continue;
            }
            if (!haveReference) {
                haveReference = true;
                referenceX = x;
                referenceY = y;
                continue;
            }
            const float dx = float(x - referenceX) * TACTICAL_TILE_UNITS;
            const float dy = float(y - referenceY) * TACTICAL_TILE_UNITS;
            largest = std::max(largest, std::sqrt(dx * dx + dy * dy));
        }
    }
    return largest;
}

float CTacticalMapViewWindow::ComputeMaxCameraDistance(float largestDistance, float fieldOfView)
{
    // A small map would leave a range with its top below its bottom: the
    // camera then keeps the closest distance only.
    return std::max(MIN_DISTANCE, 2.0f * (largestDistance - std::tan(fieldOfView)));
}

void CTacticalMapViewWindow::ComputeCameraBounds(float width, float height, float zoomFraction, float* minimum,
                                                 float* maximum)
{
    const float marginX = (1.0f - zoomFraction) * TACTICAL_BOUNDS_MARGIN_SHARE * width;
    const float marginY = (1.0f - zoomFraction) * TACTICAL_BOUNDS_MARGIN_SHARE * height;
    minimum[0] = marginX;
    minimum[1] = marginY;
    maximum[0] = width - marginX;
    maximum[1] = height - marginY;
}

void CTacticalMapViewWindow::SetCameraBounds()
{
    ICamera* camera = GetCamera();
    const CSectorMapper* mapper = GetSectorMapper();
    if (camera == nullptr || mapper == nullptr) {
        return;
    }
    const float width = float(mapper->GetSectorWorldWidth()) * float(mapper->GetSectorsAcross());
    const float height = float(mapper->GetSectorWorldHeight()) * float(mapper->GetSectorsDown());
    float minimum[2] = {0.0f, 0.0f};
    float maximum[2] = {0.0f, 0.0f};
    ComputeCameraBounds(width, height, GetZoomFraction(), minimum, maximum);
    CBoundingBox box;
    box.InitFromMinMax(GFXVector3{minimum[0], minimum[1], 0.0f}, GFXVector3{maximum[0], maximum[1], 0.0f});
    camera->SetLimitBox(&box);
}

void CTacticalMapViewWindow::UpdateView()
{
    SetCameraBounds();
    CMapViewWindow::UpdateView();
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    camera->SetTargetOffset(0.0f, TACTICAL_LOOK_AT_HEIGHT, 0.0f);
    GFXVector3 eye;
    camera->GetEye(&eye);
    const CWorld* world = GetWorld();
    const float ground = world != nullptr ? world->GetTacticalTerrainHeight(eye.x, eye.z) : 0.0f;
    camera->SetMinHeight(ground + TACTICAL_EYE_ABOVE_GROUND);
    SetNodeDirty();
    FadeOutFocus();
}

void CTacticalMapViewWindow::DragPan(int16_t previousX, int16_t previousY, int16_t x, int16_t y)
{
    // The target is not re-anchored to the look-at point: the battle's
    // camera looks at a point above the ground, which would drift.
    AddDragPan(previousX, previousY, x, y);
}

void CTacticalMapViewWindow::PanByKeys(float dx, float dy)
{
    PanAlongView(dx, dy);
}

float CTacticalMapViewWindow::ComputeTimeScale(bool shiftHeld)
{
    if (shiftHeld) {
        return SHIFT_TIME_SCALE;
    }
    COrvaneDefs* defs = GetGlobalDefs();
    if (const CTacticalBattle* battle = GetTacticalBattle()) {
        const float speed = battle->GetPlaybackSpeedModifier();
        // The idle animations play at their own pace whatever the speed.
        if (defs != nullptr && speed > 0.0f) {
            defs->SetPlaybackSpeedModifierTacticalIdle(1.0f / speed);
        }
        return speed;
    }
    return defs != nullptr ? defs->PlaybackSpeedModifierTactical_All : 1.0f;
}

void CTacticalMapViewWindow::HandleUpdateTick(uint32_t milliseconds)
{
    // Only a battle on screen runs at the battle's pace: the world map's
    // frames keep theirs.
    if (IsHidden(true) || !IsMapGfxInitialized()) {
        return;
    }
    const float seconds = float(milliseconds) / 1000.0f;
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        shell->SetTimeScale(ComputeTimeScale(platform::IsKeyDown(platform::VK_SHIFT)));
    }
    STacticalMapViewShared& shared = GetTacticalMapViewShared();
    shared.restSeconds += seconds;
    // The battle's objects make and move their nodes before the scene
    // takes them up.
    Update(seconds);
    CScene* scene = GetScene();
    if (scene != nullptr && !IsPaused()) {
        scene->Update(seconds);
    }
    if (shared.firstFrame != 0) {
        UpdateView();
        shared.firstFrame = 0;
    }
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    camera->Update(seconds);
    const bool moving = camera->IsMoving(TACTICAL_MOVE_PAN_EPSILON, TACTICAL_MOVE_ROTATION_EPSILON);
    if (moving) {
        SetNodeDirty();
        UpdateRadialBlur();
        UpdateView();
    } else if (shared.cameraMoving != 0) {
        SetNodeDirty();
        RefreshHover();
    }
    shared.cameraMoving = moving ? 1 : 0;
    if (!moving && shared.mouseMoved != 0 && shared.restSeconds > TACTICAL_HOVER_FOCUS_SECONDS) {
        BeginFocusAt(float(m_LastMouseX), float(m_LastMouseY));
        shared.mouseMoved = 0;
        shared.restSeconds = 0.0f;
    }
    UpdateFocus(seconds);
}

void CTacticalMapViewWindow::HandleCameraMouse(uint32_t code, int32_t x, int32_t y, uint32_t flags)
{
    ICamera* camera = GetCamera();
    STacticalMapViewShared& shared = GetTacticalMapViewShared();
    switch (code) {
    case MWIN_LEFT_DOWN:
        // Shift or Ctrl with the left button leave the camera alone.
        if ((flags & (TACTICAL_SHIFT_FLAG | TACTICAL_CONTROL_FLAG)) == 0) {
            SetMouseCaptureWindow(this);
            shared.previousX = m_LastMouseX;
            shared.previousY = m_LastMouseY;
            m_Rotating = 0;
            m_DragPanning = 1;
        }
        return;
    case MWIN_MIDDLE_DOWN:
        SetMouseCaptureWindow(this);
        shared.previousX = m_LastMouseX;
        shared.previousY = m_LastMouseY;
        m_DragPanning = 0;
        m_Rotating = 1;
        // Above the middle the ground moves under the hand the other way.
        m_RotationReversed = int32_t(m_LastMouseY) < GetY() + GetHeight() / 2 ? 1 : 0;
        return;
    case MWIN_LEFT_UP:
    case MWIN_MIDDLE_UP:
    case MWIN_LEFT_DOUBLE_CLICK:
        if (GetMouseCaptureWindow() == this) {
            ReleaseMouseCapture();
        }
        m_DragPanning = 0;
        m_Rotating = 0;
        return;
    case MWIN_MOUSE_MOVE: {
        const int16_t px = shared.previousX;
        const int16_t py = shared.previousY;
        if (GetMouseCaptureWindow() == this) {
            if (m_DragPanning != 0) {
                DragPan(px, py, int16_t(x), int16_t(y));
            }
            if (m_Rotating != 0) {
                const int32_t horizontal = m_RotationReversed != 0 ? px - x : x - px;
                RotateByMouse(int16_t(horizontal), int16_t(py - y));
            }
        }
        shared.mouseMoved = 1;
        if (std::abs(x - px) > TACTICAL_HOVER_MOVE_PIXELS || std::abs(y - py) > TACTICAL_HOVER_MOVE_PIXELS) {
            shared.restSeconds = 0.0f;
        }
        shared.previousX = int16_t(x);
        shared.previousY = int16_t(y);
        SetLastMousePosition(int16_t(x), int16_t(y));
        return;
    }
    case MWIN_WHEEL: {
        if (camera == nullptr) {
            return;
        }
        const int16_t wheel = int16_t(uint16_t(flags >> 16));
        const int32_t clicks = int32_t(float(wheel) / TACTICAL_WHEEL_NOTCH);
        const float distance = camera->GetZoom();
        float amount = -distance * float(clicks) * TACTICAL_WHEEL_ZOOM_SHARE;
        if ((flags & TACTICAL_SHIFT_FLAG) != 0) {
            amount /= TACTICAL_SHIFT_WHEEL_DIVISOR;
        }
        camera->AddZoom(amount, false);
        if (clicks > 0 && IsMapOptionOn(MAP_OPTION_ZOOM_TO_CURSOR, true) &&
            distance + amount > camera->GetZoomMin()) {
            float ground[3] = {0.0f, 0.0f, 0.0f};
            PickTerrainPoint(m_LastMouseX, m_LastMouseY, ground);
            const float targetX = camera->GetTargetX();
            const float targetY = camera->GetTargetY();
            camera->MoveTargetTo(targetX + (ground[0] - targetX) * TACTICAL_ZOOM_TO_CURSOR_SHARE,
                                 targetY + (ground[1] - targetY) * TACTICAL_ZOOM_TO_CURSOR_SHARE, false);
        }
        return;
    }
    case MWIN_VALUE_CHANGED:
        // The battle screen's edge scroll: x across the view, y along it.
        PanByKeys(float(x), float(y));
        return;
    default:
        return;
    }
}

int CTacticalMapViewWindow::HandleKeyCommand(int32_t command, int32_t pressed)
{
    CTacticalWnd* screen = GetTacticalScreen();
    if (pressed != 1 || screen == nullptr || screen->IsHidden(true)) {
        return 0;
    }
    CTacticalUnit* selected = GetSelectedUnit();
    CTacticalUnit* local = selected != nullptr && IsLocalPlayersObject(selected) ? selected : nullptr;
    switch (command) {
    case TACTICAL_KEY_TOGGLE_GRID:
        // For this run only: the preferences keep the player's choice.
        SetMapOptionInMemory(MAP_OPTION_DRAW_GRID, !IsMapOptionOn(MAP_OPTION_DRAW_GRID));
        return 1;
    case TACTICAL_KEY_DEFEND:
        screen->ResetActionSelection();
        if (local != nullptr) {
            local->PerformAction(int32_t(CTacticalUnit::ACTION_BUTTON_DEFEND));
        }
        return 1;
    case TACTICAL_KEY_SPELL_BOOK: {
        CMainActionsPopupWnd* book = screen->GetSpellsPopup();
        if (book != nullptr && !book->IsHidden(false)) {
            book->Hide();
        } else if (local != nullptr) {
            local->PerformAction(int32_t(CTacticalUnit::ACTION_BUTTON_CAST));
        }
        return 1;
    }
    case TACTICAL_KEY_PITCH_UP:
        RotatePitch(TACTICAL_KEY_TURN_STEP);
        return 1;
    case TACTICAL_KEY_PITCH_DOWN:
        RotatePitch(-TACTICAL_KEY_TURN_STEP);
        return 1;
    case TACTICAL_KEY_YAW_LEFT:
        RotateYaw(TACTICAL_KEY_TURN_STEP);
        return 1;
    case TACTICAL_KEY_YAW_RIGHT:
        RotateYaw(-TACTICAL_KEY_TURN_STEP);
        return 1;
    case TACTICAL_KEY_MOVE_FORWARD:
        MoveCamera(0.0f, TACTICAL_KEY_MOVE_STEP, 1);
        return 1;
    case TACTICAL_KEY_MOVE_BACK:
        MoveCamera(0.0f, -TACTICAL_KEY_MOVE_STEP, 1);
        return 1;
    case TACTICAL_KEY_MOVE_LEFT:
        MoveCamera(-TACTICAL_KEY_MOVE_STEP, 0.0f, 1);
        return 1;
    case TACTICAL_KEY_MOVE_RIGHT:
        MoveCamera(TACTICAL_KEY_MOVE_STEP, 0.0f, 1);
        return 1;
    case TACTICAL_KEY_CAMERA_VIEW:
        screen->ToggleCameraView();
        return 1;
    case TACTICAL_KEY_PAUSE:
        screen->TogglePause();
        return 1;
    case TACTICAL_KEY_FOG_NEAR_UP:
        AdjustTacticalFogPlane(true, TACTICAL_FOG_PLANE_STEP);
        return 1;
    case TACTICAL_KEY_FOG_NEAR_DOWN:
        AdjustTacticalFogPlane(true, -TACTICAL_FOG_PLANE_STEP);
        return 1;
    case TACTICAL_KEY_FOG_FAR_UP:
        AdjustTacticalFogPlane(false, TACTICAL_FOG_PLANE_STEP);
        return 1;
    case TACTICAL_KEY_FOG_FAR_DOWN:
        AdjustTacticalFogPlane(false, -TACTICAL_FOG_PLANE_STEP);
        return 1;
    default:
        break;
    }
    if (command >= TACTICAL_KEY_QUICK_SLOT_FIRST && command <= TACTICAL_KEY_QUICK_SLOT_LAST) {
        screen->ExecuteQuickSlot(command);
        return 1;
    }
    // Ctrl+K and T belong to other screens' sets.
    return 0;
}
