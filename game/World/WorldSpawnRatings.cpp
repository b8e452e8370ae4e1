// The world's spawn ratings and what a rising one brings: the trigger
// manager's entries bound to it, new goodie huts, and lairs, resources and
// shards near the player.
#include "game/World/World.h"

#include "game/Triggers/TriggerManager.h"
#include "game/Map/MapData.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "platform/os/CrtRandom.h"

namespace
{
// Land tiles per goodie hut a rising hut rating brings.
constexpr uint32_t LAND_TILES_PER_HUT = 150;
constexpr int32_t LAIR_RADIUS = 20;
constexpr int32_t RESOURCE_RADIUS = 12;

enum ESpawnRatingKind : int32_t
{
    KIND_NPC = 0,
    KIND_CREATURE = 1,
    KIND_QUEST = 2,
    KIND_GOODIE_HUT = 3,
    KIND_SHARD = 11,
    KIND_FOOD = 14,
    KIND_LAST = 16
};

// The resource types of kinds 4 to 16 (kind 11, the shard, is drawn).
const char* const PLACED_TYPES[] = {
    "R_SpiderNest",          // 4 SPIDERS
    "R_Shrills",             // 5 SHRILLS
    "R_Drath",               // 6 DRATH
    "R_Darklings",           // 7 DARKLINGS
    "R_Ashwyrms",            // 8 ASHWYRMS
    "R_Drota",               // 9 DROTA
    "VentriOre",             // 10 METAL
    nullptr,                 // 11 SHARD
    "CrystalCragType01",     // 12 CRYSTAL
    "GoldDepositType01",     // 13 GOLD
    "TwlightBeesLandType01", // 14 FOOD, with FruitGroveType01
    "R_Dragon",              // 15 DRAGONS
    "R_Demongate",           // 16 DEMONS
};

const char* const SHARD_TYPES[] = {"OrvaneWaterShard01", "OrvaneAirShard01", "OrvaneFireShard01",
                                   "OrvaneEarthShard01"};
} // namespace

int32_t CWorld::CountHutsForRating(uint32_t landTiles, bool ratingRose)
{
    const int32_t huts = int32_t(landTiles / LAND_TILES_PER_HUT);
    return ratingRose ? huts : int32_t(float(huts) * 0.25f);
}

void CWorld::UpdateSpawnRating(int32_t kind, int32_t playerIndex)
{
    CPlayer* player = playerIndex >= 0 && playerIndex < int32_t(Players.size()) ? Players[size_t(playerIndex)]
                                                                                 : nullptr;
    CTriggerManager* triggers = GetTriggerManager();
    if (kind == KIND_NPC || kind == KIND_QUEST || kind == KIND_GOODIE_HUT) {
        if (player == nullptr) {
            return;
        }
        const char* ability = kind == KIND_NPC ? "A_NPCSpawnRating"
                              : kind == KIND_QUEST ? "A_QuestingRating"
                                                   : "A_GoodieRating";
        player->AdjustAbility(ability, 1.0f);
        float& rating = kind == KIND_NPC ? NPCSpawnRating : kind == KIND_QUEST ? QuestSpawnRating : GoodieHutSpawnRating;
        // The world's rating follows only a player who has caught up with it.
        const float step = rating <= player->GetAbilityValue(ability) ? 1.0f : 0.0f;
        rating += step;
        if (kind == KIND_NPC) {
            if (triggers != nullptr) {
                triggers->ReleaseNPCSpawns(rating);
            }
        } else if (kind == KIND_QUEST) {
            if (triggers != nullptr) {
                triggers->ReleaseQuestLocations(rating);
            }
        } else {
            const IGameContext& context = GetGameContext();
            if (context.IsMultiplayer() && !context.IsHost()) {
                return;
            }
            const uint32_t landTiles = MapData != nullptr ? MapData->GetNumLandTiles() : 0;
            PlaceGoodieHutsForPlayer(CountHutsForRating(landTiles, step == 1.0f), playerIndex);
        }
        return;
    }
    if (kind == KIND_CREATURE) {
        CreatureSpawnRating += 1.0f;
        if (triggers != nullptr) {
            triggers->ReleaseUnitSpawns(CreatureSpawnRating);
        }
        return;
    }
    if (kind < 4 || kind > KIND_LAST || player == nullptr) {
        return;
    }
    if (kind == KIND_SHARD) {
        SpawnResourceNearPlayer(SHARD_TYPES[platform::CrtRand() % 4], playerIndex, RESOURCE_RADIUS);
        return;
    }
    const int32_t radius = kind >= 12 && kind <= KIND_FOOD ? RESOURCE_RADIUS : LAIR_RADIUS;
    SpawnResourceNearPlayer(PLACED_TYPES[kind - 4], playerIndex, radius);
    if (kind == KIND_FOOD) {
        SpawnResourceNearPlayer("FruitGroveType01", playerIndex, radius);
    }
}
