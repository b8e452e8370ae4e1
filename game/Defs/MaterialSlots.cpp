/*
 * Translates between material slot numbers and their names through one table indexed by slot minus
 * MATERIAL_SLOT_FIRST, and turns a colour text into four floats.
 */
#include "game/Defs/MaterialSlots.h"

#include <cstdlib>
#include <cstring>

namespace
{
constexpr const char* MATERIAL_SLOT_NAMES[] = {
    "Skin", "Hair", "Clothing1", "Clothing2", "Metal", "Primary", "Secondary", "Roof", "TerrainBlend",
    "TerrainOnly", "Trans", "ScrollTransMask", "Eyes", "Crest",
};
// Ties the table to the slot range, 14 - 1 + 1 = 14 names, so a changed range without matching
// names fails to build instead of indexing past the table.
static_assert(sizeof(MATERIAL_SLOT_NAMES) / sizeof(MATERIAL_SLOT_NAMES[0]) ==
              size_t(MATERIAL_SLOT_LAST - MATERIAL_SLOT_FIRST + 1));
} // namespace

const char* GetMaterialSlotName(int32_t slot)
{
    if (slot < MATERIAL_SLOT_FIRST || slot > MATERIAL_SLOT_LAST) {
        return nullptr;
    }
    return MATERIAL_SLOT_NAMES[slot - MATERIAL_SLOT_FIRST];
}

int32_t FindMaterialSlotByName(const char* name)
{
    if (name == nullptr) {
        return -1;
    }
    for (int32_t slot = MATERIAL_SLOT_FIRST; slot <= MATERIAL_SLOT_LAST; ++slot) {
        if (std::strcmp(name, MATERIAL_SLOT_NAMES[slot - MATERIAL_SLOT_FIRST]) == 0) {
            return slot;
        }
    }
    return -1;
}

void ParseMaterialColorText(const char* text, float rgba[4])
{
    const char* cursor = text != nullptr ? text : "";
    for (int32_t channel = 0; channel < 3; ++channel) {
        while (*cursor == ',' || *cursor == ' ') {
            ++cursor;
        }
        char* end = nullptr;
        // Where no number starts, strtol gives 0 and leaves end at cursor, so the later channels
        // stop at the same place and get 0 too. "255, 300" gives 1.0, 44/255 and 0.
        rgba[channel] = float(std::strtol(cursor, &end, 10) & 0xFF) / 255.0f;
        cursor = end;
    }
    rgba[3] = 1.0f;
}
