// The world's tile searches: random picks near a tile or in a ring, ring
// walks to the nearest fitting tile, random starting tiles, the emptiness
// tests they share and the connectivity of two tiles.
#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "engine/BasicGameObjectFunctor.h"
#include "engine/Core/GridPoint.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/MapObjectPlacementDef.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/DoesObjectMakeTileNonEmptyFunctor.h"
#include "platform/os/CrtRandom.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <vector>

namespace
{
// Neighbours as FindEmptyTileNear numbers them.
constexpr int32_t NEIGHBOUR_DX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
// Paired by index with NEIGHBOUR_DX: entry 0 is the offset (-1, -1), entry 4 is (1, 0) and entry 7
// is (1, 1). The centre (0, 0) is not among them, so both tables must change together.
constexpr int32_t NEIGHBOUR_DY[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
// Nine rings cover a square of 19 by 19 tiles, which makes 360 tiles without the centre.
// FindQuestLocationTile falls back to it and FindNearestTileOfTerrain uses it as its fixed reach.
constexpr int32_t DEFAULT_RING_LIMIT = 9;
constexpr int32_t STARTING_TILE_TRIES = 50;

// The signs are tested before the casts because -1 as uint32_t becomes 4294967295. A null map
// counts as off the map, so callers may pass one.
bool IsOnSearchedMap(const CMapData* map, int32_t x, int32_t y)
{
    return map != nullptr && x >= 0 && y >= 0 && map->IsValidTile(uint32_t(x), uint32_t(y)) != 0;
}

// A null name matches no tile, so callers that exclude nothing pass null. The map is used without
// a test here: callers must have checked it, and the filters below run IsLandOrForest first, which
// also settles the bounds.
bool HasTerrainName(const CMapData* map, int32_t x, int32_t y, const char* name)
{
    if (name == nullptr) {
        return false;
    }
    const char* terrain = map->GetTileTerrainTypeName(uint32_t(x), uint32_t(y));
    return terrain != nullptr && platform::EqualsNoCase(terrain, name);
}

// Land or forest (a tile without terrain reads -1 and fails).
bool IsLandOrForest(const CMapData* map, int32_t x, int32_t y)
{
    const int32_t category = IsOnSearchedMap(map, x, y) ? map->GetTileTerrainCategory(x, y) : -1;
    return category == TERRAIN_CATEGORY_LAND || category == TERRAIN_CATEGORY_FOREST;
}

// A candidate drawn by the game's generator (CrtRand), or 0 and (-1, -1) for none.
int32_t PickCandidate(const std::vector<CGridPoint>& candidates, int32_t& outX, int32_t& outY)
{
    // Without this test the remainder below would divide by zero. The outputs are left alone here,
    // so the (-1, -1) for no candidate comes from the callers, which set it before they collect.
    // An empty list also uses up no random number.
    if (candidates.empty()) {
        return 0;
    }
    const CGridPoint& chosen = candidates[size_t(platform::CrtRand()) % candidates.size()];
    outX = chosen.m_X;
    outY = chosen.m_Y;
    return 1;
}

template <class Keep>
void Filter(std::vector<CGridPoint>& candidates, Keep keep)
{
    // remove_if asks which tiles to drop while keep says which ones stay, hence the negation. The
    // kept tiles hold their order, so the same list and the same random number give the same tile.
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](const CGridPoint& tile) { return !keep(tile); }),
                     candidates.end());
}

// Visits the border of rings 1..limit around (x, y), column by column;
// the first tile test accepts wins. The ring radius, or -1.
template <class Test>
int32_t WalkRings(int32_t x, int32_t y, int32_t limit, int32_t& outX, int32_t& outY, Test test)
{
    // A limit below 1 visits nothing and gives -1. The centre belongs to no ring, so a fitting
    // tile at (x, y) itself is not found.
    for (int32_t ring = 1; ring <= limit; ++ring) {
        for (int32_t j = -ring; j <= ring; ++j) {
            for (int32_t k = -ring; k <= ring; ++k) {
                // The border condition comes first so that test is not called again on tiles of
                // smaller rings: ring 2 runs through 25 offsets but tests only the 16 on its edge.
                // Corners belong to the ring too, so (x + 2, y + 2) is at ring 2. Within ring 1
                // the order starts (x - 1, y - 1), (x - 1, y), (x - 1, y + 1).
                if ((j == ring || j == -ring || k == ring || k == -ring) && test(x + j, y + k)) {
                    outX = x + j;
                    outY = y + k;
                    return ring;
                }
            }
        }
    }
    return -1;
}

// An object that keeps a tile from being clear: a live, registered one of
// the kinds that stand in the way (kind 0 counts for itself here, not as
// "every kind", or forests and props would block too).
class CObjectOfKindsFunctor : public IBasicGameObjectBaseFunctor
{
public:
    // Registration is asked for only through this flag, as Test does not look at it; destroyed
    // objects are refused in both places.
    CObjectOfKindsFunctor()
    {
        m_RegisteredOnly = true;
        m_SkipDestroyed = true;
    }
    bool Test(CBasicGameObject* object) override
    {
        if (object == nullptr) {
            return false;
        }
        switch (object->GetKind()) {
        case GAME_OBJECT_KIND_ANY:
        case GAME_OBJECT_KIND_GENERIC:
        case GAME_OBJECT_KIND_UNIT:
        case GAME_OBJECT_KIND_IMPROVEMENT:
        case GAME_OBJECT_KIND_GOODIE_HUT:
        case GAME_OBJECT_KIND_DUNGEON:
        case GAME_OBJECT_KIND_QUEST_LOCATION:
        case GAME_OBJECT_KIND_ORVANE_SHARD:
        case GAME_OBJECT_KIND_RESOURCE_HOARD:
        case GAME_OBJECT_KIND_TACTICAL_UNIT:
        case GAME_OBJECT_KIND_CITY_TILE:
            return !object->IsDestroyed();
        // Rivers and world props end up here, so a tile holding nothing else still counts as
        // clear.
        default:
            return false;
        }
    }
};

// The collections below walk the current sector mapper: point it at the
// world's for the call.
class CWorldMapperScope
{
public:
    // The current mapper is shared static state, so the one in place is remembered before the
    // switch. Without a world mapper nothing is switched, and the destructor puts back what was
    // there anyway. Nested scopes unwind in reverse order.
    CWorldMapperScope() : m_Previous(CSectorMapper::GetCurrentSectorMapper())
    {
        if (GetWorldSectorMapper() != nullptr) {
            CSectorMapper::SetCurrentSectorMapper(GetWorldSectorMapper());
        }
    }
    ~CWorldMapperScope() { CSectorMapper::SetCurrentSectorMapper(m_Previous); }
    // A copy would restore the remembered mapper a second time, possibly after someone else had
    // set another.
    CWorldMapperScope(const CWorldMapperScope&) = delete;
    CWorldMapperScope& operator=(const CWorldMapperScope&) = delete;

private:
    CSectorMapper* m_Previous;
};
} // namespace

// Collects the tiles in the radius, drops the unfit ones and draws one of the rest. Returns 1 with
// the tile, or 0 with (-1, -1) when no tile fits.
int32_t CWorld::PickRandomTileNear(int32_t x, int32_t y, int32_t radius, int32_t& outX, int32_t& outY,
                                   int32_t requireClear, const char* excludedName) const
{
    outX = -1;
    outY = -1;
    if (MapData == nullptr || GetWorldSectorMapper() == nullptr) {
        return 0;
    }
    // The tile itself is no candidate; reserved tiles are (world generation
    // reserves forests and props, which units and huts may still take).
    std::vector<CGridPoint> candidates;
    {
        // The inner block ends the switch before the filter runs. The filter does not need it,
        // since IsTileClearOfObjects asks the world mapper directly.
        CWorldMapperScope scope;
        CSectorMapper::CollectTilesInRadius(x, y, radius, candidates, true);
    }
    // The terrain test stands first because it also rejects tiles off the map; the name lookup at
    // the end relies on that.
    Filter(candidates, [&](const CGridPoint& tile) {
        return IsLandOrForest(MapData, tile.m_X, tile.m_Y) &&
               (requireClear == 0 || IsTileClearOfObjects(tile.m_X, tile.m_Y)) &&
               !HasTerrainName(MapData, tile.m_X, tile.m_Y, excludedName);
    });
    return PickCandidate(candidates, outX, outY);
}

// A nonzero reserve does two things: tiles already reserved are dropped, and the drawn one is
// reserved in turn. Repeated calls with it therefore spread their picks. The method is const, yet
// it changes the mapper's reservations in that case.
int32_t CWorld::PickRandomTileInRing(int32_t x, int32_t y, int32_t inner, int32_t outer, int32_t& outX,
                                     int32_t& outY, int32_t requireClear, const char* excludedName,
                                     int32_t reserve) const
{
    outX = -1;
    outY = -1;
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (MapData == nullptr || mapper == nullptr) {
        return 0;
    }
    std::vector<CGridPoint> candidates;
    {
        CWorldMapperScope scope;
        CSectorMapper::CollectTilesInRing(x, y, inner, outer, candidates);
    }
    Filter(candidates, [&](const CGridPoint& tile) {
        return !(reserve != 0 && mapper->IsTileReserved(tile.m_X, tile.m_Y)) &&
               IsLandOrForest(MapData, tile.m_X, tile.m_Y) &&
               (requireClear == 0 || IsTileClearOfObjects(tile.m_X, tile.m_Y)) &&
               !HasTerrainName(MapData, tile.m_X, tile.m_Y, excludedName);
    });
    // Leaving here on an empty list keeps (-1, -1) from being reserved.
    if (PickCandidate(candidates, outX, outY) == 0) {
        return 0;
    }
    if (reserve != 0) {
        mapper->ReserveTiles(outX, outY, 0);
    }
    return 1;
}

// A null def or a missing map needs no test of its own: IsTileSuitableForPlacement then refuses
// every candidate, the list empties and the result is 0.
int32_t CWorld::PickPlacementTileNear(const CMapObjectPlacementDef* def, int32_t x, int32_t y, int32_t radius,
                                      int32_t& outX, int32_t& outY) const
{
    outX = -1;
    outY = -1;
    std::vector<CGridPoint> candidates;
    {
        CWorldMapperScope scope;
        CSectorMapper::CollectTilesInRadius(x, y, radius, candidates, true);
    }
    Filter(candidates, [&](const CGridPoint& tile) { return IsTileSuitableForPlacement(def, tile); });
    return PickCandidate(candidates, outX, outY);
}

// Unlike PickRandomTileInRing, this drops reserved tiles in every case and reserves nothing
// itself. Two calls in a row may give the same tile unless the caller occupies or reserves it in
// between.
int32_t CWorld::PickPlacementTileInRing(const CMapObjectPlacementDef* def, int32_t x, int32_t y, int32_t inner,
                                        int32_t outer, int32_t& outX, int32_t& outY) const
{
    outX = -1;
    outY = -1;
    std::vector<CGridPoint> candidates;
    {
        CWorldMapperScope scope;
        CSectorMapper::CollectTilesInRing(x, y, inner, outer, candidates);
    }
    Filter(candidates, [&](const CGridPoint& tile) { return IsTileSuitableForPlacement(def, tile); });
    return PickCandidate(candidates, outX, outY);
}

// Takes the first suitable tile of the nearest ring instead of drawing one, so an unchanged map
// gives the same answer each time. A ringLimit of 0 or less means the default limit.
int32_t CWorld::FindQuestLocationTile(const CMapObjectPlacementDef* def, int32_t x, int32_t y, int32_t ringLimit,
                                      int32_t& outX, int32_t& outY) const
{
    outX = -1;
    outY = -1;
    const int32_t limit = ringLimit > 0 ? ringLimit : DEFAULT_RING_LIMIT;
    const int32_t ring = WalkRings(x, y, limit, outX, outY, [&](int32_t column, int32_t row) {
        return IsTileSuitableForPlacement(def, CGridPoint(column, row));
    });
    return ring > 0 ? 1 : 0;
}

// The def decides the terrain here; the land-or-forest rule of the random picks does not apply.
// The bounds test above the lookup has to stay ahead of it, as the terrain index is read with
// unsigned coordinates.
bool CWorld::IsTileSuitableForPlacement(const CMapObjectPlacementDef* def, const CGridPoint& tile) const
{
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (def == nullptr || mapper == nullptr || !IsOnSearchedMap(MapData, tile.m_X, tile.m_Y)) {
        return false;
    }
    return def->IsTerrainAllowed(MapData->GetTileTerrainTypeIndex(uint32_t(tile.m_X), uint32_t(tile.m_Y))) &&
           IsTileClearOfObjects(tile.m_X, tile.m_Y) && !mapper->IsTileReserved(tile.m_X, tile.m_Y);
}

// On failure outX and outY keep the caller's values, unlike in the pickers above, so the return
// value must be checked.
int32_t CWorld::PickRandomStartingTile(int32_t& outX, int32_t& outY, int32_t useStartList, int32_t rebuild,
                                       int32_t, const char* excludedName, int32_t requireUnowned,
                                       int32_t requireHidden)
{
    if (MapData == nullptr) {
        return 0;
    }
    CSectorMapper* mapper = GetWorldSectorMapper();
    // n counts down from 50 to 1, so 49 tries apply the full conditions and the one with n at 1 is
    // the relaxed last.
    for (int32_t n = STARTING_TILE_TRIES; n > 0; --n) {
        int32_t x = -1;
        int32_t y = -1;
        // No point to be had ends the search at once; only an unfit point leads to another try.
        if (MapData->TakeRandomStartingPoint(x, y, useStartList, rebuild) == 0) {
            return 0;
        }
        // The last try waives ownership and sight, so a crowded map still
        // yields a tile.
        if (n > 1 && requireUnowned != 0 && GetTileOwner(x, y) != -1) {
            continue;
        }
        // Without a mapper sight cannot be judged and the condition is skipped.
        if (n > 1 && requireHidden != 0 && mapper != nullptr &&
            !mapper->IsTileHiddenFromPlayer(x, y, LocalPlayerIndex)) {
            continue;
        }
        // The excluded terrain and the clear-tile test below hold on the last try too, so the
        // search can still end with 0.
        if (HasTerrainName(MapData, x, y, excludedName)) {
            continue;
        }
        if (IsTileClearOfObjects(x, y) && GetTileTerrainVariant(x, y) != 0) {
            outX = x;
            outY = y;
            return 1;
        }
    }
    return 0;
}

// Hands on the point as drawn, with none of PickRandomStartingTile's checks for owner, sight,
// terrain or objects.
int32_t CWorld::PickRandomSpawnTile(int32_t& outX, int32_t& outY, int32_t useStartList, int32_t rebuild)
{
    if (MapData == nullptr) {
        return 0;
    }
    return MapData->TakeRandomStartingPoint(outX, outY, useStartList, rebuild);
}

// A missing mapper reads as not clear, so searches built on this find nothing rather than pick a
// tile nobody could examine.
bool CWorld::IsTileClearOfObjects(int32_t x, int32_t y) const
{
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return false;
    }
    CObjectOfKindsFunctor blocking;
    return !mapper->FindObjectAtTileIf(x, y, &blocking);
}

bool CWorld::IsTileEmpty(int32_t x, int32_t y, bool resources, bool dungeons, bool goodieHuts, bool improvements,
                         bool roads, bool units, bool worldProps, bool questLocations, bool rivers) const
{
    // Roads are read from the tile and not from its objects, so this answer needs no mapper.
    if (roads && TileHasRoad(x, y) != 0) {
        return false;
    }
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return false;
    }
    CDoesObjectMakeTileNonEmptyFunctor functor({});
    // Some flags stand for two kinds: resources also covers shards, and improvements also covers
    // city tiles.
    if (resources) {
        functor.AddKind(GAME_OBJECT_KIND_RESOURCE_HOARD);
        functor.AddKind(GAME_OBJECT_KIND_ORVANE_SHARD);
    }
    if (dungeons) {
        functor.AddKind(GAME_OBJECT_KIND_DUNGEON);
    }
    if (goodieHuts) {
        functor.AddKind(GAME_OBJECT_KIND_GOODIE_HUT);
    }
    if (improvements) {
        functor.AddKind(GAME_OBJECT_KIND_IMPROVEMENT);
        functor.AddKind(GAME_OBJECT_KIND_CITY_TILE);
    }
    if (units) {
        functor.AddKind(GAME_OBJECT_KIND_UNIT);
    }
    if (worldProps) {
        functor.AddKind(GAME_OBJECT_KIND_WORLD_PROP);
    }
    if (questLocations) {
        functor.AddKind(GAME_OBJECT_KIND_QUEST_LOCATION);
    }
    if (rivers) {
        functor.AddKind(GAME_OBJECT_KIND_RIVER);
    }
    return !mapper->FindObjectAtTileIf(x, y, &functor);
}

int32_t CWorld::FindEmptyTileNear(int32_t x, int32_t y, int32_t& outX, int32_t& outY, int32_t checkObjects) const
{
    outX = -1;
    outY = -1;
    if (MapData == nullptr) {
        return 0;
    }
    CSectorMapper* mapper = GetWorldSectorMapper();
    CDoesObjectMakeTileNonEmptyFunctor functor(
        {GAME_OBJECT_KIND_RESOURCE_HOARD, GAME_OBJECT_KIND_ORVANE_SHARD, GAME_OBJECT_KIND_DUNGEON,
         GAME_OBJECT_KIND_GOODIE_HUT, GAME_OBJECT_KIND_IMPROVEMENT, GAME_OBJECT_KIND_CITY_TILE,
         GAME_OBJECT_KIND_UNIT, GAME_OBJECT_KIND_QUEST_LOCATION, GAME_OBJECT_KIND_RIVER});
    // All eight neighbours from a random start: leaving out the drawn one
    // would fail a unit whose only free neighbour it is.
    const int32_t start = platform::CrtRand() % 7;
    // With a start of 5 the order is 6, 7, 0, 1, 2, 3, 4, 5: the remainder wraps round and the
    // drawn neighbour comes last.
    for (int32_t step = 1; step <= 8; ++step) {
        const int32_t neighbour = (start + step) % 8;
        const int32_t column = x + NEIGHBOUR_DX[neighbour];
        const int32_t row = y + NEIGHBOUR_DY[neighbour];
        // Forest is refused here, although the random picks accept it.
        if (!IsOnSearchedMap(MapData, column, row) || MapData->GetTileTerrainCategory(column, row) != TERRAIN_CATEGORY_LAND) {
            continue;
        }
        // With checkObjects at 0, roads and objects are ignored. Otherwise a missing mapper
        // rejects every neighbour and the result is 0.
        if (checkObjects != 0 && (TileHasRoad(column, row) != 0 || mapper == nullptr ||
                                  mapper->FindObjectAtTileIf(column, row, &functor))) {
            continue;
        }
        outX = column;
        outY = row;
        return 1;
    }
    return 0;
}

// Returns the ring where the tile was found, from 1 to 9, or -1 for none. Callers must not test it
// as a plain true or false, since -1 is nonzero too.
int32_t CWorld::FindNearestTileOfTerrain(int32_t x, int32_t y, int32_t& outX, int32_t& outY,
                                         const CTerrainType* type) const
{
    outX = -1;
    outY = -1;
    if (type == nullptr || MapData == nullptr) {
        return -1;
    }
    const int32_t wanted = type->GetTerrainIndex();
    return WalkRings(x, y, DEFAULT_RING_LIMIT, outX, outY, [&](int32_t column, int32_t row) {
        return IsOnSearchedMap(MapData, column, row) &&
               MapData->GetTileTerrainTypeIndex(uint32_t(column), uint32_t(row)) == wanted;
    });
}

int32_t CWorld::FindNearestTileOfTerrainName(int32_t x, int32_t y, int32_t& outX, int32_t& outY,
                                             const char* internalName) const
{
    CTerrainType* type = internalName != nullptr ? FindTerrainType(internalName) : nullptr;
    // A null or unknown name goes through as a null type, which sets the outputs to (-1, -1) and
    // gives -1. The reference is let go only after the search has read the type's index.
    const int32_t ring = FindNearestTileOfTerrain(x, y, outX, outY, type);
    if (type != nullptr) {
        type->Release();
    }
    return ring;
}

// Mode 0 compares continents and tile groups, mode 1 compares water bodies. A null mapper means
// the world map; only the tactical mapper selects the tactical one.
bool CWorld::AreTilesConnected(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t mode,
                               const CSectorMapper* mapper) const
{
    const bool tactical = mapper != nullptr && mapper == GetTacticalSectorMapper();
    const CMapData* map = tactical ? TacticalMapData : MapData;
    // Stands ahead of the map and bounds tests, so other modes answer true even for tiles off the
    // map.
    if (mode != 0 && mode != 1) {
        return true;
    }
    if (!IsOnSearchedMap(map, x1, y1) || !IsOnSearchedMap(map, x2, y2)) {
        return false;
    }
    if (mode == 1) {
        return map->GetTileWaterBodyID(uint32_t(x1), uint32_t(y1)) ==
               map->GetTileWaterBodyID(uint32_t(x2), uint32_t(y2));
    }
    if (map->GetTileContinentID(uint32_t(x1), uint32_t(y1)) != map->GetTileContinentID(uint32_t(x2), uint32_t(y2))) {
        return false;
    }
    // Sharing a continent is not enough: the tiles must also lie in the same group or in groups
    // the map reports as connected.
    const int32_t group1 = map->GetTileGroupFlag(uint32_t(x1), uint32_t(y1));
    const int32_t group2 = map->GetTileGroupFlag(uint32_t(x2), uint32_t(y2));
    return group1 == group2 || map->AreTileGroupsConnected(group1, group2) != 0;
}

int32_t CWorld::GetNumMountainTiles(int32_t rebuild) const
{
    return MapData != nullptr ? int32_t(MapData->GetNumMountainTiles(rebuild)) : 0;
}

const CGridPoint& CWorld::GetMountainTileAt(int32_t index) const
{
    // The method returns a reference, so the fallback has to outlive the call. Only a negative
    // index is caught here; one at or above the count goes on to the map data.
    static const CGridPoint none;
    if (MapData == nullptr || index < 0) {
        return none;
    }
    return MapData->GetMountainTile(uint32_t(index));
}

int32_t CWorld::GetNumWaterTiles() const
{
    return MapData != nullptr ? int32_t(MapData->GetNumWaterTiles()) : 0;
}

const CGridPoint& CWorld::GetWaterTileAt(int32_t index) const
{
    static const CGridPoint none;
    if (MapData == nullptr || index < 0) {
        return none;
    }
    return MapData->GetWaterTile(uint32_t(index));
}

int32_t CWorld::GetNumRandomStartingPoints() const
{
    return MapData != nullptr ? int32_t(MapData->GetNumRandomStartingPoints()) : 0;
}

const CGridPoint& CWorld::GetRandomStartingPointAt(int32_t index) const
{
    static const CGridPoint none;
    if (MapData == nullptr || index < 0) {
        return none;
    }
    return MapData->GetRandomStartingPoint(uint32_t(index));
}

// Without a mover, crossing any barrier blocks the step. With a land mover, the barrier's own
// tiles decide.
bool CWorld::IsStepBlockedByBarrier(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CSectorMapper* mapper,
                                    CMobileGameObject* mover) const
{
    // Only land movers meet barriers: the others fly, swim or walk chasms.
    if (mover != nullptr && mover->GetMovementType() != 0) {
        return false;
    }
    const bool tactical = mapper != nullptr && mapper == GetTacticalSectorMapper();
    const CMapData* map = tactical ? TacticalMapData : MapData;
    std::vector<CGridPoint> barrier;
    // The same call answers whether a barrier is crossed and fills the list of its tiles used
    // below.
    if (map == nullptr || !map->IsStepAcrossBarrier(x1, y1, x2, y2, &barrier)) {
        return false;
    }
    if (mover == nullptr) {
        return true;
    }
    // One tile the mover cannot enter is enough: of two barrier tiles with one open to it, the
    // step is blocked. An empty list blocks nothing.
    return std::any_of(barrier.begin(), barrier.end(),
                       [mover](const CGridPoint& tile) { return !mover->CanEnterTile(tile.m_X, tile.m_Y, 0); });
}
