// The resource hoards and shards a new world scatters over its empty land:
// a quota per sector, a shuffled walk over the tiles and a scored choice of
// type per tile, the per-player needs first.
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/TileGeometry.h"
#include "engine/SectorMapper.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Player/Player.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/RandomPlacementSupport.h"
#include "platform/os/CrtRandom.h"

#include <strings.h>

#include <algorithm>
#include <cmath>

namespace
{
// A tile this close (Chebyshev) to a major player's start counts as near it.
constexpr int32_t NEAR_START_TILES = 6;

// The hoard walk or the shard walk.
enum class EWalk { HOARDS, SHARDS };

// True if any major player's start lies within the limit on both axes. For a start at (10, 10),
// tile (16, 4) is near and tile (17, 10) is not. A start of -1 means none is set and is passed
// over.
bool IsNearStartingPoint(const CWorld& world, int32_t x, int32_t y)
{
    for (const CPlayer* player : world.Players) {
        if (player == nullptr || world.IsMajorPlayer(player->GetPlayerIndex()) == 0) {
            continue;
        }
        int32_t startX = -1;
        int32_t startY = -1;
        player->GetStartTile(startX, startY);
        if (startX >= 0 && TileDistanceChebyshev(x, y, startX, startY) <= NEAR_START_TILES) {
            return true;
        }
    }
    return false;
}

int32_t GetPlacementTerrainIndex(const CWorld& world, int32_t x, int32_t y)
{
    // The sign tests come before the casts, which would turn a negative coordinate into a huge
    // unsigned one. The result -1 stands for no terrain.
    if (world.MapData == nullptr || x < 0 || y < 0 || world.MapData->IsValidTile(uint32_t(x), uint32_t(y)) == 0) {
        return -1;
    }
    return world.MapData->GetTileTerrainTypeIndex(uint32_t(x), uint32_t(y));
}

// A type whose sequence number lies outside the list has no need, so the callers can ask about any
// type.
int32_t NeedOf(const std::vector<int32_t>& needs, const CResourceType& type)
{
    const int32_t index = type.GetSequenceNumber();
    return index >= 0 && size_t(index) < needs.size() ? needs[size_t(index)] : 0;
}

// The type's guardian waits in the map-start lists for the game start.
void FileGuardian(CWorld& world, const CResourceType& type, int32_t x, int32_t y)
{
    const int32_t chance = type.GetGuardianSpawnChance();
    // The roll runs from 1 to 100, so a chance of 25 succeeds on 1 to 25 and a chance of 100
    // always does. A chance of zero or less returns before drawing and leaves the random sequence
    // untouched.
    if (chance <= 0 || platform::CrtRand() % 100 + 1 > chance) {
        return;
    }
    SmartPtr<CUnitType> guardian;
    guardian.Attach(FindUnitTypeByName(type.GetGuardianSpawn().c_str()));
    if (!guardian) {
        return;
    }
    // Champions are filed as NPCs and other guardians as creatures. Both stand on the hoard's or
    // shard's own tile with a wander radius of 0 and take their spawn rating as level.
    if (guardian->IsChampion() == 0) {
        SMapStartCreature record;
        record.x = x;
        record.y = y;
        record.unitTypeName = guardian->GetInternalName();
        record.wanderRadius = 0;
        record.level = guardian->GetSpawnRating();
        world.AddMapStartCreature(record);
    } else {
        SMapStartNPC record;
        record.x = x;
        record.y = y;
        record.unitTypeName = guardian->GetInternalName();
        record.wanderRadius = 0;
        record.level = guardian->GetSpawnRating();
        world.AddMapStartNPC(record);
    }
}

bool IsPlacedUnique(const CWorld& world, const CResourceType& type)
{
    for (const std::string& name : world.PlacedUniqueResourceTypes) {
        // Names are compared without regard to case.
        if (strcasecmp(name.c_str(), type.GetInternalName()) == 0) {
            return true;
        }
    }
    return false;
}

// A shard of the type already stands in the tile's sector.
bool SectorHasShardOfType(const CWorld& world, const CResourceType& type, int32_t x, int32_t y)
{
    const CSectorMapper* mapper = GetWorldSectorMapper();
    // Without a mapper no sector can be compared, so the type counts as not yet present.
    if (mapper == nullptr) {
        return false;
    }
    const int32_t sector = mapper->GetSectorIndex(x, y);
    const CSharedReadGuard hold(world.ShardLock);
    for (const CResourceHoard* shard : world.Shards) {
        if (shard == nullptr || shard->IsDestroyed() ||
            mapper->GetSectorIndex(shard->GetTileX(), shard->GetTileY()) != sector) {
            continue;
        }
        SmartPtr<CResourceType> shardType;
        shardType.Attach(shard->GetResourceType());
        // Types are compared by address, so a match needs the shard to hold the very object passed
        // in.
        if (shardType.Get() == &type) {
            return true;
        }
    }
    return false;
}

// The shared walk of both operations: the tiles in a shuffled order, each
// used, reserved or out-of-quota tile passed over, until target objects
// stand. The number placed.
uint32_t WalkTiles(CWorld& world, EWalk walk, const std::vector<int32_t>& order, std::vector<int32_t>& quotas,
                   int32_t spacing, int32_t minSpacing, std::vector<int32_t>& needs, uint32_t& placedPerPlayer,
                   uint32_t perPlayerTotal, uint32_t placed, uint32_t target)
{
    CSectorMapper* mapper = GetWorldSectorMapper();
    for (int32_t index : order) {
        // The count starts from the placed value passed in, so target is a grand total, not a
        // number to add.
        if (placed >= target) {
            break;
        }
        // The order must have been made for the list at its present length. Used tiles are
        // overwritten in place, not erased, so its indexes hold through repeated walks.
        std::pair<int32_t, int32_t>& tile = world.EmptyLandTiles[size_t(index)];
        if (tile.first == USED_TILE || mapper->IsTileReserved(tile.first, tile.second)) {
            continue;
        }
        const int32_t sector = mapper->GetSectorIndex(tile.first, tile.second);
        // The sector's index is also its place in quotas; a sector outside the list is treated as
        // full.
        if (sector < 0 || size_t(sector) >= quotas.size() || quotas[size_t(sector)] <= 0) {
            continue;
        }
        const int32_t made =
            walk == EWalk::HOARDS
                ? world.PlaceResourceAtTile(tile.first, tile.second, spacing, minSpacing, needs, placedPerPlayer,
                                            perPlayerTotal)
                : world.PlaceShardAtTile(tile.first, tile.second, spacing, minSpacing, needs, placedPerPlayer,
                                         perPlayerTotal);
        // A tile on which no type fits stays in the list and costs no quota, so a later walk with
        // smaller distances can try it again.
        if (made != 0) {
            tile = {USED_TILE, USED_TILE};
            --quotas[size_t(sector)];
            ++placed;
        }
    }
    return placed;
}

// The walk of one category with its warnings, quotas and the relaxed walks
// that follow while the per-player needs are not met.
void PlaceCategory(CWorld& world, EWalk walk, uint32_t count)
{
    const bool hoards = walk == EWalk::HOARDS;
    const char* operation = hoards ? "PlaceRandomResourceHoards" : "PlaceRandomOrvaneShards";
    if (hoards) {
        DebugMessage("Placing random resources..%lu requested.", (unsigned long)count);
    } else {
        DebugMessage("Placing random orvane shards...%lu requested", (unsigned long)count);
    }
    CSectorMapper* mapper = GetWorldSectorMapper();
    const int32_t typeCount = hoards ? GetResourceTypeCount() : GetResourceShardTypeCount();
    if (mapper == nullptr || world.MapSettings == nullptr || world.EmptyLandTiles.empty() || typeCount <= 0) {
        return;
    }
    const int32_t category = hoards ? CWorld::PLACEMENT_RESOURCE_HOARDS : CWorld::PLACEMENT_SHARDS;
    bool missing = false;
    SmartPtr<CRandomPlacementReqDef> rules = FindPlacementRequirement(world.MapSettings, category, &missing);
    if (missing) {
        DebugMessage("WARNING: %s couldn't find placement requirement def at index %ld, using default parameters.",
                     operation, long(category));
    }
    if (!rules) {
        DebugMessage(hoards ? "WARNING: PlaceRandomResourceHoards couldn't find any placement requirement info, "
                              "none will be placed."
                            : "WARNING: PlaceRandomOrvaneShards couldn't find any placement requirement info, no "
                              "shards will be placed.");
        return;
    }
    // The opponents plus one more player.
    const uint32_t players = uint32_t(world.GetOpponentCountForStart() + 1);
    std::vector<int32_t> needs;
    const int32_t needed = CalcResourcePlacementCounts(players, needs, hoards ? 0 : 1);
    // Stays zero for shards, so their target is the requested count alone and the relaxed walks
    // below never run for them. Their needs still steer which type is chosen.
    const uint32_t perPlayerTotal = hoards && needed > 0 ? uint32_t(needed) : 0;
    if (hoards) {
        DebugMessage("Empty land tiles: %lu", (unsigned long)world.EmptyLandTiles.size());
    }
    int32_t perSector = rules->MaxObjectsPerSector;
    // Without a fixed limit, the limit per sector follows from density times sector area: 0.02
    // objects per tile in a 16 by 16 sector gives 5.12, cut to 5.
    if (perSector <= 0) {
        const double derived =
            double(rules->ObjectsPerLandTile) * double(mapper->GetSectorWidth()) * double(mapper->GetSectorHeight());
        // Converting a double that is not finite or does not fit into int32_t is undefined, so
        // such values become 0 instead.
        perSector = std::isfinite(derived) && derived > 0.0 && derived < 1.0e9 ? int32_t(derived) : 0;
    }
    std::vector<int32_t> quotas;
    // Worked out once for all walks, so what the first walk uses up of a sector's quota stays used
    // in the relaxed ones.
    world.ComputePlacementQuotas(0, rules->ObjectsPerLandTile, perSector, rules->DistanceFromStartingPoint, quotas);

    int32_t spacing = rules->DistanceBetweenObjects;
    int32_t minSpacing = rules->DistanceBetweenObjectTypes;
    const std::vector<int32_t> order = ShuffledOrder(world.EmptyLandTiles.size());
    uint32_t placedPerPlayer = 0;
    // The per-player needs can raise the request: a count of 20 with a per-player total of 30 aims
    // for 30.
    const uint32_t target = std::max(count, perPlayerTotal);
    uint32_t placed = WalkTiles(world, walk, order, quotas, spacing, minSpacing, needs, placedPerPlayer,
                                perPlayerTotal, 0, target);
    // Each round loosens one distance by one, first the spacing between objects, then the distance
    // within a kind. Starting from 3 and 2, the rounds use 2 and 2, 1 and 2, then 1 and 1. The
    // loop ends when the needs are met or both distances are down to 1.
    while (placedPerPlayer < perPlayerTotal && (spacing > 1 || minSpacing > 1)) {
        if (spacing > 1) {
            --spacing;
        } else {
            --minSpacing;
        }
        // The new target adds only the shortfall: with 40 placed and 12 of 15 needs met, the walk
        // stops at 43. Objects that meet no need count towards it too, so a further round may
        // still be necessary.
        placed = WalkTiles(world, walk, order, quotas, spacing, minSpacing, needs, placedPerPlayer, perPlayerTotal,
                           placed, placed + (perPlayerTotal - placedPerPlayer));
    }
    // Must wait until the last walk, as removing entries would make the shuffled indexes point at
    // other tiles.
    RemoveUsedTiles(world.EmptyLandTiles);
    if (hoards) {
        DebugMessage("Placed %lu resources", (unsigned long)placed);
        if (placedPerPlayer < perPlayerTotal) {
            DebugMessage("Did not place enough per player resources. Needed %lu more out of %lu",
                         (unsigned long)(perPlayerTotal - placedPerPlayer), (unsigned long)perPlayerTotal);
        }
    } else {
        DebugMessage("Placed %lu orvane shards", (unsigned long)placed);
    }
}
} // namespace

void CWorld::PlaceRandomResourceHoards(uint32_t count)
{
    PlaceCategory(*this, EWalk::HOARDS, count);
}

void CWorld::PlaceRandomOrvaneShards(uint32_t count)
{
    PlaceCategory(*this, EWalk::SHARDS, count);
}

// Scores each resource type for the tile and places the highest. It returns 0 when no type is
// eligible, leaving needs, reservations and the lists untouched, though random numbers may have
// been drawn. The arguments needs and placedPerPlayer are shared with the walk and updated here.
int32_t CWorld::PlaceResourceAtTile(int32_t x, int32_t y, int32_t spacing, int32_t minSpacing,
                                    std::vector<int32_t>& needs, uint32_t& placedPerPlayer, uint32_t perPlayerTotal)
{
    const int32_t terrain = GetPlacementTerrainIndex(*this, x, y);
    const bool nearStart = IsNearStartingPoint(*this, x, y);
    SmartPtr<CResourceType> best;
    int32_t bestScore = 0;
    const int32_t typeCount = GetResourceTypeCount();
    for (int32_t i = 0; i < typeCount; ++i) {
        SmartPtr<CResourceType> type;
        type.Attach(GetResourceTypeByIndex(i));
        if (!type) {
            continue;
        }
        const int32_t frequency = TruncateWeight(type->GetRarity());
        // Refusing a frequency of zero or less also protects the modulo in the roll below from
        // dividing by zero.
        if (frequency <= 0 || !type->IsTerrainAllowed(terrain) ||
            (type->IsUnique() != 0 && IsPlacedUnique(*this, *type))) {
            continue;
        }
        const int32_t need = NeedOf(needs, *type);
        // A type with a per-player minimum whose own need is met waits until the needs of all
        // types are met, which leaves the tiles to the types still short.
        if (type->GetMinPerPlayer() > 0.0f && need <= 0 && placedPerPlayer >= perPlayerTotal) {
            continue;
        }
        // Hoards of one Type keep their distance from each other.
        if (minSpacing > 0) {
            // The search goes by the Type string, so different resource types that share it keep
            // apart from each other as well.
            SmartPtr<CResourceHoard> neighbour;
            neighbour.Attach(FindResourceHoardOfTypeInRadius(type->GetType().c_str(), x, y, minSpacing, false));
            if (neighbour) {
                continue;
            }
        }
        // Rolls from 1 to the frequency, so a type with a higher frequency tends to win more
        // often.
        int32_t score = platform::CrtRand() % frequency + 1;
        if (!nearStart) {
            if (need > 0) {
                // Adding the best score so far makes a needed type overtake whatever came before
                // it: with a best of 7, a roll of 3 gives 3 + 2 + 7 = 12. A later type without
                // need can still win, but only by rolling above that.
                score += 2 + bestScore;
            }
        } else {
            // Near a start there is no such boost. A roll of 9 becomes 9 / 2 = 4 for a needed
            // type, but 9 / 3 = 3 and then 3 / 2 = 1 for another.
            if (need <= 0) {
                score /= 3;
            }
            // The floor of 1 keeps the type above the initial best score of 0, so a tile with any
            // eligible type gets one.
            score = std::max(1, score / 2);
        }
        // On a tie the type with the lower index stays.
        if (score > bestScore) {
            bestScore = score;
            best = type;
        }
    }
    if (!best) {
        return 0;
    }
    const int32_t index = best->GetSequenceNumber();
    // Only a placement that meets an open need counts towards the per-player total; surplus ones
    // do not.
    if (index >= 0 && size_t(index) < needs.size() && needs[size_t(index)] > 0) {
        --needs[size_t(index)];
        ++placedPerPlayer;
    }
    CResourceHoard* hoard = CreateResourceHoard(nullptr, x, y, best.Get(), 9, NO_ID);
    if (hoard != nullptr) {
        // Drops the reference handed back by the creation, as nothing here keeps the hoard.
        hoard->Release();
    }
    if (best->IsUnique() != 0) {
        // From here on IsPlacedUnique refuses the type on later tiles.
        PlacedUniqueResourceTypes.emplace_back(best->GetInternalName());
    }
    FileGuardian(*this, *best, x, y);
    if (CSectorMapper* mapper = GetWorldSectorMapper()) {
        // Reserving the surroundings is what keeps later hoards at a distance: WalkTiles passes
        // over reserved tiles.
        mapper->ReserveTiles(x, y, spacing);
    }
    return 1;
}

// The shard version of PlaceResourceAtTile. It does not look for neighbours of the same type; a
// needed type is instead drawn strongly towards sectors that have none of it yet.
int32_t CWorld::PlaceShardAtTile(int32_t x, int32_t y, int32_t spacing, int32_t minSpacing,
                                 std::vector<int32_t>& needs, uint32_t& placedPerPlayer, uint32_t perPlayerTotal)
{
    (void)minSpacing;
    (void)perPlayerTotal;
    const int32_t terrain = GetPlacementTerrainIndex(*this, x, y);
    const bool nearStart = IsNearStartingPoint(*this, x, y);
    SmartPtr<CResourceType> best;
    // Needs 64 bits: a needed type can reach its roll times 40,000, which passes the 32-bit limit
    // from a roll of 53,688.
    int64_t bestScore = 0;
    const int32_t typeCount = GetResourceShardTypeCount();
    for (int32_t i = 0; i < typeCount; ++i) {
        SmartPtr<CResourceType> type;
        type.Attach(GetResourceShardTypeByIndex(i));
        if (!type) {
            continue;
        }
        const int32_t frequency = TruncateWeight(type->GetRarity());
        if (frequency <= 0 || !type->IsTerrainAllowed(terrain)) {
            continue;
        }
        // A roll of 3 scores 30, or 6,000 if the type is needed, or 120,000 if its sector also has
        // no shard of it. An unneeded type therefore beats a needed one only with a roll more than
        // 200 times as high.
        int64_t score = int64_t(platform::CrtRand() % frequency + 1) * 10;
        if (NeedOf(needs, *type) > 0) {
            score *= 200;
            if (!SectorHasShardOfType(*this, *type, x, y)) {
                score *= 20;
            }
        }
        if (nearStart) {
            score = std::max<int64_t>(1, score / 2);
        }
        if (score > bestScore) {
            bestScore = score;
            best = type;
        }
    }
    if (!best) {
        return 0;
    }
    const int32_t index = best->GetSequenceNumber();
    // Meeting a need lowers it for the following tiles, so the type loses its boost once its need
    // reaches zero.
    if (index >= 0 && size_t(index) < needs.size() && needs[size_t(index)] > 0) {
        --needs[size_t(index)];
        ++placedPerPlayer;
    }
    CResourceHoard* shard = CreateShard(nullptr, x, y, best.Get(), 9, -1);
    if (shard != nullptr) {
        shard->Release();
    }
    FileGuardian(*this, *best, x, y);
    if (CSectorMapper* mapper = GetWorldSectorMapper()) {
        // As with hoards, the reserved surroundings make WalkTiles pass over tiles too close to
        // this shard.
        mapper->ReserveTiles(x, y, spacing);
    }
    return 1;
}
