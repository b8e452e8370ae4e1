/*
 * Counts the records of a map image by kind and joins the counts into one line of text. Zero
 * counts are printed too, so the line has the same entries for every map.
 */
#include "MapRecords.h"

#include "game/Map/MapFileRecords.h"
#include "game/Map/MapSaver.h"

#include <cstdint>
#include <utility>
#include <vector>

std::string FormatMapRecordLine(const CMapSaver& image)
{
    int32_t byKind[MAP_OBJECT_NPC_CAMP + 1] = {};
    int32_t otherKinds = 0;
    for (const SMapFileObject& record : image.GetMapObjects()) {
        // A kind below 0 or past the last slot would index outside the array, so such records are
        // counted together as other objects. A kind within the range also needs its own entry in
        // the list below, or its records are counted but not printed.
        if (record.kind >= 0 && record.kind <= MAP_OBJECT_NPC_CAMP) {
            ++byKind[record.kind];
        } else {
            ++otherKinds;
        }
    }
    const std::vector<std::pair<const char*, size_t>> counts = {
        {"shards", size_t(byKind[MAP_OBJECT_SHARD])},
        {"dungeons", size_t(byKind[MAP_OBJECT_DUNGEON])},
        {"huts", size_t(byKind[MAP_OBJECT_GOODIE_HUT])},
        {"hoards", size_t(byKind[MAP_OBJECT_RESOURCE])},
        {"props", size_t(byKind[MAP_OBJECT_WORLD_PROP])},
        {"lairs", size_t(byKind[MAP_OBJECT_MONSTER_LAIR])},
        {"camps", size_t(byKind[MAP_OBJECT_NPC_CAMP])},
        {"other objects", size_t(otherKinds)},
        {"forests", image.GetForests().size()},
        {"swamps", image.GetSwampForests().size()},
        {"wildlands", image.GetWildlandsPlacements().size()},
        {"cities", image.GetCities().size()},
        {"improvements", image.GetImprovements().size()},
        {"NPCs", image.GetNPCSpawns().size()},
        {"quests", image.GetQuestSpawns().size()},
        {"creatures", image.GetCreatureSpawns().size()},
        {"random resources", image.GetRandomResources().size()},
        {"random huts", image.GetRandomGoodieHuts().size()},
        {"minor factions", image.GetMinorFactions().size()},
    };
    std::string line = "records:";
    for (size_t i = 0; i < counts.size(); ++i) {
        // The separator goes in front of the entry, which leaves no comma at the end: "records:
        // shards 1, dungeons 0".
        line += (i == 0 ? " " : ", ") + std::string(counts[i].first) + " " + std::to_string(counts[i].second);
    }
    return line;
}
