#pragma once

#include "engine/Core/Vector3.h"
#include "game/Map/SubTileData.h"

#include <array>
#include <cstdint>
#include <string>

class CImprovementType;
class CSaveArchive;

// Only a type named exactly "Harbor" is a harbour: it faces the water.
bool IsHarborType(const CImprovementType* type);

// A request to build one improvement: whose, of which type, where and how.
// Cities queue it, a player's building outside cities consumes it, the
// saved-game readers rebuild improvements from it and the build events carry
// it in its archive form. The type is held with one reference (null: no
// type). A value record: copies take their own reference on the type.
//
// Threads: whoever holds it.
class CImprovementBuildInfo
{
public:
    static constexpr int32_t TILE_SLOTS = 4;
    // A stored tile column or row of 0xFFFF reads as -1 (no tile).
    static constexpr uint32_t NO_TILE_HALF = 0xFFFFu;

    CImprovementBuildInfo() = default;
    // Adds a reference to the type (null: no type).
    CImprovementBuildInfo(int32_t owner, CImprovementType* type);
    // The registered type of that internal name (any case), for callers
    // that hold a name; an unknown or null name gives no type.
    CImprovementBuildInfo(int32_t owner, const char* typeName);
    CImprovementBuildInfo(const CImprovementBuildInfo& other);
    CImprovementBuildInfo& operator=(const CImprovementBuildInfo& other);
    ~CImprovementBuildInfo();

    // Borrowed; null without a type.
    CImprovementType* GetType() const { return m_Type; }
    // The type's internal name; null without a type.
    const char* GetTypeName() const;
    // Takes its own reference on the new type.
    void SetType(CImprovementType* type);
    void SetName(const char* name) { Name = name != nullptr ? name : ""; }

    // Packs the tile into Tiles[0] (x low, y high 16 bits), keeps the
    // sub-tile data and the direction and takes the tile's centre from the
    // world sector mapper (left as it was without one). A "Harbor" type
    // faces the water next to the tile (CWorld::GetHarborDirection); any
    // type takes its tile design's sub-tile data.
    void SetTile(int32_t x, int32_t y, SubTileData subTiles, int32_t direction);
    // Takes the tiles, the sub-tiles and the words from the design sub-tile
    // to the placement word of a city's placement record; a "Harbor" type
    // then faces the water of Tiles[0] again.
    void SetPlacement(const CImprovementBuildInfo& placement);
    // The halves of Tiles[0]; 0xFFFF reads as -1.
    int32_t GetTileX() const;
    int32_t GetTileY() const;
    // The quadrant mask of the request: the low byte of its sub-tile data.
    uint32_t GetQuarterMask() const { return SubTiles[0].m_Value & 0xFFu; }

    void SetFlag(int32_t founding) { Founding = founding; }

    // The owner's faction's "BuildingStyle"; null without a world, an owner
    // player, its faction, or a style the faction names.
    const char* GetOwnerBuildingStyle() const;

    // The archive form: owner, name, the type's internal name ("" without),
    // colour index, position and direction, the 4 tiles as column and row,
    // the 4 sub-tiles, then ten words (colour index, built, labour, founding,
    // completion word, object id, costs paid, replace, Facing, FlagWord).
    void Save(CSaveArchive* archive) const;
    // Reads that form over this record. 0, with the archive's error set and
    // an "ERROR: " line, for a tile or sub-tile count other than 4 or a
    // stream cut short; the record is then unchanged. A type name that no
    // type has leaves the request without a type (logged).
    int Load(CSaveArchive* archive);

    static uint32_t PackTile(int32_t x, int32_t y);

    int32_t Owner = -1;
    std::string Name;                 // empty: a default name at creation
    std::array<uint32_t, TILE_SLOTS> Tiles{};       // [0] is the improvement's tile
    std::array<SubTileData, TILE_SLOTS> SubTiles{}; // [0] the quarters it was placed with
    SubTileData DesignSubTiles;       // the quarters of the type's tile design
    SVector3 Position;                // world position of the tile's centre
    int32_t Direction = 0;            // facing; a harbour's direction of the water
    int32_t PlacementWord = 0;        // carried from a placement record only
    int32_t ColorIndex = 0;
    int32_t Built = 0;                // finished at once instead of started
    uint32_t LabourDone = 0;
    int32_t Founding = 0;             // placed while founding a city (the hub)
    int32_t CompletionWord = 0;       // handed to the construction-complete step
    int32_t ObjectID = -1;            // -1: the world's next improvement id
    int32_t CostsPaid = 0;            // construction costs are not deducted
    int32_t Replace = 0;              // an improvement on the tile is replaced
    int32_t Facing = -1;              // 0..7, or any other value for a random even facing
    int32_t FlagWord = 0;

private:
    // Direction from the world's water next to Tiles[0], for a "Harbor".
    void FaceHarborWater();

    CImprovementType* m_Type = nullptr;   // one reference
};
