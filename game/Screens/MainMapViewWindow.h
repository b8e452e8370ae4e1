#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/Core/Vector3.h"
#include "engine/Renderer/GFXMath.h"
#include "game/Objects/TileFootprint.h"
#include "game/Screens/MapViewWindow.h"
#include "game/processes/MapGraphicInitData.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

class CBasicGameObject;
class CCity;
class CCloudGraphic;
class CImprovement;
class CImprovementType;
class CMergedTileDesignGraphic;
class CSceneNode;
class CSpellDef;
class CTacticalIconGraphic;
class CUnit;
class IGFXLine;
class IScene;
struct SKeyBinding;

// The window in which the player looks at the world map and acts on it:
// the world map's map view. One exists at a time, reached through
// CurrentMainMapView.
//
// Its parts, each in a file of its own: the class and its key sets
// (MainMapViewWindow.cpp), mouse input and picking (MainMapViewInput.cpp),
// selection and orders (MainMapViewOrders.cpp), the cursor and hover
// tooltip (MainMapViewCursors.cpp), spell targeting (MainMapViewSpells.cpp),
// the cloth map, post effects and distance fog (MainMapViewClothMap.cpp),
// the map graphics' set-up and teardown (MainMapViewGraphics.cpp), the
// camera and the per-frame update (MainMapViewCamera.cpp).
//
// Input modes: 0 default (selecting, orders by right click), 1 city build
// mode, 2 the road's target city, 3 auto pan (a tour over the local
// player's objects), 4 a spell's target, 5 order mode (the next left click
// gives the right click's order).
//
// Threads: main thread (window messages, the update tick, key callbacks).
class CMainMapViewWindow : public CMapViewWindow
{
public:
    static constexpr int32_t MODE_DEFAULT = 0;
    static constexpr int32_t MODE_CITY_BUILD = 1;
    static constexpr int32_t MODE_ROAD_TARGET = 2;
    static constexpr int32_t MODE_AUTO_PAN = 3;
    static constexpr int32_t MODE_SPELL_TARGET = 4;
    static constexpr int32_t MODE_ORDER = 5;

    static constexpr const char* KEYS_MAIN = "Main3DMapKeys";
    static constexpr const char* KEYS_CHEAT = "Main3DMapCheatKeys";
    static constexpr const char* KEYS_UNIT = "UnitKeys";
    static constexpr const char* KEYS_CITY = "CityKeys";
    static constexpr const char* KEYS_IMPROVEMENT = "ImprovementKeys";
    static constexpr const char* KEYS_CITY_BUILD = "CityBuildModeKeys";

    // The camera set-up of InitScene.
    static constexpr float MAX_ZOOM_DISTANCE = 15000.0f;
    static constexpr float MIN_ZOOM_DISTANCE = 300.0f;
    static constexpr float LIMITED_MIN_ZOOM_DISTANCE = 800.0f;
    static constexpr float FIELD_OF_VIEW = 0.6597344f;
    static constexpr float MIN_PITCH = 0.5340708f;
    static constexpr float MAX_PITCH = 1.4137167f;
    static constexpr float CAMERA_SMOOTHING = 0.3f;
    static constexpr float MIN_EYE_HEIGHT = 20.0f;
    // The cloth map lies flat at this height.
    static constexpr float CLOTH_MAP_HEIGHT = 30.0f;
    // A mouse move farther than this (pixels, either axis) restarts the
    // hover timer.
    static constexpr float HOVER_MOVE_PIXELS = 5.0f;
    // The box the left drag with Shift or Ctrl selects in.
    static constexpr float BOX_RED = 0.4941f;
    static constexpr float BOX_GREEN = 0.1255f;
    static constexpr float BOX_BLUE = 0.1451f;

    // Named "MainMapViewWindow", hidden; becomes CurrentMainMapView.
    explicit CMainMapViewWindow(MWin* parent);
    // CurrentMainMapView is null afterwards.
    ~CMainMapViewWindow() override;

    // The layout factory of "MainMapViewWindow": null when it cannot be made.
    static MWin* Create(MWin* parent, MemManager* pool, uint16_t id);

    // ---- The window ----
    // The key map "Main3DMapKeys", then the base's start.
    void Initialize() override;
    // The window's key map, then the world map's sets.
    void RegisterKeyMap() override;
    // The cloth map decided anew, the sovereign focused at the next update.
    void OnFirstShow() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // ---- Modes ----
    bool IsDefaultMode() const override { return m_Mode == MODE_DEFAULT; }
    void SetDefaultMode() override { m_Mode = MODE_DEFAULT; }
    bool IsOrderMode() const override { return m_Mode == MODE_ORDER; }
    void SetOrderMode() override { m_Mode = MODE_ORDER; }
    bool IsSpellTargetMode() const override { return m_Mode == MODE_SPELL_TARGET; }
    void SetSpellTargetMode() override { m_Mode = MODE_SPELL_TARGET; }
    bool IsCityBuildMode() const { return m_Mode == MODE_CITY_BUILD; }
    bool IsAutoPanMode() const { return m_Mode == MODE_AUTO_PAN; }
    int32_t GetMode() const { return m_Mode; }
    int32_t GetHighlightMapKind() const override { return 0; }
    CSectorMapper* GetSectorMapper() const override;

    // ---- Key sets ----
    // With an object the set is switched on and given its callback and the
    // object; null takes the object away and switches the set off.
    void SetUnitKeysTarget(CUnit* unit);
    void SetCityKeysTarget(CCity* city);
    void SetImprovementKeysTarget(CImprovement* improvement);
    // Releases the tooltip, the tile highlight, the modes' objects.
    void ReleaseModeState();

    // ---- Mouse input and picking (MainMapViewInput.cpp) ----
    void ScreenToGround(float* out, int16_t x, int16_t y, GFXVector3* rayOrigin, GFXVector3* rayDirection) override;
    // The nearest terrain's hit under the screen point; the flat ground
    // when no terrain is hit (and always on the cloth map).
    void GetGroundPoint(float* out, int16_t x, int16_t y);
    // The game object under the screen point, with a reference; with the
    // fall-back the sector mapper's object at the ground point. Null for
    // none.
    CBasicGameObject* PickObjectAt(int16_t x, int16_t y, int32_t fallBackToGround);
    void DragPan(int16_t previousX, int16_t previousY, int16_t x, int16_t y) override;
    void RotateByMouse(int16_t horizontal, int16_t vertical) override;
    int OnMouseMove(int32_t code, MWin* source, int32_t x, int32_t y) override;
    void UpdateHoverTile();
    void UpdateSelectionBox(float x, float y);
    void SelectInBox();
    void OnMouseWheel(int32_t x, int32_t y, uint32_t flags);
    // Along the camera's ground axes, without an immediate update.
    void PanByKeys(float dx, float dy);
    // The main game window's edge scroll: v[0] towards the screen's right,
    // v[1] towards its top, in PanByKeys' units.
    void PanCamera(const float v[2]);
    // The mini-map's wheel and click.
    void ZoomByWheel(int32_t x, int32_t y, uint32_t flags);
    void MoveCameraToGroundPoint(const float point[3], const float reference[3], int32_t atOnce);
    bool IsBoxSelecting() const { return m_BoxSelecting != 0; }

    // ---- Selection and orders (MainMapViewOrders.cpp) ----
    int OnLeftClick(int32_t x, int32_t y, uint32_t flags) override;
    int OnRightClick(int32_t x, int32_t y, uint32_t flags) override;
    // The right click's order at the ground point (map x, map y, height),
    // the click at (x, y) on the window: talk to or recruit a unit at peace,
    // else the selected units' move or attack, the question of war, or the
    // campaign's refusal.
    void OrderAtGroundPoint(const SVector3& ground, int32_t x, int32_t y);
    void OnDoubleClick(int32_t x, int32_t y) override;
    int OnRightDoubleClick(int32_t x, int32_t y);
    int OnShiftClick(int32_t x, int32_t y);
    int OnMiddleDoubleClick(int32_t x, int32_t y);
    // Centre: centre on it; skipFeedback: no selection sound; atOnce: the
    // camera jumps there.
    void SelectObject(CBasicGameObject* object, int32_t centre, int32_t skipFeedback, int32_t atOnce);
    void DeselectObject(CBasicGameObject* object);

    // ---- City build and road modes (MainMapViewBuildMode.cpp) ----
    // The build eye stands this far from the hub (scene axes: x, height,
    // map y); a flight shorter than FLIGHT_SHORT_DISTANCE takes
    // FLIGHT_SHORT_SECONDS, a longer one FLIGHT_SECONDS_PER_1000 each 1000.
    static constexpr float BUILD_EYE_OFFSET_X = 0.0f;
    static constexpr float BUILD_EYE_OFFSET_HEIGHT = 850.0f;
    static constexpr float BUILD_EYE_OFFSET_Y = -50.0f;
    static constexpr float FLIGHT_SHORT_DISTANCE = 1000.0f;
    static constexpr float FLIGHT_SHORT_SECONDS = 1.2f;
    static constexpr float FLIGHT_SECONDS_PER_1000 = 0.4f;
    static float GetBuildFlightSeconds(float distance);
    // The preview's orientation (0 to 3) a wheel turn gives: a step of 2
    // for a footprint of two quarters, else 1; up adds it (past 3 is 0),
    // down takes it away (below 0 is 3). A harbour is not turned.
    static int32_t TurnPlacementOrientation(int32_t orientation, int32_t quarterCount, int32_t wheel, bool harbor);
    // A harbour's orientation is its plot's water side (the world's harbour
    // facing): true with the facing taken; false for a plot without water
    // (-1), the orientation kept, and then nothing may be placed there.
    static bool TakeHarborFacing(int32_t facing, int32_t& orientation);
    // The camera's flight into build mode and back.
    struct SCityBuildFlight
    {
        GFXVector3 savedEye{0.0f, 0.0f, 0.0f};
        GFXVector3 savedDirection{0.0f, 0.0f, 0.0f};   // from the look-at to the eye
        GFXVector3 savedLookAt{0.0f, 0.0f, 0.0f};
        GFXVector3 buildEye{0.0f, 0.0f, 0.0f};
        GFXVector3 buildDirection{0.0f, 0.0f, 0.0f};   // from the hub to the build eye
        GFXVector3 hub{0.0f, 0.0f, 0.0f};
        float seconds = 0.0f;                        // the last flight's
    };

    // The city's build mode: its keys, the build-mode look, the flight
    // (with "ZoomCityBuildMode") and the construction music.
    void BeginCityBuildMode(CCity* city);
    // Leaves build mode; nothing without a build-mode city.
    void UpdateCityBuildMode();
    // The type follows the cursor as a preview (null: none, the grid goes).
    void ChooseImprovement(CImprovementType* type);
    void ReleasePlacementPreview();
    // Only in build mode. A null entry demolishes, an entry clears forests.
    void BeginDemolishMode(const MWin* entry);
    void EndDemolishMode();
    // Only for a city of the local player.
    void BeginBuildRoadMode(CCity* city);
    void EndBuildRoadMode();
    // The preview at the ground under the last mouse position, each update.
    void FollowPlacementCursor();
    // Shift and the wheel in build mode: the preview turns.
    void TurnPlacementPreview(int32_t wheel);
    // The left click in build mode at the ground point (x, map y, height)
    // on the picked object (may be null).
    void OnCityBuildModeClick(const float ground[3], CBasicGameObject* picked);
    // The right click in road mode on the object at the ground point.
    void OnRoadTargetClick(CBasicGameObject* picked);
    CCity* GetBuildCity() const { return m_BuildCity.Get(); }
    CImprovementType* GetChosenImprovement() const { return m_ChosenImprovement.Get(); }
    bool IsDemolishMode() const { return m_DemolishMode != 0; }
    const MWin* GetClearEntry() const { return m_ClearEntry; }
    int32_t GetPlacementOrientation() const { return m_PlacementOrientation; }
    bool IsPlacementFound() const { return m_PlacementFound != 0; }
    const CTileFootprint& GetPlacementFootprint() const { return m_PlacementFootprint; }
    CTacticalIconGraphic* GetPlacementPreview() const { return m_PlacementPreview.Get(); }
    const SCityBuildFlight& GetBuildFlight() const { return m_BuildFlight; }
    CCity* GetRoadSource() const { return m_RoadSource.Get(); }
    CCity* GetRoadTarget() const { return m_RoadTarget.Get(); }
    // ---- Cursors and hover tooltips (MainMapViewCursors.cpp) ----
    // The cursor of demolish and clear mode over the point (window pixels)
    // and the object there (null for none); nothing outside those modes.
    void UpdateDemolishCursor(int32_t x, int32_t y, CBasicGameObject* object);
    // The tooltip the hover shows: a card's key (its subject) or a plain
    // tooltip's text as the title; the card's rows live in the card window,
    // so lines stay empty. Both empty without one.
    void GetHoverToolTip(std::string* title, std::vector<std::string>* lines) const;

    // ---- Spell targeting (MainMapViewSpells.cpp) ----
    // From the spell book or a unit panel: a spell that needs no target is
    // cast at once on the caster's tile; one with a range enters spell
    // target mode; one of range 0 is cast on the caster's tile when the main
    // screen shows an army panel. caster null: the main screen's unit.
    void BeginSpellCast(CSpellDef* spell, CUnit* caster);
    // The held caster, else the army member chosen in the main screen's army
    // panel, else its selected unit; with a reference, or null. armyFlag
    // (may be null) becomes 1 when the army as a whole casts.
    CUnit* GetCastingUnit(const CSpellDef* spell, int32_t* armyFlag);
    // The spell's scope and radius and whether it needs a unit target; null
    // zeroes scope and radius only.
    void SetSpellTargetInfo(const CSpellDef* spell);
    // Spell target mode with the caster's range shown; 0.
    int32_t BeginSpellTargeting();
    // Whether the tile is the held spell's valid target; also kept with the
    // spell's reason (false and unchanged without a known spell).
    bool TestSpellTarget(int32_t x, int32_t y);
    // Nothing unless the last tested tile was valid: on the one unit of the
    // tile the spell takes, the chooser for several, else at the tile.
    void CastSpellAt(int32_t x, int32_t y);
    void EndSpellTargeting();
    bool IsHoveredTileValidTarget() const { return m_HoverTileValid != 0; }
    bool NeedsUnitTarget() const { return m_NeedsUnitTarget != 0; }
    const std::string& GetSpellTargetReason() const { return m_SpellReason; }
    const std::string& GetSpellName() const { return m_SpellName; }

    // ---- Cloth map, post effects, distance fog (MainMapViewClothMap.cpp) ----
    bool IsClothMapMode() const { return m_ClothMapMode != 0; }
    // Its post effects loaded and set (a draw task's work, handed to the
    // game thread): from then on the view draws as the player sees it.
    bool AreEffectsSetUp() const { return m_EffectsSetUp; }
    HRESULT SetClothMapMode(int32_t on);
    void UpdateClothMapMode(int32_t force);
    // Also sets the cloth-map flag.
    bool IsZoomedOutForClothMap();
    HRESULT ApplySceneLODThresholds();
    HRESULT UpdateDistanceFog();
    void ApplyPostEffectSettings() override;
    void ResetCrossFade() override;
    void UpdateCrossFade(float seconds) override;
    void InitDXSASEffects() override;

    // ---- City-site markers (MainMapViewTileYields.cpp) ----
    // One sector's tile-yield markers a frame, round the map, while they
    // show; the changed icon sets are refilled after it.
    void RefreshTileYieldSector();

    // ---- Map graphics (MainMapViewGraphics.cpp) ----
    HRESULT InitScene() override;
    HRESULT InitMapGfx() override;
    // E_FAIL while a terrain is not ready; the finishing process retries.
    HRESULT FinishInitMapGfx() override;
    // Every map graphic of the view torn down.
    HRESULT ReleaseTileHighlight() override;
    void CreateHeldItemBatchIfAnimated(CScene& scene);
    void AllocateTileGraphicGrids();
    // By tile; with a reference, or null.
    CSceneNode* GetTerrainGraphicAt(int32_t x, int32_t y) const;
    HRESULT CreateMapGraphics();
    HRESULT CreateClothMapIconsAndCompass();
    void ApplyTerrainLighting();
    // The colours the override has (a spell's cast) light the terrain for
    // its time; then the default lights come back.
    void ApplyWorldLightOverride(const struct SWorldLightOverride& light);
    void RevealResourceHoardsOfType(const class CDataDefObject* resourceType);
    bool IsGfxSetUpRunning() const { return m_GfxSetUpRunning != 0; }

    // ---- Camera and per-frame update (MainMapViewCamera.cpp) ----
    void UpdateView() override;
    HRESULT Update(float seconds) override;
    // The update tick's work (elapsed milliseconds).
    void OnUpdateTick(uint32_t elapsedMs);
    int32_t CenterOnTile(int32_t x, int32_t y, int32_t atOnce, int32_t stopTour);
    void CenterOnObject(CBasicGameObject* object, int32_t wide);
    void QueueCameraTour(const std::vector<std::pair<int32_t, int32_t>>& tiles, float delaySeconds, int32_t atOnce);
    void UpdateCameraTour(float seconds);
    bool IsCameraTourRunning() const { return m_TourRunning != 0; }
    void ToggleAutoPan();
    void StopAutoPan();
    void UpdateAutoPan(float seconds);
    void SetCameraPreset(int32_t preset);
    float GetPresetHeading() const { return m_PresetHeading; }
    // The mini-map redraws at the next update.
    void RequestMiniMapRefresh() { m_MiniMapRefreshRequested = 1; }
    // The part of the screen the view shows, as a copy any thread may ask
    // for (a computer player's turn asks whether an object is on screen).
    static bool IsObjectOnScreen(const CBasicGameObject* object);

protected:
    bool IsFocusBlocked() const override { return IsClothMapMode(); }
    void AddOverlayDrawNodes(CDrawManagerNode* windowNode) override;
    CDXSASDrawManagerNode* BuildSceneDrawNode() override;

private:
    void OnMouseMoveMessage(int32_t x, int32_t y);
    void OnLeftDown(uint32_t flags);
    void OnMiddleDown();
    void EndDrag();
    void SnapHeadingBack();
    void OnDrop(int32_t x, int32_t y);
    // The post-effect updates that follow a camera move.
    void OnCameraMoved();
    void UpdateAfterCameraMove();
    void SteerCamera();
    void PanByArrowKeys(float seconds);
    void ReleaseGraphicGrids();
    void ReleaseCloudsAndExtras();
    bool AreTerrainsReady();
    void PublishScreenRect();
    static void ForgetScreenRect();
    void ApplyFogOfWarChanges();

    int32_t m_Mode = MODE_DEFAULT;

    // Box selection.
    int32_t m_BoxSelecting = 0;
    float m_BoxStart[2] = {0.0f, 0.0f};
    float m_BoxStartCopy[2] = {0.0f, 0.0f};
    // (moving x, start y), (moving x, moving y), (start x, moving y)
    float m_BoxCorners[3][2] = {};

    // Map graphics: sector grids (terrain, water, cliff, chasm edge, zone
    // of control), one reference an entry.
    SectorGraphicGrid m_TerrainGrid = nullptr;
    SectorGraphicGrid m_WaterGrid = nullptr;
    SectorGraphicGrid m_CliffGrid = nullptr;
    SectorGraphicGrid m_ChasmEdgeGrid = nullptr;
    SectorGraphicGrid m_ZOCGrid = nullptr;
    int32_t m_GridColumns = 0;
    int32_t m_GridRows = 0;
    bool m_TerrainsFinishing = false;
    std::vector<SmartPtr<CSceneNode>> m_Clouds;
    std::vector<SmartPtr<CSceneNode>> m_ExtraGraphics;
    IGFXLine* m_BoxLine = nullptr;   // one reference, set by its draw task
    int32_t m_GfxSetUpRunning = 0;

    // Spell targeting (MainMapViewSpells.cpp).
    SmartPtr<CUnit> m_Caster;
    std::string m_SpellName;
    int32_t m_HoverTileValid = 0;
    int32_t m_SpellScope = 0;        // the spell's "UnitAppSpecifier": 1 a single target
    int32_t m_SpellRadius = 0;       // its area radius, whole tiles
    int32_t m_NeedsUnitTarget = 0;
    std::string m_SpellReason;       // why the last tested tile was refused; "" for none

    // ---- City build and road modes (MainMapViewBuildMode.cpp) ----
    SmartPtr<CCity> m_BuildCity;
    int32_t m_DemolishMode = 0;
    const MWin* m_ClearEntry = nullptr;   // borrowed: the build list's row; null demolishes
    SmartPtr<CImprovementType> m_ChosenImprovement;
    SmartPtr<CTacticalIconGraphic> m_PlacementPreview;
    SmartPtr<CMergedTileDesignGraphic> m_PreviewModel;
    CTileFootprint m_PlacementFootprint;
    float m_PlacementPosition[3] = {0.0f, 0.0f, 0.0f};   // x, height, map y
    int32_t m_PlacementOrientation = 0;
    int32_t m_PlacementFound = 0;   // the footprint holds a place the type may take
    SCityBuildFlight m_BuildFlight;
    SmartPtr<CCity> m_RoadSource;
    SmartPtr<CCity> m_RoadTarget;
    // ---- End of the city build and road modes ----

    // Auto pan.
    int32_t m_AutoPanState = 0;
    int32_t m_SavedClothMapOnly = 0;
    float m_DwellTimer = 0.0f;
    std::vector<SmartPtr<CBasicGameObject>> m_AutoPanObjects;
    size_t m_AutoPanPosition = 0;

    // Camera tour.
    std::deque<std::pair<int32_t, int32_t>> m_TourTiles;
    float m_TourDelay = 0.0f;
    float m_TourTimer = 0.0f;
    int32_t m_TourAtOnce = 0;
    int32_t m_TourRunning = 0;

    // Cloth map and the fog's change detectors. The ink effect is loaded by
    // a draw task (the graphics thread when there is one).
    int32_t m_ClothMapMode = 0;
    std::atomic<bool> m_EdgeDetectLoaded{false};
    bool m_EffectsSetUp = false;
    float m_LastZoomFraction = -1.0f;
    float m_LastPitch = 0.0f;
    float m_LastDistance = 0.0f;
    int32_t m_LastEnvironment = -1;
    int32_t m_LastTerrainIndex = -1;
    int32_t m_LastClothMapMode = -1;

    int32_t m_FirstFramePending = 1;
    float m_TotalSeconds = 0.0f;
    int32_t m_NextTileYieldSector = 0;
    float m_PresetHeading = 5.602f;
    float m_ZoomAccumulator = 0.0f;
    int32_t m_MiniMapRefreshRequested = 0;
    float m_LightOverrideSeconds = 0.0f;
};

// The one world map view, or null. Main thread.
extern CMainMapViewWindow* CurrentMainMapView;

// What every world map view shares (one exists at a time): the mouse's
// hover timer and moves since the last focus, the last hovered tile, the
// camera's motion and the closest zoom.
struct SMainMapViewShared
{
    float hoverTimer = 0.0f;   // seconds
    int32_t movedSinceFocus = 0;
    bool hasHoveredTile = false;
    int32_t hoveredX = 0;
    int32_t hoveredY = 0;
    bool firstUpdateDone = false;
    bool cameraWasMoving = false;
    int32_t closeZoomAllowed = 0;
};
SMainMapViewShared& GetMainMapViewShared();

// The hover tooltip's refresh request, for code whose change the tooltip
// shows: two words, -1 each when none is asked for; any other value makes
// the next hover build its tooltip anew even when the content is the same.
// The hover reads and resets both. Main thread.
void RequestMapToolTipRefresh(int32_t first, int32_t second);

// ---- The world map's free functions ----
// The terrain's passes and the units' look for the cloth map (1) or the
// terrain (0); run by the cloth-map mode task where frames are drawn.
void ApplyClothMapRenderMode(int32_t mode);
void SetOutlinesDisabled(int32_t disabled);
int32_t AreOutlinesDisabled();
// The scene's ten levels of detail as the world map view sets them, in
// zoom fractions of its camera's range (1 nearest): level 0 at the cloth
// map's threshold, the scenery's levels 1 to 7 at 0.6, 0.7, 0.75, 0.85,
// 0.94, 0.98 and 0.99 but never below it, level 8 at 0.7, and the points
// of interest's HUDs (level 9) at 0.7 when they stay over the cloth map
// (hudsInCloth), else never below its threshold either.
void ApplyWorldMapLODThresholds(IScene& scene, float clothThreshold, bool hudsInCloth);
// The closest zoom (300) allowed, else 800.
void SetMainMapZoomLimit(int32_t closeZoomAllowed);
// "Event_CheatTeleport" for the selected units to the ground point.
void CheatTeleportSelectedUnits(const float groundPoint[3]);
void AddTerrainClothMapIcons();
