/*
 * Translates between relation level names and their numbers through one table, whose index is the
 * level.
 */
#include "game/Player/RelationLevels.h"

#include <string_view>

namespace
{
// The order is the numbering, so moving an entry changes what a level number means.
// "[RELATIONS_WAR]" loses its brackets, matches the third entry and gives level 2.
const char* const LEVEL_NAMES[RELATION_LEVEL_COUNT] = {
    "RELATIONS_UNKNOWN", "RELATIONS_PERMANENT_WAR", "RELATIONS_WAR",  "RELATIONS_HOSTILE",
    "RELATIONS_UNFRIENDLY", "RELATIONS_COOL",       "RELATIONS_NEUTRAL", "RELATIONS_WARM",
    "RELATIONS_FRIENDLY", "RELATIONS_CLOSE",         "RELATIONS_ALLY",  "RELATIONS_TEAM",
};
} // namespace

int32_t FindRelationLevelByName(const char* text, int32_t& level)
{
    if (text == nullptr || text[0] == '\0') {
        return 0;
    }
    std::string_view name(text);
    if (!name.empty() && name.front() == '[') {
        name.remove_prefix(1);
    }
    // Checked again for emptiness because a lone "[" leaves nothing, and back() needs at least one
    // character.
    if (!name.empty() && name.back() == ']') {
        name.remove_suffix(1);
    }
    for (int32_t i = 0; i < RELATION_LEVEL_COUNT; ++i) {
        if (name == LEVEL_NAMES[i]) {
            level = i;
            return 1;
        }
    }
    return 0;
}

const char* GetRelationLevelName(int32_t level)
{
    if (level < 0 || level >= RELATION_LEVEL_COUNT) {
        return nullptr;
    }
    return LEVEL_NAMES[level];
}
