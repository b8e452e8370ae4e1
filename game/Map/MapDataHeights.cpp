/*
 * Answers questions about the ground at a world position, smooths vertex heights, and keeps the
 * flags and timers of changed tiles and sections. A world position divided by the vertex spacing
 * gives a vertex, and a vertex divided by the vertices per tile side minus one gives a tile.
 * Outside basic mode, smoothing turns base heights into final ones and flags the vertices for the
 * normal pass. A change near a section's edge also marks the sections next to it. Section queries
 * call UpdateIfChangePending before reading a flag, which stays set until the matching Clear
 * method is called.
 */
#include "game/Map/MapData.h"

#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapDataVertexTiles.h"
#include "game/Map/MapTileCategoryWindow.h"
#include "game/Map/MapTileInfo.h"
#include "game/OrvaneShell.h"
#include "game/World/IGameContext.h"

#include <algorithm>
#include <cmath>

namespace
{
// The vertex-tile categories the position tests ask for.
enum EVertexTest
{
    // These values travel as plain int32_t through IsPositionOnCategory, because the enum is local
    // to this source file and the class declaration cannot name it.
    VERTEX_ON_CLIFF,
    VERTEX_ON_BEACH,
    VERTEX_ON_CHASM,
};

bool MatchesVertexTest(int32_t which, int32_t category)
{
    switch (which) {
    case VERTEX_ON_CLIFF:
        return category == TERRAIN_CATEGORY_CLIFF;
    case VERTEX_ON_BEACH:
        return category == TERRAIN_CATEGORY_BEACH;
    case VERTEX_ON_CHASM:
        // A chasm's edge tiles count as chasm too, so both categories pass this test.
        return category == TERRAIN_CATEGORY_CHASM || category == TERRAIN_CATEGORY_CHASM_EDGE;
    default:
        return false;
    }
}

// Some tile of the (2 reach + 1)-square around (tx, ty) is a city's.
template <class Category>
bool IsNearCityTile(int32_t tx, int32_t ty, int32_t reach, Category category)
{
    // A reach of 0 looks at the tile itself and a reach of 1 at nine tiles. Coordinates may run
    // off the grid here, so the category callback must accept negative and too large values.
    for (int32_t dy = -reach; dy <= reach; ++dy) {
        for (int32_t dx = -reach; dx <= reach; ++dx) {
            if (category(tx + dx, ty + dy) == TERRAIN_CATEGORY_CITY) {
                return true;
            }
        }
    }
    return false;
}

// Truncation toward zero that never overflows: values beyond the int32 range
// become -1, which every caller treats as outside.
int64_t TruncateIndex(float value)
{
    // The test is written as a negation so that NaN, which fails both comparisons, also gives -1
    // instead of reaching the cast.
    if (!(value > -2147483648.0f && value < 2147483647.0f)) {
        return -1;
    }
    return int64_t(value);
}
} // namespace

// The pointer goes straight into m_Vertices, stored row by row, so it is valid only until that
// vector is resized. Callers must expect null outside the grid or before vertices exist.
SMapVertex* CMapData::GetVertex(uint32_t vx, uint32_t vy)
{
    if (vx >= m_VertexColumns || vy >= m_VertexRows || m_Vertices.empty()) {
        return nullptr;
    }
    return &m_Vertices[size_t(vy) * m_VertexColumns + vx];
}

const SMapVertex* CMapData::GetVertex(uint32_t vx, uint32_t vy) const
{
    if (vx >= m_VertexColumns || vy >= m_VertexRows || m_Vertices.empty()) {
        return nullptr;
    }
    return &m_Vertices[size_t(vy) * m_VertexColumns + vx];
}

// Blends the heights of the four vertices around the position. A nonzero useBase reads the heights
// before smoothing, otherwise the smoothed ones are used. Outside the world bounds or without
// vertices the answer is 0, which cannot be told apart from real ground at height 0.
float CMapData::GetTerrainHeightAt(float x, float z, int32_t useBase) const
{
    if ((m_WorldMaxX == m_WorldMinX && m_WorldMaxZ == m_WorldMinZ) || m_Vertices.empty()) {
        return 0.0f;
    }
    // The bounds themselves are inside.
    if (!(x >= m_WorldMinX && x <= m_WorldMaxX && z >= m_WorldMinZ && z <= m_WorldMaxZ)) {
        return 0.0f;
    }
    // The world minimum is not subtracted, so vertex column 0 stands at x = 0. With a spacing of
    // 2, x = 5 gives u = 2.5: column 2 and a fraction of 0.5.
    const float u = x / m_VertexSpacingX;
    const float v = z / m_VertexSpacingZ;
    const int64_t i = TruncateIndex(u);
    const int64_t j = TruncateIndex(v);
    if (i < 0 || j < 0 || i >= int64_t(m_VertexColumns) || j >= int64_t(m_VertexRows)) {
        return 0.0f;
    }
    // The next column and row stay on the last ones at the grid's far edge.
    const int64_t i1 = i + 1 < int64_t(m_VertexColumns) ? i + 1 : i;
    // On the last row j1 equals j, so both halves of the blend read the same vertices and nothing
    // past the array is touched.
    const int64_t j1 = j + 1 < int64_t(m_VertexRows) ? j + 1 : j;
    const float fu = u - float(i);
    const float fv = v - float(j);
    auto height = [this, useBase](int64_t column, int64_t row) {
        const SMapVertex& vertex = m_Vertices[size_t(row) * m_VertexColumns + size_t(column)];
        return useBase != 0 ? vertex.m_BaseHeight : vertex.m_FinalHeight;
    };
    // With fv = 0, fu = 0.5 and heights of 10 and 14 at columns i and i1, the result is 0.5 * 10 +
    // 0.5 * 14 = 12.
    return (1.0f - fv) * ((1.0f - fu) * height(i, j) + fu * height(i1, j)) +
           fv * ((1.0f - fu) * height(i, j1) + fu * height(i1, j1));
}

// Finds the tile under the position and returns 1 unless its category hides the grid or the tile
// is blocked. Positions outside the map or without a tile give 0.
int32_t CMapData::IsGridVisibleAt(float x, float z) const
{
    if ((m_WorldMaxX == m_WorldMinX && m_WorldMaxZ == m_WorldMinZ) || m_Vertices.empty()) {
        return 0;
    }
    if (!(x >= m_WorldMinX && x <= m_WorldMaxX && z >= m_WorldMinZ && z <= m_WorldMaxZ)) {
        return 0;
    }
    const int64_t vx = TruncateIndex(x / m_VertexSpacingX);
    const int64_t vy = TruncateIndex(z / m_VertexSpacingZ);
    if (vx < 0 || vy < 0) {
        return 0;
    }
    // From vertex to tile: with 5 vertices per tile side the step is 4, so vertex 9 lies in tile
    // 2.
    const int64_t tx = vx / int64_t(m_TileVertsX - 1);
    const int64_t ty = vy / int64_t(m_TileVertsY - 1);
    // A position on the far bound can land on the vertex line that closes the last tile, which
    // divides to an index one past it.
    if (tx >= int64_t(m_Width) || ty >= int64_t(m_Height)) {
        return 0;
    }
    const CMapTileInfo* tile = PeekTile(uint32_t(tx), uint32_t(ty));
    if (tile == nullptr) {
        return 0;
    }
    const int32_t category = tile->GetTerrainCategory();
    if (category == TERRAIN_CATEGORY_MOUNTAIN || category == TERRAIN_CATEGORY_CLIFF ||
        category == TERRAIN_CATEGORY_CHASM || category == TERRAIN_CATEGORY_CHASM_EDGE) {
        return 0;
    }
    // Water shows the grid only when the campaign being played says so.
    if (category == TERRAIN_CATEGORY_WATER && !GetGameContext().ShowsGridOnWater()) {
        return 0;
    }
    return tile->IsBlocked() != 0 ? 0 : 1;
}

int32_t CMapData::IsVertexNearCity(uint32_t vx, uint32_t vy, int32_t around) const
{
    // Fewer than two vertices per side would make the divisor below zero, or wrap it around.
    if (m_TileVertsX < 2 || m_TileVertsY < 2) {
        return 0;
    }
    // A vertex shared by two tiles counts for the higher one: with a step of 4, vertex 8 belongs
    // to tile 2, not tile 1. A nonzero around widens the search to that tile's eight neighbours.
    const int32_t tx = int32_t(vx / (m_TileVertsX - 1));
    const int32_t ty = int32_t(vy / (m_TileVertsY - 1));
    return IsNearCityTile(tx, ty, around != 0 ? 1 : 0,
                          [this](int32_t x, int32_t y) { return GetTileTerrainCategory(x, y); })
               ? 1
               : 0;
}

// The cliff, beach and chasm tests differ only in the category they match; AnyTileOfVertex picks
// the tiles to ask, guided by the all argument.
int32_t CMapData::IsVertexOnCliff(uint32_t vx, uint32_t vy, int32_t all) const
{
    return AnyTileOfVertex(vx, vy, all, [this](int32_t x, int32_t y) {
        return MatchesVertexTest(VERTEX_ON_CLIFF, GetTileTerrainCategory(x, y));
    });
}

int32_t CMapData::IsVertexOnBeach(uint32_t vx, uint32_t vy, int32_t all) const
{
    return AnyTileOfVertex(vx, vy, all, [this](int32_t x, int32_t y) {
        return MatchesVertexTest(VERTEX_ON_BEACH, GetTileTerrainCategory(x, y));
    });
}

int32_t CMapData::IsVertexOnChasm(uint32_t vx, uint32_t vy, int32_t all) const
{
    return AnyTileOfVertex(vx, vy, all, [this](int32_t x, int32_t y) {
        return MatchesVertexTest(VERTEX_ON_CHASM, GetTileTerrainCategory(x, y));
    });
}

int32_t CMapData::IsVertexOnRiver(uint32_t vx, uint32_t vy) const
{
    return AnyTileOfVertex(vx, vy, 1, [this](int32_t x, int32_t y) {
        // TileHasRiver takes unsigned coordinates, so negative ones are turned away before the
        // cast would make -1 into 4294967295.
        return x >= 0 && y >= 0 && TileHasRiver(uint32_t(x), uint32_t(y)) != 0;
    });
}

// Tests the vertex at the low corner of the position's cell, not the nearest one: with a spacing
// of 2, x = 7.9 gives 3.95 and so column 3. The tiles around that vertex are then matched against
// the category.
int32_t CMapData::IsPositionOnCategory(float x, float z, int32_t which) const
{
    if (m_Vertices.empty() || !(x >= m_WorldMinX && x <= m_WorldMaxX && z >= m_WorldMinZ && z <= m_WorldMaxZ)) {
        return 0;
    }
    const int64_t vx = TruncateIndex(x / m_VertexSpacingX);
    const int64_t vy = TruncateIndex(z / m_VertexSpacingZ);
    if (vx < 0 || vy < 0 || vx >= int64_t(m_VertexColumns) || vy >= int64_t(m_VertexRows)) {
        return 0;
    }
    return AnyTileOfVertex(uint32_t(vx), uint32_t(vy), 1, [this, which](int32_t tx, int32_t ty) {
        return MatchesVertexTest(which, GetTileTerrainCategory(tx, ty));
    });
}

int32_t CMapData::IsPositionOnCliff(float x, float z) const
{
    return IsPositionOnCategory(x, z, VERTEX_ON_CLIFF);
}

int32_t CMapData::IsPositionOnBeach(float x, float z) const
{
    return IsPositionOnCategory(x, z, VERTEX_ON_BEACH);
}

int32_t CMapData::IsPositionOnChasm(float x, float z) const
{
    return IsPositionOnCategory(x, z, VERTEX_ON_CHASM);
}

// Computes m_FinalHeight for the vertices of tiles x0 to x1 - 1 and y0 to y1 - 1, including their
// closing edges. Because it reads only base heights and writes only final ones, the visiting order
// has no effect and a repeated run does not smooth the ground further.
void CMapData::SmoothVertexHeights(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1)
{
    if (m_Vertices.empty()) {
        return;
    }
    const uint64_t stepX = m_TileVertsX - 1;
    const uint64_t stepY = m_TileVertsY - 1;
    const uint64_t beginX = uint64_t(x0) * stepX;
    const uint64_t beginY = uint64_t(y0) * stepY;
    // The extra 1 takes in the far edge: with a step of 4, tiles 2 and 3 (x0 = 2, x1 = 4) cover
    // columns 8 to 16. The products are 64-bit so that large arguments cannot wrap before they are
    // clamped.
    const uint64_t endX = std::min<uint64_t>(uint64_t(x1) * stepX + 1, m_VertexColumns);
    const uint64_t endY = std::min<uint64_t>(uint64_t(y1) * stepY + 1, m_VertexRows);
    // Basic mode skips smoothing and clears m_Changed, as UpdateVertexNormals does no work in that
    // mode.
    if (IsBasicMode()) {
        for (uint64_t vy = beginY; vy < endY; ++vy) {
            for (uint64_t vx = beginX; vx < endX; ++vx) {
                SMapVertex& vertex = m_Vertices[size_t(vy) * m_VertexColumns + size_t(vx)];
                vertex.m_FinalHeight = vertex.m_BaseHeight;
                vertex.m_Changed = 0;
            }
        }
        return;
    }
    // The weights add up to 16, with the centre counting 4. A single vertex raised to 16 on flat
    // ground at 0 ends at 4, its direct neighbours at 2 and its diagonal ones at 1.
    static const float WEIGHTS[3][3] = {{1.0f, 2.0f, 1.0f}, {2.0f, 4.0f, 2.0f}, {1.0f, 2.0f, 1.0f}};
    // The vertices' tiles and one more each way: the tests below look there.
    const CMapTileCategoryWindow tiles(*this, int64_t(x0) - 1, int64_t(x1) + 2, int64_t(y0) - 1, int64_t(y1) + 2);
    const auto category = [&tiles](int32_t x, int32_t y) { return tiles.GetCategory(x, y); };
    // Averaging across such an edge would turn a steep drop into a slope, so a vertex touching one
    // of these tiles keeps its base height.
    const auto sharpEdge = [&](uint32_t vx, uint32_t vy) {
        return AnyTileOfVertex(vx, vy, 1, [&tiles](int32_t x, int32_t y) {
            return tiles.IsCliffOrChasm(x, y) || tiles.HasRiver(x, y);
        }) != 0;
    };
    const auto nearCity = [&](uint64_t vx, uint64_t vy) {
        return stepX > 0 && stepY > 0 && IsNearCityTile(int32_t(vx / stepX), int32_t(vy / stepY), 1, category);
    };
    for (uint64_t vy = beginY; vy < endY; ++vy) {
        for (uint64_t vx = beginX; vx < endX; ++vx) {
            SMapVertex& vertex = m_Vertices[size_t(vy) * m_VertexColumns + size_t(vx)];
            float height = vertex.m_BaseHeight;
            // The city test comes first, so even a locked vertex near a city is capped at
            // LAND_HEIGHT. Ground already lower than that keeps its height.
            if (nearCity(vx, vy)) {
                height = std::min(height, LAND_HEIGHT);
            } else if (vertex.m_Locked != 0 || sharpEdge(uint32_t(vx), uint32_t(vy))) {
                // Pinned, cliff, river and chasm vertices keep their edges sharp.
            } else {
                float sum = 0.0f;
                float weights = 0.0f;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int64_t nx = int64_t(vx) + dx;
                        const int64_t ny = int64_t(vy) + dy;
                        // Missing neighbours drop out of both the sum and the weights, so the
                        // grid's edge is not pulled towards 0. A corner vertex divides by 4 + 2 +
                        // 2 + 1 = 9.
                        if (nx < 0 || ny < 0 || nx >= int64_t(m_VertexColumns) || ny >= int64_t(m_VertexRows)) {
                            continue;
                        }
                        const float weight = WEIGHTS[dy + 1][dx + 1];
                        sum += weight * m_Vertices[size_t(ny) * m_VertexColumns + size_t(nx)].m_BaseHeight;
                        weights += weight;
                    }
                }
                // The vertex itself is always inside the grid and adds 4, so the divisor cannot be
                // zero.
                height = sum / weights;
            }
            vertex.m_FinalHeight = height;
            // Set even when the height came out the same, so that UpdateVertexNormals computes
            // this vertex again.
            vertex.m_Changed = 1;
        }
    }
}

// Flags the tile and its eight neighbours, since they share its border vertices. m_ChangePending
// records that there is something for UpdateIfChangePending to look at.
void CMapData::MarkTileChanged(uint32_t x, uint32_t y)
{
    if (m_ChangedTiles.empty()) {
        return;
    }
    for (int64_t dy = -1; dy <= 1; ++dy) {
        for (int64_t dx = -1; dx <= 1; ++dx) {
            // Signed 64-bit arithmetic lets x = 0 give -1, which the test below rejects, instead
            // of wrapping around.
            const int64_t nx = int64_t(x) + dx;
            const int64_t ny = int64_t(y) + dy;
            if (nx < 0 || ny < 0 || nx >= int64_t(m_Width) || ny >= int64_t(m_Height)) {
                continue;
            }
            m_ChangedTiles[TileKey(uint32_t(nx), uint32_t(ny))] = 1;
        }
    }
    m_ChangePending = 1;
}

// Sections outside the grid are ignored. The timer restart does not depend on the map's size, so
// it happens even if this flag map has not been allocated.
void CMapData::MarkSectionIn(std::vector<uint8_t>& map, bool resetTimer, uint32_t sx, uint32_t sy)
{
    if (sx >= m_SectionsX || sy >= m_SectionsY) {
        return;
    }
    const size_t index = size_t(sy) * m_SectionsX + sx;
    if (index < map.size()) {
        map[index] = 1;
    }
    if (resetTimer) {
        ResetSectionTimer(sx, sy, 0.0f, m_TransitionDuration);
    }
}

// Marks the section holding the tile in one flag map, and up to three neighbouring sections when
// the tile lies within two tiles of an edge. With no kind given, the terrain map is used.
void CMapData::MarkSectionChanged(uint32_t x, uint32_t y, int32_t road, int32_t water, int32_t third,
                                  int32_t environment)
{
    if (m_TilesPerSectionX == 0 || m_TilesPerSectionY == 0) {
        return;
    }
    std::vector<uint8_t>* map = &m_TerrainSections;
    bool resetTimer = true;
    // One kind wins when several are given, in the order road, third, water, environment. Road and
    // third changes leave the section's transition timer alone.
    if (road != 0) {
        map = &m_RoadSections;
        resetTimer = false;
    } else if (third != 0) {
        map = &m_ThirdSections;
        resetTimer = false;
    } else if (water != 0) {
        map = &m_WaterSections;
    } else if (environment != 0) {
        map = &m_EnvironmentSections;
    }
    const uint32_t sx = x / m_TilesPerSectionX;
    const uint32_t sy = y / m_TilesPerSectionY;
    const uint32_t ox = x % m_TilesPerSectionX;
    const uint32_t oy = y % m_TilesPerSectionY;
    // With 8 tiles per section, y = 17 is row 1 of section 2, so section 1 is marked as well. In
    // very small sections a row can be near both edges, and then north is taken if a section
    // exists there.
    const bool north = oy < 2 && sy > 0;
    const bool south = !north && oy + 2 >= m_TilesPerSectionY && sy + 1 < m_SectionsY;
    MarkSectionIn(*map, resetTimer, sx, sy);
    int64_t sideX = -1;
    if (ox < 2 && sx > 0) {
        sideX = int64_t(sx) - 1;
    } else if (ox + 2 >= m_TilesPerSectionX && sx + 1 < m_SectionsX) {
        // With 8 tiles per section, x = 23 is column 7 of section 2; 7 + 2 reaches 8, so section 3
        // is the side section.
        sideX = int64_t(sx) + 1;
    }
    if (sideX >= 0) {
        MarkSectionIn(*map, resetTimer, uint32_t(sideX), sy);
        // A tile near a corner also touches the diagonal section, which makes four marked sections
        // together with the two direct neighbours.
        if (north) {
            MarkSectionIn(*map, resetTimer, uint32_t(sideX), sy - 1);
        } else if (south) {
            MarkSectionIn(*map, resetTimer, uint32_t(sideX), sy + 1);
        }
    }
    if (north) {
        MarkSectionIn(*map, resetTimer, sx, sy - 1);
    } else if (south) {
        MarkSectionIn(*map, resetTimer, sx, sy + 1);
    }
}

// Environment sections are flagged in either case; a nonzero environmentOnly leaves the tiles and
// the other maps as they are. No section timer is restarted.
void CMapData::MarkAllChanged(int32_t environmentOnly)
{
    if (environmentOnly == 0) {
        std::fill(m_ChangedTiles.begin(), m_ChangedTiles.end(), uint8_t(1));
        m_ChangePending = 1;
        for (std::vector<uint8_t>* map : {&m_TerrainSections, &m_RoadSections, &m_ThirdSections, &m_WaterSections}) {
            std::fill(map->begin(), map->end(), uint8_t(1));
        }
    }
    std::fill(m_EnvironmentSections.begin(), m_EnvironmentSections.end(), uint8_t(1));
}

void CMapData::MarkAllSectionsChanged()
{
    std::vector<uint8_t>* maps[] = {&m_TerrainSections, &m_RoadSections, &m_ThirdSections, &m_WaterSections,
                                    &m_EnvironmentSections};
    // All or nothing: one empty map stops the method before any flag is written, so the maps are
    // never marked in part.
    for (std::vector<uint8_t>* map : maps) {
        if (map->empty()) {
            return;
        }
    }
    for (std::vector<uint8_t>* map : maps) {
        std::fill(map->begin(), map->end(), uint8_t(1));
    }
}

void CMapData::ClearTileChanges()
{
    // Only the tile flags are reset; section flags and m_ChangePending keep their values.
    std::fill(m_ChangedTiles.begin(), m_ChangedTiles.end(), uint8_t(0));
}

int32_t CMapData::IsTileChanged(uint32_t x, uint32_t y) const
{
    if (x >= m_Width || y >= m_Height || m_ChangedTiles.empty()) {
        return 0;
    }
    return m_ChangedTiles[TileKey(x, y)];
}

int32_t CMapData::GetSectionMapByte(const std::vector<uint8_t>& map, uint32_t sx, uint32_t sy) const
{
    if (sx >= m_SectionsX || sy >= m_SectionsY) {
        return 0;
    }
    const size_t index = size_t(sy) * m_SectionsX + sx;
    // The size test covers a map that is not allocated yet, whose sections read as unchanged.
    return index < map.size() ? map[index] : 0;
}

void CMapData::ClearSectionMapByte(std::vector<uint8_t>& map, uint32_t sx, uint32_t sy)
{
    if (sx >= m_SectionsX || sy >= m_SectionsY) {
        return;
    }
    const size_t index = size_t(sy) * m_SectionsX + sx;
    if (index < map.size()) {
        map[index] = 0;
    }
}

// Not const, because the pending update runs before the flag is read. Reading does not reset the
// flag, so a section is reported again until ClearTerrainSectionChanged is called.
int32_t CMapData::IsTerrainSectionChanged(uint32_t sx, uint32_t sy)
{
    UpdateIfChangePending();
    return GetSectionMapByte(m_TerrainSections, sx, sy);
}

int32_t CMapData::IsRoadSectionChanged(uint32_t sx, uint32_t sy)
{
    UpdateIfChangePending();
    return GetSectionMapByte(m_RoadSections, sx, sy);
}

int32_t CMapData::IsThirdSectionChanged(uint32_t sx, uint32_t sy)
{
    UpdateIfChangePending();
    return GetSectionMapByte(m_ThirdSections, sx, sy);
}

int32_t CMapData::IsWaterSectionChanged(uint32_t sx, uint32_t sy)
{
    UpdateIfChangePending();
    return GetSectionMapByte(m_WaterSections, sx, sy);
}

int32_t CMapData::IsEnvironmentSectionChanged(uint32_t sx, uint32_t sy)
{
    UpdateIfChangePending();
    return GetSectionMapByte(m_EnvironmentSections, sx, sy);
}

void CMapData::ClearTerrainSectionChanged(uint32_t sx, uint32_t sy)
{
    ClearSectionMapByte(m_TerrainSections, sx, sy);
}

void CMapData::ClearRoadSectionChanged(uint32_t sx, uint32_t sy)
{
    ClearSectionMapByte(m_RoadSections, sx, sy);
}

void CMapData::ClearThirdSectionChanged(uint32_t sx, uint32_t sy)
{
    ClearSectionMapByte(m_ThirdSections, sx, sy);
}

void CMapData::ClearWaterSectionChanged(uint32_t sx, uint32_t sy)
{
    ClearSectionMapByte(m_WaterSections, sx, sy);
}

void CMapData::ClearEnvironmentSectionChanged(uint32_t sx, uint32_t sy)
{
    ClearSectionMapByte(m_EnvironmentSections, sx, sy);
}

void CMapData::ResetSectionTimer(uint32_t sx, uint32_t sy, float delay, float duration)
{
    if (sx >= m_SectionsX || sy >= m_SectionsY) {
        return;
    }
    const size_t index = size_t(sy) * m_SectionsX + sx;
    if (index >= m_SectionTimers.size()) {
        return;
    }
    SSectionTimer& timer = m_SectionTimers[index];
    // Assigning a fresh timer first puts the remaining fields, the elapsed time among them, back
    // to their defaults, so a running transition starts over.
    timer = SSectionTimer();
    timer.m_Delay = delay;
    timer.m_Duration = duration;
    timer.m_Active = 1;
}

int32_t CMapData::IsSectionTimerActive(uint32_t sx, uint32_t sy) const
{
    const size_t index = size_t(sy) * m_SectionsX + sx;
    // The index is computed before the range test but used only after it, since an out-of-range
    // section returns here.
    if (sx >= m_SectionsX || sy >= m_SectionsY || index >= m_SectionTimers.size()) {
        return 0;
    }
    return m_SectionTimers[index].m_Active;
}

float CMapData::GetSectionTimerElapsed(uint32_t sx, uint32_t sy) const
{
    const size_t index = size_t(sy) * m_SectionsX + sx;
    if (sx >= m_SectionsX || sy >= m_SectionsY || index >= m_SectionTimers.size()) {
        return 0.0f;
    }
    return m_SectionTimers[index].m_Elapsed;
}

float CMapData::GetSectionTimerDuration(uint32_t sx, uint32_t sy) const
{
    const size_t index = size_t(sy) * m_SectionsX + sx;
    if (sx >= m_SectionsX || sy >= m_SectionsY || index >= m_SectionTimers.size()) {
        return 0.0f;
    }
    return m_SectionTimers[index].m_Duration;
}

int32_t CMapData::GetSectionByte(uint32_t sx, uint32_t sy) const
{
    return GetSectionMapByte(m_SectionBytes, sx, sy);
}

// Section bytes hold a caller's value from 0 to 255 rather than a plain flag, and are kept apart
// from the change maps.
void CMapData::SetSectionByte(uint32_t sx, uint32_t sy, uint8_t value)
{
    if (sx >= m_SectionsX || sy >= m_SectionsY) {
        return;
    }
    const size_t index = size_t(sy) * m_SectionsX + sx;
    if (index < m_SectionBytes.size()) {
        m_SectionBytes[index] = value;
    }
}

void CMapData::ClearSectionByte(uint32_t sx, uint32_t sy)
{
    ClearSectionMapByte(m_SectionBytes, sx, sy);
}

// A new value has to be acknowledged again, and the sections are marked so that they are
// refreshed, even when the value is the same as before.
void CMapData::SetDisplayValue(int32_t value)
{
    m_DisplayValue = value;
    m_DisplayAcknowledged = 0;
    MarkAllSectionsChanged();
}

int32_t CMapData::GetDisplaySwitch() const
{
    // The map editor hides the switch without changing it, so the stored value shows again once
    // editor mode is off.
    return m_MapEditorMode != 0 ? 0 : m_DisplaySwitch;
}

// Works in the map editor only. Unlocked vertices are averaged again at the next
// SmoothVertexHeights; this method does not recompute heights itself.
void CMapData::ClearTileVertexLocks(uint32_t x, uint32_t y)
{
    // The zero checks also protect the limits below, where 0 - 1 would wrap to a huge unsigned
    // number.
    if (m_MapEditorMode == 0 || m_Vertices.empty() || m_VertexColumns == 0 || m_VertexRows == 0) {
        return;
    }
    const uint64_t beginX = uint64_t(x) * (m_TileVertsX - 1);
    const uint64_t beginY = uint64_t(y) * (m_TileVertsY - 1);
    // The block stops before the grid's last vertex column and row.
    const uint64_t endX = std::min<uint64_t>(beginX + m_TileVertsX, m_VertexColumns - 1);
    // A tile outside the grid needs no test of its own: its first row or column lies at or past
    // the limit, so the loops do not run.
    const uint64_t endY = std::min<uint64_t>(beginY + m_TileVertsY, m_VertexRows - 1);
    for (uint64_t vy = beginY; vy < endY; ++vy) {
        for (uint64_t vx = beginX; vx < endX; ++vx) {
            m_Vertices[size_t(vy) * m_VertexColumns + size_t(vx)].m_Locked = 0;
        }
    }
}
