#pragma once

#include <cstdint>
#include <string>

class CDataDefObject;

// What the spell and ability-bonus definitions ask of one of their
// "GameModifier" children while they fix themselves up and answer their
// plain queries. A child of any other class reads as all defaults.
struct SSpellModifierFacts
{
    std::string modType;
    std::string attribute;
    int32_t duration = 0;
    int32_t perTurn = 0;
    int32_t isForSpellResist = 0;
    int32_t applyIfSpellTargetKilled = 0;
    // Unit categories 1 to 4 ("unit" ModType), or a city modifier ("city",
    // "CityDefenseSummon").
    bool targetsUnitsOrCities = false;

    // A non-zero Duration or PerTurn set.
    bool Lasts() const { return duration != 0 || perTurn != 0; }
};

// Defaults for null.
SSpellModifierFacts ReadSpellModifierFacts(const CDataDefObject* modifier);
