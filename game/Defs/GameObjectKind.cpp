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
