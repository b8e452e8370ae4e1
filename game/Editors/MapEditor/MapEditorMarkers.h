#pragma once

#include <cstdint>
#include <string>

// The elements of the map editor's placed-item lists: what a map made in the
// editor carries for a game started on it (spawns, starts, random huts and
// resources, blocked and escape tiles and the rest), each list shown by one
// marker graphic of the view.

// A spawn, random goodie hut, wildlands placement, minor faction or tile
// modifier.
struct SMapEditorMarkerRecord
{
    // Filled only for spawns taken from a map stamp; never saved.
    std::string objectName;
    // The placed definition's internal name, or "RandomNPC", "RandomQuest",
    // "RandomCreature", "RandomMinorFaction"; wildlands: the wildlands type.
    std::string name;
    int32_t column = -1;
    int32_t row = -1;
    // Spawn time (0 at the game's start, 1 when a level is reached); a tile
    // modifier's number 0..7.
    int32_t value1 = 0;
    // The rating override; -1 for none.
    int32_t value2 = -1;
    // -1 the computer player decides, 0 none, 1..20 tiles.
    int32_t wanderRadius = -1;
    int32_t owner = -1;
    int32_t count = 1;
    int32_t level = 1;
    // Creature spawns: the battle identifier.
    std::string extraText;
    // Wildlands: the rotation index.
    int32_t value3 = -1;
};

// A random start, random resource or escape tile; the player starts (-1 for
// an empty slot).
struct SMapEditorTilePoint
{
    float x = -1.0f;
    float y = -1.0f;
};

// A blocked tile (flag: its value) or a tactical start (flag set: the
// attacker's, clear: the defender's).
struct SMapEditorTileTriple
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t flag = 0;
};

// The record a new marker starts as.
void InitMarkerRecord(SMapEditorMarkerRecord& record);
