#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CPlayer;

// What a campaign carries of its local player into the next chapter
// (CWorld::SaveCampaignProgression writes it), read off a live player for
// the developer programs' reports and the tests: its stored resources, its
// sovereign, the champions beside it, and the technologies and spells it
// knows. Cities and the other units stay with the chapter that ends.
struct SCarriedChampion
{
    std::string typeName;   // the unit type's internal name
    std::string name;
    int32_t level = 1;
};

struct SCarriedPlayer
{
    std::vector<std::pair<std::string, float>> resources;   // stored ones, by resource name, in stock order
    std::string sovereignTypeName;                          // empty without a sovereign
    int32_t sovereignLevel = 0;
    int32_t sovereignExperience = 0;
    std::vector<SCarriedChampion> champions;                // living, the sovereign excepted, in list order
    int32_t technologies = 0;                               // technologies learned
    std::vector<std::string> spells;                        // in the order learned
};

SCarriedPlayer DescribeCarriedPlayer(const CPlayer& player);

// "resources: Gold 120.0, Mana 20.0", "sovereign: Sovereign_Brightwater
// level 2, experience 40", "champions: 1: Champion_Ysolde 'Ysolde' level 3",
// "research: 4 technologies, 2 spells": the record in four lines.
std::vector<std::string> FormatCarriedPlayer(const SCarriedPlayer& carried);
