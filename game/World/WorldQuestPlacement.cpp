// The random quest locations of a new game's first turn: starting quests
// near every major player's start, then a number of random quests per
// spawn rating over the empty land.
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/TileGeometry.h"
#include "engine/SectorMapper.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Quests/QuestLocationChoice.h"
#include "game/World/RandomPlacementSupport.h"

#include <algorithm>
#include <string>

namespace
{
// Ratings run from 1 up to and including this value.
constexpr int32_t HIGHEST_QUEST_RATING = 5;

bool IsQuestListed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A quest of the level not drawn before; empty when none is left.
std::string DrawUnusedQuest(int32_t level, const std::vector<std::string>& used)
{
    // The quests draw at random: a few tries find one not taken yet.
    for (int32_t attempt = 0; attempt < 8; ++attempt) {
        // Eight draws in a row that all hit used quests also end in an empty string, so callers
        // treat that the same as a level with no quests.
        const std::string quest = DrawQuestNameForSpawnRating(level);
        // An empty draw means the level has nothing to offer, so further tries are skipped.
        if (quest.empty()) {
            return quest;
        }
        if (!IsQuestListed(used, quest)) {
            return quest;
        }
    }
    return std::string();
}
} // namespace

// Both phases share one list of used quests, so a quest placed near a start cannot turn up again
// in the random phase. Without a sector mapper, map settings or empty land tiles nothing is
// placed.
void CWorld::SpawnInitialQuestLocations()
{
    DebugMessage("Placing random starting quest locations");
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr || MapSettings == nullptr || EmptyLandTiles.empty()) {
        return;
    }
    bool missing = false;
    SmartPtr<CRandomPlacementReqDef> rules =
        FindPlacementRequirement(MapSettings, PLACEMENT_QUEST_LOCATIONS, &missing);
    if (missing) {
        DebugMessage("WARNING: SpawnInitialQuestLocations couldn't find placement requirement def at index %ld for "
                     "quest locations, using default parameters.",
                     long(PLACEMENT_QUEST_LOCATIONS));
    }
    // The missing flag only brings a warning, as default rules may still have been returned; null
    // rules end the placement.
    if (!rules) {
        DebugMessage("WARNING: SpawnInitialQuestLocations couldn't find any placement requirement info, none will be "
                     "placed.");
        return;
    }
    RefreshReservedTiles(true);
    const float factor = rules->QuestsPerSpawnLevel;
    // The factor is the number per rating for four major players and scales with their count: a
    // factor of 2 with 8 major players gives 2 * 8 * 0.25 = 4 quests per rating.
    int32_t perRating = TruncateWeight(factor * float(MajorPlayerCount) * 0.25f);
    // A small nonzero factor still yields one quest per rating; with a factor of zero the random
    // phase places nothing.
    if (perRating < 1 && factor != 0.0f) {
        perRating = 1;
    }
    std::vector<std::string> used;

    for (CPlayer* player : Players) {
        if (player == nullptr || IsMajorPlayer(player->GetPlayerIndex()) == 0) {
            continue;
        }
        int32_t startX = -1;
        int32_t startY = -1;
        player->GetStartTile(startX, startY);
        // This counts attempts, not successes: a quest without a type or a tile uses up its turn
        // and is not replaced.
        for (int32_t placed = 0; placed < rules->NumStartingPointObjects; ++placed) {
            const std::string quest = DrawUnusedQuest(1, used);
            if (quest.empty()) {
                DebugMessage("WARNING: SpawnInitialQuestLocations ran out of starting quests to place for player %ld, "
                             "with %ld placed out of a desired %ld",
                             long(player->GetPlayerIndex()), long(placed), long(rules->NumStartingPointObjects));
                break;
            }
            // Listed before the type and tile are known, so a quest that cannot be placed is not
            // drawn again.
            used.push_back(quest);
            SmartPtr<CQuestLocationType> type;
            type.Attach(ChooseQuestLocationType(quest.c_str()));
            if (!type) {
                DebugMessage("WARNING: SpawnInitialQuestLocations trying to place quest %s that does not have a valid "
                             "quest location type",
                             quest.c_str());
                continue;
            }
            int32_t x = -1;
            int32_t y = -1;
            // The type sets the least distance from the start and the rules set the greatest; a
            // result of zero means no tile in that range fits.
            if (FindPlacementTileNear(type.Get(), startX, startY, type->GetMinDistanceFromStartingPoints(),
                                      rules->StartingPointObjectRange, x, y) == 0) {
                DebugMessage("WARNING: SpawnInitialQuestLocations could not find a tile to place quest %s in quest "
                             "location %s",
                             quest.c_str(), type->GetInternalName());
                continue;
            }
            // The null name picks the numbered default name, 9 lies outside the facings and so
            // draws a random one, and the null out lets CreateQuestLocation release its own
            // reference.
            CreateQuestLocation(nullptr, x, y, type.Get(), {}, 9, quest.c_str(), nullptr);
        }
    }

    // Without a local player these stay at -1, which switches off the distance test in the walk
    // below.
    int32_t localX = -1;
    int32_t localY = -1;
    if (const CPlayer* local = GetLocalPlayer()) {
        local->GetStartTile(localX, localY);
    }
    for (int32_t rating = 1; rating <= HIGHEST_QUEST_RATING; ++rating) {
        for (int32_t placed = 0; placed < perRating; ++placed) {
            const std::string quest = DrawUnusedQuest(rating, used);
            if (quest.empty()) {
                DebugMessage("WARNING: SpawnInitialQuestLocations could not find a random quest for spawn rating %ld, "
                             "with %ld placed",
                             long(rating), long(placed));
                // Ends this rating only; the next rating still gets its full number of attempts.
                break;
            }
            used.push_back(quest);
            SmartPtr<CQuestLocationType> type;
            type.Attach(ChooseQuestLocationType(quest.c_str()));
            if (!type) {
                continue;
            }
            // Each quest gets a fresh shuffle of indexes into EmptyLandTiles. The indexes stay
            // valid because used tiles are marked in place and the list keeps its length until the
            // end.
            const std::vector<int32_t> order = ShuffledOrder(EmptyLandTiles.size());
            int32_t chosen = -1;
            // The first walk keeps the type's least distance from the local player's start. The
            // second runs only if the first found nothing and drops that distance alone; reserved
            // tiles and forbidden terrain are still refused.
            for (int32_t walk = 0; walk < 2 && chosen < 0; ++walk) {
                for (int32_t index : order) {
                    const std::pair<int32_t, int32_t>& tile = EmptyLandTiles[size_t(index)];
                    if (tile.first == USED_TILE || mapper->IsTileReserved(tile.first, tile.second) ||
                        !type->IsTerrainAllowed(
                            MapData->GetTileTerrainTypeIndex(uint32_t(tile.first), uint32_t(tile.second)))) {
                        continue;
                    }
                    // With a least distance of 10, a tile at distance 9 is refused in the first
                    // walk and accepted in the second.
                    if (walk == 0 && localX >= 0 &&
                        TileDistance(tile.first, tile.second, localX, localY) <
                            type->GetMinDistanceFromStartingPoints()) {
                        continue;
                    }
                    chosen = index;
                    break;
                }
                if (chosen < 0 && walk == 0) {
                    DebugMessage("WARNING: SpawnInitialQuestLocations failed to find a tile to place starting location "
                                 "%s while adhering to starting location restrictions, will try without them",
                                 type->GetInternalName());
                }
            }
            if (chosen < 0) {
                DebugMessage("WARNING: Ran out of empty tiles for SpawnInitialQuestLocations to use for quest location "
                             "%s",
                             type->GetInternalName());
                continue;
            }
            // A reference into the list, so the tile must be marked as used only after its
            // coordinates have gone to CreateQuestLocation and ReserveTiles.
            std::pair<int32_t, int32_t>& tile = EmptyLandTiles[size_t(chosen)];
            CreateQuestLocation(nullptr, tile.first, tile.second, type.Get(), {}, 9, quest.c_str(), nullptr);
            mapper->ReserveTiles(tile.first, tile.second, rules->DistanceBetweenObjects);
            tile = {USED_TILE, USED_TILE};
        }
    }
    // The marked tiles go in one sweep at the end, since erasing them earlier would shift the
    // indexes in the shuffled orders.
    RemoveUsedTiles(EmptyLandTiles);
}
