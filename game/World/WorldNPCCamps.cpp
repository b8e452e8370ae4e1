// The camps of non-player champions placed on the first turn: one near
// every major player's start, then c camps per spawn rating and allegiance
// over the empty land.
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/TileGeometry.h"
#include "engine/SectorMapper.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/RandomPlacementSupport.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>

namespace
{
// Turns a rate from the placement rules into a total number of camps and a budget for each pair of
// allegiance and spawn rating, then spends that budget on the map. Camps near the major players'
// starts come first and draw on the same budget. A shuffled walk over EmptyLandTiles places the
// rest, and a second walk drops the distance rule if the first falls short. The sector mapper's
// reserved tiles keep camps apart, so they must be refreshed before the first camp and extended
// after each one.
constexpr int32_t ALLEGIANCES = 2;
// A camp near a player's start stands within this many tiles of it.
constexpr int32_t START_CAMP_DISTANCE = 2;

// One guard hut type with the champion data read from it once, so that the tile loops need not ask
// the type again.
struct SCampType
{
    CGoodieHutType* type = nullptr;    // one reference
    int32_t rating = -1;               // -1: no NPC champion, never chosen
    int32_t allegiance = -1;
};

// Gives -1 for a player without a faction config; IsCounted turns that value away before it can
// index a counter.
int32_t GetPlayerAllegiance(const CPlayer& player)
{
    SmartPtr<CFactionConfig> faction;
    faction.Attach(player.GetFactionConfig());
    return faction ? faction->GetAllegiance() : -1;
}

// Guards the index into the counters table, so it has to be tested before any
// counters[allegiance][rating] access.
bool IsCounted(int32_t allegiance, int32_t rating, int32_t highest)
{
    return allegiance >= 0 && allegiance < ALLEGIANCES && rating >= 0 && rating <= highest;
}
} // namespace

// Returns the total over both allegiances and ratings 1 to highestRating, and through perRating
// the share of one pair. With 5 players, a rate of 2.0 and a highest rating of 4: perPlayer is 3,
// perRating 6 and the total 6 * 4 * 2 = 48. Both results are 0 when the input is out of range.
int32_t CWorld::CountNPCCampsWanted(uint32_t majorPlayers, float rate, int32_t highestRating, int32_t& perRating)
{
    perRating = 0;
    // Written as a negated comparison so that a NaN rate is refused too.
    if (!(rate > 0.0f) || highestRating <= 0 || majorPlayers > 1000 || highestRating > 1000) {
        return 0;
    }
    // Half the players, rounded up: 4 players give 2, 5 give 3. The lower bound of 1 covers a game
    // without major players.
    const int32_t perPlayer = std::max(1, int32_t(majorPlayers + 1) / 2);
    perRating = std::max(1, TruncateWeight(float(perPlayer) * rate));
    // Multiplied in 64 bits, because a large rate could overflow 32 bits before the clamp below.
    const int64_t wanted = int64_t(perRating) * highestRating * 2;
    return wanted > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(wanted);
}

void CWorld::PlaceTurnZeroNPCCamps()
{
    DebugMessage("Placing random NPC camps...");
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr || MapSettings == nullptr || EmptyLandTiles.empty()) {
        return;
    }
    bool missing = false;
    SmartPtr<CRandomPlacementReqDef> rules = FindPlacementRequirement(MapSettings, PLACEMENT_NPC_CAMPS, &missing);
    if (missing) {
        DebugMessage("WARNING: PlaceTurnZeroNPCCamps couldn't find placement requirement def at index %ld, using "
                     "default parameters.",
                     long(PLACEMENT_NPC_CAMPS));
    }
    if (!rules) {
        DebugMessage("WARNING: PlaceTurnZeroNPCCamps couldn't find any placement requirement info, no NPC camps will "
                     "be placed.");
        return;
    }

    // Each entry holds a reference that the loop at the end of the method releases. A return added
    // between here and there would leak them. The vector must not grow once chosen and best point
    // into it.
    std::vector<SCampType> camps;
    {
        std::vector<CGoodieHutType*> types;
        CollectGoodieHutTypesOfKind(types, CGoodieHutType::GUARD_NPC_CHAMPION);
        for (CGoodieHutType* type : types) {
            SCampType camp;
            camp.type = type;
            type->GetNPCChampionInfo(&camp.rating, &camp.allegiance);
            camps.push_back(camp);
        }
    }
    // Capped at 1000 because CountNPCCampsWanted answers 0 for anything higher.
    const int32_t highest = int32_t(std::min<uint32_t>(GetHighestNPCSpawnRating(), 1000));
    int32_t perRating = 0;
    const int32_t wanted = CountNPCCampsWanted(MajorPlayerCount, rules->NPCCampsPerPlayerPerSpawnLevel, highest,
                                               perRating);
    uint32_t placed = 0;
    if (wanted > 0) {
        // Indexed directly by rating, hence highest + 1 entries for each allegiance.
        std::vector<std::vector<int32_t>> counters(ALLEGIANCES, std::vector<int32_t>(size_t(highest) + 1, perRating));
        const int32_t spacing = rules->DistanceBetweenObjects;

        // This clears earlier reservations, so it must run before the ReserveTiles calls below,
        // not between them.
        RefreshReservedTiles(true);
        for (CPlayer* player : Players) {
            if (player == nullptr || IsMajorPlayer(player->GetPlayerIndex()) == 0) {
                continue;
            }
            const int32_t allegiance = GetPlayerAllegiance(*player);
            int32_t startX = -1;
            int32_t startY = -1;
            player->GetStartTile(startX, startY);
            const SCampType* chosen = nullptr;
            for (const SCampType& camp : camps) {
                if (camp.rating == 1 && camp.allegiance == allegiance) {
                    chosen = &camp;
                    break;
                }
            }
            int32_t x = -1;
            int32_t y = -1;
            // The order matters: chosen is dereferenced only after the null test. The minimum
            // distance of 0 makes the start tile itself a candidate.
            if (chosen == nullptr ||
                FindPlacementTileNear(chosen->type, startX, startY, 0, START_CAMP_DISTANCE, x, y) == 0) {
                DebugMessage("WARNING: PlaceTurnZeroNPCCamps could not place an NPC camp near player %ld starting "
                             "position",
                             long(player->GetPlayerIndex()));
                continue;
            }
            CreateGoodieHut(nullptr, x, y, chosen->type, 9, nullptr, false, nullptr, true);
            // The start camp uses up budget of rating 1. Nothing stops the counter from going
            // below zero here: with perRating 1 and two players of one allegiance it ends at -1,
            // which the walk below treats as spent.
            if (IsCounted(allegiance, 1, highest)) {
                --counters[size_t(allegiance)][1];
            }
            ++placed;
            mapper->ReserveTiles(x, y, spacing);
        }

        // The start camps already count in placed, so they are part of this target and not added
        // to it.
        const uint32_t target = uint32_t(std::min<int64_t>(wanted, int64_t(EmptyLandTiles.size())));
        int32_t localX = -1;
        int32_t localY = -1;
        if (const CPlayer* local = GetLocalPlayer()) {
            local->GetStartTile(localX, localY);
        }
        // Both walks use this one order. It holds indices, so EmptyLandTiles must keep its size
        // until they end.
        const std::vector<int32_t> order = ShuffledOrder(EmptyLandTiles.size());
        for (int32_t walk = 0; walk < 2 && placed < target; ++walk) {
            const bool keepDistance = walk == 0;
            for (int32_t index : order) {
                if (placed >= target) {
                    break;
                }
                std::pair<int32_t, int32_t>& tile = EmptyLandTiles[size_t(index)];
                if (tile.first == USED_TILE || mapper->IsTileReserved(tile.first, tile.second)) {
                    continue;
                }
                const int32_t terrain = MapData->GetTileTerrainTypeIndex(uint32_t(tile.first), uint32_t(tile.second));
                // Without a local start tile the distance is 0, and the first walk then admits
                // only types whose minimum distance is 0 or less.
                const int32_t distance = localX >= 0 ? TileDistance(tile.first, tile.second, localX, localY) : 0;
                const SCampType* best = nullptr;
                int32_t bestDraw = 0;
                for (const SCampType& camp : camps) {
                    // Has to be above zero before it serves as the divisor of the draw below; the
                    // filter checks that.
                    const int32_t frequency = TruncateWeight(camp.type->GetRarity());
                    if (!IsCounted(camp.allegiance, camp.rating, highest) ||
                        counters[size_t(camp.allegiance)][size_t(camp.rating)] <= 0 ||
                        !camp.type->IsTerrainAllowed(terrain) || frequency <= 0 ||
                        (keepDistance && camp.type->GetMinDistanceFromStartingPoints() > distance)) {
                        continue;
                    }
                    const int32_t draw = platform::CrtRand() % frequency;
                    // The highest draw wins, so a larger frequency gives better odds: 10 draws
                    // from 0 to 9, 4 from 0 to 3. A tie keeps the earlier type, and a draw of 0
                    // does not win, so a tile can be passed over in this walk.
                    if (draw > bestDraw) {
                        bestDraw = draw;
                        best = &camp;
                    }
                }
                if (best == nullptr) {
                    continue;
                }
                --counters[size_t(best->allegiance)][size_t(best->rating)];
                ++placed;
                CreateGoodieHut(nullptr, tile.first, tile.second, best->type, 9, nullptr, false, nullptr, true);
                mapper->ReserveTiles(tile.first, tile.second, spacing);
                // Marks the tile instead of erasing it, which would shift the indices in order;
                // RemoveUsedTiles drops the marked ones after both walks.
                tile = {USED_TILE, USED_TILE};
            }
            if (keepDistance && placed < target) {
                DebugMessage("WARNING: PlaceTurnZeroNPCCamps failed to find a tile for all the NPC camps while "
                             "adhering to starting location restrictions (only placed %ld out of %ld), will try "
                             "without those",
                             long(placed), long(target));
            }
        }
        RemoveUsedTiles(EmptyLandTiles);
    }
    for (SCampType& camp : camps) {
        camp.type->Release();
    }
    DebugMessage("Placed %lu NPC camps", (unsigned long)placed);
}
