#pragma once

#include "engine/Core/Vector3.h"
#include "game/Map/SubTileData.h"

#include <cstdint>
#include <string>

// A request to build one improvement: whose, of which type, where and how.
// Cities queue it, the world's creation of improvements consumes it and the
// saved-game readers rebuild improvements from it. The type is named by its
// internal name (ImprovementTypeRegistry.h); an empty name requests no type.
// A value record, copied freely.
//
// Threads: whoever holds it.
class CImprovementBuildInfo
{
public:
    CImprovementBuildInfo() = default;
    // typeName null: no type.
    CImprovementBuildInfo(int32_t owner, const char* typeName);

    // Packs the tile (x low, y high 16 bits), keeps the sub-tile data and the
    // direction and takes the world position of the tile's centre from the
    // world sector mapper (left as it was without one).
    void SetTile(int32_t x, int32_t y, SubTileData subTiles, int32_t direction);
    int32_t GetTileX() const { return int32_t(Tile & 0xFFFFu); }
    int32_t GetTileY() const { return int32_t(Tile >> 16); }
    // The quadrant mask of the request: the low byte of its sub-tile data.
    uint32_t GetQuarterMask() const { return SubTiles.m_Value & 0xFFu; }

    int32_t Owner = -1;
    std::string Name;                 // empty: a default name at creation
    std::string TypeName;             // empty: no type
    uint32_t Tile = 0;                // x in the low, y in the high 16 bits
    SubTileData SubTiles;             // the quarters the request was placed with
    SubTileData DesignSubTiles;       // the quarters of the type's tile design
    SVector3 Position;                // world position of the tile's centre
    int32_t Direction = 0;            // facing; a harbour's direction of the water
    int32_t ColorIndex = 0;
    int32_t Built = 0;                // finished at once instead of started
    uint32_t LabourDone = 0;
    int32_t Founding = 0;             // placed while founding a city (the hub)
    int32_t CompletionWord = 0;       // handed to the construction-complete step
    int32_t ObjectID = -1;            // -1: the world's next improvement id
    int32_t CostsPaid = 0;            // construction costs are not deducted
    int32_t Replace = 0;
    int32_t Facing = -1;              // 0..7, or any other value for a random even facing
    int32_t FlagWord = 0;
};
