#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Editors/MapEditor/MapEditorMarkers.h"
#include "game/Screens/MapViewWindow.h"
#include "game/processes/MapGraphicInitData.h"

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CBasicGameObject;
class CCamera;
class CDataDefObject;
class CDrawManagerNode;
class CEditorTileGraphic;
class CEffectWrapper;
class CGameObjectCreationParams;
class CMapEditorDrawManagerNode;
class CMapEditorTool;
class CMapStamp;
class CPlacedObjectRecord;
class CScene;
class CSceneNode;
class CSelectableObject;
class MemManager;

// The 3D view inside the map editor screen: it shows the world map being
// edited, turns the mouse into the tool's work, keeps the editor's lists of
// placed items (starts, spawns, blocked and escape tiles and the rest), the
// brushed tiles, the tile markers and the selection, writes the map to its
// file and takes its thumbnails. At most one exists, CurrentMapEditorView;
// the map editor window owns it through its layout.
//
// Its parts, each in a file of its own: the window, its messages and the
// frame's update (MapEditorViewWindow.cpp); the thumbnails and the map's
// folder (MapEditorViewThumbnail.cpp); the frame's draw node and the
// rectangle outline (MapEditorViewDrawing.cpp); the scene,
// camera and post effects (MapEditorViewScene.cpp); the tile markers
// (MapEditorViewMarkers.cpp); tile edits and placed-object records
// (MapEditorViewEdits.cpp); the brush and painting (MapEditorViewBrush.cpp);
// the placed-item lists (MapEditorViewLists.cpp); map and stamp saving
// (MapEditorViewSaving.cpp); the mouse tools (MapEditorViewInput.cpp); the
// tile information and object selection (MapEditorViewInfo.cpp); the key
// commands' own work (MapEditorViewKeys.cpp); the cloth-map mountain icons
// (MapEditorClothMapIcons.cpp).
//
// Threads: main thread (messages, the update tick, the processes). The draw
// tasks it queues reach it through CurrentMapEditorView on the thread that
// draws.
class CMapEditorViewWindow : public CMapViewWindow
{
public:
    static constexpr const char* USER_TYPE_NAME = "MapEditorViewWindow";
    static constexpr const char* KEY_SET_NAME = "MapEditorKeys";
    static constexpr float FAR_VALUE = 25000.0f;
    static constexpr int32_t START_SLOTS = 8;
    // The start-location choice besides a player's slot 0..7.
    static constexpr int32_t START_RANDOM = -1;
    static constexpr int32_t START_ATTACKER = -2;
    static constexpr int32_t START_DEFENDER = -3;
    // UpdateHoverTile's "again at the last hovered tile".
    static constexpr int32_t HOVER_AGAIN = -34;

    explicit CMapEditorViewWindow(MWin* parent);
    ~CMapEditorViewWindow() override;

    // The layout factory of "MapEditorViewWindow": the view made under the
    // parent, with the id, as CurrentMapEditorView; null when it cannot be
    // made (CurrentMapEditorView is null then).
    static MWin* Create(MWin* parent, MemManager* pool, uint16_t id);

    // ---- The window, messages, frame update (MapEditorViewWindow.cpp); the
    // thumbnails (MapEditorViewThumbnail.cpp) ----
    // Once: the render passes' names, the base's start, the key set.
    void Initialize() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // The timer message's work (elapsed milliseconds).
    void OnUpdateTick(uint32_t elapsedMs);
    void OnMouseMoveMessage(int32_t x, int32_t y, uint32_t modifiers);
    void OnMouseWheel(int32_t x, int32_t y, int32_t delta, uint32_t modifiers);
    // Clears the rotation, pan and rectangle drags.
    void EndAllDrags();
    HRESULT InitMapGfx() override;
    // E_FAIL while a terrain of the grid is not ready (the finishing process
    // retries); 1 at once without a sector mapper.
    HRESULT FinishInitMapGfx() override;
    HRESULT ReleaseMapGfx();
    void BeginMapThumbnail(bool small, const char* name);
    void TakeThumbnail();
    // "Default" for an empty name; the save runs at the next timer message.
    void RequestMapSave(const char* name);
    std::string GetMapInfoLine() const;
    void RefreshClothMapState(bool force);
    // Values of 0 or less store 1.
    void SetSpawnCount(int32_t count);
    void SetSpawnLevel(int32_t level);
    // The selected entry's value of the list box; -1 when none is selected.
    static int32_t GetListEntryValue(MWin* listBox);
    bool IsMapGfxReady() const { return m_MapGfxReady != 0; }
    bool IsThumbnailPending() const { return m_ThumbnailPending != 0; }
    const std::string& GetMapName() const { return m_MapName; }
    int32_t GetScreenshotWidth() const { return m_ScreenshotWidth; }
    int32_t GetScreenshotHeight() const { return m_ScreenshotHeight; }
    // The thumbnail's folder by the map's kind (campaign, tactical, plain).
    std::string GetMapFolder() const;

    // ---- What the map view base asks (the draw tree's part:
    // MapEditorViewDrawing.cpp) ----
    void ScreenToGround(float* out, int16_t x, int16_t y, GFXVector3* rayOrigin, GFXVector3* rayDirection) override;
    int OnMouseMove(int32_t code, MWin* source, int32_t x, int32_t y) override;
    void OnDoubleClick(int32_t x, int32_t y) override { OnLeftDoubleClick(x, y); }
    bool IsDefaultMode() const override { return false; }
    void SetDefaultMode() override {}
    bool IsOrderMode() const override { return false; }
    void SetOrderMode() override {}
    bool IsSpellTargetMode() const override { return false; }
    void SetSpellTargetMode() override {}
    int32_t GetHighlightMapKind() const override { return 2; }
    CSectorMapper* GetSectorMapper() const override;

    // ---- Scene, camera, post effects (MapEditorViewScene.cpp) ----
    HRESULT InitScene() override;
    void InitDXSASEffects() override;
    void ApplyPostEffectSettings() override;
    // The camera-moved hook: the ground corners, the sector mapper's view
    // rectangle, the sound listener, the scene's levels.
    void UpdateView() override;
    void UpdateVisibleArea();
    void DragPan(int16_t previousX, int16_t previousY, int16_t x, int16_t y) override;
    void RotateByMouse(int16_t horizontal, int16_t vertical) override;
    HRESULT UpdateObjectGraphics(float seconds);
    void ReleaseResources() override;
    // 0 when nothing changes, else the queueing's result.
    HRESULT SetClothMapMode(int32_t mode);
    int32_t GetClothMapMode() const { return m_ClothMapMode; }
    // On the thread that draws (CMapEditorUpdateClothMapModeTask).
    void ApplyClothMapModeToTerrain(int32_t mode);
    void UpdateSceneLevels();
    void AllocateSectorGrids();
    void FreeSectorGrids();
    void RebuildClothMapIcons();
    // The effect scripts' "SetRenderMode": the pass hash to the node's
    // render mode. Always 1.
    static int32_t SetRenderModeCallback(const char* user, uint32_t passHash, CEffectWrapper* effect,
                                         CDrawManagerNode* node);
    SectorGraphicGrid GetTerrainGrid() const { return m_Grids[GRID_TERRAIN]; }
    CDXSASEngine* GetViewDXSASEngine() const;
    // Which post effects show: off the cloth map bloom or HDR lighting by
    // the shell's switch, on it only the ink.
    struct SPostEffectSwitches
    {
        int32_t bloom = 0;
        int32_t hdr = 0;
        int32_t cloth = 0;
    };
    static SPostEffectSwitches ChoosePostEffects(int32_t clothMode, int32_t hdrOn);
    // One of the five grids (0 terrain .. 4 zone of control); null out of
    // range or while none is allocated.
    SectorGraphicGrid GetSectorGrid(int32_t index) const;
    int32_t GetSectorColumns() const { return m_SectorColumns; }
    int32_t GetSectorRows() const { return m_SectorRows; }
    // What makes each sector grid; null restores AllocateSectorGraphicGrid
    // (tests make it fail).
    using SectorGridAllocator = SectorGraphicGrid (*)(int32_t columns, int32_t rows);
    static void SetSectorGridAllocator(SectorGridAllocator allocator);
    int32_t IsThumbnailMode() const { return m_ThumbnailMode; }

    // ---- Tile markers (MapEditorViewMarkers.cpp) ----
    enum EMarkerKind
    {
        MARKER_START_LOCATIONS,
        MARKER_QUESTS,
        MARKER_NPCS,
        MARKER_CREATURES,
        MARKER_RESOURCES,
        MARKER_GOODIE_HUTS,
        MARKER_WILDLANDS,
        MARKER_ESCAPE,
        MARKER_MINOR_FACTIONS,
        MARKER_MODIFIERS,
        MARKER_BLOCKED,
        MARKER_TRIGGERS,
        MARKER_RESTRICTIONS,
        MARKER_KIND_COUNT
    };
    // The thirteen marker graphics made anew in the scene.
    void CreateMarkerGraphics();
    void ReleaseMarkerGraphics();
    // Borrowed; null when it could not be made.
    CEditorTileGraphic* GetMarkerGraphic(int32_t kind) const;
    void RedrawNPCMarkers();
    void RedrawQuestMarkers();
    void RedrawCreatureMarkers();
    void RedrawResourceMarkers();
    void RedrawGoodieHutMarkers();
    void RedrawWildlandsMarkers();
    void RedrawBlockedMarkers();
    void RedrawEscapeMarkers();
    void RedrawMinorFactionMarkers();
    void RedrawModifierMarkers();
    void RedrawStartLocationMarkers();
    // Every marker set, in the order the cloth-map switch redraws them.
    void RedrawAllMarkers();
    // Index of the first element on the tile; -1 for none.
    int32_t FindNPCMarker(int32_t x, int32_t y) const;
    int32_t FindQuestMarker(int32_t x, int32_t y) const;
    int32_t FindCreatureMarker(int32_t x, int32_t y) const;
    int32_t FindResourceMarker(int32_t x, int32_t y) const;
    int32_t FindGoodieHutMarker(int32_t x, int32_t y) const;
    int32_t FindEscapeMarker(int32_t x, int32_t y) const;
    int32_t FindMinorFactionMarker(int32_t x, int32_t y) const;
    int32_t FindModifierMarker(int32_t x, int32_t y) const;
    int32_t FindBlockedMarker(int32_t x, int32_t y) const;
    int32_t FindRandomStartMarker(int32_t x, int32_t y) const;
    int32_t FindTacticalStartMarker(int32_t x, int32_t y) const;
    int32_t FindWildlandsMarker(int32_t x, int32_t y) const;
    int32_t FindStartLocationSlot(int32_t x, int32_t y) const;
    int32_t GetQuestMarkerValue(int32_t x, int32_t y) const;
    int32_t GetQuestMarkerValue2(int32_t x, int32_t y) const;
    int32_t GetCreatureMarkerValue(int32_t x, int32_t y) const;
    // Null for none.
    const char* GetQuestMarkerName(int32_t x, int32_t y) const;
    const char* GetCreatureMarkerName(int32_t x, int32_t y) const;
    const char* GetWildlandsMarkerName(int32_t x, int32_t y, int32_t* value3) const;
    void GetMarkerQuadHeights(int32_t x, int32_t y, float heights[4]) const;
    // A quad in the colour on the graphic for every tile (a trigger's or
    // restriction's region); nothing while the cloth map shows.
    void DrawTileRegion(CEditorTileGraphic* graphic, const float colour[4],
                        const std::vector<std::pair<int32_t, int32_t>>& tiles) const;
    // which != 0: the tile selection graphic, else the tile highlight graphic.
    int32_t HighlightTile(int32_t x, int32_t y, int32_t* out, int32_t unused, int32_t which);
    CEditorTileGraphic* GetTileSelectionGraphic() const { return m_TileSelection.Get(); }
    CEditorTileGraphic* GetTileHighlightGraphic() const { return m_TileHighlightQuads.Get(); }

    // ---- Tile edits and placed-object records (MapEditorViewEdits.cpp) ----
    // The map point under the screen point: (map x, map y, height).
    void PickMapPoint(int32_t x, int32_t y, float out[3]);
    // The screen point's tile; false without a sector mapper.
    bool PickTile(int32_t x, int32_t y, int32_t* column, int32_t* row);
    void SetRectangleCorner(float x, float y);
    void ChangeTileHeight(int32_t column, int32_t row, float delta, int32_t mode);
    void RepairCoast(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void CleanUpCliffs();
    void PlaceForest(int32_t column, int32_t row);
    void ToggleRiverAt(int32_t x, int32_t y);
    void ToggleRoadAt(int32_t x, int32_t y);
    void SetEnvironmentOnBrushedTiles(int32_t environment);
    void ApplyPendingTerrainUpdates();
    // Borrowed; null when the tile is not brushed.
    CPlacedObjectRecord* FindBrushedTile(int32_t column, int32_t row) const;
    bool IsTileBrushed(int32_t column, int32_t row) const;
    void UnbrushTile(int32_t column, int32_t row, bool removeHighlight);
    void RemovePlacedObjectOnCategoryChange(int32_t column, int32_t row, int32_t category);
    void ClearPlacedObjects();
    void ReleasePlacedObjects();
    void ClearBrushedTiles();
    void ClearMap(bool withTerrain);
    float GetSelectionAverageHeight() const;
    float GetTileDistance(int32_t column1, int32_t row1, int32_t column2, int32_t row2) const;
    // With a reference; null outside the grid or without one.
    CSceneNode* GetSectorNode(int32_t sectorColumn, int32_t sectorRow) const;
    static const char* GetEditableStampName() { return "editor_editablestamp"; }
    // With a reference; null for none.
    CMapStamp* GetWorkingStamp() const;
    void ReleaseWorkingStamp();
    size_t GetBrushedTileCount() const { return m_BrushedTiles.size(); }
    // Borrowed, in the brush's order.
    CPlacedObjectRecord* GetBrushedTile(size_t index) const;
    size_t GetPlacedObjectCount() const { return m_PlacedObjects.size(); }
    bool IsTerrainChanged() const { return m_TerrainChanged != 0; }
    const std::vector<std::pair<int32_t, int32_t>>& GetPendingTiles() const { return m_PendingTiles; }

    // ---- Brush and painting (MapEditorViewBrush.cpp) ----
    void BrushAt(int32_t column, int32_t row, bool add, bool highlight, bool reserved, bool remove, bool selectObjects,
                 bool quarter);
    void BrushTile(int32_t column, int32_t row, bool add, bool highlight, bool reserved, bool remove,
                   bool selectObjects, int32_t ring);
    void AddBrushedTile(int32_t column, int32_t row, const float point[3], bool highlight, float weight,
                        bool selectObjects, int32_t ring);
    void PaintTerrain(int32_t category, float heightScale);
    void PaintMountainSides();
    void PaintMountainRange();
    void RaiseBrushedTiles(int32_t column, int32_t row, float amount);
    void QueueTerrainUpdate(int32_t column, int32_t row);

    // ---- Placed-item lists (MapEditorViewLists.cpp) ----
    void SetPlayerStart(int32_t slot, int32_t column, int32_t row, bool redraw);
    void AddRandomStart(int32_t column, int32_t row, bool redraw);
    void AddTacticalStart(int32_t column, int32_t row, bool attacker, bool redraw);
    void AddRandomResource(int32_t column, int32_t row, bool redraw);
    void AddBlockedTile(int32_t column, int32_t row, int32_t value, bool redraw);
    void AddEscapeTile(int32_t column, int32_t row, bool redraw);
    void AddNPCSpawn(int32_t column, int32_t row, const char* name, bool redraw, int32_t spawnTime, int32_t rating,
                     int32_t wander, int32_t owner, int32_t level);
    void AddQuestSpawn(int32_t column, int32_t row, const char* name, bool redraw, int32_t spawnTime,
                       int32_t rating);
    void AddCreatureSpawn(int32_t column, int32_t row, const char* name, bool redraw, int32_t spawnTime,
                          int32_t rating, int32_t wander, int32_t owner, int32_t count, int32_t level,
                          const char* extraText);
    void AddRandomGoodieHut(int32_t column, int32_t row, int32_t spawnTime, int32_t rating, bool redraw);
    void AddWildlands(int32_t column, int32_t row, const char* name, int32_t rotation);
    void AddMinorFaction(int32_t column, int32_t row, const char* name, bool redraw);
    void AddTileModifier(int32_t column, int32_t row, int32_t modifier, bool redraw);
    void RemovePlayerStartAt(int32_t column, int32_t row, bool redraw);
    void RemoveRandomStart(int32_t column, int32_t row, bool redraw);
    void RemoveTacticalStart(int32_t column, int32_t row, bool redraw);
    void RemoveRandomResource(int32_t column, int32_t row, bool redraw);
    void RemoveBlockedTile(int32_t column, int32_t row, bool redraw);
    void RemoveEscapeTile(int32_t column, int32_t row, bool redraw);
    void RemoveNPCSpawn(int32_t column, int32_t row, bool redraw);
    void RemoveQuestSpawn(int32_t column, int32_t row, bool redraw);
    void RemoveCreatureSpawn(int32_t column, int32_t row, bool redraw);
    void RemoveRandomGoodieHut(int32_t column, int32_t row, bool redraw);
    void RemoveWildlands(int32_t column, int32_t row, bool redraw);
    void RemoveMinorFaction(int32_t column, int32_t row, bool redraw);
    void RemoveTileModifier(int32_t column, int32_t row, bool redraw);
    void ClearRandomResources();
    void ClearBlockedTiles();
    void ClearEscapeTiles();
    void ClearNPCSpawns();
    void ClearQuestSpawns();
    void ClearCreatureSpawns();
    void ClearRandomGoodieHuts();
    void ClearMinorFactions();
    void ClearTileModifiers();
    // Also the starts, tactical starts and wildlands: the lists as for a new
    // map.
    void ClearAllPlacedItems();
    void DeleteOnBrushedTiles();
    void PlaceObjectAtTile(int32_t column, int32_t row, bool redraw);
    void PlaceStampObject(const CGameObjectCreationParams* params, const float point[3]);
    void RedrawTriggerTiles();
    void RedrawRestrictionTiles();

    // ---- Map and stamp saving (MapEditorViewSaving.cpp) ----
    // 1 when written.
    int32_t SaveEditedMap();
    void CaptureStampFromSelection();
    void SaveStampFromSelection();
    void PlaceStampAtHoveredTile(CMapStamp* stamp);
    int32_t CaptureTileObjects(int32_t column, int32_t row, std::vector<SmartPtr<CGameObjectCreationParams>>& out);
    // 1 when the list holds a record of the tile (copied when asked).
    static int32_t GetMarkerRecordAtTile(int32_t column, int32_t row, const std::vector<SMapEditorMarkerRecord>& list,
                                         SMapEditorMarkerRecord* copy);
    void RotateStampPlacement(float radians) { m_StampRotation += radians; }
    float GetStampRotation() const { return m_StampRotation; }
    // The file the last save wrote ("" before one).
    const std::string& GetLastSavedMapPath() const { return m_LastSavedMapPath; }
    // The saved map's file name: "Custom-<map type>-<map name>"
    // ("Custom-<map name>" without a type).
    static std::string MakeSavedMapFileName(const std::string& mapTypeName, const std::string& mapName);

    // ---- Mouse tools (MapEditorViewInput.cpp) ----
    int OnLeftClick(int32_t x, int32_t y, uint32_t modifiers) override;
    int OnRightClick(int32_t x, int32_t y, uint32_t modifiers) override;
    int OnLeftDoubleClick(int32_t x, int32_t y);
    int OnLeftPress(int32_t x, int32_t y, uint32_t modifiers);
    int OnRightPress(int32_t x, int32_t y, uint32_t modifiers);
    // The height drag's end: mountain sides, the footprint out of the set.
    void FinishHeightDrag();
    bool IsHeightDragActive() const;
    void UpdateHoverTile(int32_t x, int32_t y);
    void SelectTilesInRectangle();
    void SetToolKind(int32_t kind);
    int32_t GetToolKind() const;
    void ChangeBrushSize(bool larger);
    void ApplyBrushSettings();
    void PlaceForestOnBrushedTiles();
    void ToggleShowAllTriggers();
    void ToggleShowAllRestrictions();
    void SetToolDefinition(CDataDefObject* definition);
    void ClearToolDefinition();
    const std::vector<int32_t>& GetProtectedCategories() const { return m_ProtectedCategories; }
    bool IsCategoryProtected(int32_t category) const;
    // The shell's modifier word now (Ctrl 0x4000, Shift 0x8000).
    static uint32_t GetModifierState();
    static bool IsShiftHeld();
    static bool IsCtrlHeld();
    // The last hovered tile, one for the program; (-1, -1) before the first
    // hover and after a reset (a new editor world); off the map it is
    // ignored.
    static void GetLastHoveredTile(int32_t* column, int32_t* row);
    static void ResetLastHoveredTile();

    // ---- Tile information and object selection (MapEditorViewInfo.cpp) ----
    void UpdateToolInfo();
    void UpdateSelectionInfo();
    void SelectObject(CSelectableObject* object);
    void DeselectObject(CSelectableObject* object);
    void ClearObjectSelection(int32_t sw);
    bool IsObjectSelected(const CSelectableObject* object) const;
    size_t GetSelectedObjectCount() const { return m_SelectedObjects.size(); }
    void ToggleToolInfo() { m_ToolInfoShown = m_ToolInfoShown != 0 ? 0 : 1; }
    int32_t IsToolInfoShown() const { return m_ToolInfoShown; }
    // The last texts sent to the debug lines 0 and 1 (the shell's line shows
    // nothing; kept for scripts and tests).
    const std::string& GetSelectionInfoText() const { return m_SelectionInfoText; }
    const std::string& GetToolInfoText() const { return m_ToolInfoText; }
    // The info line the hovered tile gave last.
    const std::string& GetTileInfoText() const { return m_TileInfoText; }

    // ---- Key commands (MapEditorViewKeys.cpp) ----
    // 0..7 or CMapEditorTool::RANDOM_ROTATION, stored as the placement
    // direction (so every placed object takes a random one for the latter);
    // the tool turns and its preview moves to the point under the mouse.
    // Other values are ignored.
    void SetToolRotation(int32_t index);
    // Slot 0..7 only: the player's start on the tile under the mouse (off
    // the terrain, the ground plane's tile), markers redrawn; a tile off the
    // map is refused (logged); nothing without a sector mapper.
    void SetStartLocationAtCursor(int32_t slot);

    // ---- Cloth-map mountain icons (MapEditorClothMapIcons.cpp) ----
    // Always 0.
    int32_t BuildClothMapIcons();

    // ---- Settings the map editor window sets ----
    void SetActiveDirection(int32_t direction) { m_ActiveDirection = direction; }
    int32_t GetActiveDirection() const { return m_ActiveDirection; }
    void SetEnvironmentIndex(int32_t index) { m_EnvironmentIndex = index; }
    int32_t GetEnvironmentIndex() const { return m_EnvironmentIndex; }
    void SetTerrainTypeIndex(int32_t index) { m_TerrainTypeIndex = index; }
    int32_t GetTerrainTypeIndex() const { return m_TerrainTypeIndex; }
    void SetMountainRangeWidth(int32_t width) { m_MountainRangeWidth = width; }
    int32_t GetMountainRangeWidth() const { return m_MountainRangeWidth; }
    void SetBrushSize(int32_t size) { m_BrushSize = size < 1 ? 1 : (size > 9 ? 9 : size); }
    int32_t GetBrushSize() const { return m_BrushSize; }
    void SetEdgeRing(int32_t on) { m_EdgeRing = on; }
    int32_t GetEdgeRing() const { return m_EdgeRing; }
    void SetKeepExistingLand(int32_t keep) { m_KeepExistingLand = keep; }
    int32_t GetKeepExistingLand() const { return m_KeepExistingLand; }
    void SetStartLocationChoice(int32_t choice) { m_StartChoice = choice; }
    int32_t GetStartLocationChoice() const { return m_StartChoice; }
    void SetTileModifierIndex(int32_t index) { m_TileModifierIndex = index; }
    int32_t GetTileModifierIndex() const { return m_TileModifierIndex; }
    void SetSelectedTrigger(int32_t id, int32_t kind)
    {
        m_SelectedTrigger = id;
        m_SelectedTriggerKind = kind;
    }
    void SetSelectedRestriction(int32_t id, int32_t kind)
    {
        m_SelectedRestriction = id;
        m_SelectedRestrictionKind = kind;
    }
    void SetTacticalMap(int32_t tactical) { m_TacticalMap = tactical; }
    int32_t IsTacticalMap() const { return m_TacticalMap; }
    // The loaded map's values (the save dialog's defaults) and this save's.
    void SetMapFlags(int32_t noObjects, int32_t randomStart)
    {
        m_MapNoObjects = noObjects;
        m_MapRandomStart = randomStart;
    }
    void SetSaveFlags(int32_t noObjects, int32_t randomStart)
    {
        m_SaveNoObjects = noObjects;
        m_SaveRandomStart = randomStart;
    }
    int32_t GetMapNoObjects() const { return m_MapNoObjects; }
    int32_t GetMapRandomStart() const { return m_MapRandomStart; }
    void SetSpawnTime(int32_t time) { m_SpawnTime = time; }
    void SetRatingOverride(int32_t rating) { m_RatingOverride = rating; }
    void SetWanderRadius(int32_t radius) { m_WanderRadius = radius; }
    void SetSpawnOwner(int32_t owner) { m_SpawnOwner = owner; }
    int32_t GetSpawnTime() const { return m_SpawnTime; }
    int32_t GetRatingOverride() const { return m_RatingOverride; }
    int32_t GetWanderRadius() const { return m_WanderRadius; }
    int32_t GetSpawnOwner() const { return m_SpawnOwner; }
    int32_t GetSpawnCount() const { return m_SpawnCount; }
    int32_t GetSpawnLevel() const { return m_SpawnLevel; }
    void SetPlacementDirection(int32_t direction) { m_PlacementDirection = direction & 7; }
    int32_t GetPlacementDirection() const { return m_PlacementDirection; }
    void SetScrollKeyHeld(int32_t index, int32_t held);
    // 0 for an index off 0..3 (up, down, left, right).
    int32_t IsScrollKeyHeld(int32_t index) const { return index >= 0 && index < 4 ? m_ScrollHeld[index] : 0; }
    CMapEditorTool* GetTool() const { return m_Tool; }

    // ---- The lists, read by saving, scripts and tests ----
    const SMapEditorTilePoint& GetPlayerStart(int32_t slot) const { return m_PlayerStarts[slot]; }
    const std::vector<SMapEditorTilePoint>& GetRandomStarts() const { return m_RandomStarts; }
    const std::vector<SMapEditorTileTriple>& GetTacticalStarts() const { return m_TacticalStarts; }
    const std::vector<SMapEditorMarkerRecord>& GetNPCSpawns() const { return m_NPCSpawns; }
    const std::vector<SMapEditorMarkerRecord>& GetQuestSpawns() const { return m_QuestSpawns; }
    const std::vector<SMapEditorMarkerRecord>& GetCreatureSpawns() const { return m_CreatureSpawns; }
    const std::vector<SMapEditorTilePoint>& GetRandomResources() const { return m_RandomResources; }
    const std::vector<SMapEditorMarkerRecord>& GetRandomGoodieHuts() const { return m_RandomGoodieHuts; }
    const std::vector<SMapEditorMarkerRecord>& GetWildlands() const { return m_Wildlands; }
    const std::vector<SMapEditorTilePoint>& GetEscapeTiles() const { return m_EscapeTiles; }
    const std::vector<SMapEditorMarkerRecord>& GetMinorFactions() const { return m_MinorFactions; }
    const std::vector<SMapEditorMarkerRecord>& GetTileModifiers() const { return m_TileModifiers; }
    const std::vector<SMapEditorTileTriple>& GetBlockedTiles() const { return m_BlockedTiles; }

protected:
    CDXSASDrawManagerNode* BuildSceneDrawNode() override;
    void AddOverlayDrawNodes(CDrawManagerNode* windowNode) override;

private:
    // V:
    void ScrollByKeys(float seconds);
    void StartMapGraphicInitialization();
    // The view back from the picture: camera, panels, levels.
    void FinishThumbnail();
    SmartPtr<class CDrawManagerTask> m_ThumbnailShot;   // the picture being taken
    bool m_TerrainsFinishing = false;   // the grid's terrains were handed their finishing
    bool m_SceneSetUp = false;

    // I:
    void ApplyToolAt(int32_t kind, int32_t x, int32_t y, int32_t column, int32_t row, bool ctrl, bool quarter);
    void ApplyObjectToolAt(int32_t kind, int32_t column, int32_t row);
    void BrushFromHover(int32_t column, int32_t row, bool quarter);
    void GrowWandRegion(int32_t column, int32_t row);
    bool PickPlacedItemAt(int32_t column, int32_t row);
    bool PickTriggerOrRestrictionAt(int32_t column, int32_t row);
    bool PickObjectAt(int32_t column, int32_t row);
    // Through the editor window when it hosts this view, so its buttons
    // and list follow.
    void SelectToolFromView(int32_t kind);
    // The editor window when it hosts this view, else null.
    class CMapEditorWnd* GetHostWindow() const;
    // The host's list entry of the picked definition's name (none when the
    // list lacks it), its first entry for the random name (null: none).
    void SelectListEntryFromView(const std::string& name, const char* randomName);
    // The host's spawn-option spinners at this view's spawn values.
    void ShowSpawnValuesInWindow();

    // L:
    // The next hover describes its tile anew (the lists were emptied).
    void ForgetDescribedTile();
    // The info line of the tile (MapEditorViewInfo.cpp).
    std::string DescribeTile(int32_t column, int32_t row) const;
    // The player is told in a message box (popup 61) that a file was not
    // written; the text comes from the editor's table (MapEditorViewSaving.cpp).
    static void ReportSaveFailure(const char* textKey, const char* fallback, const std::string& path);

    enum EGrid
    {
        GRID_TERRAIN,
        GRID_WATER,
        GRID_CLIFF,
        GRID_CHASM_EDGE,
        GRID_ZOC,
        GRID_COUNT
    };

    void RedrawMarkerList(int32_t kind, const std::vector<SMapEditorMarkerRecord>& list, const float colour[4]);
    void RedrawPointList(int32_t kind, const std::vector<SMapEditorTilePoint>& list, const float colour[4]);
    void RedrawTripleList(int32_t kind, const std::vector<SMapEditorTileTriple>& list, const float colour[4]);
    void RebuildBrushedIndex();
    // E:
    // The index entries of the brushed tiles from the vector's index on,
    // after an erase there.
    void ReindexBrushedTilesFrom(size_t index);
    // While BrushAt lays a footprint, the tile the weights fall off from;
    // a lone BrushTile call takes the tool's hovered tile.
    int32_t m_BrushCentreColumn = 0;
    int32_t m_BrushCentreRow = 0;
    bool m_BrushCentreActive = false;

    // Map graphics.
    SectorGraphicGrid m_Grids[GRID_COUNT] = {};
    int32_t m_SectorColumns = 0;
    int32_t m_SectorRows = 0;

    // The rectangle selection: start, moving corner, the outline's corners
    // and a copy of the start.
    int32_t m_RectangleActive = 0;
    float m_RectStart[2] = {0.0f, 0.0f};
    float m_RectCorner[2] = {0.0f, 0.0f};
    float m_RectOutline[3][2] = {};
    float m_RectStartCopy[2] = {0.0f, 0.0f};

    int16_t m_LastCursorX = 0;
    int16_t m_LastCursorY = 0;
    bool m_SeenFirstMessage = false;
    float m_FarValue = FAR_VALUE;
    int32_t m_ClothMapMode = 0;
    int32_t m_ToolInfoShown = 0;
    std::vector<SmartPtr<CSelectableObject>> m_SelectedObjects;
    CMapEditorTool* m_Tool = nullptr;   // the program's one; never released here
    int32_t m_ActiveDirection = 0;
    SmartPtr<CEditorTileGraphic> m_TileSelection;
    SmartPtr<CEditorTileGraphic> m_TileHighlightQuads;
    SmartPtr<CEditorTileGraphic> m_MarkerGraphics[MARKER_KIND_COUNT];
    SmartPtr<CMapStamp> m_WorkingStamp;
    float m_StampRotation = 0.0f;

    // The brushed tiles in the brush's order, with an index by tile.
    std::vector<std::unique_ptr<CPlacedObjectRecord>> m_BrushedTiles;
    std::unordered_map<int64_t, size_t> m_BrushedIndex;
    std::list<std::unique_ptr<CPlacedObjectRecord>> m_PlacedObjects;

    int32_t m_TerrainReleasePending = 0;
    int32_t m_MapGfxReady = 0;
    int32_t m_ThumbnailMode = 0;
    int32_t m_ThumbnailPending = 0;
    float m_ThumbnailDelay = 0.0f;
    float m_SavedFieldOfView = 0.0f;
    float m_SavedAspect = 0.0f;
    float m_MapAspect = 1.0f;
    int32_t m_ScreenshotWidth = 1024;
    int32_t m_ScreenshotHeight = 1024;
    int32_t m_NamedThumbnail = 0;
    std::string m_ThumbnailName;
    std::string m_MapName = "Default";
    std::string m_LastSavedMapPath;
    int32_t m_SaveRequested = 0;
    std::vector<int32_t> m_ProtectedCategories;
    int32_t m_EnvironmentIndex = 2;
    int32_t m_ScrollHeld[4] = {0, 0, 0, 0};
    int32_t m_PlacementDirection = 0;
    int32_t m_TerrainTypeIndex = 0;
    float m_HousekeepingSeconds = 0.0f;

    SMapEditorTilePoint m_PlayerStarts[START_SLOTS];
    std::vector<SMapEditorTilePoint> m_RandomStarts;
    std::vector<SMapEditorTileTriple> m_TacticalStarts;
    std::vector<SMapEditorMarkerRecord> m_NPCSpawns;
    std::vector<SMapEditorMarkerRecord> m_QuestSpawns;
    std::vector<SMapEditorMarkerRecord> m_CreatureSpawns;
    std::vector<SMapEditorTilePoint> m_RandomResources;
    std::vector<SMapEditorMarkerRecord> m_RandomGoodieHuts;
    std::vector<SMapEditorMarkerRecord> m_Wildlands;
    std::vector<SMapEditorTilePoint> m_EscapeTiles;
    std::vector<SMapEditorMarkerRecord> m_MinorFactions;
    std::vector<SMapEditorMarkerRecord> m_TileModifiers;
    std::vector<SMapEditorTileTriple> m_BlockedTiles;

    int32_t m_SelectedTrigger = -1;
    int32_t m_SelectedTriggerKind = -1;
    int32_t m_ShowAllTriggers = 0;
    int32_t m_SelectedRestriction = -1;
    int32_t m_SelectedRestrictionKind = -1;
    int32_t m_ShowAllRestrictions = 0;

    int32_t m_TerrainChanged = 0;
    std::vector<std::pair<int32_t, int32_t>> m_PendingTiles;
    int32_t m_PlacedObjectsChanged = 0;

    int32_t m_TacticalMap = 0;
    int32_t m_MapNoObjects = 0;
    int32_t m_MapRandomStart = 0;
    int32_t m_StartChoice = START_RANDOM;
    int32_t m_MountainRangeWidth = 0;
    int32_t m_BrushSize = 1;
    int32_t m_EdgeRing = 0;
    int32_t m_KeepExistingLand = 1;
    int32_t m_SaveNoObjects = 0;
    int32_t m_SaveRandomStart = 0;

    int32_t m_SpawnTime = 0;
    int32_t m_RatingOverride = -1;
    int32_t m_WanderRadius = -1;
    int32_t m_SpawnOwner = -1;
    int32_t m_SpawnCount = 1;
    int32_t m_SpawnLevel = 1;
    int32_t m_TileModifierIndex = -1;

    // Tile information (MapEditorViewInfo.cpp).
    std::string m_SelectionInfoText;
    std::string m_ToolInfoText;
    std::string m_TileInfoText;
};

// The current map editor view; null while none exists.
extern CMapEditorViewWindow* CurrentMapEditorView;

// "MapEditorViewWindow" known to the layouts (a second call keeps the first).
void RegisterMapEditorViewWindowType();

// The map editor window's map-ready flag, when that window exists.
void SetMapEditorMapReady(int32_t ready);
