/*
 * Translates between kind numbers and their names through one table indexed by the kind, and
 * splits the kinds into two groups. IsTerrainFeatureKind alone decides the split: both collectors
 * walk the numbers upward and ask it, so a kind can land in the terrain list or the object list
 * but not in both.
 */
#include "game/Defs/GameObjectKind.h"

#include "platform/os/AsciiText.h"

namespace
{
// In the order of EGameObjectKind.
const char* const KIND_NAMES[GAME_OBJECT_KIND_COUNT] = {
    "Any",         "Generic",       "Unit",     "Improvement", "Mountain",      "Forest",
    "Hills",       "Swamp",         "Desert",   "GoodieHut",   "Dungeon",       "QuestLocation",
    "OrvaneShard", "ResourceHoard", "CityTile", "WorldProp",   "River",         "TacticalUnit",
    "Arctic",      "Chasm",         "WildlandsTile", "ChasmEdge",
};
}

int32_t GetGameObjectKindByName(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return GAME_OBJECT_KIND_NONE;
    }
    // The table index is the kind itself, so "unit" matches "Unit" at index 2 and gives 2.
    for (int32_t kind = 0; kind < GAME_OBJECT_KIND_COUNT; ++kind) {
        if (platform::EqualsNoCase(name, KIND_NAMES[kind])) {
            return kind;
        }
    }
    return GAME_OBJECT_KIND_NONE;
}

const char* GetGameObjectKindName(int32_t kind)
{
    if (kind < 0 || kind >= GAME_OBJECT_KIND_COUNT) {
        return nullptr;
    }
    return KIND_NAMES[kind];
}

// A kind added to the enum falls to the default, and so counts as an object kind, until it is
// listed here.
bool IsTerrainFeatureKind(int32_t kind)
{
    switch (kind) {
    case GAME_OBJECT_KIND_MOUNTAIN:
    case GAME_OBJECT_KIND_FOREST:
    case GAME_OBJECT_KIND_HILLS:
    case GAME_OBJECT_KIND_SWAMP:
    case GAME_OBJECT_KIND_DESERT:
    case GAME_OBJECT_KIND_WORLD_PROP:
    case GAME_OBJECT_KIND_RIVER:
    case GAME_OBJECT_KIND_ARCTIC:
    case GAME_OBJECT_KIND_CHASM:
    case GAME_OBJECT_KIND_CHASM_EDGE:
        return true;
    default:
        return false;
    }
}

int32_t CollectTerrainFeatureKinds(std::vector<int32_t>& kinds)
{
    for (int32_t kind = 0; kind < GAME_OBJECT_KIND_COUNT; ++kind) {
        if (IsTerrainFeatureKind(kind)) {
            kinds.push_back(kind);
        }
    }
    // Entries the caller already had are counted too: a list of 3 comes back as 13, since ten
    // kinds are terrain.
    return int32_t(kinds.size());
}

int32_t CollectObjectKinds(std::vector<int32_t>& kinds, bool full)
{
    // Of the 22 kinds, 12 are not terrain; without full, 10 are appended.
    for (int32_t kind = 0; kind < GAME_OBJECT_KIND_COUNT; ++kind) {
        if (IsTerrainFeatureKind(kind)) {
            continue;
        }
        // City and wildlands tiles belong to their city or area: only the
        // full list names them.
        if (!full && (kind == GAME_OBJECT_KIND_CITY_TILE || kind == GAME_OBJECT_KIND_WILDLANDS_TILE)) {
            continue;
        }
        kinds.push_back(kind);
    }
    return int32_t(kinds.size());
}
