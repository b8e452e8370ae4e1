#pragma once

#include "engine/Core/GridPoint.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Core/Vector3.h"
#include "engine/SectorMapper.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class CBasicGameObject;
class CCity;
class CSceneNode;

// The camera's view volume: six planes (a, b, c, d), a point (x, height, y)
// in render order lying inside when a*x + b*height + c*y + d >= 0 for all six.
struct SViewFrustum
{
    float planes[6][4] = {};
};

// The sector mapper of the world map. Over the engine's mapper it adds what
// the strategy game needs there: tile events ("Event_OnMoveIntoTile" to the
// listeners watching a tile a unit enters), picking with fog-of-war rules, a
// priority of kinds and a cycle through stacked objects, unit stacks (the
// first unit of a tile shown, the rest hidden, a marker with the count), a
// subdivision of each tile into quadrants with marks, an owner grid of the
// tiles held by units, improvements and city tiles, the territory rebuild,
// a cheaper A* estimate on roads and a view test against the camera frustum.
//
// Threads: the stack queue and the unit counts of queued tiles are guarded
// by m_QueueLock; the object walks take the base's locks. ProcessQueuedTiles
// holds m_QueueLock while each tile's walk takes the objects lock (queue
// lock first). GetHeuristicWeight is called from every searching thread and
// reads only the world map. The rest is game thread only.
class COrvaneSectorMapper : public CSectorMapper
{
public:
    // Quadrant codes, relative to the tile centre.
    static constexpr int32_t QUADRANT_NEG_X_POS_Y = 1;
    static constexpr int32_t QUADRANT_POS_X_POS_Y = 2;
    static constexpr int32_t QUADRANT_POS_X_NEG_Y = 4;
    static constexpr int32_t QUADRANT_NEG_X_NEG_Y = 8;
    // The A* estimate's factor on a road tile.
    static constexpr float ROAD_HEURISTIC_WEIGHT = 0.3375f;
    // An influence radius above this, in tiles, would hang the territory grid.
    static constexpr float MAX_INFLUENCE_RADIUS = 1000.0f;

    // Per tile: its coordinates and one mark per quadrant, in the order of
    // the quadrant codes 1, 2, 4, 8.
    struct SQuadrantRecord
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t marks[4] = {0, 0, 0, 0};
    };

    COrvaneSectorMapper();
    ~COrvaneSectorMapper() override;

    // The base, then an empty owner grid and an uncounted unit cache for the map.
    HRESULT Initialize(int32_t tileWidth, int32_t tileHeight, int32_t sectorWidth, int32_t sectorHeight,
                       int32_t sectorsAcross, int32_t sectorsDown) override;
    // With a frustum set, whether (x, height, y) lies inside it.
    bool IsPositionInView(const SMapPosition& position) const override;
    // Posts "Event_OnMoveIntoTile" to each listener watching the tile, for units.
    void OnObjectEnteredTile(int32_t x, int32_t y, CBasicGameObject* object) override;
    // The unit's listener watches the tiles within radius (Euclidean) of it.
    void AddTileListener(CBasicGameObject* unit, int32_t radius) override;
    void RemoveTileListener(CBasicGameObject* unit, int32_t radius) override;
    void ResizeTileListener(CBasicGameObject* unit, int32_t oldRadius, int32_t newRadius) override;
    // Pickable: unexplored never; explored-only for huts, quest locations,
    // shards and hoards; in sight unless mouse-ignored or hidden.
    bool IsObjectShownToLocalPlayer(CBasicGameObject* object) override;
    // The object under the mouse by kind priority and distance, with a
    // reference for the caller, or null.
    CBasicGameObject* UpdateMouseHit(const SMapPosition& position) override;
    float GetHeuristicWeight(int32_t x, int32_t y) const override;
    void RefreshHiddenFlags(const SectorIndexSet& sectors, int32_t player) override;
    // The world's territory is one computation: whenever an influence
    // changed since the last rebuild, the grid is laid anew from the
    // wildlands and every influencing object, in the order of their tiles,
    // so that the same objects always give the same owners (a game played
    // on and one loaded from its save among them). True when the grid
    // reports changed owners.
    bool RebuildTerritory() override;
    // An influence change only marks the territory for that rebuild; inside
    // it (the wildlands' claims) the influence goes to the grid.
    void AddTerritoryInfluence(int32_t tileX, int32_t tileY, int32_t owner, int32_t source, float strength,
                               float radius) override;
    void AddTerritoryInfluenceTiles(const std::vector<CGridPoint>& tiles, int32_t owner, int32_t source,
                                    float strength) override;
    // An influence changed since the last rebuild.
    bool HasPendingInfluence() const { return m_InfluencePending.load(); }
    // Counts the registered units on the tile once after each queueing.
    virtual bool HasUnitsAtTile(int32_t x, int32_t y);

    // ---- Quadrants ----
    // 0 counts as 1. Rebuilds the quadrant records with every mark 0.
    void SetQuadrantDivision(int32_t perTileAcross, int32_t perTileDown);
    // A point on the tile's centre line keeps the code passed in.
    void WorldToTileQuadrant(int32_t worldX, int32_t worldY, int32_t& tileX, int32_t& tileY, int32_t& quadrant) const;
    void QuadrantToWorld(int32_t tileX, int32_t tileY, int32_t quadrant, int32_t& worldX, int32_t& worldY,
                         bool centre) const;
    // (world x, 0.0, world y) of QuadrantToWorld, in render order.
    SVector3 GetQuadrantPosition(int32_t tileX, int32_t tileY, int32_t quadrant, bool centre) const;
    // The marks of the tile's quadrants whose codes are in the mask take the value.
    void SetQuadrantMarks(int32_t tileX, int32_t tileY, int32_t ignored, int32_t mask, int32_t value);
    // False without records or for a negative coordinate; true for a tile
    // without a record or when any masked quadrant has the mark 1.
    bool IsQuadrantMarked(int32_t tileX, int32_t tileY, int32_t ignored, int32_t mask) const;
    int32_t GetQuadrantsPerTileAcross() const { return m_QuadrantsPerTileX; }
    int32_t GetQuadrantsPerTileDown() const { return m_QuadrantsPerTileY; }
    int32_t GetQuadrantWidth() const { return m_QuadrantWidth; }
    int32_t GetQuadrantHeight() const { return m_QuadrantHeight; }

    // ---- Owner grid ----
    // Every tile holding a live, registered unit, improvement or city tile
    // gets the complement of its owner (owner 0 is -1); the rest 0.
    void RebuildOwnerGrid();
    // 0 off the map or before Initialize.
    int32_t GetOwnerGridCell(int32_t x, int32_t y) const;

    // ---- View ----
    // Null changes nothing.
    void SetViewFrustum(const SViewFrustum* frustum);
    bool HasViewFrustum() const { return m_HasFrustum != 0; }

    // ---- Selection; each with a reference for the caller, or null ----
    CBasicGameObject* GetSelectedUnit();
    CBasicGameObject* GetSelectedImprovement();
    CBasicGameObject* GetSelectedUnitOfAnyPlayer();
    // The city of the selected improvement, with a reference the caller
    // releases; null without one or without a world.
    CCity* GetSelectedCity();

    // ---- Objects on tiles; collected objects carry a reference each ----
    int32_t CollectUnitsAtTile(int32_t x, int32_t y, std::vector<CBasicGameObject*>& out, int32_t owner,
                               bool registeredOnly);
    int32_t CollectImprovementsAtTile(int32_t x, int32_t y, std::vector<CBasicGameObject*>& out);
    // The player's army leader with room on the tile, else the first unit
    // outside any army; with a reference, or null.
    CBasicGameObject* FindUnitToJoinAtTile(int32_t x, int32_t y, int32_t player);
    void RebuildObjectsAtTile(int32_t x, int32_t y);
    // Tiles without live objects (terrain features aside) whose terrain the
    // world's map gives a variant (CWorld::GetTileTerrainVariant), columns
    // first, appended to out; answers the list's size. None without a world.
    int32_t CollectFreeTiles(std::vector<CGridPoint>& out);

    // ---- Unit stacks ----
    // Queues a map tile once and forgets its unit count.
    void QueueTileForStackUpdate(int32_t x, int32_t y);
    // Updates every queued tile's stack in queue order, then empties the
    // queue; markers hang under parentNode (borrowed).
    void ProcessQueuedTiles(CSceneNode* parentNode);
    void UpdateTileStack(int32_t x, int32_t y, CSceneNode* parentNode);
    int32_t GetQueuedTileCount() const;

    // The first pickable, selectable object of kind 2, 3, 9, 11, 12, 13 or
    // 17 on the position's tile, starting after a selected one so that
    // repeated hovering cycles through a stack; borrowed (no reference).
    // With skip only the hover position is stored.
    CBasicGameObject* UpdateHoverPick(const SMapPosition& position, int32_t kind, bool skip);

    // Refreshes the city-site markers of a sector's tiles: the local
    // player's explored tiles where it may found a city (every tile in the
    // map editor) get the tile-yield icon of the HUD's total-yield texture
    // for the yields around them, the rest lose their icon. Nothing while
    // the city-site overlay option is off (ClothMapIcons.h), or without a
    // local player outside the map editor.
    void RefreshTileYieldMarkers(int32_t sectorX, int32_t sectorY);

    // The kind table's terrain features (::IsTerrainFeatureKind).
    static bool IsTerrainFeatureKind(int32_t kind);

    // Tile claims: a tile held by the object (claimant, an object id) that
    // takes its place inside it. A battle acted out on the map gives up the
    // claims of both units' tiles. Any thread; the claims have a lock of
    // their own.
    void ClaimTile(int32_t x, int32_t y, int32_t claimant);
    void ClearTileClaim(int32_t x, int32_t y);
    // -1 for a tile nobody claims.
    int32_t GetTileClaimant(int32_t x, int32_t y) const;

private:
    // The tiles of the watched area around a unit, inside the map.
    void CollectWatchedArea(int32_t x, int32_t y, int32_t radius, std::vector<CGridPoint>& out) const;
    bool IsSelectedKindObject(CBasicGameObject* object, bool wantUnit) const;

    int32_t m_QuadrantsAcross = 0;     // over the map
    int32_t m_QuadrantsDown = 0;
    int32_t m_QuadrantsPerTileX = 1;
    int32_t m_QuadrantsPerTileY = 1;
    int32_t m_QuadrantWidth = 0;       // world units
    int32_t m_QuadrantHeight = 0;
    std::vector<SQuadrantRecord> m_QuadrantRecords;   // row by row
    std::vector<int32_t> m_OwnerGrid;                 // [x * map height + y]
    mutable CRecursiveLock m_QueueLock;
    std::deque<std::pair<int32_t, int32_t>> m_StackQueue;   // guarded by m_QueueLock
    SMapPosition m_LastHoverPosition{};
    SViewFrustum m_Frustum;
    int32_t m_HasFrustum = 0;
    std::vector<int32_t> m_UnitCounts;   // [x + y * map width]; -1 uncounted; guarded by m_QueueLock
    // Set by any thread whose object's influence changed; taken by the rebuild.
    std::atomic<bool> m_InfluencePending{false};
    // The thread laying the territory anew: its influence goes to the grid.
    std::atomic<std::thread::id> m_RebuildThread{};
    mutable std::mutex m_ClaimLock;
    std::map<std::pair<int32_t, int32_t>, int32_t> m_TileClaims;   // tile -> claimant; guarded by m_ClaimLock
};
