/*
 * Turns map stamp style indexes and usage bit numbers into names, and a style name back into its
 * index. Style lookups in both directions go through the table in CMapTypeStyleData, while usage
 * names come from the local table.
 */
#include "game/Map/MapStampNames.h"

#include "game/Map/MapStamp.h"
#include "game/Map/MapTypeStyleData.h"

#include <cstring>

namespace
{
// The position is the bit number: entry 0 names bit 0, entry 20 bit 20. Keep the order in step
// with the bits; an entry left out at the end would still compile and read as null.
const char* const MAP_STAMP_USAGE_NAMES[CMapStamp::USAGE_BIT_COUNT] = {
    "Usage_Placement_Any_Terrain",
    "Usage_Placement_Water",
    "Usage_Placement_Land",
    "Usage_Placement_Mountain",
    "Usage_Placement_Forest",
    "Usage_Placement_Beach",
    "Usage_Placement_Cliff",
    "Usage_Placement_Coastal",
    "Usage_Placement_Chasm",
    "Usage_Placement_ChasmEdge",
    "Usage_Placement_Check_Placement_Tile_Only",
    "Usage_Placement_Center_In_Splat",
    "Usage_Placement_Edge_Of_Splat",
    "Usage_Placement_Multiple_Terrain_Categories",
    "Usage_Placement_Check_Terrain_Super_Category",
    "Usage_Placement_Replace_Splat",
    "Usage_Tiny",
    "Usage_Small",
    "Usage_Medium",
    "Usage_Large",
    "Usage_StartingPoint",
};
} // namespace

int32_t GetNumStampStyles()
{
    return CMapStamp::STYLE_COUNT;
}

const char* GetStampStyleName(int32_t style)
{
    // The map styles weigh the same nine names: one table serves both.
    return CMapTypeStyleData::GetStampStyleName(style);
}

int32_t GetStampStyleIndex(const char* name)
{
    if (name == nullptr) {
        return -1;
    }
    // strcmp needs a real string, so the style table must have a name for each index below
    // STYLE_COUNT.
    for (int32_t style = 0; style < CMapStamp::STYLE_COUNT; ++style) {
        if (std::strcmp(GetStampStyleName(style), name) == 0) {
            return style;
        }
    }
    return -1;
}

const char* GetStampUsageName(int32_t bit)
{
    return bit >= 0 && bit < CMapStamp::USAGE_BIT_COUNT ? MAP_STAMP_USAGE_NAMES[bit] : nullptr;
}
