// Which road pieces a map tile gets: the main piece by the pattern of its
// neighbours' roads, build pieces towards neighbours of a higher level, and
// corner pieces where a diagonal road crosses one of its corners.
#include "game/SceneNodes/RoadGraphic.h"

#include "game/Defs/RoadLevelDef.h"
#include "game/Map/MapData.h"

#include <algorithm>

namespace
{
// The eight neighbours in selection order, x growing east, y north.
enum ERoadDirection
{
    ROAD_S = 0,
    ROAD_SW,
    ROAD_W,
    ROAD_NW,
    ROAD_N,
    ROAD_NE,
    ROAD_E,
    ROAD_SE,
    ROAD_DIRECTION_COUNT
};

// One neighbour of a tile: its offset, the kind laid towards a road of a higher level there, and
// the kind used as a stub when no pattern fits.
struct SRoadDirection
{
    int32_t dx;
    int32_t dy;
    int32_t buildPiece;
    int32_t roundPiece;
};

// The rows stand in the enum's order, because flags, mask bits and this table are all indexed by
// the same direction number.
const SRoadDirection ROAD_DIRECTIONS[ROAD_DIRECTION_COUNT] = {
    {0, -1, 4, 28}, {-1, -1, 6, 29}, {-1, 0, 7, 30}, {-1, 1, 3, 31},
    {0, 1, 1, 32},  {1, 1, 2, 33},   {1, 0, 0, 34},  {1, -1, 5, 35},
};

// One bit a direction, so a set of neighbours is one number: south (bit 0) and north (bit 4) give
// 1 + 16 = 17.
constexpr uint32_t RoadBit(int32_t direction)
{
    return 1u << uint32_t(direction);
}

// A neighbour pattern and the piece it gets; variants > 1 draws one of that
// many pieces from the first.
struct SRoadPattern
{
    // Compared for equality with the tile's whole set, never as a subset, so a row must name every
    // neighbour that is left after the drops.
    uint32_t mask;
    int32_t piece;
    int32_t variants;
};

// First match wins. The pairs and triples the diagonal drops can leave.
const SRoadPattern ROAD_PATTERNS[] = {
    // one neighbour
    {RoadBit(ROAD_S), RoadPiece::STRAIGHT_N_S, 5},
    {RoadBit(ROAD_N), RoadPiece::STRAIGHT_N_S, 5},
    {RoadBit(ROAD_SW), RoadPiece::STRAIGHT_SW_NE, 1},
    {RoadBit(ROAD_NE), RoadPiece::STRAIGHT_SW_NE, 1},
    {RoadBit(ROAD_W), RoadPiece::STRAIGHT_W_E, 5},
    {RoadBit(ROAD_E), RoadPiece::STRAIGHT_W_E, 5},
    {RoadBit(ROAD_NW), RoadPiece::STRAIGHT_NW_SE, 1},
    {RoadBit(ROAD_SE), RoadPiece::STRAIGHT_NW_SE, 1},
    // two
    {RoadBit(ROAD_SW) | RoadBit(ROAD_E), 50, 1},
    {RoadBit(ROAD_W) | RoadBit(ROAD_NE), 61, 1},
    {RoadBit(ROAD_N) | RoadBit(ROAD_SE), 52, 1},
    {RoadBit(ROAD_S) | RoadBit(ROAD_NW), 56, 1},
    {RoadBit(ROAD_NW) | RoadBit(ROAD_E), 55, 1},
    {RoadBit(ROAD_W) | RoadBit(ROAD_SE), 64, 1},
    {RoadBit(ROAD_SW) | RoadBit(ROAD_N), 60, 1},
    {RoadBit(ROAD_NE) | RoadBit(ROAD_S), 51, 1},
    {RoadBit(ROAD_N) | RoadBit(ROAD_E), 48, 2},
    {RoadBit(ROAD_W) | RoadBit(ROAD_N), 53, 2},
    {RoadBit(ROAD_S) | RoadBit(ROAD_E), 57, 2},
    {RoadBit(ROAD_S) | RoadBit(ROAD_W), 62, 2},
    {RoadBit(ROAD_S) | RoadBit(ROAD_N), RoadPiece::STRAIGHT_N_S, 5},
    {RoadBit(ROAD_SW) | RoadBit(ROAD_NE), RoadPiece::STRAIGHT_SW_NE, 1},
    {RoadBit(ROAD_W) | RoadBit(ROAD_E), RoadPiece::STRAIGHT_W_E, 5},
    {RoadBit(ROAD_NW) | RoadBit(ROAD_SE), RoadPiece::STRAIGHT_NW_SE, 1},
    // three
    {RoadBit(ROAD_W) | RoadBit(ROAD_N) | RoadBit(ROAD_E), 18, 1},
    {RoadBit(ROAD_S) | RoadBit(ROAD_W) | RoadBit(ROAD_E), 26, 1},
    {RoadBit(ROAD_S) | RoadBit(ROAD_W) | RoadBit(ROAD_N), 20, 1},
    {RoadBit(ROAD_S) | RoadBit(ROAD_N) | RoadBit(ROAD_E), 15, 1},
    {RoadBit(ROAD_SW) | RoadBit(ROAD_NW) | RoadBit(ROAD_E), 12, 1},
    {RoadBit(ROAD_W) | RoadBit(ROAD_NE) | RoadBit(ROAD_SE), 25, 1},
    {RoadBit(ROAD_S) | RoadBit(ROAD_NW) | RoadBit(ROAD_NE), 24, 1},
    {RoadBit(ROAD_SW) | RoadBit(ROAD_N) | RoadBit(ROAD_SE), 17, 1},
    {RoadBit(ROAD_SW) | RoadBit(ROAD_NW) | RoadBit(ROAD_NE), 21, 1},
    {RoadBit(ROAD_SW) | RoadBit(ROAD_NW) | RoadBit(ROAD_SE), 23, 1},
    {RoadBit(ROAD_NW) | RoadBit(ROAD_NE) | RoadBit(ROAD_SE), 19, 1},
    {RoadBit(ROAD_SW) | RoadBit(ROAD_NE) | RoadBit(ROAD_SE), 14, 1},
    // four
    {RoadBit(ROAD_S) | RoadBit(ROAD_W) | RoadBit(ROAD_N) | RoadBit(ROAD_E), 16, 1},
    {RoadBit(ROAD_SW) | RoadBit(ROAD_NW) | RoadBit(ROAD_NE) | RoadBit(ROAD_SE), 22, 1},
};
} // namespace

// Negative coordinates are refused before the casts, which would turn -1 into 4294967295.
// Neighbour lookups at the map's west and south edges rely on this.
bool CRoadGraphic::TileHasRoad(int32_t x, int32_t y) const
{
    return m_MapData && x >= 0 && y >= 0 && m_MapData->TileHasRoad(uint32_t(x), uint32_t(y)) != 0;
}

// The -1 becomes the largest value once a caller casts it to unsigned, so it ranks above every
// real level in such comparisons.
int32_t CRoadGraphic::GetTileRoadLevel(int32_t x, int32_t y) const
{
    return TileHasRoad(x, y) ? m_MapData->GetTileRoadType(uint32_t(x), uint32_t(y)) : -1;
}

// The kind indexes the lists unchecked and must lie in 0 to 64. The count rises with each
// placement, so lists and count have to be cleared together.
void CRoadGraphic::PlacePiece(int32_t kind, const float position[3], int32_t level)
{
    m_PieceLists[size_t(kind)].push_back(SRoadPiecePlacement{position[0], position[1], position[2], level});
    ++m_PlacementCount;
}

// With first 36 and count 5 a draw of 12 gives 36 + 12 % 5 = 38. A count of 1 takes no number from
// the generator.
int32_t CRoadGraphic::PickVariant(int32_t first, int32_t count)
{
    return count > 1 ? first + m_TileRandom.Next() % count : first;
}

int32_t CRoadGraphic::AddTilePieces(int32_t x, int32_t y, const float position[3])
{
    if (!m_MapData) {
        return 0;
    }
    const bool hasRoad = TileHasRoad(x, y);
    // Seeded by x + y alone, so a tile keeps its variant across rebuilds.
    m_TileRandom.Seed(uint32_t(x + y));
    bool flags[ROAD_DIRECTION_COUNT] = {};
    // Neighbours are looked up in map coordinates, so a road running into the next sector still
    // counts here and the pieces meet across the border.
    for (int32_t d = 0; d < ROAD_DIRECTION_COUNT; ++d) {
        flags[d] = TileHasRoad(x + ROAD_DIRECTIONS[d].dx, y + ROAD_DIRECTIONS[d].dy);
    }
    if (!hasRoad) {
        return 0;
    }
    // A diagonal an orthogonal neighbour already reaches is dropped.
    const int32_t drops[4][3] = {
        {ROAD_SW, ROAD_S, ROAD_W}, {ROAD_NW, ROAD_W, ROAD_N}, {ROAD_NE, ROAD_N, ROAD_E}, {ROAD_SE, ROAD_E, ROAD_S}};
    // The loop clears only diagonals and tests only orthogonals, so the order of the four drops
    // does not matter. Roads to S, SW and W become S and W, which has a pattern; with SW kept, the
    // three would match none.
    for (const auto& drop : drops) {
        if (flags[drop[0]] && (flags[drop[1]] || flags[drop[2]])) {
            flags[drop[0]] = false;
        }
    }
    // Works on the thinned flags: a dropped diagonal gets no build piece, even when its road has a
    // higher level.
    AddBuildPieces(x, y, position, flags);

    const int32_t level = GetTileRoadLevel(x, y);
    uint32_t mask = 0;
    for (int32_t d = 0; d < ROAD_DIRECTION_COUNT; ++d) {
        mask |= flags[d] ? RoadBit(d) : 0;
    }
    // A road tile with no road around it is a round centre alone, without stubs.
    if (mask == 0) {
        PlacePiece(RoadPiece::ROUND_CENTER, position, level);
        return 1;
    }
    for (const SRoadPattern& pattern : ROAD_PATTERNS) {
        if (pattern.mask == mask) {
            PlacePiece(PickVariant(pattern.piece, pattern.variants), position, level);
            return 1;
        }
    }
    // No piece joins these neighbours: a round centre with a stub to each.
    PlacePiece(RoadPiece::ROUND_CENTER, position, level);
    // Example: S, W and NE survive the drops but have no row, so the tile gets the centre and
    // kinds 28, 30 and 33, four placements at one position.
    for (int32_t d = 0; d < ROAD_DIRECTION_COUNT; ++d) {
        if (flags[d]) {
            PlacePiece(ROAD_DIRECTIONS[d].roundPiece, position, level);
        }
    }
    return 1;
}

void CRoadGraphic::AddBuildPieces(int32_t x, int32_t y, const float position[3], const bool flags[8])
{
    // Levels compare unsigned: a level of -1 counts as the highest.
    const uint32_t level = uint32_t(GetTileRoadLevel(x, y));
    // A tile at the top level can have no higher neighbour. A tile without a road also leaves
    // here, its -1 having become 4294967295.
    if (level >= GetMaxRoadLevel() - 1) {
        return;
    }
    for (int32_t d = 0; d < ROAD_DIRECTION_COUNT; ++d) {
        if (!flags[d]) {
            continue;
        }
        const int32_t neighbour = GetTileRoadLevel(x + ROAD_DIRECTIONS[d].dx, y + ROAD_DIRECTIONS[d].dy);
        // Only the lower of two joined tiles carries the build piece, and it is placed with the
        // neighbour's level: a level 1 tile with a level 2 road to the east gets BUILD_E at level
        // 2. Equal levels add nothing.
        if (uint32_t(neighbour) > level) {
            PlacePiece(ROAD_DIRECTIONS[d].buildPiece, position, neighbour);
        }
    }
}

// A corner is set when the diagonal tile has a road and neither tile beside that corner has one,
// so the two roads touch only at a point. With roads at (5,5) and (6,6) alone, asking for (5,5)
// sets NE. The flags are cleared first, so they are valid even when the answer is 0.
int32_t CRoadGraphic::TestDiagonalCorners(int32_t x, int32_t y, bool flags[4]) const
{
    flags[0] = flags[1] = flags[2] = flags[3] = false;
    if (!m_MapData || !TileHasRoad(x, y)) {
        return 0;
    }
    flags[0] = TileHasRoad(x + 1, y + 1) && !TileHasRoad(x, y + 1) && !TileHasRoad(x + 1, y);
    flags[1] = TileHasRoad(x - 1, y + 1) && !TileHasRoad(x, y + 1) && !TileHasRoad(x - 1, y);
    flags[2] = TileHasRoad(x + 1, y - 1) && !TileHasRoad(x, y - 1) && !TileHasRoad(x + 1, y);
    flags[3] = TileHasRoad(x - 1, y - 1) && !TileHasRoad(x, y - 1) && !TileHasRoad(x - 1, y);
    return flags[0] || flags[1] || flags[2] || flags[3] ? 1 : 0;
}

// Fills the tiles beside a diagonal road. With roads at (5,6) and (6,5) only, tile (5,5) gets
// CORNER_NE and tile (6,6) gets CORNER_SW. The corner tests require this tile to be without a
// road, so a road tile gets nothing here.
void CRoadGraphic::AddCornerPieces(int32_t x, int32_t y, const float position[3])
{
    // Must keep the flag order of TestDiagonalCorners, whose results these values index.
    enum
    {
        NE = 0,
        NW,
        SE,
        SW
    };
    bool north[4];
    bool south[4];
    bool east[4];
    bool west[4];
    // The return values can be ignored, since each call writes all four flags, also for a
    // neighbour outside the map.
    TestDiagonalCorners(x, y + 1, north);
    TestDiagonalCorners(x, y - 1, south);
    TestDiagonalCorners(x + 1, y, east);
    TestDiagonalCorners(x - 1, y, west);
    const auto higher = [](int32_t a, int32_t b) { return uint32_t(a) > uint32_t(b) ? a : b; };
    // Both tests describe the same diagonal, seen from either end. When one holds, the north and
    // east tiles both have roads, so neither level passed to higher is the -1 of an empty tile.
    if (north[SE] || east[NW]) {
        PlacePiece(RoadPiece::CORNER_NE, position, higher(GetTileRoadLevel(x, y + 1), GetTileRoadLevel(x + 1, y)));
    }
    if (north[SW] || west[NE]) {
        PlacePiece(RoadPiece::CORNER_NW, position, higher(GetTileRoadLevel(x, y + 1), GetTileRoadLevel(x - 1, y)));
    }
    if (south[NE] || east[SW]) {
        PlacePiece(RoadPiece::CORNER_SE, position, higher(GetTileRoadLevel(x, y - 1), GetTileRoadLevel(x + 1, y)));
    }
    if (south[NW] || west[SE]) {
        PlacePiece(RoadPiece::CORNER_SW, position, higher(GetTileRoadLevel(x, y - 1), GetTileRoadLevel(x - 1, y)));
    }
}
