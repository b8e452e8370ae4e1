#pragma once

#include <cstdint>
#include <string>

// What the map objects ask of the quests: quest locations and goodie huts
// start, offer and finish quests. Quests are their own subsystem, not part
// of the build yet; until it installs an answer, no quest exists, none is
// drawn and nothing is started.
//
// Threads: the game thread; install before and uninstall after callers.
class IWorldQuests
{
public:
    virtual ~IWorldQuests() = default;
    // 1 and the quest's own level when a quest of that name exists.
    virtual int32_t FindQuest(const std::string& name, int32_t& level) const;
    // A quest drawn at random for the level; empty when none.
    virtual std::string DrawRandomQuest(int32_t level) const;
    // 1 and the quest's "SpawnRating" when a quest of that name exists.
    virtual int32_t GetQuestSpawnRating(const std::string& name, int32_t& spawnRating) const;
};

// Borrowed; null puts the default back. Never null.
void SetWorldQuests(IWorldQuests* quests);
IWorldQuests& GetWorldQuests();
