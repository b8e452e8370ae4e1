#pragma once

#include <cstdint>
#include <string>

class CWorld;

// How many objects of each passive kind stand on the world map, destroyed
// ones left out: what autoplay prints after the world is initialised and at
// the end, and adds to every turn's state digest.
struct SMapObjectCounts
{
    int32_t improvements = 0;
    int32_t forests = 0;
    int32_t swamps = 0;
    int32_t mountains = 0;
    int32_t riverPieces = 0;
    int32_t huts = 0;
    int32_t lairs = 0;
    int32_t dungeons = 0;
    int32_t questLocations = 0;
    int32_t shards = 0;
    int32_t hoards = 0;
    int32_t props = 0;
    int32_t wildlandsAreas = 0;
    int32_t wildlandsTiles = 0;
    int32_t roads = 0;

    // The counts in the order of the printed line.
    static constexpr int32_t COUNT = 15;
    void GetValues(int32_t (&values)[COUNT]) const;
};

SMapObjectCounts CountMapObjects(const CWorld& world);

// The printed name of the count at that index of GetValues; "" outside.
const char* GetMapObjectKindName(int32_t index);

// "map objects: improvements 2, forests 3, ..., roads 0".
std::string FormatMapObjectLine(const SMapObjectCounts& counts);

// What a map names for the start of the game beside its map objects:
// cities, units and the minor-faction players.
struct SStartObjectCounts
{
    int32_t cities = 0;
    int32_t units = 0;
    int32_t minorFactions = 0;
};

SStartObjectCounts CountStartObjects(const CWorld& world);

// "start objects: cities 1, units 9, minor factions 1".
std::string FormatStartObjectLine(const SStartObjectCounts& counts);
