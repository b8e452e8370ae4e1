#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWorld;

// What autoplay prints of the world after a turn: the counts of living
// players, cities and units, and a digest of the state that later turns
// depend on (every player's history log, stored resources, research of the
// turn and technologies with the research queue, every city's saved state
// and every tile's owner among them), so two runs can be compared line by line without the
// milliseconds.
struct STurnReport
{
    int32_t turn = 0;
    int32_t players = 0;
    int32_t cities = 0;
    int32_t units = 0;
    // World-map tiles owned, one entry per player slot in index order up to
    // the last slot in use.
    std::vector<int32_t> tilesOwned;
    // Enemy units each player sees inside its territory, the same slots.
    std::vector<int32_t> threats;
    uint32_t digest = 0;
    // The digest of each part of the state alone, in the order the whole
    // digest takes them: "world", "player N" per player, "cities", "units",
    // "territory", "map objects".
    struct SPart
    {
        std::string name;
        uint32_t digest = 0;
    };
    std::vector<SPart> parts;
};

STurnReport MakeTurnReport(const CWorld& world);

// "turn 4: 12 ms, players 3, cities 3, units 6, tiles 25/0/9, threats 0/1/0,
// state 1a2b3c4d".
std::string FormatTurnLine(const STurnReport& report, uint32_t milliseconds);
