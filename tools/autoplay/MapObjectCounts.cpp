/*
 * Counts the objects on the map and the cities, units and minor factions of a world, and puts each
 * set into one line of text. CountMapObjects gathers the numbers, partly from the world's own
 * counters and partly by walking its lists under their locks. GetValues lays them out as an array
 * whose positions match those of GetMapObjectKindName, and FormatMapObjectLine joins the two by
 * index.
 */
#include "MapObjectCounts.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/RecursiveLock.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/WorldProp.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <vector>

namespace
{
// The lock is held for the whole walk, so the list cannot change under it by code that takes the
// same lock. Null entries and objects already destroyed but still listed are not counted.
template <typename T, typename Lock>
int32_t CountLive(const std::vector<T*>& objects, Lock& lock)
{
    CRecursiveLockGuard hold(lock);
    int32_t count = 0;
    for (const T* object : objects) {
        count += object != nullptr && !object->IsDestroyed() ? 1 : 0;
    }
    return count;
}
} // namespace

// The order here must stay that of NAMES in GetMapObjectKindName. Swapping two entries in one
// place only would print counts under the wrong names with no error from the compiler.
void SMapObjectCounts::GetValues(int32_t (&values)[COUNT]) const
{
    const int32_t ordered[COUNT] = {improvements, forests, swamps, mountains, riverPieces,
                                    huts,         lairs,   dungeons, questLocations, shards,
                                    hoards,       props,   wildlandsAreas, wildlandsTiles, roads};
    for (int32_t i = 0; i < COUNT; ++i) {
        values[i] = ordered[i];
    }
}

SMapObjectCounts CountMapObjects(const CWorld& world)
{
    SMapObjectCounts counts;
    counts.improvements = world.CountLivingImprovements();
    counts.forests = world.CountForests(false);
    counts.swamps = world.CountSwamps();
    counts.mountains = world.CountMountains();
    counts.riverPieces = world.CountRiverObjects();
    // Camps have no count of their own in the result, so they are received here and added to the
    // huts: 5 huts and 2 camps give 7.
    int32_t camps = 0;
    world.CountGoodieHuts(counts.huts, counts.lairs, camps);
    // A camp is a hut whose guardians are wandering champions.
    counts.huts += camps;
    counts.dungeons = CountLive(world.Dungeons, world.DungeonLock);
    counts.questLocations = world.CountLiveQuestLocations();
    counts.shards = CountLive(world.Shards, world.ShardLock);
    counts.hoards = CountLive(world.ResourceHoards, world.ResourceHoardLock);
    counts.props = CountLive(world.WorldProps, world.WorldPropLock);
    counts.wildlandsAreas = world.GetNumWildlandsAreas();
    counts.wildlandsTiles = world.GetNumWildlandsTiles();
    counts.roads = world.GetNumRoads();
    return counts;
}

// An index outside the table gives an empty string, never null, so the result can go straight into
// a std::string. The names are static and stay valid after the call.
const char* GetMapObjectKindName(int32_t index)
{
    static const char* const NAMES[SMapObjectCounts::COUNT] = {
        "improvements", "forests", "swamps", "mountains", "river pieces", "huts",  "lairs",          "dungeons",
        "quest locations", "shards", "hoards", "props", "wildlands areas", "wildlands tiles", "roads"};
    return index >= 0 && index < SMapObjectCounts::COUNT ? NAMES[index] : "";
}

std::string FormatMapObjectLine(const SMapObjectCounts& counts)
{
    int32_t values[SMapObjectCounts::COUNT];
    counts.GetValues(values);
    std::string line = "map objects:";
    for (int32_t i = 0; i < SMapObjectCounts::COUNT; ++i) {
        // The first entry follows the colon after a space, the later ones after a comma: "map
        // objects: improvements 3, forests 12".
        line += (i == 0 ? " " : ", ") + std::string(GetMapObjectKindName(i)) + " " + std::to_string(values[i]);
    }
    return line;
}

SStartObjectCounts CountStartObjects(const CWorld& world)
{
    SStartObjectCounts counts;
    counts.cities = world.GetNumCities();
    counts.units = world.GetNumUnits();
    for (const CPlayer* player : world.Players) {
        // The comparison adds 1 or 0, and an empty player slot adds 0.
        counts.minorFactions += player != nullptr && player->GetControllerKind() == CPlayer::CONTROLLER_MINOR_FACTION;
    }
    return counts;
}

std::string FormatStartObjectLine(const SStartObjectCounts& counts)
{
    return "start objects: cities " + std::to_string(counts.cities) + ", units " + std::to_string(counts.units) +
           ", minor factions " + std::to_string(counts.minorFactions);
}
