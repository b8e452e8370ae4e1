// The world map view's camera and its frame: the update tick (arrow keys,
// following the selected unit, the tours, the camera's own update and what
// follows a move), the per-frame work on the map's objects, and the
// centring, tour, auto-pan and preset operations.

#include "game/Screens/MainMapViewWindow.h"

#include "engine/BasicGameObject.h"
#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/ICamera.h"
#include "engine/ObjectVisitFunctors.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/City/City.h"
#include "game/Events/CheatEventRecords.h"
#include "game/Events/CheatListener.h"
#include "game/Events/GameEventCenter.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/SceneNodes/FOWMaskCells.h"
#include "game/SceneNodes/PathLineBatch.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MapViewOptions.h"
#include "game/Screens/MiniMapWnd.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/MapSelection.h"
#include "game/Shell/ObjectVisibility.h"
#include "game/World/World.h"
#include "game/platform/SoundSystem.h"
#include "platform/os/CrtRandom.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"

#include <cmath>
#include <mutex>
#include <vector>

namespace
{
// The arrow keys pan this far an update at 60 updates a second, in world
// units; the step follows the elapsed time so the speed does not hang on
// the frame rate.
constexpr float KEY_PAN_UPDATES_PER_SECOND = 60.0f;
// Used when there are no preferences, and handed to them as the default for the setting.
constexpr int32_t DEFAULT_EDGE_SCROLL_SPEED = 100;
constexpr float HOVER_FOCUS_SECONDS = 1.0f;
constexpr float MOVE_PAN_EPSILON = 1.0f;
constexpr float MOVE_ROTATION_EPSILON = 0.001f;
constexpr float STOPPED_EPSILON = 0.001f;
constexpr float AUTO_PAN_DWELL_SECONDS = 30.0f;
constexpr float AUTO_PAN_EYE_HEIGHT = 2300.0f;
constexpr float AUTO_PAN_EYE_BACK = 1500.0f;
constexpr float AUTO_PAN_LOOK_HEIGHT = 1150.0f;
constexpr float AUTO_PAN_SPEED = 65.0f;        // world units a second
constexpr int32_t AUTO_PAN_SPREAD = 3000;
constexpr float WIDE_MARGIN = 0.45f;
constexpr float NARROW_MARGIN_X = 0.2f;
constexpr float NARROW_MARGIN_Y = 0.15f;
constexpr float ABOVE_GROUND = 20.0f;

struct SCameraPreset
{
    float heading;
    float pitch;
    float distance;
};
constexpr SCameraPreset CAMERA_PRESETS[] = {
    {5.2371855f, 0.8f, 900.0f},   {4.713f, 0.915f, 800.0f}, {4.698f, 1.0f, 1250.0f},
    {4.713f, 1.25f, 3000.0f},     {5.2371855f, 0.785f, 596.0f},
};

// The ground the view shows, as a copy any thread may test objects
// against: the four corners' ground points (x, map y) in the order top-left,
// bottom-left, bottom-right, top-right.
struct SScreenGround
{
    bool valid = false;
    float corners[4][2] = {};
};
// Guards g_ScreenGround: the view's thread writes the corners while other threads may be testing
// objects against them.
std::mutex g_ScreenGroundLock;
SScreenGround g_ScreenGround;

// Which side of the edge a to b the point lies on (positive left).
float EdgeSide(const float (&a)[2], const float (&b)[2], float x, float y)
{
    // For an edge from (0, 0) to (10, 0) the point (5, 3) gives 10 * 3 - 0 * 5 = 30, so it lies on
    // the positive side; (5, -3) gives -30.
    return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
}

// The tour's own draws: the game's generator keeps its sequence.
platform::CCrtRandomStream g_AutoPanRandom;

// Every object of the map, each with a reference the caller drops.
// The view's first frame of a game: the local player's sovereign
// selected, which centres the view on it, or on the city or army that holds
// it.
void FocusLocalSovereign()
{
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr) {
        return;
    }
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(local->GetSovereign());
    SelectUnit(sovereign.Get(), 1);
}
} // namespace

// One tick of the view. The order matters: input and objects first, then the scene that draws
// them, then the camera, and last what depends on where the camera ended up.
void CMainMapViewWindow::OnUpdateTick(uint32_t elapsedMs)
{
    // Without its map graphics the view shows no world: a world being
    // built or loaded has nothing the scene could follow.
    if (!GetShellGameContext().IsGameInProgress() || !IsMapGfxInitialized()) {
        return;
    }
    const float seconds = float(elapsedMs) / 1000.0f;
    m_TotalSeconds += seconds;
    if (m_ClothMapMode != m_LastClothMapMode) {
        // The mode changed with no camera move to carry the fog along (the
        // first frames decide it before the effects are there to switch).
        m_LastClothMapMode = m_ClothMapMode;
        UpdateDistanceFog();
    }
    if (m_MiniMapRefreshRequested != 0) {
        if (CMiniMapWnd* miniMap = GetMiniMapWnd()) {
            miniMap->RequestUpdate();
        }
        // The request is dropped even when there is no minimap, so it does not wait for one to
        // appear.
        m_MiniMapRefreshRequested = 0;
    }
    // The automatic tour flies the camera by itself, so the arrow keys are not read while it runs.
    if (m_Mode == MODE_AUTO_PAN) {
        UpdateAutoPan(seconds);
    } else {
        const CBasicGameShell* shell = GetBasicGameShell();
        if (shell == nullptr || shell->IsInputBlocked() == 0) {
            PanByArrowKeys(seconds);
        }
    }
    SMainMapViewShared& shared = GetMainMapViewShared();
    shared.hoverTimer += seconds;
    // The map's objects make and move their nodes before the scene takes
    // them up.
    Update(seconds);
    RefreshTileYieldSector();
    // A pause stops only the scene's own time. The objects' update above and the camera below go
    // on, so the map can be looked over while paused.
    if (!IsPaused()) {
        if (CScene* scene = GetScene()) {
            scene->Update(seconds);
        }
    }
    if (m_TourRunning != 0) {
        UpdateCameraTour(seconds);
    }
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    // Corners, frustum and fog must exist before the camera first moves, because
    // UpdateAfterCameraMove calls UpdateView only for a moving camera.
    if (!shared.firstUpdateDone) {
        UpdateView();
        shared.firstUpdateDone = true;
    }
    // Steering comes before the camera's update so that a new target or a change of free mode
    // takes effect in this tick. The follow-up comes after it because it asks whether the camera
    // is moving.
    SteerCamera();
    camera->Update(seconds);
    UpdateAfterCameraMove();
    UpdateFocus(seconds);
    UpdateCrossFade(seconds);
}

// Turns held arrow keys into a pan. With both keys of a pair down, left wins over right and up
// over down.
void CMainMapViewWindow::PanByArrowKeys(float seconds)
{
    CPrefs* prefs = GetPrefs();
    const float speed = float(prefs != nullptr ? prefs->GetInt("Display", "EdgeScrollSpeed", DEFAULT_EDGE_SCROLL_SPEED)
                                               : DEFAULT_EDGE_SCROLL_SPEED);
    float dx = 0.0f;
    float dy = 0.0f;
    if (platform::IsKeyDown(platform::VK_LEFT)) {
        dx = -speed;
    } else if (platform::IsKeyDown(platform::VK_RIGHT)) {
        dx = speed;
    }
    if (platform::IsKeyDown(platform::VK_UP)) {
        dy = speed;
    } else if (platform::IsKeyDown(platform::VK_DOWN)) {
        dy = -speed;
    }
    if (dx == 0.0f && dy == 0.0f) {
        return;
    }
    // At 60 updates a second the share is 1 and a speed of 100 pans 100 units; at 30 updates it is
    // 2 and pans 200. Either way that is 6000 units a second.
    const float share = seconds * KEY_PAN_UPDATES_PER_SECOND;
    PanByKeys(dx * share, dy * share);
}

// Decides before each camera update who leads the camera: the followed unit, a flight, or the
// player again. It uses the camera unchecked, so the caller must have made sure there is one.
void CMainMapViewWindow::SteerCamera()
{
    ICamera* camera = GetCamera();
    if (!camera->IsFreeMode()) {
        if (IsMapOptionOn(MAP_OPTION_FOLLOW_SELECTED_UNIT)) {
            COrvaneSectorMapper* mapper = GetWorldSectorMapper();
            SmartPtr<CBasicGameObject> selected;
            if (mapper != nullptr) {
                selected.Attach(mapper->GetSelectedUnit());
            }
            auto* unit = dynamic_cast<CUnit*>(selected.Get());
            // Only the local player's unit, and only while it walks a path outside a city, pulls
            // the camera along. Once it stops, the player can pan away freely.
            if (unit != nullptr && unit->GetOwner() == GetLocalPlayerIndex() && unit->IsMovingAlongPath() &&
                !unit->IsInCity()) {
                const SMapPosition position = unit->GetPosition();
                // The false asks for a glide rather than a jump, as CenterOnTile does when its
                // atOnce is 0.
                camera->MoveTargetTo(position.x, position.y, false);
            }
        }
        return;
    }
    // The flight back from a city ends here: the camera returns to its normal steering.
    if (m_Mode == MODE_DEFAULT && camera->IsPathFinished()) {
        camera->SetFreeMode(false);
        return;
    }
    if (m_Mode == MODE_CITY_BUILD && camera->IsPathFinished()) {
        // The flight down to the city is over: its way of looking is kept
        // (towards the eye) for the flight back.
        GFXVector3 eye;
        GFXVector3 direction;
        camera->GetFreePose(&eye, &direction);
        // The pose gives the way the camera looks; m_BuildFlight keeps the opposite way, as
        // BeginCityBuildMode stored it.
        m_BuildFlight.buildDirection = GFXVec3Scale(direction, -1.0f);
        camera->SetFreeMode(false);
        return;
    }
    if (m_Mode == MODE_AUTO_PAN) {
        // The tour flies the camera itself, free the whole time.
        return;
    }
    // Reached by the other modes, and by a flight that is still under way. Free mode ends when the
    // camera is as close as it may go or the path is over, and smoothing is switched on for what
    // follows.
    if (camera->GetZoom() <= camera->GetZoomMin() || camera->IsPathFinished()) {
        camera->SetFreeMode(false);
        camera->SetSmoothing(true, CAMERA_SMOOTHING);
        return;
    }
    GFXVector3 eye;
    camera->GetEye(&eye);
    // A free camera that has come down to its least height is handed back to normal steering too.
    if (eye.y <= camera->GetMinHeight()) {
        camera->SetFreeMode(false);
    }
}

// Compares this tick's movement with the last one's. A moving camera refreshes the view, a resting
// one only checks the hover, and the one tick in which it comes to rest refreshes what lies under
// the mouse.
void CMainMapViewWindow::UpdateAfterCameraMove()
{
    ICamera* camera = GetCamera();
    SMainMapViewShared& shared = GetMainMapViewShared();
    const bool moving = camera->IsMoving(MOVE_PAN_EPSILON, MOVE_ROTATION_EPSILON);
    bool checkHover = false;
    // False only when the camera moved in the last tick and rests now, which is what the other
    // branch handles.
    if (!shared.cameraWasMoving || moving) {
        shared.cameraWasMoving = moving;
        if (moving) {
            SetNodeDirty();
            OnCameraMoved();
            UpdateView();
            UpdateClothMapMode(0);
        } else {
            checkHover = true;
        }
    } else {
        SetNodeDirty();
        shared.cameraWasMoving = false;
        RefreshHover();
        checkHover = true;
    }
    // The focus needs a resting camera, a movement since the last focus and more than one second
    // on the hover timer. Clearing the mark below keeps it from starting again until something
    // moves.
    if (checkHover && shared.movedSinceFocus != 0 && shared.hoverTimer > HOVER_FOCUS_SECONDS) {
        BeginFocusAt(float(m_LastMouseX), float(m_LastMouseY));
        shared.movedSinceFocus = 0;
        shared.hoverTimer = 0.0f;
    }
}

// Brings everything that depends on the camera's place up to date: ground corners, sound, least
// height, frustum, visibility and fog. Call it after the camera has moved, since it reads the
// camera as it stands.
void CMainMapViewWindow::UpdateView()
{
    UpdateViewport();
    if (CMiniMapWnd* miniMap = GetMiniMapWnd()) {
        miniMap->RequestFrustumUpdate();
    }
    ICamera* camera = GetCamera();
    CScene* scene = GetScene();
    if (camera == nullptr || scene == nullptr) {
        return;
    }
    const GFXViewport& viewport = GetViewport();
    const int32_t x = int32_t(viewport.x);
    const int32_t y = int32_t(viewport.y);
    const int32_t w = int32_t(viewport.width);
    const int32_t h = int32_t(viewport.height);
    // The corners must go round the view in one sense, as IsObjectOnScreen tests the sides of
    // neighbouring pairs.
    const int32_t corners[4][2] = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
    for (int32_t i = 0; i < 4; ++i) {
        GFXVector2 ground;
        // The pick wants points relative to the viewport, so its origin is taken off again. A
        // corner that meets no ground, such as one above the horizon, keeps its last point.
        if (SUCCEEDED(camera->PickGroundPoint2D(corners[i][0] - x, corners[i][1] - y, &ground))) {
            m_GroundCorners[i][0] = ground.x;
            m_GroundCorners[i][1] = ground.y;
        }
    }
    PublishScreenRect();
    PlaceSoundListener(*camera);
    // The eye may not sink closer than 20 units to the ground below it: over ground at 150 the
    // least height is 170. In cloth map mode the last limit stays as it is.
    if (!IsClothMapMode()) {
        GFXVector3 eye;
        camera->GetEye(&eye);
        camera->SetMinHeight(GetMapHeightAtPosition(eye.x, eye.z, 0) + ABOVE_GROUND);
    }
    CSectorMapper* mapper = GetSectorMapper();
    if (auto* sectors = dynamic_cast<COrvaneSectorMapper*>(mapper)) {
        // The planes are brought up to date before they are copied, or the sectors would get those
        // of the earlier camera.
        scene->UpdateFrustum();
        const CFrustum* frustum = scene->GetFrustum();
        SViewFrustum planes;
        for (int32_t i = 0; i < 6; ++i) {
            planes.planes[i][0] = frustum->planes[i].x;
            planes.planes[i][1] = frustum->planes[i].y;
            planes.planes[i][2] = frustum->planes[i].z;
            planes.planes[i][3] = frustum->planes[i].w;
        }
        sectors->SetViewFrustum(&planes);
    }
    SetNodeDirty();
    FadeOutFocus();
    RefreshObjectVisibility(mapper);
    CWorld* world = GetWorld();
    if (world == nullptr || mapper == nullptr) {
        return;
    }
    // The fog depends on the tile the camera looks at, not on the one below the eye.
    const int32_t tileX = mapper->PositionToTileX(camera->GetTargetX());
    const int32_t tileY = mapper->PositionToTileY(camera->GetTargetY());
    const int32_t environment = world->GetTileEnvironment(tileX, tileY);
    const int32_t terrain = world->GetTileTerrainTypeIndex(tileX, tileY);
    // The cloth map's flag is one of the detectors: the mode can change
    // while the effects are still being set up, before the switch itself
    // could run.
    const bool cameraMoved = std::fabs(camera->GetPitch() - m_LastPitch) > 0.001f ||
                             std::fabs(camera->GetZoom() - m_LastDistance) > 0.001f;
    // The distance fog is worked out again only when something it is watched for has changed.
    // Small drifts of pitch or zoom, up to 0.001, are let pass.
    if (cameraMoved || environment != m_LastEnvironment || terrain != m_LastTerrainIndex ||
        m_ClothMapMode != m_LastClothMapMode) {
        m_LastPitch = camera->GetPitch();
        m_LastDistance = camera->GetZoom();
        m_LastEnvironment = environment;
        m_LastTerrainIndex = terrain;
        m_LastClothMapMode = m_ClothMapMode;
        UpdateDistanceFog();
    }
}

// The per-frame work on the map's objects. OnUpdateTick calls it before the scene's update, so
// nodes made here are already in place when the scene runs. It fails without touching anything
// until the map graphics exist.
HRESULT CMainMapViewWindow::Update(float seconds)
{
    if (!IsMapGfxInitialized()) {
        return E_FAIL;
    }
    CScene* scene = GetScene();
    // Graphics marked for removal go first, so the passes below do not work on them.
    RemoveFlaggedObjectGraphics();
    // The fog edges the terrain redrew last frame cut this frame's objects;
    // hidden under a full-screen window the view's map masks nothing.
    UpdateFOWMaskCells(!IsHidden(true));
    CSectorMapper* mapper = GetSectorMapper();
    if (auto* sectors = dynamic_cast<COrvaneSectorMapper*>(mapper); sectors != nullptr && scene != nullptr) {
        sectors->ProcessQueuedTiles(scene->GetRoot());
    }
    if (mapper != nullptr) {
        UpdateMapObjectGraphics(*mapper, scene, seconds);
    }
    // The flags are lowered after the pass over the objects, so a change of a display option is
    // still marked while that pass runs.
    CGoodieHut::SetDisplayOptionChanged(0);
    CQuestLocation::SetDisplayOptionChanged(0);
    CResourceHoard::SetDisplayOptionChanged(0);
    AdvancePathLineTime(seconds);
    const float zoom = GetZoomFraction();
    // The scale of the path lines hangs on the zoom alone and is worked out only when the zoom
    // differs from the last frame's.
    if (zoom != m_LastZoomFraction) {
        m_LastZoomFraction = zoom;
        SetPathLineVertScale(CalcPathLineVertScale(zoom));
    }
    FollowPlacementCursor();
    if (const CWorld* world = GetWorld(); world != nullptr && scene != nullptr) {
        for (int32_t index = 0; index < world->GetNumCities(); ++index) {
            SmartPtr<CCity> city;
            city.Attach(world->GetCityByIndex(index));
            // An index may yield no city; it is passed over and the rest still get their walls and
            // effects.
            if (!city) {
                continue;
            }
            city->UpdateWallDisplay(scene->GetRoot());
            if (city->IsEnchantmentEffectsDirty()) {
                city->CreateEnchantmentEffects(scene->GetRoot());
            }
        }
    }
    // The first frame of a game selects the sovereign, which can move the view. UpdateView follows
    // at once so that corners and visibility match, and the flag is cleared first so this happens
    // once.
    if (m_FirstFramePending != 0) {
        FocusLocalSovereign();
        m_FirstFramePending = 0;
        UpdateView();
    }
    if (IsClothMapMode()) {
        RebuildClothMapIconBatches(1);
    }
    // A temporary light runs down here. With 0.01 seconds left and a frame of 0.016 it falls to
    // -0.006, is set to 0, and the terrain's normal lighting is applied once; at 0 the test above
    // fails from then on.
    if (m_LightOverrideSeconds > 0.0f) {
        m_LightOverrideSeconds -= seconds;
        if (m_LightOverrideSeconds <= 0.0f) {
            m_LightOverrideSeconds = 0.0f;
            ApplyTerrainLighting();
        }
    }
    return CMapViewWindow::Update(seconds);
}

// Moves the camera to the middle of a tile and returns 1, or returns 0 with nothing changed when
// the tile is off the map or the view has no scene, mapper or camera.
int32_t CMainMapViewWindow::CenterOnTile(int32_t x, int32_t y, int32_t atOnce, int32_t stopTour)
{
    ICamera* camera = GetCamera();
    const CSectorMapper* mapper = GetSectorMapper();
    if (GetScene() == nullptr || mapper == nullptr || camera == nullptr || !mapper->IsTileInBounds(x, y)) {
        return 0;
    }
    const float tileWidth = float(mapper->GetTileWidth());
    const float tileHeight = float(mapper->GetTileHeight());
    // The half tile leads from the corner to the centre: with tiles 64 wide, x = 3 gives 192 + 32
    // = 224.
    camera->MoveTargetTo(float(x) * tileWidth + tileWidth * 0.5f, float(y) * tileHeight + tileHeight * 0.5f,
                         atOnce != 0);
    // UpdateCameraTour passes 0 here, because otherwise the tour would end itself at its first
    // tile.
    if (stopTour != 0) {
        m_TourRunning = 0;
    }
    return 1;
}

// Moves the camera only when the object lies outside the middle of the screen, so that objects
// already in good view do not make the map jump.
void CMainMapViewWindow::CenterOnObject(CBasicGameObject* object, int32_t wide)
{
    ICamera* camera = GetCamera();
    const CBasicGameShell* shell = GetBasicGameShell();
    if (object == nullptr || camera == nullptr) {
        return;
    }
    const SMapPosition position = object->GetPosition();
    float screenX = 0.0f;
    float screenY = 0.0f;
    // The object's height is its z, which goes into the middle of the vector, with map y last.
    WorldToScreen(GFXVector3{position.x, position.z, position.y}, &screenX, &screenY);
    const float width = float(shell != nullptr ? shell->GetDisplayWidth() : GetWidth());
    const float height = float(shell != nullptr ? shell->GetDisplayHeight() : GetHeight());
    // On a display 1920 wide the narrow margin is 384, so anything from 384 to 1536 counts as in
    // view. The wide margin is 864 and leaves only 864 to 1056, which nearly always centres the
    // object.
    const float marginX = width * (wide != 0 ? WIDE_MARGIN : NARROW_MARGIN_X);
    const float marginY = height * (wide != 0 ? WIDE_MARGIN : NARROW_MARGIN_Y);
    if (screenX < marginX || screenX > width - marginX || screenY < marginY || screenY > height - marginY) {
        camera->MoveTargetTo(position.x, position.y, false);
    }
}

void CMainMapViewWindow::QueueCameraTour(const std::vector<std::pair<int32_t, int32_t>>& tiles, float delaySeconds,
                                         int32_t atOnce)
{
    if (tiles.empty()) {
        return;
    }
    // A new tour replaces one that is running, whereas an empty list leaves the running one alone.
    m_TourTiles.assign(tiles.begin(), tiles.end());
    m_TourDelay = delaySeconds;
    // The first tile is visited at the next update.
    m_TourTimer = delaySeconds;
    m_TourRunning = 1;
    m_TourAtOnce = atOnce;
}

// Visits one tile for each delay. With a delay of 2 seconds the tiles come at about 0, 2 and 4
// seconds. However long a tick was, it takes one tile at most.
void CMainMapViewWindow::UpdateCameraTour(float seconds)
{
    // The tour is not ended with its last tile but at the next update, when the list is found
    // empty.
    if (m_TourTiles.empty()) {
        m_TourRunning = 0;
        return;
    }
    m_TourTimer += seconds;
    if (m_TourTimer < m_TourDelay) {
        return;
    }
    const std::pair<int32_t, int32_t> tile = m_TourTiles.front();
    m_TourTiles.pop_front();
    CenterOnTile(tile.first, tile.second, m_TourAtOnce, 0);
    m_TourTimer = 0.0f;
}

void CMainMapViewWindow::ToggleAutoPan()
{
    if (m_Mode == MODE_AUTO_PAN) {
        StopAutoPan();
        return;
    }
    // The tour starts from the default mode alone, so it cannot break into building or the choice
    // of a road.
    if (m_Mode != MODE_DEFAULT) {
        return;
    }
    DebugMessage("Auto pan mode enabled");
    SetSelectedObject(nullptr);
    m_Mode = MODE_AUTO_PAN;
    if (CMainGameWnd* screen = GetMainGameWnd()) {
        screen->SetHUDHidden(1);
    }
    // Remembers whether the option was on already, so that StopAutoPan turns it off only if the
    // tour turned it on.
    m_SavedClothMapOnly = IsMapOptionOn(MAP_OPTION_CLOTH_MAP_ONLY) ? 1 : 0;
    if (m_SavedClothMapOnly == 0) {
        SetMapOptionInMemory(MAP_OPTION_CLOTH_MAP_ONLY, true);
        UpdateClothMapMode(0);
        ApplySceneLODThresholds();
    }
    // State 0 makes UpdateAutoPan collect the objects anew, so each tour starts with what the
    // player owns now.
    m_AutoPanState = 0;
    SetCursor("Blank.png", 0);
}

// Ends the tour at the player's wish, and also from UpdateAutoPan when there is nothing left to
// show. It gives back the camera, cursor, mode, map option and HUD.
void CMainMapViewWindow::StopAutoPan()
{
    if (ICamera* camera = GetCamera()) {
        camera->SetFreeMode(false);
    }
    SetCursor(GetDefaultCursor().c_str(), 0);
    DebugMessage("Auto pan mode disabled");
    SetDefaultMode();
    m_AutoPanState = 0;
    if (m_SavedClothMapOnly == 0) {
        SetMapOptionInMemory(MAP_OPTION_CLOTH_MAP_ONLY, false);
        UpdateClothMapMode(0);
        ApplySceneLODThresholds();
    }
    UpdateClothMapMode(0);
    ApplySceneLODThresholds();
    if (CMainGameWnd* screen = GetMainGameWnd()) {
        screen->SetHUDHidden(0);
    }
    // Lets go of the objects the tour held, so the list does not keep them alive after it ends.
    m_AutoPanObjects.clear();
    m_AutoPanPosition = 0;
}

// A small state machine, one step a tick: 0 collects the player's objects, 1 picks the next and
// starts the flight, 2 waits for the camera to stop, 3 lets the dwell time run out and returns to
// 1.
void CMainMapViewWindow::UpdateAutoPan(float seconds)
{
    ICamera* camera = GetCamera();
    CWorld* world = GetWorld();
    CSectorMapper* mapper = GetSectorMapper();
    if (camera == nullptr || world == nullptr || mapper == nullptr) {
        return;
    }
    switch (m_AutoPanState) {
    case 0: {
        camera->SetFreeMode(true);
        m_DwellTimer = 0.0f;
        m_AutoPanObjects.clear();
        std::vector<CBasicGameObject*> owned;
        // The rectangle includes its last tile, so width and height less one cover the whole map.
        mapper->CollectObjectsInRect(0, 0, mapper->GetMapWidth() - 1, mapper->GetMapHeight() - 1, 0, owned,
                                     world->LocalPlayerIndex, true);
        for (CBasicGameObject* object : owned) {
            m_AutoPanObjects.emplace_back(object);
            // The collection hands over a reference with each object. The list holds its own, so
            // the one received is given back here and must not be used further.
            object->Release();
        }
        m_AutoPanPosition = 0;
        m_AutoPanState = 1;
        return;
    }
    case 1: {
        // Units and the land's own objects are passed over: the tour shows
        // what the player built and found.
        while (m_AutoPanPosition < m_AutoPanObjects.size()) {
            const int32_t kind = m_AutoPanObjects[m_AutoPanPosition]->GetKind();
            if (kind != 2 && kind != 4 && kind != 5 && kind != 15 && kind != 16) {
                break;
            }
            ++m_AutoPanPosition;
        }
        // An empty list, or one with only passed-over kinds from the position on, ends the tour.
        if (m_AutoPanPosition >= m_AutoPanObjects.size()) {
            StopAutoPan();
            return;
        }
        const CBasicGameObject& object = *m_AutoPanObjects[m_AutoPanPosition];
        const SMapPosition tile = mapper->GetTilePosition(object.GetTileX(), object.GetTileY(), true);
        const GFXVector3 at{tile.x, GetMapHeightAtPosition(tile.x, tile.y, 0), tile.y};
        // The remainder runs from 0 to 2999, so the eye stands between 1500 units to the left and
        // 1499 to the right of the object.
        const float spread = float(g_AutoPanRandom.Next() % AUTO_PAN_SPREAD - AUTO_PAN_SPREAD / 2);
        const GFXVector3 eye{at.x + spread, at.y + AUTO_PAN_EYE_HEIGHT, at.z - AUTO_PAN_EYE_BACK};
        const GFXVector3 direction = GFXVec3Normalize(GFXVec3Subtract(at, eye));
        GFXVector3 current;
        camera->GetEye(&current);
        // The time is measured from the present eye to a point 1150 above the object, not to the
        // new eye itself. At 65 units a second a way of 6500 units takes 100 seconds.
        const float time =
            GFXVec3Length(GFXVec3Subtract(GFXVector3{at.x, at.y + AUTO_PAN_LOOK_HEIGHT, at.z}, current)) /
            AUTO_PAN_SPEED;
        camera->FlyTo(eye, direction, time, 0);
        m_AutoPanState = 2;
        // The position moves on as soon as the flight starts, and after the last object the
        // remainder leads back to the first.
        m_AutoPanPosition = (m_AutoPanPosition + 1) % m_AutoPanObjects.size();
        return;
    }
    case 2:
        // State 2 falls through into the dwell count, so the timer already runs during the flight:
        // the 30 seconds are counted from its start, not from the arrival.
        if (!camera->IsMoving(STOPPED_EPSILON, STOPPED_EPSILON)) {
            m_AutoPanState = 3;
        }
        [[fallthrough]];
    case 3:
        m_DwellTimer += seconds;
        if (m_DwellTimer > AUTO_PAN_DWELL_SECONDS) {
            m_DwellTimer = 0.0f;
            m_AutoPanState = 1;
        }
        return;
    default:
        return;
    }
}

void CMainMapViewWindow::SetCameraPreset(int32_t preset)
{
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    // The table's own size is the bound, so a new row needs no other change: with five rows, 0 to
    // 4 are valid. Another number leaves the camera's pose alone, but the two calls below still
    // run.
    if (preset >= 0 && preset < int32_t(sizeof(CAMERA_PRESETS) / sizeof(CAMERA_PRESETS[0]))) {
        const SCameraPreset& row = CAMERA_PRESETS[preset];
        m_PresetHeading = row.heading;
        camera->SetRotation(row.pitch, row.heading);
        camera->SetZoom(row.distance, false);
    }
    // An update of no time lets the camera take up the new pose now rather than at the next tick.
    camera->Update(0.0f);
    UpdateClothMapMode(1);
}

// Copies the corners under the lock, all four at once, so a reader on another thread does not see
// half of an old and half of a new view.
void CMainMapViewWindow::PublishScreenRect()
{
    std::lock_guard<std::mutex> hold(g_ScreenGroundLock);
    g_ScreenGround.valid = true;
    for (int32_t i = 0; i < 4; ++i) {
        g_ScreenGround.corners[i][0] = m_GroundCorners[i][0];
        g_ScreenGround.corners[i][1] = m_GroundCorners[i][1];
    }
}

void CMainMapViewWindow::ForgetScreenRect()
{
    std::lock_guard<std::mutex> hold(g_ScreenGroundLock);
    // The corners stay, but while the mark is down IsObjectOnScreen answers false for each object,
    // until the next UpdateView publishes again.
    g_ScreenGround.valid = false;
}

bool CMainMapViewWindow::IsObjectOnScreen(const CBasicGameObject* object)
{
    if (object == nullptr) {
        return false;
    }
    // The position is asked for before the lock is taken, so the lock is held only for the
    // arithmetic.
    const SMapPosition position = object->GetPosition();
    std::lock_guard<std::mutex> hold(g_ScreenGroundLock);
    if (!g_ScreenGround.valid) {
        return false;
    }
    // Inside the ground quadrilateral when on the same side of all four
    // edges (the corners go round in one sense).
    float first = 0.0f;
    // With the corners (0, 0), (0, 10), (10, 10), (10, 0) the point (5, 5) gives -50 for all four
    // edges and is inside. The point (15, 5) gives -150, -50 and then 50, and is refused at the
    // third edge. A side of 0, right on an edge, does not count against it.
    for (int32_t i = 0; i < 4; ++i) {
        const float side = EdgeSide(g_ScreenGround.corners[i], g_ScreenGround.corners[(i + 1) % 4], position.x,
                                    position.y);
        if (first == 0.0f) {
            first = side;
        } else if ((side > 0.0f) != (first > 0.0f) && side != 0.0f) {
            return false;
        }
    }
    return true;
}

void SetMainMapZoomLimit(int32_t closeZoomAllowed)
{
    // The choice is kept in the shared state even when there is no view or camera to apply it to
    // yet.
    GetMainMapViewShared().closeZoomAllowed = closeZoomAllowed != 0 ? 1 : 0;
    CMainMapViewWindow* view = CurrentMainMapView;
    ICamera* camera = view != nullptr && view->GetScene() != nullptr ? view->GetCamera() : nullptr;
    if (camera == nullptr) {
        return;
    }
    camera->SetZoomRange(CMainMapViewWindow::MIN_ZOOM_DISTANCE, CMainMapViewWindow::MAX_ZOOM_DISTANCE);
    // The full range is set in both cases; where close zoom is not allowed, limits with a minimum
    // of their own are laid over it.
    if (closeZoomAllowed == 0) {
        camera->SetZoomLimits(CMainMapViewWindow::LIMITED_MIN_ZOOM_DISTANCE, CMainMapViewWindow::MAX_ZOOM_DISTANCE);
    }
}

// Posts the teleport as an event instead of moving the units here; the listener does the rest.
void CheatTeleportSelectedUnits(const float groundPoint[3])
{
    CGameEventCenter* centre = GetGameEventCenter();
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (centre == nullptr || mapper == nullptr) {
        return;
    }
    auto* record = new (std::nothrow) CEventData_CheatTeleport(groundPoint[0], groundPoint[1], groundPoint[2]);
    if (record == nullptr) {
        return;
    }
    for (CBasicGameObject* object : mapper->GetSelection()) {
        // The selection can hold things other than units, and units already destroyed or not
        // registered. Only the others are recorded, by ID rather than by pointer, as the event may
        // be handled later.
        if (dynamic_cast<CUnit*>(object) != nullptr && !object->IsDestroyed() && object->IsRegistered()) {
            record->AddUnitID(object->GetObjectID());
        }
    }
    // The record goes with the event and is not touched here again. The event is posted even if no
    // unit was added.
    centre->PostTo(GetCheatListenerID(), CEvent(CEventData_CheatTeleport::EVENT_NAME, record));
}
