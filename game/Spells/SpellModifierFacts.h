#pragma once

#include <cstdint>
#include <string>

class CDataDefObject;

// What the spell and ability-bonus definitions ask of one of their
// "GameModifier" children while they fix themselves up and answer their
// plain queries. The children are held as definitions of whatever class the
// registry makes for that tag; this reads them without knowing it.
//
// The reader understands the generic definition (fields kept as texts,
// the last one of a tag counting, as a later element sets the field again).
// A modifier of any other class reads as all defaults.
// TODO: read the game-modifier class directly once it is registered for the
// tag; the generic reading then goes.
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
