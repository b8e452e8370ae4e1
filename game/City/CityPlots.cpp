// Where a city's improvements may stand: the sides of its development a
// tile touches, the placement test, the plot caches kept per improvement type
// and the choice of a place for a new improvement.
#include "game/City/City.h"

#include "engine/Core/DebugLog.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeSeams.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/TileFootprint.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

namespace
{
// Objects a city improvement never stands on.
constexpr int32_t PLOT_BLOCKING_KINDS[] = {GAME_OBJECT_KIND_GOODIE_HUT, GAME_OBJECT_KIND_DUNGEON,
                                           GAME_OBJECT_KIND_QUEST_LOCATION, GAME_OBJECT_KIND_ORVANE_SHARD,
                                           GAME_OBJECT_KIND_RESOURCE_HOARD};
// Bit q stands for quarter q. Quarters 0 and 3 are a tile's left half, 1 and 2 its right; 0 and 1
// lie towards the next higher row, 2 and 3 towards the lower one.
constexpr uint32_t PLOT_QUARTER_MASKS[4] = {1, 2, 4, 8};

// The quarter (sub-tile) of a tile object counts as developed.
bool PlotSideCounts(const CCityTileObject& tileObject, int32_t subTile, int32_t requireFinished,
                    const CImprovement* exclude)
{
    CImprovement* held = tileObject.GetSubTileImprovement(subTile);
    if (held == nullptr) {
        return false;
    }
    // The excluded improvement does not count as development, so one being tested against the city
    // cannot touch itself. Both flags are read before the release, while the reference still holds
    // the object.
    const bool counts = !held->IsDestroyed() && held != exclude && (requireFinished == 0 || held->IsBuilt());
    held->Release();
    return counts;
}

// The hoard's (else the shard's) resource is one the type harvests.
bool PlotHasSupportedResource(const CWorld& world, const CImprovementType& type, int32_t x, int32_t y)
{
    // The shard is looked up only when there is no hoard. Either comes with a reference, released
    // below once the names are compared; a match on the internal name or on the type name is
    // enough.
    CResourceHoard* hoard = world.FindResourceHoardAtTile(x, y, false);
    if (hoard == nullptr) {
        hoard = world.FindShardAtTile(x, y);
    }
    if (hoard == nullptr) {
        return false;
    }
    const char* internalName = hoard->GetResourceInternalName();
    const bool supported = (internalName != nullptr && type.HasSupportedResourceType(internalName) != 0) ||
                           type.HasSupportedResourceType(hoard->GetResourceTypeName().c_str()) != 0;
    hoard->Release();
    return supported;
}

// The first other city (with a reference) any of whose buildings stands
// within reach columns and rows of a footprint tile, and that footprint
// tile; null when none. Every building names its city, so a city's outer
// tiles keep a placement away as its hub does. The range is cut at the
// map's 0 edge; past the far edge no tile names a city. A tile two
// footprint tiles share is looked up once.
CCity* PlotFindCloseCity(const CWorld& world, const CCity& self, const CTileFootprint& footprint, int32_t reach,
                         int32_t& outTileX, int32_t& outTileY)
{
    // Neighbouring footprint tiles have overlapping ranges. With reach 1, tiles (5,5) and (6,5)
    // ask for 12 tiles instead of 18.
    std::set<std::pair<int32_t, int32_t>> looked;
    for (int32_t i = 0; i < footprint.GetNumTiles(); ++i) {
        const int32_t tileX = footprint.GetTileX(i);
        const int32_t tileY = footprint.GetTileY(i);
        for (int32_t y = std::max(0, tileY - reach); y <= tileY + reach; ++y) {
            for (int32_t x = std::max(0, tileX - reach); x <= tileX + reach; ++x) {
                if (!looked.insert({x, y}).second) {
                    continue;
                }
                CCity* city = world.GetCityAtTile(x, y);
                if (city == nullptr) {
                    continue;
                }
                // A city being taken out of the game keeps nothing away.
                if (city != &self && !city->IsBeingRemoved()) {
                    // Reports the footprint's own tile, not the one where the other city was met,
                    // since the caller marks the place that is refused. The city's reference
                    // passes to the caller.
                    outTileX = tileX;
                    outTileY = tileY;
                    return city;
                }
                city->Release();
            }
        }
    }
    return nullptr;
}

bool PlotTerrainAllows(const CWorld& world, const CImprovementType& type, int32_t x, int32_t y)
{
    // The signs are tested before the casts, as -1 would turn into a huge unsigned column or row.
    if (world.MapData == nullptr || x < 0 || y < 0 || world.MapData->IsValidTile(uint32_t(x), uint32_t(y)) == 0) {
        return false;
    }
    return world.GetTileTerrainVariant(x, y) != 0 &&
           type.IsTerrainAllowed(world.MapData->GetTileTerrainTypeIndex(uint32_t(x), uint32_t(y)));
}
} // namespace

// Tells which quarters of the tile at column and row touch developed quarters of the given tile
// object. outSides is only ever set to 1 here and not cleared, so the caller must zero it first
// and may gather several neighbours into one array.
bool CCity::GetDevelopedSides(int32_t column, int32_t row, const CCityTileObject* tileObject, int32_t outSides[4],
                              int32_t stopAtFirst, int32_t requireFinished, const CImprovement* exclude) const
{
    if (tileObject == nullptr || outSides == nullptr) {
        return false;
    }
    const int32_t x = tileObject->GetTileColumn();
    const int32_t y = tileObject->GetTileRow();
    auto counts = [&](int32_t subTile) { return PlotSideCounts(*tileObject, subTile, requireFinished, exclude); };
    bool found = false;
    // Same row: with column 4 and the tile object in column 5, a developed quarter 0 or 3 sets
    // sides 1 and 2, the right half of the asked tile.
    if (row == y) {
        // The tile object's left quarters (0, 3) face a tile to its left,
        // whose right quarters (1, 2) touch them; and the other way round.
        if (column < x && (counts(0) || counts(3))) {
            outSides[1] = outSides[2] = 1;
            found = true;
        } else if (column > x && (counts(1) || counts(2))) {
            outSides[0] = outSides[3] = 1;
            found = true;
        }
    }
    // Past this point only a tile object in the same column is left. One that differs in both
    // column and row meets at a corner and returns false here.
    if ((stopAtFirst != 0 && found) || column != x) {
        return found;
    }
    // A lower row is faced by the tile object's quarters 2 and 3, and they touch the asked tile's
    // 0 and 1. The branch below mirrors this.
    if (row < y && (counts(2) || counts(3))) {
        outSides[1] = outSides[0] = 1;
        found = true;
    } else if (row > y && (counts(0) || counts(1))) {
        outSides[3] = outSides[2] = 1;
        found = true;
    }
    return found;
}

// Runs the tests in turn and returns 0 at the first that fails. Ordinary types must pass lot, city
// distance, blocking objects, occupancy and terrain; types that need a resource must pass the
// resource and occupancy tests. It is not const because a refusal can mark tiles.
int32_t CCity::CanPlaceImprovement(const CImprovementType* type, const CTileFootprint& footprint)
{
    CWorld* world = GetWorld();
    if (world == nullptr || type == nullptr || !footprint.IsValid()) {
        return 0;
    }
    const bool needsResource = type->RequiresResource() != 0;
    const int32_t subTiles = type->GetSubTileCount();
    // A type that covers no quarters needs no place, so it passes at once unless it requires a
    // resource, which could not be tied to a tile.
    if (subTiles == 0) {
        if (!needsResource) {
            return 1;
        }
        EchoDebugMessage("WARNING: Improvement type %s requires a resource, but has no valid tile data for placement",
                         type->GetInternalName());
        return 0;
    }
    // A type of four quarters has one entry when it fills a single tile and four when it straddles
    // tiles, so the smaller number bounds the loops below.
    const int32_t entries = std::min(subTiles, footprint.GetNumTiles());
    if (entries == 0) {
        return 0;
    }
    const int32_t firstX = footprint.GetTileX(0);
    const int32_t firstY = footprint.GetTileY(0);
    const uint32_t firstMask = footprint.GetQuarterData(0).m_Value & 0xFu;
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();

    if (!needsResource) {
        // The first entry decides the kind of lot. A whole tile must be one of the city's build
        // tiles with its four quarters free; a single quarter goes to the looser test below.
        if (firstMask == LOT_WHOLE_TILE) {
            CCityTileObject* buildTile = FindBuildTile(firstX, firstY, 1);
            const bool free = buildTile != nullptr && buildTile->CountFreeSubTiles() == 4;
            if (buildTile != nullptr) {
                buildTile->Release();
            }
            if (!free) {
                return 0;
            }
        } else {
            // One covered quarter with a lot value on a build tile is enough. Footprint tiles that
            // are not build tiles are passed over here, so a straddling lot may reach beyond them.
            int32_t connected = 0;
            for (int32_t i = 0; i < footprint.GetNumTiles(); ++i) {
                CCityTileObject* buildTile = FindBuildTile(footprint.GetTileX(i), footprint.GetTileY(i), 1);
                if (buildTile == nullptr) {
                    continue;
                }
                const uint32_t mask = footprint.GetQuarterData(i).m_Value;
                for (int32_t q = 0; q < CCityTileObject::SUB_TILE_COUNT; ++q) {
                    if ((mask & PLOT_QUARTER_MASKS[q]) != 0 && buildTile->GetSubTileLotValue(q) != 0) {
                        ++connected;
                    }
                }
                buildTile->Release();
            }
            if (connected == 0) {
                return 0;
            }
        }

        // Another city too close: the constant less one, in tiles; the
        // neighbours alone when it is 1 or there are no constants.
        const COrvaneDefs* defs = GetGlobalDefs();
        const int32_t constant = defs != nullptr ? defs->MinDistancesBetweenImprovements : 1;
        // A constant of 4 gives a reach of 3, and 2 gives 1. For 1 the subtraction would give 0
        // and look at the footprint's own tiles alone, so it is kept at 1.
        const int32_t reach = constant == 1 ? 1 : constant - 1;
        int32_t nearX = 0;
        int32_t nearY = 0;
        if (CCity* other = PlotFindCloseCity(*world, *this, footprint, reach, nearX, nearY)) {
            // Only the local player's city marks its tiles, so the tests run for other players
            // leave no marks. The other city's name is read while its reference is still held.
            if (world->LocalPlayerIndex >= 0 && world->LocalPlayerIndex == GetOwnerPlayerId()) {
                MarkPlacementBlocked(nearX, nearY, *other);
            }
            other->Release();
            return 0;
        }

        if (mapper != nullptr) {
            for (int32_t i = 0; i < entries; ++i) {
                for (int32_t kind : PLOT_BLOCKING_KINDS) {
                    if (mapper->IsObjectOfKindAtTile(footprint.GetTileX(i), footprint.GetTileY(i), kind)) {
                        return 0;
                    }
                }
            }
        }
    } else if (firstMask != LOT_WHOLE_TILE || !PlotHasSupportedResource(*world, *type, firstX, firstY)) {
        // A resource type needs a whole tile holding a resource it harvests. The blocking kinds
        // are not tested for it, because they include the hoard and the shard it is meant to stand
        // on.
        return 0;
    }

    if (mapper != nullptr) {
        for (int32_t i = 0; i < entries; ++i) {
            // Just the low four bits name quarters. An entry with none set covers nothing and is
            // not asked about.
            const uint32_t mask = footprint.GetQuarterData(i).m_Value & 0xFu;
            if (mask != 0 &&
                mapper->IsQuadrantMarked(footprint.GetTileX(i), footprint.GetTileY(i), 0, int32_t(mask))) {
                return 0;
            }
        }
    }
    // Terrain is not tested for these types; the resource on the tile has already decided.
    if (needsResource) {
        return 1;
    }
    // The terrain must suit the type on each tile the lot covers, so a straddling lot fails if a
    // single one of its tiles does.
    for (int32_t i = 0; i < entries; ++i) {
        if (!PlotTerrainAllows(*world, *type, footprint.GetTileX(i), footprint.GetTileY(i))) {
            return 0;
        }
    }
    return 1;
}

// The column and row are the lot's anchor. At (5,7) the column straddle covers the right half of
// (5,7) and the left half of (6,7), while the corner lot also reaches down to row 6. A large lot
// with some other mask stays without tiles, which CanPlaceImprovement refuses.
void CCity::FillLotFootprint(CTileFootprint& footprint, int32_t column, int32_t row, uint32_t mask, bool large)
{
    footprint.Clear();
    footprint.SetValid(true);
    auto add = [&footprint](int32_t x, int32_t y, uint32_t quarters) {
        footprint.AddTile(uint16_t(x), uint16_t(y), SubTileData(quarters));
    };
    if (!large || mask == LOT_WHOLE_TILE || mask == 1) {
        add(column, row, mask);
    } else if (mask == LOT_STRADDLE_COLUMNS) {
        // The straddling lots are listed quarter by quarter, so their first entry is a single
        // quarter and CanPlaceImprovement judges them by connection, not as a whole free tile.
        add(column, row, 2);
        add(column + 1, row, 1);
        add(column + 1, row, 8);
        add(column, row, 4);
    } else if (mask == LOT_STRADDLE_ROWS) {
        add(column, row + 1, 8);
        add(column, row + 1, 4);
        add(column, row, 1);
        add(column, row, 2);
    } else if (mask == LOT_STRADDLE_CORNER) {
        add(column, row, 4);
        add(column + 1, row, 8);
        add(column + 1, row - 1, 1);
        add(column, row - 1, 2);
    }
}

// Brings the small or large lot lists up to date for the type, doing the full search only when
// they are dirty or were made under other terrain rules. The locks are taken tile objects first,
// then build tiles, as in HasLotFor, which calls this with both held.
void CCity::RebuildLotCaches(const CImprovementType* type)
{
    CRecursiveLockGuard tiles(m_TileObjectLock);
    CRecursiveLockGuard buildTiles(m_BuildTileLock);
    if (m_SmallLotsDirty != 0) {
        m_SmallLots.clear();
        m_SmallLotsAll.clear();
    }
    // Such a type's places depend on hoards and shards, which the comparison of terrain
    // restrictions below does not cover, so its large lots are searched for again on each call.
    if (type != nullptr && type->RequiresResource() != 0) {
        m_LargeLotsDirty = 1;
    }
    if (m_LargeLotsDirty != 0) {
        m_LargeLots.clear();
        m_LargeLotsAll.clear();
    }
    if (type == nullptr || m_TileObjects.empty()) {
        return;
    }
    const uint32_t design = type->GetTileDesignSubTileData();
    const bool large = type->GetSubTileCount() == 4;
    const auto* cachedType = dynamic_cast<const CImprovementType*>(m_LotCacheType);
    // Types with the same terrain restrictions share the lists, so asking for one after the other
    // costs no new search. No remembered type counts as the same rules, leaving the dirty flags to
    // decide.
    const bool sameRules = cachedType == nullptr || cachedType == type || cachedType->HasSameTerrainRestrictions(type);
    if (cachedType != type) {
        // The city holds a reference to the remembered type, taken for the new one before the old
        // one is let go.
        const_cast<CImprovementType*>(type)->AddRef();
        if (m_LotCacheType != nullptr) {
            m_LotCacheType->Release();
        }
        m_LotCacheType = const_cast<CImprovementType*>(type);
    }
    if (sameRules) {
        if ((design == 1 && m_SmallLotsDirty == 0) || (large && m_LargeLotsDirty == 0)) {
            return;
        }
    } else if (design == 1) {
        m_SmallLotsDirty = 1;
        m_SmallLots.clear();
        m_SmallLotsAll.clear();
    } else if (large) {
        m_LargeLotsDirty = 1;
        m_LargeLots.clear();
        m_LargeLotsAll.clear();
    }

    // The tiles are gathered with references first, so the search walks a fixed list. The
    // references are dropped at the end.
    std::vector<CCityTileObject*> buildable;
    for (CCityTileObject* tile : m_BuildTiles) {
        if (tile->IsBuildable() && !tile->IsDestroyed()) {
            tile->AddRef();
            buildable.push_back(tile);
        }
    }
    CTileFootprint footprint;
    if (design == 1) {
        for (CCityTileObject* tile : buildable) {
            const int32_t c = tile->GetTileColumn();
            const int32_t r = tile->GetTileRow();
            // Quarters are tested one by one, so a tile can add from none to four small lots.
            for (uint32_t mask : PLOT_QUARTER_MASKS) {
                FillLotFootprint(footprint, c, r, mask, false);
                if (CanPlaceImprovement(type, footprint) == 1) {
                    tile->SetBuildable(1);
                    m_SmallLots.push_back({c, r, mask});
                    m_SmallLotsAll.push_back({c, r, mask});
                }
            }
        }
        // Cleared only once the whole search is through, so a clean flag means the list is
        // complete.
        m_SmallLotsDirty = 0;
    } else if (design == LOT_WHOLE_TILE) {
        // The four places are tested independently of one another, so the lots found may overlap.
        // Building on one can spoil others.
        constexpr uint32_t PLACES[] = {LOT_WHOLE_TILE, LOT_STRADDLE_COLUMNS, LOT_STRADDLE_ROWS, LOT_STRADDLE_CORNER};
        for (CCityTileObject* tile : buildable) {
            const int32_t c = tile->GetTileColumn();
            const int32_t r = tile->GetTileRow();
            for (uint32_t place : PLACES) {
                FillLotFootprint(footprint, c, r, place, true);
                if (CanPlaceImprovement(type, footprint) != 1) {
                    continue;
                }
                tile->SetBuildable(1);
                if (place == LOT_WHOLE_TILE) {
                    // m_LargeLots holds one entry per quarter and m_LargeLotsAll one per place: a
                    // free whole tile (3,4) adds four entries to the first and one to the second.
                    for (uint32_t mask : PLOT_QUARTER_MASKS) {
                        m_LargeLots.push_back({c, r, mask});
                    }
                } else if (place == LOT_STRADDLE_ROWS) {
                    // The cache lists the lower tile's quarters first.
                    m_LargeLots.push_back({c, r + 1, 4});
                    m_LargeLots.push_back({c, r + 1, 8});
                    m_LargeLots.push_back({c, r, 2});
                    m_LargeLots.push_back({c, r, 1});
                } else {
                    for (int32_t i = 0; i < footprint.GetNumTiles(); ++i) {
                        m_LargeLots.push_back(
                            {footprint.GetTileX(i), footprint.GetTileY(i), footprint.GetQuarterData(i).m_Value});
                    }
                }
                m_LargeLotsAll.push_back({c, r, place});
            }
        }
        m_LargeLotsDirty = 0;
    }
    for (CCityTileObject* tile : buildable) {
        tile->Release();
    }
}

// The lists are refreshed first, so the answer fits this type and not the one asked about before.
// Types of one quarter are answered from the small lots, others from the large ones.
bool CCity::HasLotFor(const CImprovementType* type)
{
    CRecursiveLockGuard tiles(m_TileObjectLock);
    CRecursiveLockGuard buildTiles(m_BuildTileLock);
    RebuildLotCaches(type);
    return type != nullptr && type->GetSubTileCount() == 1 ? !m_SmallLots.empty() : !m_LargeLotsAll.empty();
}


// Tries in turn the player's permission, the place of an improvement found for the type, and a new
// lot near the hub. A type without quarters succeeds without a place.
int32_t CCity::FindPlacement(const CImprovementType* type, CTileFootprint* outFootprint, int32_t* outReplacedId)
{
    // Set before the early returns, so the caller can rely on -1 meaning that nothing is replaced.
    if (outReplacedId != nullptr) {
        *outReplacedId = -1;
    }
    CWorld* world = GetWorld();
    if (type == nullptr || world == nullptr) {
        return 0;
    }
    CPlayer* owner = world->GetPlayer(GetOwnerPlayerId());
    if (owner == nullptr || owner->CanBuildImprovementInCity(const_cast<CImprovementType*>(type), this, nullptr,
                                                             nullptr) == 0) {
        return 0;
    }
    // The improvement found gives its own footprint to the new one, and its id tells the caller
    // what is to go. Both must cover the same number of quarters: a type of four cannot take the
    // place of one.
    if (CImprovement* existing = FindImprovementOfType(type, 0)) {
        const CImprovementType* existingType = existing->GetImprovementType(false);
        const bool sameSize = existingType != nullptr && existingType->GetSubTileCount() == type->GetSubTileCount();
        int32_t result = 0;
        if (outFootprint != nullptr && sameSize) {
            *outFootprint = existing->GetFootprint();
            if (outReplacedId != nullptr) {
                *outReplacedId = existing->GetObjectID();
            }
            result = 1;
        } else {
            EchoDebugMessage("WARNING: Request to build %s, which has a tile design, as an upgrade to %s, which has "
                             "no tile design, so not allowing placement",
                             type->GetInternalName(), existing->GetTypeDisplayName());
        }
        existing->Release();
        return result;
    }
    if (ImprovementTypeClaimsNoTiles(type->GetInternalName())) {
        return 0;
    }
    if (type->GetSubTileCount() > 0) {
        // The hub is where the search for a lot starts, so without it there is no placement.
        if (m_Hub == nullptr) {
            return 0;
        }
        // The map's ground plane is the position's x and y.
        const SVector3& at = m_Hub->GetPosition();
        return FindLotNearPoint(at.x, at.y, type, outFootprint, 1);
    }
    if (outFootprint != nullptr) {
        outFootprint->Clear();
        // Tile 0xFFFF with no quarters and a position of -1 stand for nowhere on the map. The
        // result is still 1, so the caller must not read the footprint as a real tile.
        outFootprint->AddTile(uint16_t(0xFFFF), uint16_t(0xFFFF), SubTileData(0));
        outFootprint->SetPosition(-1.0f, -1.0f, -1.0f);
    }
    return 1;
}

// Leaves the reason for a refusal on the tile: that another city blocks it, which one, and how far
// off it is.
void CCity::MarkPlacementBlocked(int32_t column, int32_t row, const CCity& other)
{
    // Counts the tiles between the two hubs along the longer axis: hubs at (10,10) and (14,12)
    // give 4 - 1 = 3. An outer building can cause the block, so the figure may be larger than the
    // reach that was searched.
    const int32_t distance =
        std::max(std::abs(other.GetHubTileX() - m_HubTileX), std::abs(other.GetHubTileY() - m_HubTileY)) - 1;
    // The tile objects and the build tiles are looked up separately, and the column and row may be
    // in just one of them, so both are marked when found.
    if (CCityTileObject* tile = FindTileObject(column, row)) {
        tile->SetBlockedByOtherCity(1, distance);
        tile->SetBlockingCityName(other.GetCityName().c_str());
        tile->Release();
    }
    if (CCityTileObject* buildTile = FindBuildTile(column, row, 1)) {
        buildTile->SetBlockedByOtherCity(1, distance);
        buildTile->SetBlockingCityName(other.GetCityName().c_str());
        buildTile->Release();
    }
}
