#include "game/Defs/FactionConfig.h"

#include "game/Defs/MaterialSlots.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <cstdlib>
#include <string>

namespace
{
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

} // namespace

bool CFactionConfig::GetRandomColor(float rgba[4], int32_t slot) const
{
    if (GetMaterialSlotName(slot) == nullptr) {
        return false;
    }
    const std::string tag = std::string("RandomColor_") + GetMaterialSlotName(slot);
    std::vector<const std::string*> entries;
    for (const auto& pair : m_KeptFields) {
        if (platform::EqualsNoCase(pair.first, tag) && !pair.second.empty()) {
            entries.push_back(&pair.second);
        }
    }
    if (!entries.empty()) {
        ParseMaterialColorText(entries[size_t(platform::CrtRand()) % entries.size()]->c_str(), rgba);
        return true;
    }
    const char* defaultTag = FactionDefaultColorTag(slot);
    const char* text = defaultTag != nullptr ? FindKeptField(defaultTag) : nullptr;
    if (text == nullptr || text[0] == '\0') {
        return false;
    }
    ParseMaterialColorText(text, rgba);
    return true;
}
