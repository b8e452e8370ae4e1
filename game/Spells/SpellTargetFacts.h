#pragma once

// The tile facts the world answers for the world-map target checks of
// spells (CWorld's spell target facts), as plain values.

#include <cstdint>
#include <string>

// What a city on a target tile tells the city-target checks.
struct SSpellTargetCity
{
    int32_t owner = -1;
    // The owner player's active enchantments on this city.
    int32_t ownerEnchantmentsOnCity = 0;
    // The city's resource value "TileYieldEssence".
    float essence = 0.0f;
    // The city's harvest of the spell's "CityTargetResourcePrereq"; 0 when
    // the spell names none or no known resource.
    float prereqHarvest = 0.0f;
    // The resource's display name, for the refusal text.
    std::string prereqDisplayName;
    bool prereqKnown = false;
    // A modifier of this spell, or of its "PreventStackingWith" spell, is on
    // the city.
    bool carriesSpell = false;
    bool hasHostileEnchantment = false;
};

// An object standing on a tile, as the occupancy check sees it.
struct SSpellTileOccupant
{
    int32_t owner = -1;
    bool isUnit = false;
    bool isCity = false;     // city tiles are passed over
    // A mountain, goodie hut, dungeon, quest location or chasm.
    bool isObstacle = false;
};
