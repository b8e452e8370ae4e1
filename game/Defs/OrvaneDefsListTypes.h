#pragma once

#include "game/Defs/DefValueTypes.h"

#include <cstdint>
#include <string>

// The entries of the plain lists of the global constants record.

// How a rarity is shown: its name (the rarity tag of items) and colour.
struct SRarityDisplay
{
    std::string name;
    SDefColor color;

    bool operator==(const SRarityDisplay& other) const = default;
};

// A threat level: the lowest value it covers, its name and colour.
struct SThreatLevel
{
    int32_t threshold = 0;
    std::string name;
    SDefColor color;

    bool operator==(const SThreatLevel& other) const = default;
};

// How the mini-map draws a terrain category or a terrain type: one of the
// two names is set; a colour (0..255 by convention) or a texture.
struct SMiniMapTerrainAppearance
{
    std::string categoryName;
    std::string typeName;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    std::string textureName;

    bool operator==(const SMiniMapTerrainAppearance& other) const = default;
};

// How often a random event happens; a name may appear twice.
struct SRandomEventFrequency
{
    std::string name;
    int32_t frequency = 0;

    bool operator==(const SRandomEventFrequency& other) const = default;
};
