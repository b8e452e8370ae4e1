#pragma once

#include <cstdint>
#include <vector>

// The kinds of game objects that creation parameters, map stamps and the
// world name in their data ("Unit", "GoodieHut", ...). The numbers index
// per-kind tables such as the ordering weights of creation parameters.
enum EGameObjectKind : int32_t
{
    GAME_OBJECT_KIND_NONE = -1,
    GAME_OBJECT_KIND_ANY = 0,
    GAME_OBJECT_KIND_GENERIC,
    GAME_OBJECT_KIND_UNIT,
    GAME_OBJECT_KIND_IMPROVEMENT,
    GAME_OBJECT_KIND_MOUNTAIN,
    GAME_OBJECT_KIND_FOREST,
    GAME_OBJECT_KIND_HILLS,
    GAME_OBJECT_KIND_SWAMP,
    GAME_OBJECT_KIND_DESERT,
    GAME_OBJECT_KIND_GOODIE_HUT,
    GAME_OBJECT_KIND_DUNGEON,
    GAME_OBJECT_KIND_QUEST_LOCATION,
    GAME_OBJECT_KIND_ORVANE_SHARD,
    GAME_OBJECT_KIND_RESOURCE_HOARD,
    GAME_OBJECT_KIND_CITY_TILE,
    GAME_OBJECT_KIND_WORLD_PROP,
    GAME_OBJECT_KIND_RIVER,
    GAME_OBJECT_KIND_TACTICAL_UNIT,
    GAME_OBJECT_KIND_ARCTIC,
    GAME_OBJECT_KIND_CHASM,
    GAME_OBJECT_KIND_WILDLANDS_TILE,
    GAME_OBJECT_KIND_CHASM_EDGE,
    GAME_OBJECT_KIND_COUNT
};

// The kind of a name ("Any" .. "ChasmEdge"), compared without regard to
// letter case as data files write them either way. GAME_OBJECT_KIND_NONE for
// a null, empty or unknown name.
int32_t GetGameObjectKindByName(const char* name);

// The name of a kind; null outside 0..GAME_OBJECT_KIND_COUNT - 1.
const char* GetGameObjectKindName(int32_t kind);

// The terrain features among the kinds: 4 to 8, 15, 16, 18, 19 and 21.
// false for every other number, those outside the table included.
bool IsTerrainFeatureKind(int32_t kind);

// The two fixed groupings that map generation, placement rules and the map
// editor list. Each appends to what kinds already holds, in increasing
// order, and answers the list's new size. The object kinds leave out the
// city and wildlands tiles (14, 20) unless full is set.
int32_t CollectTerrainFeatureKinds(std::vector<int32_t>& kinds);
int32_t CollectObjectKinds(std::vector<int32_t>& kinds, bool full);
