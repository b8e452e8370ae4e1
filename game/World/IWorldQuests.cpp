/*
 * Serves quest questions through a pointer that is never null: it starts at a static default and
 * returns there when null is installed.
 */
#include "game/World/IWorldQuests.h"

namespace
{
IWorldQuests g_DefaultWorldQuests;
IWorldQuests* g_WorldQuests = &g_DefaultWorldQuests;
} // namespace

int32_t IWorldQuests::FindQuest(const std::string&, int32_t&) const
{
    // The level stays as the caller passed it.
    return 0;
}

std::string IWorldQuests::DrawRandomQuest(int32_t) const
{
    return std::string();
}

int32_t IWorldQuests::GetQuestSpawnRating(const std::string&, int32_t&) const
{
    return 0;
}

void SetWorldQuests(IWorldQuests* quests)
{
    g_WorldQuests = quests != nullptr ? quests : &g_DefaultWorldQuests;
}

IWorldQuests& GetWorldQuests()
{
    return *g_WorldQuests;
}
