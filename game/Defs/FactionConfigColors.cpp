#include "game/Defs/FactionConfig.h"

#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <cstdlib>
#include <string>

namespace
{
// Material slots 1..14, as the "RandomColor_" tags name them.
constexpr const char* FACTION_COLOR_SLOT_NAMES[] = {
    "Skin", "Hair", "Clothing1", "Clothing2", "Metal", "Primary", "Secondary", "Roof",
    "TerrainBlend", "TerrainOnly", "Trans", "ScrollTransMask", "Eyes", "Crest",
};

// The faction's own colour of a slot, where it has a field for it.
const char* FactionDefaultColorTag(int32_t slot)
{
    switch (slot) {
    case 1:
        return "UnitSkinColor";
    case 2:
        return "UnitHairColor";
    case 3:
        return "UnitClothing1Color";
    case 4:
        return "UnitClothing2Color";
    case 5:
        return "UnitMetalColor";
    case 6:
        return "BuildingPrimaryColor";
    case 7:
        return "BuildingSecondaryColor";
    case 8:
        return "BuildingRoofColor";
    default:
        return nullptr;
    }
}

void ParseFactionColorText(const char* text, float rgba[4])
{
    const char* cursor = text;
    for (int32_t channel = 0; channel < 3; ++channel) {
        while (*cursor == ',' || *cursor == ' ') {
            ++cursor;
        }
        char* end = nullptr;
        rgba[channel] = float(std::strtol(cursor, &end, 10) & 0xFF) / 255.0f;
        cursor = end;
    }
    rgba[3] = 1.0f;
}
} // namespace

bool CFactionConfig::GetRandomColor(float rgba[4], int32_t slot) const
{
    if (slot < 1 || slot > int32_t(std::size(FACTION_COLOR_SLOT_NAMES))) {
        return false;
    }
    const std::string tag = std::string("RandomColor_") + FACTION_COLOR_SLOT_NAMES[slot - 1];
    std::vector<const std::string*> entries;
    for (const auto& pair : m_KeptFields) {
        if (platform::EqualsNoCase(pair.first, tag) && !pair.second.empty()) {
            entries.push_back(&pair.second);
        }
    }
    if (!entries.empty()) {
        ParseFactionColorText(entries[size_t(platform::CrtRand()) % entries.size()]->c_str(), rgba);
        return true;
    }
    const char* defaultTag = FactionDefaultColorTag(slot);
    const char* text = defaultTag != nullptr ? FindKeptField(defaultTag) : nullptr;
    if (text == nullptr || text[0] == '\0') {
        return false;
    }
    ParseFactionColorText(text, rgba);
    return true;
}
