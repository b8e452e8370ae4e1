#pragma once

#include <string>
#include <vector>

class CCity;
class CImprovement;
class CResourceType;

// One labelled contribution to a city's per-turn amount of a resource, as
// the resource screens show it. key is the "LoreBookWnd" string-table key
// the label was made from ("" for a label that is a name).
struct SCityResourceLine
{
    std::string label;
    std::string icon;
    std::string key;
    float value = 0.0f;           // an amount on the positive side
    float positiveShare = 0.0f;   // a fraction of the positive base
    float negativeValue = 0.0f;   // an amount on the negative side
    float negativeShare = 0.0f;   // a fraction of the negative base
    float factor = 1.0f;          // a multiplier of the boosted positive side
    float factor2 = 1.0f;         // a replacing multiplier
};

// The city's per-turn amount of the resource, and, with a list, one line
// appended per contribution (the amount does not depend on the list). A
// candidate improvement not built yet is counted in place of the city's
// improvement that upgrades into its type. 0 for a null city or type.
float CalcCityResourceBreakdown(const CCity* city, const CResourceType* resourceType,
                                std::vector<SCityResourceLine>* lines, const CImprovement* candidate);
