#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CGoodieHut;
class CSaveArchive;
class CWorld;

// The saved world's sections that hold one kind of map objects each
// (wildlands, goodie huts, quest locations, dungeons, shards, resource
// hoards, river pieces, dynasty members, roads). Each kind writes and reads
// its own section beside its world operations.
//
// Loading reads a section twice. The check pass (apply false) reads it
// whole and tests it without changing the world; it leaves the archive
// past the section and answers 0, with an "ERROR: " line and the archive's
// error set, for a damaged or hostile section. Once the whole stream has
// proved sound, the apply pass (apply true) reads the section again from its
// start and makes the objects; a record that cannot be made there is
// skipped with a "WARNING: " line.
//
// Threads: the game thread, under the world's save lock.
using WorldSectionSaver = int (*)(const CWorld& world, CSaveArchive* archive);
using WorldSectionLoader = int (*)(CWorld& world, CSaveArchive* archive, bool apply);

struct SWorldObjectSection
{
    const char* name;   // for log lines: "goodie hut"
    WorldSectionSaver save;
    WorldSectionLoader load;
};

// B6..B11, before the world props.
const SWorldObjectSection* GetSectionsBeforeProps(size_t& count);
// B13, B14, after the world props.
const SWorldObjectSection* GetSectionsAfterProps(size_t& count);
// B16, after the players.
const SWorldObjectSection& GetRoadSection();

// Stream versions at which the world's own part of the stream changed;
// the writer honours them too, so a stream of an older version can be
// written for tests and tools.
constexpr int32_t SAVE_VERSION_CAMPAIGN_BOOK = 156;        // B3's open-book flag
constexpr int32_t SAVE_VERSION_EIGHTEEN_COUNTERS = 164;    // B18's last counter
constexpr int32_t SAVE_VERSION_TIME_IN_GAME = 215;         // B5's three time values
constexpr int32_t SAVED_WORLD_COUNTER_COUNT = 18;

// Where each section of the last stream CWorld::SaveGame wrote starts, in
// order, named as the loader's refusal lines name them ("goodie hut",
// "player"); the last entry, "end", is the stream's end. For tests and
// tools that look at a stream's layout; read it after the save returned,
// on the thread that saved.
struct SSavedSectionStart
{
    const char* name;
    size_t offset;
};
const std::vector<SSavedSectionStart>& GetLastSavedSectionStarts();

// A section this build holds no objects for: save writes a count of 0;
// load refuses any other count.
int SaveEmptyWorldSection(CSaveArchive* archive);
int LoadEmptyWorldSection(CSaveArchive* archive, const char* name);

int SaveWildlandsSection(const CWorld& world, CSaveArchive* archive);          // WorldSaveWildlands.cpp
int LoadWildlandsSection(CWorld& world, CSaveArchive* archive, bool apply);
int SaveGoodieHutSection(const CWorld& world, CSaveArchive* archive);          // WorldSaveGoodieHuts.cpp
int LoadGoodieHutSection(CWorld& world, CSaveArchive* archive, bool apply);
int SaveDungeonSection(const CWorld& world, CSaveArchive* archive);
int LoadDungeonSection(CWorld& world, CSaveArchive* archive, bool apply);
// One goodie hut's world record (name, type name, tile, id, then the hut's
// own record), also the payload of "Event_SpawnGoodieHut". Loading with
// apply false reads it whole and makes nothing; with apply true it makes the
// hut (a type no longer known is read past with a "WARNING: ") and hands it
// to out with a reference. 0 (the archive's error set) for a damaged record.
int SaveGoodieHutRecord(CSaveArchive* archive, CGoodieHut* hut);
int LoadGoodieHutRecord(CWorld& world, CSaveArchive* archive, bool apply, CGoodieHut** out);
int SaveQuestLocationSection(const CWorld& world, CSaveArchive* archive);      // WorldSaveQuestLocations.cpp
int LoadQuestLocationSection(CWorld& world, CSaveArchive* archive, bool apply);
int SaveRoadSection(const CWorld& world, CSaveArchive* archive);               // WorldSaveRoads.cpp
int LoadRoadSection(CWorld& world, CSaveArchive* archive, bool apply);
int SaveShardSection(const CWorld& world, CSaveArchive* archive);              // WorldSaveHoards.cpp
int LoadShardSection(CWorld& world, CSaveArchive* archive, bool apply);
int SaveResourceHoardSection(const CWorld& world, CSaveArchive* archive);
int LoadResourceHoardSection(CWorld& world, CSaveArchive* archive, bool apply);
int SaveDynastySection(const CWorld& world, CSaveArchive* archive);          // WorldDynasty.cpp
int LoadDynastySection(CWorld& world, CSaveArchive* archive, bool apply);
int SaveRiverSection(const CWorld& world, CSaveArchive* archive);              // WorldSaveRivers.cpp
int LoadRiverSection(CWorld& world, CSaveArchive* archive, bool apply);

// The saved game's version from which the world map's forests and swamps
// are saved (after the lists' order, ending the stream); an older game makes them again
// from the terrain.
constexpr int32_t WORLD_FOREST_SAVE_VERSION = 241;
// The apply pass puts the saved forests and swamps in place of those the
// terrain made while the loaded world was set up.
int SaveForestSection(const CWorld& world, CSaveArchive* archive);             // WorldSaveForests.cpp
int LoadForestSection(CWorld& world, CSaveArchive* archive, bool apply);
