#pragma once

#include "engine/Core/GridPoint.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Core/SharedRecursiveLock.h"
#include "engine/Core/Vector3.h"
#include "platform/os/HResult.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class CAStarPathFinder;
class CBasicGameObject;
class CQuadTreeNode;
class CSceneNode;
class CTileVisibilityGrid;
class IBasicGameObjectBaseFunctor;
class IBasicGameObjectTileFunctor;
class CTerritoryGrid;

// A point in world units on the map plane (x, y) with its height z: the
// game objects' position type.
using SMapPosition = SVector3;

// The sector of a region grid: its column and row in the sector grid.
struct SSectorRegion
{
    int32_t column = 0;
    int32_t row = 0;
};

// A set of sector indices, visited in ascending order.
using SectorIndexSet = std::set<int32_t>;
// A set of tiles, ordered by x, then y.
using TileSet = std::set<CGridPoint, SGridPointLess>;

// The spatial index of one map (the world map or a tactical map): tiles of
// a fixed size in world units, grouped into equal sectors, with the
// conversions between world units, tiles and sectors, and the pool of A*
// path finders that searches on the map borrow from. Every registered game
// object is filed under the sector of its tile and under its kind; queries
// by tile, rectangle and radius touch only the sectors that overlap the
// area. The mapper also owns the map's fog of war (visibility grid), its
// territory grid (tile owners and borders), the selection, reserved tiles and
// per-tile grids of the game layer.
//
// References: each filing of an object (its sector list plus the
// all-objects list, together) holds two references, taken by AddObject and
// given back by RemoveObject, PurgeDestroyedObjects, Initialize and
// ClearAllObjects; each selection entry holds one. Objects handed out by
// finds, and those put into a caller's vector by collects, carry one
// reference each for the caller to release.
//
// Kinds in queries: 0 and -1 mean every kind (CollectObjectsInRect: only
// 0; IsObjectOfKindAtTile: never); owner -1 means every owner and objects
// without one. Destroyed objects are never found, collected or counted.
//
// Set-up, in this order, on the game thread before any search: the path
// cost factors and marks, Initialize, CreatePathFinders, the influence
// kinds. The finders copy the marks, factors and map size when they are
// made, so a later change of any of them rebuilds the pool.
//
// Threads: after set-up the grid fields are read-only and may be read from
// any thread. The pool (every finder's in-use mark) is guarded by
// m_PathFinderLock; AcquirePathFinder and ReleasePathFinder may be called
// from any thread. The sector lists are guarded by m_ObjectsLock, the
// all-objects list by m_AllObjectsLock; when both are held, m_AllObjectsLock
// is taken first. Both are recursive: a functor run by a walk holds the
// lock and may query this mapper again on the same thread, but must not
// file or remove objects. m_ObjectsLock is a readers-writer lock: the finds,
// collects and counts (whose functors only Test) run side by side on the
// computer players' threads; filing and the Visit walks exclude them. Reserved tiles, the selection, the undiscovered
// counters, the territory flags, the view and the mouse state take no lock:
// game thread only.
class CSectorMapper
{
public:
    // The path marks until SetPathMarks.
    static constexpr int32_t DEFAULT_UNREACHED_MARK = -1;
    static constexpr int32_t DEFAULT_IMPASSABLE_MARK = -2;

    CSectorMapper();
    // Every handle on a finder of the pool must have ended.
    virtual ~CSectorMapper();
    CSectorMapper(const CSectorMapper&) = delete;
    CSectorMapper& operator=(const CSectorMapper&) = delete;

    // Tile size in world units, sector size in tiles, sector counts.
    // E_INVALIDARG with an "ERROR: " line for a value below 1 or a map whose
    // size in world units does not fit 32 bits; the old grid stays. A pool
    // made for another map size is rebuilt with its old count.
    virtual HRESULT Initialize(int32_t tileWidth, int32_t tileHeight, int32_t sectorWidth, int32_t sectorHeight,
                               int32_t sectorsAcross, int32_t sectorsDown);
    // The factor by which the A* search weighs its estimate at a tile: 1.0
    // here; a derived mapper may favour tiles such as roads. Called from every
    // searching thread, so an override must be safe to call concurrently.
    virtual float GetHeuristicWeight(int32_t x, int32_t y) const;

    // Inside the view rectangle widened by the view margin on every side.
    virtual bool IsPositionInView(const SMapPosition& position) const;

    // Files the object under the sector of its position and under its kind,
    // moving it from the sector it was filed under. Nothing for null, for a
    // position outside the map (the object stays where it was filed) or
    // when the object's sector index already is that sector.
    virtual void AddObject(CBasicGameObject* object);
    // Takes the object out of both filings and releases their references;
    // harmless for an object not filed. Its sector index becomes -1. The
    // caller must hold a reference of its own when the filing may be the last.
    virtual void RemoveObject(CBasicGameObject* object);

    // Per sector and player, the filed objects the player does not know.
    // True when the entry of (sector, player) counts above 0, or when
    // there is no entry.
    virtual bool HasUndiscoveredObjects(int32_t sector, int32_t player) const;
    // Writes the count into the entry of (sector, player), made when there
    // is none.
    virtual void SetUndiscoveredCount(int32_t sector, int32_t player, int32_t count);
    virtual void DecrementUndiscoveredCount(int32_t sector, int32_t player);
    virtual void IncrementUndiscoveredCount(int32_t sector, int32_t player);
    // The (sector, player) entries held, over every sector.
    size_t GetUndiscoveredEntryCount() const { return m_UndiscoveredCounts.size(); }

    // Hooks the game mapper gives meaning to; nothing here.
    virtual void OnObjectEnteredTile(int32_t x, int32_t y, CBasicGameObject* object);
    virtual void AddTileListener(CBasicGameObject* unit, int32_t radius);
    virtual void RemoveTileListener(CBasicGameObject* unit, int32_t radius);
    virtual void ResizeTileListener(CBasicGameObject* unit, int32_t oldRadius, int32_t newRadius);

    // Not null and not hidden from the local player.
    virtual bool IsObjectShownToLocalPlayer(CBasicGameObject* object);
    // The object under the mouse at a world position, stepping through the
    // objects of one tile on repeated calls; with a reference, or null.
    virtual CBasicGameObject* UpdateMouseHit(const SMapPosition& position);
    // The first registered object on the position's tile whose kind is not
    // mouse-excluded; with a reference, or null.
    virtual CBasicGameObject* GetObjectAtPosition(const SMapPosition& position);
    // Empties the reserved tiles, then reserves radius around every
    // registered, live object whose kind is not skipped: of one sector, or of
    // the whole map when sector is not a valid index.
    virtual void RebuildReservedTiles(int32_t sector, int32_t radius, const std::vector<int32_t>& skippedKinds);

    // Sets the hidden-in-fog flag of every registered, live object of the
    // sectors from the player's sight of its tile. Nothing without a
    // visibility grid or for an empty set.
    virtual void RefreshHiddenFlags(const SectorIndexSet& sectors, int32_t player);
    // Rebuilds the territory from the influence kinds' objects when a full
    // rebuild is due; true when the grid reports changed owners.
    virtual bool RebuildTerritory();
    // Hands the influence to the territory grid when both |strength| and
    // radius (in tiles) are above 0; then the territory needs a redraw and
    // no full rebuild.
    virtual void AddTerritoryInfluence(int32_t tileX, int32_t tileY, int32_t owner, int32_t source, float strength,
                                       float radius);
    virtual void AddTerritoryInfluenceTiles(const std::vector<CGridPoint>& tiles, int32_t owner, int32_t source,
                                            float strength);

    // The map code's name for Initialize.
    HRESULT Setup(int32_t tileWidth, int32_t tileHeight, int32_t sectorWidth, int32_t sectorHeight,
                  int32_t sectorsAcross, int32_t sectorsDown)
    {
        return Initialize(tileWidth, tileHeight, sectorWidth, sectorHeight, sectorsAcross, sectorsDown);
    }

    // A world coordinate truncated toward zero; beyond 32 bits or not a
    // number it gives INT32_MIN or INT32_MAX, which lie off every map.
    static int32_t TruncateWorldCoordinate(float value);
    // The tile of a world coordinate: truncated, then floor division.
    int32_t PositionToTileX(float worldX) const { return WorldToTileX(TruncateWorldCoordinate(worldX)); }
    int32_t PositionToTileY(float worldY) const { return WorldToTileY(TruncateWorldCoordinate(worldY)); }
    // World coordinate (already truncated to an integer) to tile by floor
    // division: -1 is tile -1, not tile 0.
    int32_t WorldToTileX(int32_t worldX) const;
    int32_t WorldToTileY(int32_t worldY) const;
    // The tile's corner, or its centre; a negative tile's centre lies half a
    // tile further from 0 (tile -1 of 100 units: -150).
    int32_t TileXToWorld(int32_t tileX, bool centre) const;
    int32_t TileYToWorld(int32_t tileY, bool centre) const;
    // (TileXToWorld, TileYToWorld, 0.0).
    SMapPosition GetTilePosition(int32_t tileX, int32_t tileY, bool centre) const;
    // Tile column (row) to sector column (row), truncating: no range test.
    int32_t GetSectorX(int32_t tileX) const;
    int32_t GetSectorY(int32_t tileY) const;
    // World coordinate (truncated) to sector column (row) by floor division:
    // no range test, negative coordinates give negative sectors.
    int32_t WorldToSectorX(int32_t worldX) const;
    int32_t WorldToSectorY(int32_t worldY) const;
    int32_t SectorXToTile(int32_t sectorX) const { return sectorX * m_SectorWidth; }
    int32_t SectorYToTile(int32_t sectorY) const { return sectorY * m_SectorHeight; }
    int32_t SectorXToWorld(int32_t sectorX) const { return sectorX * m_SectorWorldWidth; }
    int32_t SectorYToWorld(int32_t sectorY) const { return sectorY * m_SectorWorldHeight; }
    // The 8-tile block of a world coordinate inside its sector.
    int32_t GetSectorBlockX(int32_t worldX) const;
    int32_t GetSectorBlockY(int32_t worldY) const;
    // -1 outside the sector grid.
    int32_t SectorCoordsToIndex(int32_t sectorX, int32_t sectorY) const;
    // The sector of a tile; -1 for a negative tile or one off the grid.
    int32_t GetSectorIndex(int32_t tileX, int32_t tileY) const;
    // The sector of a world position (truncated, then floor division).
    int32_t SectorIndexOfPosition(const SMapPosition& position) const;
    // (-1, -1) for a negative index.
    void SectorIndexToCoords(int32_t index, int32_t& sectorX, int32_t& sectorY) const;

    bool IsTileInBounds(int32_t x, int32_t y) const;
    bool IsColumnInMap(int32_t x) const { return x >= 0 && x < m_MapWidth; }
    bool IsRowInMap(int32_t y) const { return y >= 0 && y < m_MapHeight; }
    // Both coordinates truncated; inside 0 .. map world size - 1.
    bool IsPositionInMap(const SMapPosition& position) const;
    // Moves a coordinate below 0 to 0 and one past the last column or row
    // onto it.
    void ClampTileToMap(int32_t& x, int32_t& y) const;

    // The visible part of the map in world units; left <= right, bottom <= top.
    void SetViewRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void SetViewMargin(int32_t margin) { m_ViewMargin = margin; }
    int32_t GetViewMargin() const { return m_ViewMargin; }

    // The mapper of the map in play, for the static tile collectors and the
    // sector ordering; null until the game sets one. Not owned.
    static void SetCurrentSectorMapper(CSectorMapper* mapper);
    static CSectorMapper* GetCurrentSectorMapper();
    // The height level of a tile for the A* estimate; every tile is level 0.
    int32_t GetTileLevel(int32_t x, int32_t y) const { return 0; }

    int32_t GetTileWidth() const { return m_TileWidth; }
    int32_t GetTileHeight() const { return m_TileHeight; }
    int32_t GetSectorWidth() const { return m_SectorWidth; }
    int32_t GetSectorHeight() const { return m_SectorHeight; }
    int32_t GetSectorWorldWidth() const { return m_SectorWorldWidth; }
    int32_t GetSectorWorldHeight() const { return m_SectorWorldHeight; }
    int32_t GetSectorsAcross() const { return m_SectorsAcross; }
    int32_t GetSectorsDown() const { return m_SectorsDown; }
    int32_t GetSectorCount() const { return m_SectorCount; }
    // In tiles.
    int32_t GetMapWidth() const { return m_MapWidth; }
    int32_t GetMapHeight() const { return m_MapHeight; }
    // In world units.
    int32_t GetMapWorldWidth() const { return m_MapWorldWidth; }
    int32_t GetMapWorldHeight() const { return m_MapWorldHeight; }
    bool IsInitialized() const { return m_Initialized; }

    // Divides the sector grid into regions of columns by rows sectors (0 or
    // less is taken as 1) and makes one record per sector, row by row,
    // holding the sector's column and row. Initialize remakes the records for
    // its new sector grid.
    void SetRegionGrid(int32_t columns, int32_t rows);
    int32_t GetRegionColumns() const { return m_RegionColumns; }
    int32_t GetRegionRows() const { return m_RegionRows; }
    const std::vector<SSectorRegion>& GetRegions() const { return m_Regions; }

    // Object kinds whose objects exert territory influence.
    void RegisterInfluenceKind(int32_t kind);
    // The map code's name for RegisterInfluenceKind.
    void ReserveValue(int32_t value) { RegisterInfluenceKind(value); }
    const std::set<int32_t>& GetInfluenceKinds() const { return m_InfluenceKinds; }

    // The values the finders write for a tile not reached and a tile that
    // cannot be entered. E_INVALIDARG with an "ERROR: " line when they are
    // equal; the old marks stay.
    HRESULT SetPathMarks(int32_t unreachedMark, int32_t impassableMark);
    // The map code's name for SetPathMarks.
    HRESULT SetMarkers(int32_t unreachedMark, int32_t impassableMark)
    {
        return SetPathMarks(unreachedMark, impassableMark);
    }
    int32_t GetUnreachedMark() const { return m_UnreachedMark; }
    int32_t GetImpassableMark() const { return m_ImpassableMark; }

    // The A* estimate's factors; the world map uses 10, 10, 8, 8, 8.
    void SetPathCostFactors(int32_t levelDescent, int32_t levelAscent, int32_t yStep, int32_t xStep,
                            int32_t diagonalStep);
    // The map code's name for SetPathCostFactors.
    void SetLayout(int32_t levelDescent, int32_t levelAscent, int32_t yStep, int32_t xStep, int32_t diagonalStep)
    {
        SetPathCostFactors(levelDescent, levelAscent, yStep, xStep, diagonalStep);
    }
    // All five, in the order SetPathCostFactors takes them.
    const int32_t* GetPathCostFactors() const { return m_PathCostFactors; }

    // Replaces the pool by count finders for the current map size.
    // E_INVALIDARG for a negative count, E_FAIL while a finder of the old
    // pool is taken, E_OUTOFMEMORY when a finder's grids could not be had;
    // each with an "ERROR: " line, and the old pool stays.
    HRESULT CreatePathFinders(int32_t count);
    // E_FAIL with an "ERROR: " line while a finder is taken; nothing is freed.
    HRESULT DestroyPathFinders();
    // The first free finder, marked taken, or null when every finder is
    // still taken after waitMs. Callers that cannot cope with null use a
    // CAStarPathFinderHandle, which falls back to a temporary finder.
    CAStarPathFinder* AcquirePathFinder(uint32_t waitMs = 0);
    // Gives a finder of this pool back; any other pointer is ignored.
    void ReleasePathFinder(CAStarPathFinder* finder);
    int32_t GetPathFinderCount() const;
    int32_t CountPathFindersInUse() const;

    // ---- Finds and collects (SectorMapperQueries.cpp) ----
    // With a reference for the caller, or null (also for an off-map tile).
    CBasicGameObject* FindObjectOfKindAtTile(int32_t x, int32_t y, int32_t kind, int32_t owner = -1,
                                             bool registeredOnly = true);
    // Looks up exactly the given kind (-1 and 0 are kinds here too).
    bool IsObjectOfKindAtTile(int32_t x, int32_t y, int32_t kind, int32_t owner = -1, bool registeredOnly = true);
    // The first object on the tile the functor's Test accepts (owner and
    // registered-only from the functor); outObject, when given, receives it
    // with a reference.
    bool FindObjectAtTileIf(int32_t x, int32_t y, IBasicGameObjectBaseFunctor* functor,
                            CBasicGameObject** outObject = nullptr);
    CBasicGameObject* FindFirstObjectAtPosition(int32_t kind, const SMapPosition& position, bool honourExclusions);
    // The first object, in sector order, within the Euclidean tile distance
    // (truncated) that the functor accepts; false for a negative radius or
    // a null functor.
    bool FindObjectInRadius(int32_t x, int32_t y, int32_t radius, IBasicGameObjectBaseFunctor* functor,
                            CBasicGameObject** outObject = nullptr);
    // Appends with a reference each; returns the vector's size.
    int32_t CollectObjectsAtTile(int32_t x, int32_t y, int32_t kind, std::vector<CBasicGameObject*>& out,
                                 int32_t owner = -1, bool registeredOnly = true);
    int32_t CollectObjectsAtPosition(const SMapPosition& position, int32_t kind, std::vector<CBasicGameObject*>& out,
                                     int32_t owner = -1, bool registeredOnly = true);
    // Kind by kind in list order; returns the vector's size.
    int32_t CollectObjectsOfKindsAtTile(int32_t x, int32_t y, const std::vector<int32_t>& kinds,
                                        std::vector<CBasicGameObject*>& out, int32_t owner = -1,
                                        bool registeredOnly = true);
    // Without a vector: whether any object of a listed kind is on the tile.
    // With one: appends them and answers false.
    bool FindOrCollectObjectsOfKindsAtTile(int32_t x, int32_t y, const std::vector<int32_t>& kinds,
                                           std::vector<CBasicGameObject*>* out, int32_t owner = -1,
                                           bool registeredOnly = true);
    // Registered objects on the tile whose kind is listed, each once.
    int32_t CountObjectsOfKindsAtTile(int32_t x, int32_t y, const std::vector<int32_t>& kinds);
    // Tiles x0..x1, y0..y1 inclusive; only kind 0 means every kind. Returns
    // how many it appended.
    int32_t CollectObjectsInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t kind,
                                 std::vector<CBasicGameObject*>& out, int32_t owner = -1, bool registeredOnly = true);
    // The square of the radius around (x, y); 0 for a negative radius.
    int32_t CollectObjectsInRadius(int32_t x, int32_t y, int32_t radius, int32_t kind,
                                   std::vector<CBasicGameObject*>& out, int32_t owner = -1,
                                   bool registeredOnly = true);

    // ---- Walks: the functor's Visit per object, its own filters apply ----
    void VisitObjectsAtTile(int32_t x, int32_t y, IBasicGameObjectBaseFunctor* functor);
    void ForEachObjectInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, IBasicGameObjectBaseFunctor* functor);
    // Sector indices not below the sector count are passed over.
    void ForEachObjectInSectors(const SectorIndexSet& sectors, IBasicGameObjectBaseFunctor* functor);
    // Every filed object of the kind (0 and -1: every kind).
    void ForEachObjectOfKind(int32_t kind, IBasicGameObjectBaseFunctor* functor);

    // ---- Sectors of an area ----
    // Bounds clamped into the map; whether the set is not empty.
    bool CollectSectorsInRect(SectorIndexSet& out, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // A negative radius means the larger of the sector's sides.
    bool CollectSectorsAroundTile(SectorIndexSet& out, int32_t x, int32_t y, int32_t radius);
    // In sector coordinates, inclusive.
    void RefreshHiddenInSectorRect(int32_t sectorX0, int32_t sectorY0, int32_t sectorX1, int32_t sectorY1,
                                   int32_t player);
    void RefreshHiddenAroundTile(int32_t x, int32_t y, int32_t radius, int32_t player);

    // ---- Mouse ----
    // Clears the hover flag of every registered object of the sector, or of
    // every filed object when sector is not a valid index.
    void ClearMouseHover(int32_t sector);
    void AddMouseExcludedKind(int32_t kind) { m_MouseExcludedKinds.push_back(kind); }
    bool IsKindIgnoredForMouse(int32_t kind) const;
    void AddDiscoveryExcludedKind(int32_t kind) { m_DiscoveryExcludedKinds.push_back(kind); }
    bool IsKindIgnoredForDiscovery(int32_t kind) const;
    const SMapPosition& GetLastMousePosition() const { return m_LastMousePosition; }

    // ---- Life ----
    // Takes out destroyed objects that leave their mapper on removal: from
    // the selection, the sector lists and the all-objects list, releasing
    // those references; their mapper becomes null.
    void PurgeDestroyedObjects();
    // Releases every selection entry and every filing.
    void ClearAllObjects();
    // Objects filed (each once).
    int32_t GetFiledObjectCount() const;
    int32_t GetSectorObjectCount(int32_t sector) const;

    // ---- Filing order ----
    // Within a kind, a sector's list and the all-objects list hold their
    // objects in the order they were filed under their present sector: the
    // order a walk of a tile meets them in. A running game files them as
    // they come; a loaded one as it reads them, unless it restores the order.

    // The live filed objects of the kind (0 and -1: every kind) in the
    // all-objects list's order, each with a reference for the caller;
    // returns how many it appended.
    int32_t CollectFilingOrder(int32_t kind, std::vector<CBasicGameObject*>& out);
    // Files the filed objects among them again in the vector's order, each
    // as though it had just come to its sector: it goes to the end of its
    // kind in its sector's list and in the all-objects list. Sectors,
    // references and counts stay; objects not filed are passed over.
    void RestoreFilingOrder(const std::vector<CBasicGameObject*>& objects);

    // ---- Reserved tiles and tile collections (SectorMapperTiles.cpp) ----
    // Radius 0 or less reserves (x, y) itself, even off the map; otherwise
    // the square of the radius, clipped to the map.
    void ReserveTiles(int32_t x, int32_t y, int32_t radius);
    void ReserveTile(const CGridPoint& tile) { ReserveTiles(tile.m_X, tile.m_Y, 0); }
    void ReserveTileList(const std::vector<CGridPoint>& tiles, int32_t radius);
    void ReserveTileList(const std::list<CGridPoint>& tiles, int32_t radius);
    // True off the map, too.
    bool IsTileReserved(int32_t x, int32_t y) const;
    void ClearReservedTiles() { m_ReservedTiles.clear(); }
    int32_t GetReservedTileCount() const { return int32_t(m_ReservedTiles.size()); }
    // The square clamped to the map; nothing for a negative x, y or radius.
    void CollectTileSetAroundTile(int32_t x, int32_t y, int32_t radius, TileSet& out, bool skipCentre) const;
    // Over the current mapper's bounds; the output is cleared first, then
    // filled column by column. Nothing without a current mapper.
    static void CollectTilesInRadius(int32_t x, int32_t y, int32_t radius, std::vector<CGridPoint>& out,
                                     bool skipCentre);
    // Tiles with inner <= max(|dx|, |dy|) <= outer.
    static void CollectTilesInRing(int32_t x, int32_t y, int32_t inner, int32_t outer, std::vector<CGridPoint>& out);
    // Rings outward from the functor's start tile; see IBasicGameObjectTileFunctor.
    bool FindNearestFreeTile(IBasicGameObjectTileFunctor* functor, int32_t* outX, int32_t* outY);

    // Per-tile values and sets of the game layer; 0 / null off the map.
    int32_t GetTileGridValue(int32_t x, int32_t y) const;
    void SetTileGridValue(int32_t x, int32_t y, int32_t value);
    // Map width columns of map height empty sets, once.
    void AllocateTileSetGrid();
    std::set<int32_t>* GetTileSet(int32_t x, int32_t y);
    std::set<int32_t>& GetGameLayerSet() { return m_GameLayerSet; }

    // ---- Selection (SectorMapperSelection.cpp); game thread only ----
    bool AddToSelection(CBasicGameObject* object, bool reselect = false, bool evenIfHidden = false);
    // With takeOut the entry leaves the selection and its reference goes.
    bool RemoveFromSelection(CBasicGameObject* object, bool takeOut = true);
    // Every entry of the kind (0: every kind) leaves; whether any did.
    bool DeselectAll(int32_t kind);
    // With a reference, or null.
    CBasicGameObject* GetSelectedObjectOfKind(int32_t owner, int32_t kind);
    const std::vector<CBasicGameObject*>& GetSelection() const { return m_Selection; }

    // ---- Visibility and territory ----
    // Owned by the mapper; never null.
    CTileVisibilityGrid* GetVisibilityGrid() const { return m_VisibilityGrid.get(); }
    // 0.0 visible, 0.75 explored, 1.0 otherwise or without a grid.
    float GetTileFogAlpha(int32_t x, int32_t y, int32_t player) const;
    bool IsTileHiddenFromPlayer(int32_t x, int32_t y, int32_t player) const;
    bool IsPositionHiddenFromPlayer(const SMapPosition& position, int32_t player) const;
    bool IsTileExploredByPlayer(int32_t x, int32_t y, int32_t player) const;
    // -1 outside the map or for a tile nobody owns.
    int32_t GetTileOwner(int32_t x, int32_t y) const;
    // Owned by the mapper, sized for the map at every Initialize; never null.
    CTerritoryGrid* GetTerritoryGrid() const { return m_TerritoryGrid.get(); }
    // With changed 0 the grid's changed-cell list is emptied.
    void SetTerritoryOverlay(bool changed, bool fullRebuild);
    void SetTerritoryOverlaySuppressed(bool suppressed) { m_TerritoryOverlaySuppressed = suppressed; }
    bool NeedsTerritoryRedraw() const { return m_TerritoryChanged && !m_TerritoryOverlaySuppressed; }
    bool IsTerritoryFullRebuild() const { return m_TerritoryFullRebuild; }

    // ---- Sector scene nodes (the graphics' sector nodes hang here) ----
    // A new quad tree over the sectors (its tile is a sector, its tile size
    // the sector's world width); each sector's node is the tree's leaf that
    // holds the sector, named "SectorNode x-y". The tree covers one sector
    // row and column past the map, so every sector of the map has a leaf of
    // its own. The old tree is let go. E_OUTOFMEMORY when no tree could be
    // made (the mapper is then without one), else S_OK.
    HRESULT InitSectorNodes();
    // With a reference, or null (off the sector grid or no tree yet).
    CSceneNode* GetSectorNode(int32_t sectorX, int32_t sectorY) const;
    CSceneNode* GetSectorNodeByIndex(int32_t index) const;
    // The tree's root with a reference, or null; the graphics hang it in
    // their scene.
    CSceneNode* GetQuadTreeRoot() const;

private:
    // Caller holds m_PathFinderLock.
    bool IsAnyPathFinderInUseLocked() const;
    // Remakes an existing pool after the size, marks or factors changed.
    void RebuildPathFinders(const char* reason);
    void RebuildRegions();
    void ReleaseQuadTree();

    using KindObjectMap = std::multimap<int32_t, CBasicGameObject*>;
    // The range of a sector list for a kind (0 and -1: all of it).
    static std::pair<KindObjectMap::iterator, KindObjectMap::iterator> KindRange(KindObjectMap& list, int32_t kind);
    // Erases the first entry (kind, object); whether there was one.
    static bool EraseEntry(KindObjectMap& list, int32_t kind, CBasicGameObject* object);
    // Moves the object's entry to the end of its kind's range, under the
    // kind it was filed with; whether there was one.
    static bool MoveEntryToEnd(KindObjectMap& list, int32_t kind, CBasicGameObject* object);
    // Drops every filing, resetting the objects' sector index; releases.
    void ReleaseAllFilings();
    // Raises the undiscovered counts of the sector for the players who do
    // not know the object.
    void CountUndiscovered(int32_t sector, const CBasicGameObject* object);
    bool IsValidSector(int32_t sector) const { return sector >= 0 && sector < int32_t(m_SectorLists.size()); }
    // Walk helpers; caller holds m_ObjectsLock.
    CBasicGameObject* FindInSectorLocked(int32_t sector, int32_t kind, int32_t x, int32_t y,
                                         IBasicGameObjectBaseFunctor* functor);
    int32_t CollectInSectorLocked(int32_t sector, int32_t kind, int32_t x, int32_t y,
                                  std::vector<CBasicGameObject*>& out, int32_t owner, bool registeredOnly);

    int32_t m_TileWidth = 100;
    int32_t m_TileHeight = 100;
    int32_t m_SectorWidth = 16;
    int32_t m_SectorHeight = 16;
    int32_t m_SectorWorldWidth = 1600;
    int32_t m_SectorWorldHeight = 1600;
    int32_t m_SectorsAcross = 4;
    int32_t m_SectorsDown = 4;
    int32_t m_SectorCount = 16;
    int32_t m_MapWidth = 64;
    int32_t m_MapHeight = 64;
    int32_t m_MapWorldWidth = 6400;
    int32_t m_MapWorldHeight = 6400;

    int32_t m_UnreachedMark = DEFAULT_UNREACHED_MARK;
    int32_t m_ImpassableMark = DEFAULT_IMPASSABLE_MARK;
    int32_t m_PathCostFactors[5] = {1, 1, 1, 1, 1};

    mutable std::mutex m_PathFinderLock;
    std::condition_variable m_PathFinderFreed;   // signalled by ReleasePathFinder
    std::vector<std::unique_ptr<CAStarPathFinder>> m_PathFinders;   // guarded by m_PathFinderLock

    std::set<int32_t> m_InfluenceKinds;
    int32_t m_RegionColumns = 0;                 // 0 until SetRegionGrid
    int32_t m_RegionRows = 0;
    std::vector<SSectorRegion> m_Regions;
    bool m_Initialized = false;

    // The view rectangle in world units.
    int32_t m_ViewLeft = 0;
    int32_t m_ViewTop = 0;
    int32_t m_ViewRight = 0;
    int32_t m_ViewBottom = 0;
    int32_t m_ViewMargin = 50;

    // Searches read, filings write; the walks that run a functor's Visit
    // write too, as a Visit may change the objects it is handed.
    mutable CSharedRecursiveLock m_ObjectsLock;
    mutable CRecursiveLock m_AllObjectsLock;
    std::vector<KindObjectMap> m_SectorLists;   // guarded by m_ObjectsLock; sector count lists after Initialize
    KindObjectMap m_AllObjects;                 // guarded by m_AllObjectsLock
    // The sector each filed object is filed under, guarded by m_ObjectsLock.
    // The filing's own record: an object's sector index may have been set
    // by other code or read from a save, so it is never trusted here.
    std::unordered_map<CBasicGameObject*, int32_t> m_FiledSectors;

    std::vector<CBasicGameObject*> m_Selection;   // one reference per entry
    std::map<std::pair<int32_t, int32_t>, int32_t> m_ReservedTiles;
    SMapPosition m_LastMousePosition{-1.0f, -1.0f, 0.0f};
    std::vector<int32_t> m_MouseExcludedKinds;
    std::vector<int32_t> m_DiscoveryExcludedKinds;
    // Sector index -> (player, count); one entry per pair.
    std::multimap<int32_t, std::pair<int32_t, int32_t>> m_UndiscoveredCounts;

    std::unique_ptr<CTileVisibilityGrid> m_VisibilityGrid;
    std::unique_ptr<CTerritoryGrid> m_TerritoryGrid;
    // Raised by the turn threads that add influence, lowered by the game thread.
    std::atomic<bool> m_TerritoryFullRebuild{false};
    std::atomic<bool> m_TerritoryChanged{false};
    bool m_TerritoryOverlaySuppressed = false;
    std::vector<int32_t> m_TileGrid = std::vector<int32_t>(1, 0);   // map width x map height, index y * width + x
    std::set<int32_t> m_GameLayerSet;
    std::vector<std::vector<std::set<int32_t>>> m_TileSetGrid;   // [x][y], empty until AllocateTileSetGrid
    CQuadTreeNode* m_QuadTreeRoot = nullptr;                      // one reference; null until InitSectorNodes
};
