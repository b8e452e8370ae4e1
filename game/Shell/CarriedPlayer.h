#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CPlayer;
class CWorld;

// What a campaign carries of the human player from one scenario into the
// next: its stored resources (those a turn does not reset), its units (the sovereign excepted: every
// scenario makes its own) and its cities, recorded when a scenario is won
// and applied to the local player of the next scenario's new world.
struct SCarriedUnit
{
    std::string typeName;   // the unit type's internal name
    std::string name;
    int32_t level = 1;
};

struct SCarriedCity
{
    std::string name;
    std::string hubTypeName;
    int32_t population = 0;
};

struct SCarriedPlayer
{
    std::vector<std::pair<std::string, float>> resources;   // by resource name, in stock order
    std::vector<SCarriedUnit> units;                        // in the player's unit order
    std::vector<SCarriedCity> cities;                       // in the player's city order
};

// The player's living units, cities and stored resources.
SCarriedPlayer RecordCarriedPlayer(const CPlayer& player);

// Gives the player the carried resources (the amounts replace the stock),
// makes the carried units on free land beside its start tile and founds the
// carried cities on the nearest free sites around it. A unit of a type
// this game does not know, or a city with no site left, is skipped with a
// "WARNING: " line. The number of units and cities made.
int32_t ApplyCarriedPlayer(CWorld& world, CPlayer& player, const SCarriedPlayer& carried);

// "resources: Gold 120.0, Mana 20.0", "units: 3: Unit_Spearman 'Ward' level
// 2, ...", "cities: 1: Hollowmere (CityHub, population 3)": the record in
// three lines.
std::vector<std::string> FormatCarriedPlayer(const SCarriedPlayer& carried);
