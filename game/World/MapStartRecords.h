#pragma once

#include <cstdint>
#include <string>

// The objects a map, a map stamp or the random placement of a new world
// name for the start of the game. While the world is being built their
// owners do not exist yet, so they are written down here and turned into
// objects by the turn-zero set-up (WorldMapStart.cpp).

// A non-player character.
struct SMapStartNPC
{
    int32_t x = 0;
    int32_t y = 0;
    std::string unitTypeName;
    int32_t spawnOption = 0;
    int32_t desiredSpawnRating = -1;
    int32_t wanderRadius = -1;          // the character's move value
    int32_t owner = -1;                 // -1 or an empty slot: by allegiance
    int32_t level = 1;
    int32_t facing = -1;
};

// A group of creatures guarding a spot: spawnCount times the creature and
// its party, one army under the first unit made.
struct SMapStartCreature
{
    int32_t x = 0;
    int32_t y = 0;
    std::string unitTypeName;
    int32_t spawnOption = 0;
    int32_t desiredSpawnRating = -1;
    int32_t wanderRadius = -1;
    int32_t owner = -1;
    int32_t spawnCount = 1;
    int32_t level = 1;
    int32_t facing = -1;
    std::string unitLabel;              // stored in every unit made
};

// A tile an improvement covers; quarterMask is the sub-tile quarter mask.
struct SMapStartFootprint
{
    int32_t x = -1;
    int32_t y = -1;
    uint32_t subTileWord = 0;
    uint32_t quarterMask = 0;
};

// A city (cityName not empty) or an improvement; an improvement is placed
// by its first footprint entry.
struct SMapStartImprovement
{
    static constexpr int32_t MAX_FOOTPRINT = 4;

    int32_t x = 0;
    int32_t y = 0;
    std::string cityName;
    std::string typeName;
    int32_t facing = 9;                 // an improvement's harbour direction
    int32_t value1 = 0;
    int32_t value2 = -1;
    int32_t owner = -1;
    int32_t footprintCount = 0;         // 0..MAX_FOOTPRINT entries in use
    SMapStartFootprint footprint[MAX_FOOTPRINT];
};
