/*
 * Binds each kind of map object to its saver and loader in constant tables, which the getters hand
 * out as a borrowed pointer with an entry count. Saving and loading thus share one order. The
 * empty-section pair stands apart from the tables and keeps a bare count in the stream.
 */
#include "game/World/WorldSaveSections.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"

#include <cstdint>

namespace
{
// Row order matters: a section such as the wildlands one opens directly with its count and no tag,
// so a reader must meet the sections as they were written.
const SWorldObjectSection SECTIONS_BEFORE_PROPS[] = {
    {"wildlands", SaveWildlandsSection, LoadWildlandsSection},
    {"goodie hut", SaveGoodieHutSection, LoadGoodieHutSection},
    {"quest location", SaveQuestLocationSection, LoadQuestLocationSection},
    {"dungeon", SaveDungeonSection, LoadDungeonSection},
    {"shard", SaveShardSection, LoadShardSection},
    {"resource hoard", SaveResourceHoardSection, LoadResourceHoardSection},
};

const SWorldObjectSection SECTIONS_AFTER_PROPS[] = {
    {"river object", SaveRiverSection, LoadRiverSection},
    {"dynasty member", SaveDynastySection, LoadDynastySection},
};

const SWorldObjectSection ROAD_SECTION = {"road", SaveRoadSection, LoadRoadSection};
} // namespace

const SWorldObjectSection* GetSectionsBeforeProps(size_t& count)
{
    count = sizeof(SECTIONS_BEFORE_PROPS) / sizeof(SECTIONS_BEFORE_PROPS[0]);
    return SECTIONS_BEFORE_PROPS;
}

const SWorldObjectSection* GetSectionsAfterProps(size_t& count)
{
    count = sizeof(SECTIONS_AFTER_PROPS) / sizeof(SECTIONS_AFTER_PROPS[0]);
    return SECTIONS_AFTER_PROPS;
}

const SWorldObjectSection& GetRoadSection()
{
    return ROAD_SECTION;
}

int SaveEmptyWorldSection(CSaveArchive* archive)
{
    archive->WriteInt32(0);
    return 1;
}

int LoadEmptyWorldSection(CSaveArchive* archive, const char* name)
{
    const int32_t count = archive->ReadInt32();
    if (count != 0) {
        EchoDebugMessage("ERROR: CWorld::LoadGameWorld: saved game holds %d %s records this build cannot read",
                         count, name);
        archive->SetError("unreadable world section");
        return 0;
    }
    // A count of 0 is not enough: the archive's error decides whether the read itself succeeded.
    return archive->HasError() ? 0 : 1;
}
