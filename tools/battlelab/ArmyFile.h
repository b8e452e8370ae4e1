#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CUnit;
class CWorld;

// One side of a test battle as an army file describes it (the format is
// documented at the top of data/Data/Armies/*.xml).
struct SArmyFileUnit
{
    std::string type;
    int32_t level = 1;
    std::vector<std::string> items;
    std::vector<std::string> spells;   // learned on top of what its type grants
};

struct SArmyFile
{
    std::string name;
    int32_t owner = 0;
    int32_t x = 0;
    int32_t y = 0;
    std::vector<SArmyFileUnit> units;
};

// false (with an "ERROR: " line) for a missing or broken file, a missing
// owner or tile, or an army without units.
bool ReadArmyFile(const std::string& path, SArmyFile& army);

// The army's units made in the world for their owner on the army's tile,
// with their levels, extra items and learned spells, the first leading the
// others; they are appended to units with a reference each, the leader
// first. false (with an "ERROR: " line) for an unknown unit type, item or
// spell or an owner that is no player, all checked before any unit is
// made, or for a unit that cannot be made there or join the army.
bool PlaceArmy(CWorld& world, const SArmyFile& army, std::vector<CUnit*>& units);
