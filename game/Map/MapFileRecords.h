#pragma once

#include <cstdint>
#include <string>

// The plain records of a map file image (CMapSaver), one per kind of map
// content. Members are in memory order; the order of the values in a map
// file's record text is the formatter's (MapFileFormat.h). Default member
// values are each record's starting value: what a value keeps when the file
// does not give it.

// One map tile. Also the filler when the tile list is sized.
struct SMapFileTile
{
    int32_t category = -1;             // terrain category, -1 none
    int32_t environment = -1;          // 0 barren, 1 dead, 2 grassland, -1 none
    int32_t terrainIndex = 0;          // key into the terrain name table
    int32_t secondTerrainIndex = -1;   // -1 none
    float height = 0.0f;               // in map units
    int32_t road = 0;                  // 1 when the tile carries a road

    // The height compared as a float, so runs split exactly where the writer
    // splits them.
    bool operator==(const SMapFileTile& other) const = default;
};

// A "TileData" element: one run of equal tiles in row order.
struct SMapFileTileRun
{
    int32_t count = 1;
    SMapFileTile tile;

    bool operator==(const SMapFileTileRun& other) const = default;
};

// A "TerrainTypeInfo" element: one entry of the terrain name table.
struct SMapFileTerrainName
{
    int32_t index = 0;
    std::string name;                  // terrain type internal name

    bool operator==(const SMapFileTerrainName& other) const = default;
};

// "ForestData" and "SwampForestData".
struct SMapFileForest
{
    int32_t x = 0;
    int32_t y = 0;
    std::string objectName;
    std::string forestTypeName;
    int32_t value = 0;
    float floatValue = 0.0f;           // a whole number once read from a file

    bool operator==(const SMapFileForest& other) const = default;
};

// "RiverTileData".
struct SMapFileRiverTile
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t riverId = -1;              // tiles with one id form one river
    int32_t sides[4] = {0, 0, 0, 0};   // side 0 first

    bool operator==(const SMapFileRiverTile& other) const = default;
};

// Map object kinds of "MapObjectData".
enum EMapFileObjectKind : int32_t
{
    MAP_OBJECT_SHARD = 0,
    MAP_OBJECT_DUNGEON = 1,
    MAP_OBJECT_GOODIE_HUT = 2,
    MAP_OBJECT_RESOURCE = 3,
    MAP_OBJECT_WORLD_PROP = 4,
    MAP_OBJECT_MONSTER_LAIR = 5,
    MAP_OBJECT_NPC_CAMP = 6
};

// "MapObjectData"; also a wildlands placement, whose object name is the
// wildlands type, type name "WildlandsTile" and owner the rotation in degrees.
struct SMapFileObject
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t kind = MAP_OBJECT_SHARD;
    std::string objectName;
    std::string typeName;
    int32_t owner = 9;                 // 9: not set
    int32_t value7 = 0;                // a flag
    int32_t level = -1;                // -1: the type's own level
    int32_t value9 = -1;
    int32_t value10 = 1;
    float floatValue = 1.0f;           // scale of a world prop
    int32_t value12 = 1;

    bool operator==(const SMapFileObject& other) const = default;
};

// One tile an improvement or city occupies.
struct SMapFileOccupiedTile
{
    int32_t x = -1;
    int32_t y = -1;
    uint32_t subTileData = 0;          // the value word of the tile's sub-tile data

    bool operator==(const SMapFileOccupiedTile& other) const = default;
};

// "Improvement": a city when the name is not empty.
struct SMapFileImprovement
{
    static constexpr int32_t MAX_TILES = 4;

    int32_t x = 0;
    int32_t y = 0;
    std::string name;
    std::string typeName;
    int32_t owner = 9;
    int32_t value1 = 0;
    int32_t value2 = -1;
    int32_t value3 = -1;
    int32_t tileCount = 0;             // 0..MAX_TILES slots in use
    SMapFileOccupiedTile tiles[MAX_TILES];

    bool operator==(const SMapFileImprovement& other) const = default;
};

// "NPCSpawn". The last value is never written to a file.
struct SMapFileNPCSpawn
{
    int32_t x = 0;
    int32_t y = 0;
    std::string name;
    int32_t flag = 0;
    int32_t spawnRating = -1;
    int32_t value6 = -1;
    int32_t value7 = -1;
    int32_t value8 = 1;
    int32_t value9 = -1;

    bool operator==(const SMapFileNPCSpawn& other) const = default;
};

// "QuestSpawn".
struct SMapFileQuestSpawn
{
    int32_t x = 0;
    int32_t y = 0;
    std::string questName;             // "RandomQuest" for a quest chosen at random
    int32_t flag = 0;
    int32_t level = -1;                // 1..5, -1: the quest's own level

    bool operator==(const SMapFileQuestSpawn& other) const = default;
};

// "CreatureSpawn". value10 is never written to a file.
struct SMapFileCreatureSpawn
{
    int32_t x = 0;
    int32_t y = 0;
    std::string name;
    int32_t flag = 0;
    int32_t spawnRating = -1;
    int32_t value6 = -1;
    int32_t value7 = -1;
    int32_t value8 = 1;
    int32_t value9 = 1;
    int32_t value10 = -1;
    std::string secondName;

    bool operator==(const SMapFileCreatureSpawn& other) const = default;
};

// "MinorFaction". The reader starts a record at (0, 0).
struct SMapFileMinorFaction
{
    int32_t x = -1;
    int32_t y = -1;
    std::string name;

    bool operator==(const SMapFileMinorFaction& other) const = default;
};

// "BlockedTile" (value: the block type) and "TileMod" (value: the modifier
// kind, 0..16).
struct SMapFileTileValue
{
    int32_t x = -1;
    int32_t y = -1;
    int32_t value = 0;

    bool operator==(const SMapFileTileValue& other) const = default;
};

// "StartLoc".
struct SMapFileStartLocation
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t player = 0;

    bool operator==(const SMapFileStartLocation& other) const = default;
};

// "RandStartLoc", "AttackerStart", "DefenderStart", "EscapeTile" and
// "RandomResource"; written as whole numbers (towards zero).
struct SMapFilePoint
{
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const SMapFilePoint& other) const = default;
};

// "RandomGoodieHut".
struct SMapFileGoodieHut
{
    int32_t x = -1;
    int32_t y = -1;
    int32_t value = 0;
    int32_t level = -1;

    bool operator==(const SMapFileGoodieHut& other) const = default;
};

// "TriggerTile": a tile that belongs to a trigger.
struct SMapFileTriggerTile
{
    int32_t x = -1;
    int32_t y = -1;
    int32_t triggerId = -1;
    int32_t value = -1;

    bool operator==(const SMapFileTriggerTile& other) const = default;
};
