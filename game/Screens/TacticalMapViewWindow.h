#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/MapViewWindow.h"
#include "game/processes/MapGraphicInitData.h"

#include <cstdint>
#include <map>
#include <string>

class CBasicGameObject;
class CDXSASDrawManagerNode;
class CMapData;
class COrvaneDefs;
class CProcess;
class CSceneNode;
class CSpellDef;
class CTacticalTileValidator;
class CTacticalUnit;
class CTileHighlightGraphic;
class IScene;
class ITileValidator;
class MemManager;
struct SDefColor;
struct SKeyBinding;

// What lies under a screen point of the battlefield: the tactical unit (may
// be null), the object the ray found (may be null), the ground point in map
// order (x, y, height) and the tile (-1, -1 when there is none).
struct STacticalPick
{
    CTacticalUnit* unit = nullptr;        // borrowed
    CBasicGameObject* object = nullptr;   // borrowed
    float ground[3] = {0.0f, 0.0f, 0.0f};
    int32_t tileX = -1;
    int32_t tileY = -1;
};

// The map view of a tactical battle: the battlefield in 3D inside the
// battle screen (CTacticalWnd), its camera, its fog, the graphics of its
// sectors, four ground highlights (the base's movement and attack area,
// the spell range, the tile under the mouse and the unit indicator) and the
// player's clicks on it. One exists, a control of the battle screen's
// layout, reached through CurrentTacticalMapView.
//
// Its parts, each in a file of its own: the class, its set-up, the per-frame
// work, the camera and the key set "TacticalMapKeys"
// (TacticalMapViewWindow.cpp, TacticalMapViewCamera.cpp); picking, hover
// and the highlights (TacticalMapViewPicking.cpp,
// TacticalMapViewHighlights.cpp); orders and input modes
// (TacticalMapViewOrders.cpp).
//
// Input modes: 0 default (movement area; right clicks give orders), 1 order
// mode (attack area; the next left click gives the right click's order), 3
// spell targeting, 4 attack mode (as 1; every empty tile is an invalid
// target).
//
// The selected unit is held by its object id and looked up in the running
// battle each time, so a unit the battle has freed is never reached.
//
// Threads: main thread (window messages, the update tick, key callbacks).
class CTacticalMapViewWindow : public CMapViewWindow
{
public:
    static constexpr int32_t MODE_DEFAULT = 0;
    static constexpr int32_t MODE_ORDER = 1;
    static constexpr int32_t MODE_SPELL_TARGET = 3;
    static constexpr int32_t MODE_ATTACK = 4;

    static constexpr const char* KEYS_TACTICAL = "TacticalMapKeys";
    static constexpr const char* WINDOW_NAME = "TacticalMapViewWindow";

    // The battle's fog planes while the view shows it.
    static constexpr float FOG_NEAR = 5.0f;
    static constexpr float FOG_FAR = 9.0f;
    // The camera of SetupTacticalCamera.
    static constexpr float FIELD_OF_VIEW = 0.47123894f;
    static constexpr float MIN_DISTANCE = 320.0f;
    static constexpr float MIN_PITCH = 0.5340708f;
    static constexpr float MAX_PITCH = 1.4137167f;
    static constexpr float START_PITCH = 0.653f;
    static constexpr float START_YAW = 5.618f;
    static constexpr float CAMERA_SMOOTHING = 0.3f;
    // The time scale while Shift is held.
    static constexpr float SHIFT_TIME_SCALE = 4.0f;

    // Hover colours (RGBA). The invalid-target red is 0.8 (a red of 8.0
    // would blow the highlight out to white).
    static constexpr float HOVER_NEUTRAL[4] = {0.2f, 0.8f, 0.8f, 1.0f};
    static constexpr float HOVER_POSSIBLE[4] = {0.2f, 0.8f, 0.2f, 1.0f};
    static constexpr float HOVER_IMPOSSIBLE[4] = {1.0f, 0.2f, 0.2f, 1.0f};
    static constexpr float HOVER_INVALID_TARGET[4] = {0.8f, 0.2f, 0.2f, 1.0f};
    static constexpr float SPELL_RANGE_COLOR[4] = {0.0f, 0.0f, 1.0f, 0.075f};

    // Named "TacticalMapViewWindow", registered for the update tick; becomes
    // CurrentTacticalMapView.
    explicit CTacticalMapViewWindow(MWin* parent);
    // CurrentTacticalMapView is null afterwards; the battlefield graphics go.
    ~CTacticalMapViewWindow() override;
    // The layout loader's factory for the control type "TacticalMapViewWindow".
    static MWin* Create(MWin* parent, MemManager* pool, uint16_t id);

    // ---- Set-up and teardown (TacticalMapViewWindow.cpp) ----
    // The fog planes, the window's default key map, "TacticalMapKeys", then
    // the base's.
    void Initialize() override;
    // The key set "TacticalMapKeys" set again (the battle screen's Show).
    void SetTacticalKeyMap();
    void ReleaseResources() override;
    // The base's scene; no level-of-detail calculators, every node updated
    // each frame; the camera when the map settings exist.
    HRESULT InitScene() override;
    // The battlefield's graphics: the camera for the battle map, fog saved
    // and set, three highlights, the game's scene sink lent this scene, the
    // graphics process and its finishing process. E_FAIL while initialising
    // or once initialised (nothing changed then).
    HRESULT InitMapGfx() override;
    // E_FAIL until every terrain graphic is ready; then the effects' task.
    HRESULT FinishInitMapGfx() override;
    // Per-frame object graphics and the units' hit-point bars, then the
    // base's; E_FAIL before the map graphics are initialised. The update
    // tick runs it while the battle shows.
    HRESULT Update(float seconds) override;
    // Every battlefield graphic released, the effect set back to the world
    // map's, the world's fog put back exactly, the scene sink and the
    // shell's time scale given back, the selection forgotten. E_FAIL when
    // neither initialised nor initialising.
    HRESULT ReleaseTileHighlight() override;
    // The view's draw node: a tactical map draw-manager node
    // ("TacticalMapViewDMNode") filled from the whole scene, the units'
    // hit-point bars among its HUD quads. Null (logged) without a node.
    CDXSASDrawManagerNode* BuildSceneDrawNode() override;
    // The battlefield-graphics process hands its work over: it has filled
    // the view's own four grids [sectors across][sectors down] (each entry
    // referenced); the battle map's quad tree becomes the extra node. A
    // record of other grids (a process of an earlier battle) is ignored.
    void SetMapGraphics(const SMapGraphicInitData& record);
    void StartMapGraphicsProcess();
    // "TacticalDistanceFogColor" of the battle tile's terrain and environment;
    // (1, 1, 1, 1) without one.
    void GetTacticalFogColor(float* rgba) const;
    bool IsInitializingMapGfx() const { return m_Initializing != 0; }
    bool IsFirstUpdatePending() const { return m_FirstUpdatePending != 0; }

    // ---- The camera (TacticalMapViewCamera.cpp) ----
    void SetupTacticalCamera();
    // The largest distance (world units, 100 a tile) between the first tile
    // with terrain, scanning rows then columns, and any later one; 0 for
    // none, one or no map. Any tile can be the reference, (0, 0) too.
    static float ComputeLargestTileDistance(const CMapData* map, int32_t columns, int32_t rows);
    // 2 x (largest distance - tan(field of view)), never below the minimum.
    static float ComputeMaxCameraDistance(float largestDistance, float fieldOfView);
    void SetCameraBounds();
    // The target's box for a map of the size at the zoom fraction (0 out ..
    // 1 in): margins (1 - zoom) x 0.4 of each side.
    static void ComputeCameraBounds(float width, float height, float zoomFraction, float* minimum,
                                    float* maximum);
    void UpdateView() override;
    void DragPan(int16_t previousX, int16_t previousY, int16_t x, int16_t y) override;
    // The camera target moves by (dx, dy) along the view as the arrows do.
    void PanByKeys(float dx, float dy);
    // The time scale of a frame: 4.0 with Shift, else the battle's playback
    // speed (its inverse goes to the global constants), else the constants'
    // "PlaybackSpeedModifierTactical_All".
    static float ComputeTimeScale(bool shiftHeld);
    // The key set's commands (key-map callback); acts on presses only and
    // only while the battle screen is shown. 1 when used.
    int HandleKeyCommand(int32_t command, int32_t pressed);
    static const SKeyBinding* GetTacticalMapKeys();

    // ---- Picking and hover (TacticalMapViewPicking.cpp) ----
    void ScreenToGround(float* out, int16_t x, int16_t y, GFXVector3* rayOrigin,
                        GFXVector3* rayDirection) override;
    // The ground point (map order x, y, height) under the screen point.
    void PickTerrainPoint(int32_t x, int32_t y, float* out);
    // The game object under the screen point (borrowed), or null.
    CBasicGameObject* PickObjectAt(int32_t x, int32_t y);
    STacticalPick PickAt(int32_t x, int32_t y);
    int OnMouseMove(int32_t code, MWin* source, int32_t x, int32_t y) override;
    bool UpdateHoverCursor(const STacticalPick& pick, std::string& reason);
    bool UpdateHoverToolTip(CBasicGameObject* object, bool changed);
    void RefreshHoverToolTip();
    int RefreshHover() override;
    void EnsureObjectOnScreen(const CBasicGameObject* object);
    static bool IsLocalPlayersObject(const CBasicGameObject* object);

    // ---- Selection and highlights (TacticalMapViewHighlights.cpp) ----
    void SelectUnit(CTacticalUnit* unit);
    void OnObjectSelected(CBasicGameObject* object, int32_t centre, int32_t alreadySelected);
    void OnObjectRemoved(CBasicGameObject* object);
    void DeselectUnit(CTacticalUnit* unit);
    void ClearSelection();
    // Borrowed, looked up by id in the running battle; null when none.
    CTacticalUnit* GetSelectedUnit() const;
    void ShowMoveRange(CTacticalUnit* unit, int32_t preview);
    void ShowMovementArea(CTacticalUnit* unit, int32_t preview);
    void ShowAttackRange(CTacticalUnit* unit);
    void ShowUnitAttackArea(CTacticalUnit* unit);
    void ShowSpellRadius(CTacticalUnit* unit);
    void RefreshSelectionHighlight(CTacticalUnit* unit);
    void ShowUnitIndicator(CTacticalUnit* unit);
    // The base highlight's validator (owned by the view from here on; null
    // removes it).
    void SetHighlightValidator(CTacticalTileValidator* validator);
    void SetHoverHighlightColor(const float* rgba);
    void HideSpellHighlights();
    void EndSpellTargeting();
    void SetHighlightRadius(int32_t radius) override;
    // The unit whose movement range is shown; -1 for none.
    static int32_t GetShownRangeUnitID();
    // Borrowed; null before InitMapGfx.
    CTileHighlightGraphic* GetSpellRangeHighlight() const { return m_SpellRangeHighlight.Get(); }
    CTileHighlightGraphic* GetHoverHighlight() const { return m_HoverHighlight.Get(); }
    CTileHighlightGraphic* GetUnitIndicatorHighlight() const { return m_UnitIndicatorHighlight.Get(); }

    // ---- Orders and input modes (TacticalMapViewOrders.cpp) ----
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    void OnDoubleClick(int32_t x, int32_t y) override;
    int OnLeftClick(int32_t x, int32_t y, uint32_t flags) override;
    int OnRightClick(int32_t x, int32_t y, uint32_t flags) override;
    // The right click's order for the pick, once OnRightClick found the
    // selected local unit free to act: the ladder of spell targeting, a
    // unit under the click (ranged, melee, face, stop, move, approach) and
    // an empty tile (move, else a click sound).
    void GiveRightClickOrder(const STacticalPick& pick);
    bool IsDefaultMode() const override { return m_InputMode == MODE_DEFAULT; }
    void SetDefaultMode() override { SetInputMode(MODE_DEFAULT); }
    bool IsOrderMode() const override { return m_InputMode == MODE_ORDER; }
    void SetOrderMode() override { SetInputMode(MODE_ORDER); }
    bool IsSpellTargetMode() const override { return m_InputMode == MODE_SPELL_TARGET; }
    void SetSpellTargetMode() override { SetInputMode(MODE_SPELL_TARGET); }
    void SetInputMode(int32_t mode);
    int32_t GetInputMode() const { return m_InputMode; }
    void BeginSpellCast(CSpellDef* spell);
    // Borrowed; the spell being targeted, or null.
    CSpellDef* GetHeldSpell() const { return m_Spell; }
    const std::string& GetInvalidTargetText() const { return m_InvalidTargetText; }
    void ConfirmCancelChanneling();
    // Posts "Event_CheatTeleport" for the selected unit, only with cheats
    // on. 1 when posted.
    int32_t CheatTeleportSelectedUnit(const float* groundPoint);
    // The battle is busy: a unit acts, or the active unit is not the selected one.
    bool IsBattleBusy() const;
    static int32_t ToggleFaceOnRightClick();

    int32_t GetHighlightMapKind() const override { return 1; }
    CSectorMapper* GetSectorMapper() const override;

private:
    void CreateExtraHighlights();
    void ReleaseSectorGraphics();
    void HandleUpdateTick(uint32_t milliseconds);
    // The camera's part of a mouse message: flags are the message's param
    // (modifiers, the wheel's delta in the high half).
    void HandleCameraMouse(uint32_t code, int32_t x, int32_t y, uint32_t flags);
    void HandleMouseMoveMessage(int32_t x, int32_t y);
    bool AreTerrainsReady();
    // One hit-point bar a live unit of the battle, hung on its graphic;
    // the bars of fallen units go.
    void UpdateHPBars();
    void ReleaseHPBars();
    // The spell's range for the caster's world unit (a weapon range for a
    // spell that takes one), in tiles.
    static float GetSpellRange(const CSpellDef& spell, const CTacticalUnit& caster);
    // The base highlight shown (when hidden) and rebuilt (when something
    // changed): showing alone would leave it to the next centring.
    void RevealTileHighlight(int32_t acceptAll);
    // A highlight colour of the global constants; white without them.
    static void TakeDefsColour(SDefColor COrvaneDefs::*field, float* rgba);

    int32_t m_RangeRefresh = 1;
    int32_t m_SelectionRefresh = 0;
    int32_t m_LastShownSerial = 0;
    int32_t m_LastHoverTileX = -1;
    int32_t m_LastHoverTileY = -1;
    // [sectors across][sectors down], one reference an entry.
    SectorGraphicGrid m_TerrainGraphics = nullptr;
    SectorGraphicGrid m_WaterGraphics = nullptr;
    SectorGraphicGrid m_CliffGraphics = nullptr;
    SectorGraphicGrid m_ChasmEdgeGraphics = nullptr;
    SmartPtr<CSceneNode> m_ExtraMapNode;
    // The process filling the grids: killed when the grids go first.
    SmartPtr<CProcess> m_GraphicsProcess;
    bool m_TerrainsFinishing = false;
    // The hit-point bar of each unit by object id.
    std::map<int32_t, SmartPtr<CSceneNode>> m_HPBars;
    // The scene the game's scene sink filled before the battle lent it
    // this view's (the world view's; borrowed), null while not lent.
    IScene* m_WorldSinkScene = nullptr;
    int32_t m_Initializing = 0;
    int32_t m_FirstUpdatePending = 1;
    int32_t m_SectorsAcross = 0;
    int32_t m_SectorsDown = 0;
    int32_t m_InputMode = MODE_DEFAULT;
    // The selected unit by object id (-1 none).
    int32_t m_SelectedUnitID = -1;
    CSpellDef* m_Spell = nullptr;   // borrowed from the spell repository
    std::string m_InvalidTargetText;
    SmartPtr<CTileHighlightGraphic> m_SpellRangeHighlight;
    SmartPtr<CTileHighlightGraphic> m_HoverHighlight;
    SmartPtr<CTileHighlightGraphic> m_UnitIndicatorHighlight;
    int16_t m_TooltipX = 0;
    int16_t m_TooltipY = 0;
    int32_t m_HoveredKind = -1;
    int32_t m_HoveredID = -1;
    int32_t m_ForceHoverRefresh = 0;
    float m_SavedFogNear = 0.0f;
    float m_SavedFogFar = 0.0f;
    float m_SavedFogColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_LastHoverHighlightX = -1000;
    int32_t m_LastHoverHighlightY = -1000;
};

// The one tactical map view; null when there is none.
extern CTacticalMapViewWindow* CurrentTacticalMapView;

// What the tactical view's parts share (one view exists): the fog planes
// of a battle, the unit whose movement range is shown, the mouse's rest
// timer and move since the last focus, the camera's motion, the first
// frame of a battle, the previous mouse point of a drag and the debug
// toggle of facing by right click.
struct STacticalMapViewShared
{
    float fogNear = CTacticalMapViewWindow::FOG_NEAR;
    float fogFar = CTacticalMapViewWindow::FOG_FAR;
    int32_t shownRangeUnitID = -1;
    float restSeconds = 0.0f;
    int32_t mouseMoved = 0;
    int32_t cameraMoving = 0;
    int32_t firstFrame = 1;
    int16_t previousX = 0;
    int16_t previousY = 0;
    int32_t faceOnRightClick = 0;
};
STacticalMapViewShared& GetTacticalMapViewShared();

// The layout control type "TacticalMapViewWindow". Once, at start-up.
void RegisterTacticalMapViewWindowType();
