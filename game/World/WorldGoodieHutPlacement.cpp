// Goodie huts and monster lairs: spread over a new world, around each
// player's start on the first turn, and near a player as the world's
// goodie-hut rating rises.
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/TileGeometry.h"
#include "engine/SectorMapper.h"
#include "game/Map/MapSettings.h"
#include "game/City/City.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Triggers/TriggerManager.h"
#include "game/Map/MapData.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/World/IWorldStartServices.h"
#include "game/World/RandomPlacementSupport.h"
#include "platform/os/CrtRandom.h"

#include <cmath>
#include <string>

namespace
{
// The draws PlaceGoodieHutsForPlayer may miss before it gives up.
constexpr int32_t MAX_FAILED_DRAWS = 10;
// How far from the capital, in tiles, PlaceGoodieHutsForPlayer asks for a tile.
constexpr int32_t CAPITAL_HUT_RADIUS = 20;
// A tile distance no start tile gives: no minimum distance applies.
constexpr int32_t NO_START_DISTANCE = 0x7FFFFFFF;

// Ties one kind of placement to its rule category, the guard kind its hut types must have and the
// name the log uses for it.
struct SHutKind
{
    int32_t category;
    int32_t guardKind;
    const char* label;
};

// Any value other than HUT_KIND_MONSTER_LAIRS gives the goodie hut settings, so an unknown kind
// does not fail here.
SHutKind GetHutKind(int32_t kind)
{
    if (kind == CWorld::HUT_KIND_MONSTER_LAIRS) {
        return {CWorld::PLACEMENT_MONSTER_LAIRS, CGoodieHutType::GUARD_GUARDED, "Monster Lairs"};
    }
    return {CWorld::PLACEMENT_GOODIE_HUTS, CGoodieHutType::GUARD_NONE, "Goodie Huts"};
}

// The list owns one reference to each entry. Clearing it after the releases lets the same vector
// be filled again, and a second call on it does nothing.
void ReleaseHutTypes(std::vector<CGoodieHutType*>& types)
{
    for (CGoodieHutType* type : types) {
        type->Release();
    }
    types.clear();
}

// A hut of the type stands within radius (Chebyshev) of the tile.
bool IsHutOfTypeNear(const CWorld& world, const CGoodieHutType* type, int32_t x, int32_t y, int32_t radius)
{
    // The lock is held for the whole walk, since the huts are read straight from the world's list
    // without references of their own.
    CRecursiveLockGuard hold(world.GoodieHutLock);
    for (const CGoodieHut* hut : world.GoodieHuts) {
        // A hut exactly radius tiles away still counts: with radius 5, a hut 5 columns and 3 rows
        // off is near, one 6 columns off is not.
        if (hut == nullptr || hut->IsDestroyed() ||
            TileDistanceChebyshev(x, y, hut->GetTileX(), hut->GetTileY()) > radius) {
            continue;
        }
        SmartPtr<CGoodieHutType> hutType;
        // Attach takes over the reference the getter hands out, so it is given back at the end of
        // each turn of the loop. Types are compared by pointer.
        hutType.Attach(hut->GetGoodieHutType());
        if (hutType.Get() == type) {
            return true;
        }
    }
    return false;
}

// The requirement with the operation's warnings; null ends the operation.
SmartPtr<CRandomPlacementReqDef> FindHutRequirement(const CWorld& world, const SHutKind& kind,
                                                    const char* operation)
{
    // This flag only chooses the warning. Whether the operation goes on depends on the returned
    // rules alone, so a missing definition can still lead to placement with defaults. Both callers
    // have checked MapSettings for null before they come here.
    bool missing = false;
    SmartPtr<CRandomPlacementReqDef> rules = FindPlacementRequirement(world.MapSettings, kind.category, &missing);
    if (missing && kind.category == CWorld::PLACEMENT_MONSTER_LAIRS) {
        DebugMessage("WARNING: %s couldn't find placement requirement def at index %ld for monster lairs, using "
                     "default parameters.",
                     operation, long(kind.category));
    } else if (missing) {
        const std::string name = std::to_string(world.MapSettings->GetPlacementChoice(kind.category));
        DebugMessage("WARNING: %s couldn't find placement requirement def by the name %s, using default parameters.",
                     operation, name.c_str());
    }
    if (!rules) {
        DebugMessage("WARNING: %s couldn't find any placement requirement info, none will be placed.", operation);
    }
    return rules;
}

// The start tile the huts keep their distance from.
void GetReferenceStartTile(const CWorld& world, int32_t& x, int32_t& y)
{
    // Three sources are asked in turn, each later one only while a coordinate is still negative. A
    // campaign skips the first. If none answers, both stay negative, and PlaceRandomGoodieHuts
    // then applies no minimum distance.
    x = -1;
    y = -1;
    if (!GetGameContext().IsCampaign()) {
        GetWorldStartServices().GetPlayerStartTile(IWorldStartServices::HUMAN_SLOT, x, y);
    }
    if ((x < 0 || y < 0) && world.GetLocalPlayer() != nullptr) {
        world.GetLocalPlayer()->GetStartTile(x, y);
    }
    if ((x < 0 || y < 0) && world.MapData != nullptr && world.MapData->GetNumStartLocations() > 0) {
        world.MapData->GetStartLocation(0, x, y, nullptr, nullptr);
    }
}

// Leaves x and y as they were when the player has no capital, so the caller must test the result
// before it uses them.
bool FindCapitalTile(const CWorld& world, int32_t playerIndex, int32_t& x, int32_t& y)
{
    CRecursiveLockGuard hold(world.CityLock);
    for (const CCity* city : world.Cities) {
        if (city != nullptr && city->GetOwnerPlayerId() == playerIndex && city->IsCapital()) {
            x = city->GetHubTileX();
            y = city->GetHubTileY();
            return true;
        }
    }
    return false;
}
} // namespace

// Walks the empty land tiles once in shuffled order and puts at most one hut on each. A tile must
// be unreserved, lie in a sector with quota left and suit at least one type. The pass ends at the
// target or when the tiles run out, so fewer huts than requested is a normal outcome.
void CWorld::PlaceRandomGoodieHuts(uint32_t count, int32_t kind)
{
    DebugMessage("Placing random goodie huts...%lu requested", (unsigned long)count);
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr || GetGoodieHutTypeCount() <= 0 || EmptyLandTiles.empty() || MapSettings == nullptr) {
        return;
    }
    const SHutKind hutKind = GetHutKind(kind);
    SmartPtr<CRandomPlacementReqDef> rules = FindHutRequirement(*this, hutKind, "PlaceRandomGoodieHuts");
    if (!rules) {
        return;
    }
    // Without a limit per sector the cap comes from the whole map: 40 by 20 tiles at 0.25 objects
    // a tile give 200. The range test comes before the cast because converting a double that does
    // not fit an int32_t is undefined; such values give 0.
    int32_t cap = rules->MaxObjectsPerSector;
    if (cap <= 0) {
        const double derived = double(GetMapWidth()) * double(GetMapHeight()) * double(rules->ObjectsPerLandTile);
        cap = std::isfinite(derived) && derived > 0.0 && derived < 1.0e9 ? int32_t(derived) : 0;
    }
    std::vector<int32_t> quotas;
    if (ComputePlacementQuotas(3, rules->ObjectsPerLandTile, cap, rules->DistanceFromStartingPoint, quotas) == 0) {
        return;
    }
    int32_t startX = -1;
    int32_t startY = -1;
    GetReferenceStartTile(*this, startX, startY);

    // One tile takes one hut, so a count above the number of empty tiles is cut to that number.
    const uint32_t target = std::min<uint32_t>(count, uint32_t(EmptyLandTiles.size()));
    const int32_t rating = TruncateWeight(GoodieHutSpawnRating);
    uint32_t placed = 0;
    std::vector<CGoodieHutType*> types;
    // The terrain the list in types was collected for. The list is collected again only when the
    // next usable tile has another terrain, and it starts at -2 so that the first one fills it.
    int32_t typesTerrain = -2;
    for (int32_t index : ShuffledOrder(EmptyLandTiles.size())) {
        if (placed >= target) {
            break;
        }
        std::pair<int32_t, int32_t>& tile = EmptyLandTiles[size_t(index)];
        // The reservations of huts placed earlier in this pass count here too, which is what keeps
        // the huts apart.
        if (tile.first == USED_TILE || mapper->IsTileReserved(tile.first, tile.second)) {
            continue;
        }
        const int32_t sector = mapper->GetSectorIndex(tile.first, tile.second);
        // The sector indexes quotas, so a negative or too large one has to be dropped before the
        // lookup.
        if (sector < 0 || size_t(sector) >= quotas.size() || quotas[size_t(sector)] <= 0) {
            continue;
        }
        const int32_t terrain = MapData->GetTileTerrainTypeIndex(uint32_t(tile.first), uint32_t(tile.second));
        if (terrain != typesTerrain) {
            ReleaseHutTypes(types);
            CollectGoodieHutTypesForTerrain(terrain, types, hutKind.guardKind);
            typesTerrain = terrain;
        }
        const int32_t distance =
            startX >= 0 ? TileDistance(tile.first, tile.second, startX, startY) : NO_START_DISTANCE;
        // Each fitting type draws a number and the highest wins, so rarer and commoner types
        // compete on every tile. An equal draw keeps the earlier type, since only a higher one
        // replaces it.
        CGoodieHutType* best = nullptr;
        int32_t bestDraw = 0;
        for (CGoodieHutType* type : types) {
            // A type that needs a higher rating than the world's waits for
            // the rating to rise (PlaceGoodieHutsForPlayer).
            const int32_t weight = TruncateWeight(type->GetRarity());
            // The weight test also protects the remainder below from a division by zero.
            if (type->GetSpawnRating() > rating || distance < type->GetMinDistanceFromStartingPoints() ||
                weight <= 0) {
                continue;
            }
            // A weight of 10 draws 1 to 10 and a weight of 4 draws 1 to 4, so the heavier type
            // wins more often but not every time.
            int32_t draw = platform::CrtRand() % weight + 1;
            if (IsHutOfTypeNear(*this, type, tile.first, tile.second, rules->DistanceBetweenObjectTypes)) {
                // A type that already stands nearby keeps a third of its draw: 9 becomes 3, and 2
                // becomes 0 and is lifted to 1. It is made less likely, not ruled out, and still
                // wins where it is the only type that fits.
                draw = std::max(1, draw / 3);
            }
            if (draw > bestDraw) {
                bestDraw = draw;
                best = type;
            }
        }
        if (best == nullptr) {
            continue;
        }
        // Facing 9 lies outside 0 to 7, so CreateGoodieHut picks a straight direction at random.
        // With no out pointer it also releases its own reference, and nothing is left to release
        // here.
        CreateGoodieHut(nullptr, tile.first, tile.second, best, 9, nullptr, false, nullptr, true);
        mapper->ReserveTiles(tile.first, tile.second, rules->DistanceBetweenObjects);
        // The entry is marked, not erased, because the shuffled order holds indices into this
        // vector and an erase would shift them. RemoveUsedTiles drops the marked entries after the
        // loop.
        tile = {USED_TILE, USED_TILE};
        --quotas[size_t(sector)];
        ++placed;
    }
    ReleaseHutTypes(types);
    RemoveUsedTiles(EmptyLandTiles);
    DebugMessage("Placed %lu GoodieHuts", (unsigned long)placed);
}

// Gives each major player up to NumStartingPointObjects huts near the start tile. Every turn of
// the inner loop either places a hut or adds a type to the excluded list, so it ends at the wanted
// number or when no type is left to choose.
void CWorld::PlaceStartingPointGoodieHuts(int32_t kind)
{
    DebugMessage("Placing goodie huts around starting points");
    if (GetWorldSectorMapper() == nullptr || GetGoodieHutTypeCount() <= 0 || EmptyLandTiles.empty() ||
        MapSettings == nullptr) {
        return;
    }
    const SHutKind hutKind = GetHutKind(kind);
    SmartPtr<CRandomPlacementReqDef> rules = FindHutRequirement(*this, hutKind, "PlaceStartingPointGoodieHuts");
    if (!rules) {
        return;
    }
    RefreshReservedTiles(true);
    uint32_t total = 0;
    for (CPlayer* player : Players) {
        if (player == nullptr || IsMajorPlayer(player->GetPlayerIndex()) == 0) {
            continue;
        }
        const int32_t playerIndex = player->GetPlayerIndex();
        int32_t startX = -1;
        int32_t startY = -1;
        player->GetStartTile(startX, startY);
        // Starts empty for each player: a type that found no tile near one start may still fit
        // near the next.
        std::vector<CGoodieHutType*> excluded;
        int32_t placed = 0;
        while (placed < rules->NumStartingPointObjects) {
            CGoodieHutType* type = ChooseStartingGoodieHutType(hutKind.guardKind, excluded);
            if (type == nullptr) {
                DebugMessage("WARNING: SpawnInitialQuestLocations ran out of starting %s to place for player %ld, "
                             "with %ld placed out of a desired %ld",
                             hutKind.label, long(playerIndex), long(placed), long(rules->NumStartingPointObjects));
                break;
            }
            int32_t x = -1;
            int32_t y = -1;
            if (FindPlacementTileNear(type, startX, startY, type->GetMinDistanceFromStartingPoints(),
                                      rules->StartingPointObjectRange, x, y) == 0) {
                DebugMessage("WARNING: PlaceStartingPointGoodieHuts for %s could not place %s near player %ld "
                             "starting position",
                             hutKind.label, type->GetInternalName(), long(playerIndex));
                excluded.push_back(type);   // keeps the reference until the player is done
                continue;
            }
            CreateGoodieHut(nullptr, x, y, type, 9, nullptr, false, nullptr, true);
            // A placed type gives its reference back here, so it is not excluded and may be chosen
            // again. A type that failed keeps its reference in the excluded list, where
            // ReleaseHutTypes gives it back.
            type->Release();
            ++placed;
        }
        total += uint32_t(placed);
        ReleaseHutTypes(excluded);
    }
    DebugMessage("Placed %lu starting point %s", (unsigned long)total, hutKind.label);
}

// Places huts on a running world, around one player's capital or, for player -1, on a tile drawn
// without a player. The result counts every hut decided on, including those that are only posted
// or queued and do not stand on the map yet.
int32_t CWorld::PlaceGoodieHutsForPlayer(int32_t count, int32_t playerIndex)
{
    if (GetWorldSectorMapper() == nullptr) {
        return 0;
    }
    const int32_t typeCount = GetGoodieHutTypeCount();
    if (typeCount == 0 || count <= 0) {
        return typeCount;
    }
    int32_t placed = 0;
    int32_t failures = 0;
    // Failures add up over the whole call and are not reset by a success. With count 5, the tenth
    // miss ends the loop even if four huts are already placed.
    while (placed < count && failures < MAX_FAILED_DRAWS) {
        int32_t x = -1;
        int32_t y = -1;
        if (playerIndex == -1) {
            if (PickRandomStartingTile(x, y, 0, 0, 0, "HillsTerrain", 0, 0) == 0) {
                ++failures;
                continue;
            }
        } else {
            int32_t capitalX = -1;
            int32_t capitalY = -1;
            if (!FindCapitalTile(*this, playerIndex, capitalX, capitalY)) {
                // A missing capital ends the loop at once instead of counting as a miss, since
                // another draw would not supply one.
                break;
            }
            if (PickRandomTileNear(capitalX, capitalY, CAPITAL_HUT_RADIUS, x, y, 1, nullptr) == 0) {
                ++failures;
                continue;
            }
        }
        const int32_t terrain = MapData->GetTileTerrainTypeIndex(uint32_t(x), uint32_t(y));
        SmartPtr<CGoodieHutType> type;
        // The type is chosen for the terrain of the drawn tile, so a tile that suits no type is a
        // miss and the next turn draws a new tile.
        type.Attach(
            ChooseGoodieHutType(TruncateWeight(GoodieHutSpawnRating), terrain, CGoodieHutType::KIND_ANY));
        if (!type) {
            ++failures;
            continue;
        }
        ++placed;
        // The world's rating is compared here with its fraction: at 2.5 a type that needs 2 is
        // spawned now, while one that needs 3 goes to the trigger manager together with its tile
        // and rating.
        if (GoodieHutSpawnRating >= float(type->GetSpawnRating())) {
            // The tile's world prop makes way for the hut.
            ClearTileObjects(x, y, false, false, false, false, false, false, false, false, false, true);
            // Once the world is initialized the hut goes through a posted event; during setup it
            // is created directly.
            if (IsWorldInitialized != 0) {
                PostSpawnGoodieHut(std::string(), x, y, type->GetInternalName(), 9, 0, 0);
            } else {
                CreateGoodieHut(nullptr, x, y, type.Get(), 9, nullptr, false, nullptr, true);
            }
        } else {
            if (CTriggerManager* triggers = GetTriggerManager()) {
                triggers->QueueGoodieHut(type->GetInternalName(), x, y, type->GetSpawnRating());
            }
        }
    }
    return placed;
}
