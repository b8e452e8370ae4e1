#include "game/Map/MapData.h"

#include "engine/Core/RandomHelpers.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/WorldProp.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cmath>
#include <optional>

// Base heights of a tile's vertices. The tile's own terrain and its eight
// neighbours give nine control heights (corners, edge midpoints and centre,
// rows from the N side, columns from the W side); the vertices between them
// are interpolated. Cliffs and chasm edges follow fixed patterns instead, and
// mountain tiles of the world map get a steep rim where they meet lower
// ground, pinned (locked) so that later runs of the neighbours keep it.

namespace
{
// The working buffers of one tile's vertices, shared by every grid: the
// computation runs on the game thread only.
struct SVertexHeightWork
{
    std::vector<float> m_Heights;
    std::vector<int32_t> m_Locks;
};

SVertexHeightWork& GetVertexHeightWork(size_t count)
{
    static SVertexHeightWork work;
    if (work.m_Heights.size() < count) {
        work.m_Heights.resize(count);
        work.m_Locks.resize(count);
    }
    std::fill(work.m_Locks.begin(), work.m_Locks.begin() + ptrdiff_t(count), 0);
    return work;
}

// Land, Forest and City: ground at the level of dry land.
bool IsVertexHeightLandLike(int32_t category)
{
    return category == TERRAIN_CATEGORY_LAND || category == TERRAIN_CATEGORY_FOREST ||
           category == TERRAIN_CATEGORY_CITY;
}

// The neighbours that shape each control point (index row * 3 + column):
// the three around a corner, the one across an edge, none for the centre.
constexpr int32_t VERTEX_HEIGHT_CONTROL_NEIGHBOURS[9][3] = {
    {MAP_DIR_W, MAP_DIR_NW, MAP_DIR_N}, {MAP_DIR_N, -1, -1}, {MAP_DIR_E, MAP_DIR_NE, MAP_DIR_N},
    {MAP_DIR_W, -1, -1},                {-1, -1, -1},        {MAP_DIR_E, -1, -1},
    {MAP_DIR_W, MAP_DIR_SW, MAP_DIR_S}, {MAP_DIR_S, -1, -1}, {MAP_DIR_E, MAP_DIR_SE, MAP_DIR_S},
};

// The base of a mountain rim vertex; a random 0..2 is added to it.
constexpr double VERTEX_HEIGHT_RIM = 63.249998688697815;

// What the rules read of the tile and its neighbours (directions 0..7;
// category -1 off the map or without terrain).
struct SVertexHeightInputs
{
    int32_t m_Category = -1;
    float m_Height = 0.0f;
    bool m_River = false;
    int32_t m_NeighbourCategory[MAP_DIRECTION_COUNT] = {};
    float m_NeighbourHeight[MAP_DIRECTION_COUNT] = {};
    bool m_NeighbourRiver[MAP_DIRECTION_COUNT] = {};
    int32_t m_WaterNeighbours = 0;
    int32_t m_CliffNeighbours = 0;
    bool m_OrthogonalCliff = false;
    int32_t m_HillsNeighbours = 0;

    bool LandLike(int32_t direction) const { return IsVertexHeightLandLike(m_NeighbourCategory[direction]); }
    bool Is(int32_t direction, int32_t category) const { return m_NeighbourCategory[direction] == category; }
};

// Land, Forest: the average of the tile's height and its neighbours' on
// each side, flattened to dry land beside a river.
void SetVertexHeightLandControls(const SVertexHeightInputs& in, float control[9])
{
    if (in.m_River || in.m_CliffNeighbours > 0) {
        std::fill(control, control + 9, CMapData::LAND_HEIGHT);
        return;
    }
    for (int32_t point = 0; point < 9; ++point) {
        float sum = in.m_Height;
        int32_t count = 1;
        bool river = false;
        for (int32_t direction : VERTEX_HEIGHT_CONTROL_NEIGHBOURS[point]) {
            if (direction < 0 || in.m_NeighbourCategory[direction] == -1) {
                continue;
            }
            sum += in.m_NeighbourHeight[direction];
            ++count;
            river = river || in.m_NeighbourRiver[direction];
        }
        control[point] = river ? CMapData::LAND_HEIGHT : sum / float(count);
    }
}

// Mountain, Beach and Water by the shore: mountains rise above their own
// height, and land around pulls the edges towards its level.
void SetVertexHeightSlopeControls(const SVertexHeightInputs& in, float control[9])
{
    float h = in.m_Height;
    if (in.m_Category == TERRAIN_CATEGORY_MOUNTAIN) {
        h = in.m_Height <= 70.0f ? in.m_Height + 22.5f : in.m_Height + (in.m_Height - 70.0f) / 4.0f;
    }
    float groundSum = 0.0f;
    int32_t groundCount = 0;
    for (int32_t direction = 0; direction < MAP_DIRECTION_COUNT; ++direction) {
        const int32_t category = in.m_NeighbourCategory[direction];
        if (IsVertexHeightLandLike(category) || category == TERRAIN_CATEGORY_BEACH) {
            groundSum += in.m_NeighbourHeight[direction];
            ++groundCount;
        }
    }
    for (int32_t point = 0; point < 9; ++point) {
        if (point == 4) {
            control[point] = groundCount > 0 ? 0.75f * h + 0.25f * (groundSum / float(groundCount)) : h;
            continue;
        }
        float sum = h;
        int32_t count = 1;
        float landSum = 0.0f;
        int32_t landCount = 0;
        for (int32_t direction : VERTEX_HEIGHT_CONTROL_NEIGHBOURS[point]) {
            if (direction < 0 || in.m_NeighbourCategory[direction] == -1) {
                continue;
            }
            const int32_t category = in.m_NeighbourCategory[direction];
            const float d = in.m_NeighbourHeight[direction];
            if (category == TERRAIN_CATEGORY_MOUNTAIN) {
                sum += d > 50.0f ? h + (d - 50.0f) / 3.0f : h + 30.0f;
                ++count;
            } else if (IsVertexHeightLandLike(category)) {
                landSum += d;
                ++landCount;
            } else {
                sum += d;
                ++count;
            }
        }
        const float average = sum / float(count);
        control[point] = landCount != 0 ? 0.5f * (landSum / float(landCount)) + 0.5f * average : average;
    }
}

// Beside a cliff, the corners (and the edges towards the cliff) that face
// land across the corner are lifted to dry land, so no trench runs along
// the cliff's foot.
void RaiseVertexHeightControlsBesideCliffs(const SVertexHeightInputs& in, float control[9])
{
    if (!in.m_OrthogonalCliff) {
        return;
    }
    struct SCorner
    {
        int32_t m_Diagonal;
        int32_t m_First;    // an orthogonal neighbour and the edge midpoint towards it
        int32_t m_FirstEdge;
        int32_t m_Second;
        int32_t m_SecondEdge;
        int32_t m_Point;
    };
    const SCorner corners[] = {
        {MAP_DIR_NW, MAP_DIR_N, 1, MAP_DIR_W, 3, 0},
        {MAP_DIR_SW, MAP_DIR_S, 7, MAP_DIR_W, 3, 6},
        {MAP_DIR_SE, MAP_DIR_S, 7, MAP_DIR_E, 5, 8},
        {MAP_DIR_NE, MAP_DIR_N, 1, MAP_DIR_E, 5, 2},
    };
    for (const SCorner& corner : corners) {
        const bool firstCliff = in.Is(corner.m_First, TERRAIN_CATEGORY_CLIFF);
        const bool secondCliff = in.Is(corner.m_Second, TERRAIN_CATEGORY_CLIFF);
        if ((!firstCliff && !secondCliff) || !in.LandLike(corner.m_Diagonal)) {
            continue;
        }
        control[corner.m_Point] = std::max(control[corner.m_Point], CMapData::LAND_HEIGHT);
        if (firstCliff) {
            control[corner.m_FirstEdge] = std::max(control[corner.m_FirstEdge], CMapData::LAND_HEIGHT);
        }
        if (secondCliff) {
            control[corner.m_SecondEdge] = std::max(control[corner.m_SecondEdge], CMapData::LAND_HEIGHT);
        }
    }
}

// Sets a square block of vertices in one corner, given by its diagonal
// direction, to a height.
void FillVertexHeightCorner(std::vector<float>& heights, uint32_t vx, uint32_t vy, int32_t diagonal, uint32_t size,
                            float height)
{
    const bool west = diagonal == MAP_DIR_NW || diagonal == MAP_DIR_SW;
    const bool north = diagonal == MAP_DIR_NW || diagonal == MAP_DIR_NE;
    for (uint32_t j = 0; j < size; ++j) {
        for (uint32_t i = 0; i < size; ++i) {
            const uint32_t column = west ? i : vx - 1 - i;
            const uint32_t row = north ? j : vy - 1 - j;
            heights[size_t(row) * vx + column] = height;
        }
    }
}

// The corner patterns exist for tiles of 3 x 3 and 5 x 5 vertices only.
bool HasVertexHeightCornerPatterns(uint32_t vx, uint32_t vy)
{
    return vx == vy && (vx == 3 || vx == 5);
}

// A cliff drops from the level of the land beside it to the water's.
void SetVertexHeightCliffPattern(const SVertexHeightInputs& in, uint32_t vx, uint32_t vy, std::vector<float>& heights)
{
    std::fill(heights.begin(), heights.begin() + ptrdiff_t(vx * vy), CMapData::WATER_HEIGHT);
    const uint32_t rows = vy / 4 + 1;
    const uint32_t columns = vx / 4 + 1;
    bool orthogonalLand = false;
    for (uint32_t j = 0; j < vy; ++j) {
        for (uint32_t i = 0; i < vx; ++i) {
            const bool up = (in.LandLike(MAP_DIR_N) && j < rows) || (in.LandLike(MAP_DIR_S) && j >= vy - rows) ||
                            (in.LandLike(MAP_DIR_W) && i < columns) ||
                            (in.LandLike(MAP_DIR_E) && i >= vx - columns);
            if (up) {
                heights[size_t(j) * vx + i] = CMapData::LAND_HEIGHT;
                orthogonalLand = true;
            }
        }
    }
    if (orthogonalLand || !HasVertexHeightCornerPatterns(vx, vy)) {
        return;
    }
    for (int32_t diagonal : {MAP_DIR_NW, MAP_DIR_SW, MAP_DIR_SE, MAP_DIR_NE}) {
        if (in.LandLike(diagonal)) {
            FillVertexHeightCorner(heights, vx, vy, diagonal, 2, CMapData::LAND_HEIGHT);
            return;
        }
    }
}

// A chasm edge drops from the land beside it to the chasm floor.
void SetVertexHeightChasmEdgePattern(const SVertexHeightInputs& in, uint32_t vx, uint32_t vy,
                                     std::vector<float>& heights)
{
    const size_t count = size_t(vx) * vy;
    std::fill(heights.begin(), heights.begin() + ptrdiff_t(count), in.m_Height);
    const int32_t landSides = int32_t(in.LandLike(MAP_DIR_N)) + int32_t(in.LandLike(MAP_DIR_W)) +
                              int32_t(in.LandLike(MAP_DIR_S)) + int32_t(in.LandLike(MAP_DIR_E));
    if (landSides == 1) {
        for (uint32_t j = 0; j < vy; ++j) {
            for (uint32_t i = 0; i < vx; ++i) {
                bool land = false;
                if (in.LandLike(MAP_DIR_N)) {
                    land = j < vy / 2 + 1;
                } else if (in.LandLike(MAP_DIR_W)) {
                    land = i < vx / 2 + 1;
                } else if (in.LandLike(MAP_DIR_S)) {
                    land = j >= vy / 2;
                } else {
                    land = i >= vx / 2;
                }
                heights[size_t(j) * vx + i] = land ? CMapData::LAND_HEIGHT : CMapData::CHASM_HEIGHT;
            }
        }
        return;
    }
    if (!HasVertexHeightCornerPatterns(vx, vy) && landSides >= 2) {
        return;
    }
    if (landSides >= 2) {
        struct SCorner
        {
            int32_t m_Diagonal;
            int32_t m_First;
            int32_t m_Second;
            int32_t m_Opposite;
        };
        const SCorner corners[] = {
            {MAP_DIR_NW, MAP_DIR_N, MAP_DIR_W, MAP_DIR_SE},
            {MAP_DIR_SW, MAP_DIR_S, MAP_DIR_W, MAP_DIR_NE},
            {MAP_DIR_SE, MAP_DIR_S, MAP_DIR_E, MAP_DIR_NW},
            {MAP_DIR_NE, MAP_DIR_N, MAP_DIR_E, MAP_DIR_SW},
        };
        for (const SCorner& corner : corners) {
            if (in.LandLike(corner.m_Diagonal) && in.LandLike(corner.m_First) && in.LandLike(corner.m_Second)) {
                std::fill(heights.begin(), heights.begin() + ptrdiff_t(count), CMapData::LAND_HEIGHT);
                FillVertexHeightCorner(heights, vx, vy, corner.m_Opposite, 2, CMapData::CHASM_HEIGHT);
                return;
            }
        }
        std::fill(heights.begin(), heights.begin() + ptrdiff_t(count), CMapData::CHASM_HEIGHT);
        return;
    }
    // No land on a side: the first diagonal with land gets a corner of land
    // half the tile wide.
    for (int32_t diagonal : {MAP_DIR_NW, MAP_DIR_SW, MAP_DIR_SE, MAP_DIR_NE}) {
        if (in.LandLike(diagonal)) {
            std::fill(heights.begin(), heights.begin() + ptrdiff_t(count), CMapData::CHASM_HEIGHT);
            FillVertexHeightCorner(heights, vx, vy, diagonal, std::min(vx, vy) / 2 + 1, CMapData::LAND_HEIGHT);
            return;
        }
    }
}

// The border direction of a vertex of a tile: the diagonal at a corner, the
// side on an edge, -1 inside.
int32_t GetVertexHeightBorderDirection(uint32_t i, uint32_t j, uint32_t vx, uint32_t vy)
{
    const bool west = i == 0;
    const bool east = i == vx - 1;
    const bool north = j == 0;
    const bool south = j == vy - 1;
    if (north) {
        return west ? MAP_DIR_NW : (east ? MAP_DIR_NE : MAP_DIR_N);
    }
    if (south) {
        return west ? MAP_DIR_SW : (east ? MAP_DIR_SE : MAP_DIR_S);
    }
    if (west) {
        return MAP_DIR_W;
    }
    return east ? MAP_DIR_E : -1;
}

// Whether a vertex one step in from the border lies on the steep rim of a
// mountain towards lower ground.
bool IsVertexHeightRimVertex(const SVertexHeightInputs& in, uint32_t i, uint32_t j, uint32_t vx, uint32_t vy)
{
    auto mountain = [&in](int32_t direction) { return in.Is(direction, TERRAIN_CATEGORY_MOUNTAIN); };
    const bool innerRow = j >= 1 && j <= vy - 2;
    const bool innerColumn = i >= 1 && i <= vx - 2;
    return (i == 1 && innerRow && !mountain(MAP_DIR_W)) || (j == 1 && innerColumn && !mountain(MAP_DIR_N)) ||
           (i == vx - 2 && innerRow && !mountain(MAP_DIR_E)) || (j == vy - 2 && innerColumn && !mountain(MAP_DIR_S)) ||
           (i <= 1 && j <= 1 && !mountain(MAP_DIR_NW) && (mountain(MAP_DIR_N) || mountain(MAP_DIR_W))) ||
           (i >= vx - 2 && j <= 1 && !mountain(MAP_DIR_NE) && (mountain(MAP_DIR_N) || mountain(MAP_DIR_E))) ||
           (i <= 1 && j >= vy - 2 && !mountain(MAP_DIR_SW) && (mountain(MAP_DIR_S) || mountain(MAP_DIR_W))) ||
           (i >= vx - 2 && j >= vy - 2 && !mountain(MAP_DIR_SE) && (mountain(MAP_DIR_S) || mountain(MAP_DIR_E)));
}

// Linear along x, then along y, between the control points around the
// vertex; a vertex on a control position takes its value as it is.
float InterpolateVertexHeight(const float control[9], uint32_t i, uint32_t j, uint32_t hx, uint32_t hy)
{
    if (i % hx == 0 && j % hy == 0) {
        return control[(j / hy) * 3 + i / hx];
    }
    const uint32_t kx = std::min(i / hx, 1u);
    const uint32_t ky = std::min(j / hy, 1u);
    const float fx = float(i - kx * hx) / float(hx);
    const float fy = float(j - ky * hy) / float(hy);
    auto row = [control, kx, fx](uint32_t r) {
        return (1.0f - fx) * control[r * 3 + kx] + fx * control[r * 3 + kx + 1];
    };
    return (1.0f - fy) * row(ky) + fy * row(ky + 1);
}
} // namespace

void CMapData::CalculateTileVertexHeights(uint32_t x, uint32_t y)
{
    const CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr || m_Vertices.empty()) {
        return;
    }
    const uint32_t vx = m_TileVertsX;
    const uint32_t vy = m_TileVertsY;
    SVertexHeightWork& work = GetVertexHeightWork(size_t(vx) * vy);

    SVertexHeightInputs in;
    in.m_Category = tile->GetTerrainCategory();
    in.m_Height = tile->GetHeight();
    in.m_River = tile->HasRiver() != 0;
    for (int32_t direction = 0; direction < MAP_DIRECTION_COUNT; ++direction) {
        const int32_t nx = int32_t(x) + DIRECTION_DX[direction];
        const int32_t ny = int32_t(y) + DIRECTION_DY[direction];
        const CMapTileInfo* neighbour = nx >= 0 && ny >= 0 ? PeekTile(uint32_t(nx), uint32_t(ny)) : nullptr;
        const int32_t category = neighbour != nullptr ? neighbour->GetTerrainCategory() : -1;
        in.m_NeighbourCategory[direction] = category;
        in.m_NeighbourHeight[direction] = neighbour != nullptr ? neighbour->GetHeight() : 0.0f;
        in.m_NeighbourRiver[direction] = neighbour != nullptr && neighbour->HasRiver() != 0;
        if (category == TERRAIN_CATEGORY_WATER) {
            ++in.m_WaterNeighbours;
        } else if (category == TERRAIN_CATEGORY_CLIFF) {
            ++in.m_CliffNeighbours;
            if (direction == MAP_DIR_N || direction == MAP_DIR_W || direction == MAP_DIR_S || direction == MAP_DIR_E) {
                in.m_OrthogonalCliff = true;
            }
        } else if (category == TERRAIN_CATEGORY_LAND && m_HillsTerrainIndex >= 0 &&
                   neighbour->GetTerrainTypeIndex() == m_HillsTerrainIndex) {
            ++in.m_HillsNeighbours;
        }
    }

    float control[9];
    std::fill(control, control + 9, LAND_HEIGHT);
    bool interpolate = true;
    switch (in.m_Category) {
    case TERRAIN_CATEGORY_CHASM:
        std::fill(control, control + 9, CHASM_HEIGHT);
        break;
    case TERRAIN_CATEGORY_LAND:
    case TERRAIN_CATEGORY_FOREST:
        SetVertexHeightLandControls(in, control);
        break;
    case TERRAIN_CATEGORY_WATER:
        if (in.m_WaterNeighbours == MAP_DIRECTION_COUNT) {
            std::fill(work.m_Heights.begin(), work.m_Heights.begin() + ptrdiff_t(vx * vy), WATER_HEIGHT);
            interpolate = false;
        } else {
            SetVertexHeightSlopeControls(in, control);
        }
        break;
    case TERRAIN_CATEGORY_MOUNTAIN:
    case TERRAIN_CATEGORY_BEACH:
        SetVertexHeightSlopeControls(in, control);
        break;
    case TERRAIN_CATEGORY_CLIFF:
        SetVertexHeightCliffPattern(in, vx, vy, work.m_Heights);
        interpolate = false;
        break;
    case TERRAIN_CATEGORY_CHASM_EDGE:
        SetVertexHeightChasmEdgePattern(in, vx, vy, work.m_Heights);
        interpolate = false;
        break;
    default:
        // City, Coastal and tiles without terrain stay at the level of dry land.
        break;
    }

    if (interpolate) {
        RaiseVertexHeightControlsBesideCliffs(in, control);
        const uint32_t hx = (vx - 1) / 2;
        const uint32_t hy = (vy - 1) / 2;
        const bool mountainRim = in.m_Category == TERRAIN_CATEGORY_MOUNTAIN && m_Tactical == 0 &&
                                 in.m_HillsNeighbours == 0;
        for (uint32_t j = 0; j < vy; ++j) {
            for (uint32_t i = 0; i < vx; ++i) {
                const size_t index = size_t(j) * vx + i;
                if (mountainRim) {
                    const int32_t border = GetVertexHeightBorderDirection(i, j, vx, vy);
                    if (border >= 0 && !in.Is(border, TERRAIN_CATEGORY_MOUNTAIN)) {
                        work.m_Heights[index] = LAND_HEIGHT;
                        work.m_Locks[index] = 1;
                        continue;
                    }
                    if (IsVertexHeightRimVertex(in, i, j, vx, vy)) {
                        work.m_Heights[index] = float(VERTEX_HEIGHT_RIM + double(RandomFloatInRange(0.0f, 2.0f)));
                        work.m_Locks[index] = 1;
                        continue;
                    }
                }
                work.m_Heights[index] = InterpolateVertexHeight(control, i, j, hx, hy);
            }
        }
    }
    WriteTileVertexBlock(x, y, in.m_HillsNeighbours > 0);
}

void CMapData::WriteTileVertexBlock(uint32_t x, uint32_t y, bool hillsNeighbour)
{
    const SVertexHeightWork& work = GetVertexHeightWork(0);
    const uint32_t vx = m_TileVertsX;
    const uint32_t vy = m_TileVertsY;
    const uint32_t beginX = x * (vx - 1);
    const uint32_t beginY = y * (vy - 1);
    // Neither block reaches the grid's last vertex column and row.
    const uint32_t endX = std::min(beginX + vx, m_VertexColumns - 1);
    const uint32_t endY = std::min(beginY + vy, m_VertexRows - 1);
    for (uint32_t row = beginY; row < endY; ++row) {
        for (uint32_t column = beginX; column < endX; ++column) {
            SMapVertex& vertex = m_Vertices[size_t(row) * m_VertexColumns + column];
            const size_t local = size_t(row - beginY) * vx + (column - beginX);
            if (vertex.m_Locked == 0 || hillsNeighbour) {
                vertex.m_BaseHeight = work.m_Heights[local];
                vertex.m_Locked = work.m_Locks[local];
            }
        }
    }
    if (m_TerrainFinished != 0) {
        return;
    }
    for (uint32_t row = beginY; row < endY; ++row) {
        for (uint32_t column = beginX; column < endX; ++column) {
            m_Vertices[size_t(row) * m_VertexColumns + column].m_Shade = uint8_t(platform::CrtRand() % 255);
        }
    }
}

void CMapData::ClearTileChanged(uint32_t x, uint32_t y)
{
    if (x < m_Width && y < m_Height && !m_ChangedTiles.empty()) {
        m_ChangedTiles[TileKey(x, y)] = 0;
    }
}

void CMapData::RequestTilePropLookUpdate(uint32_t x, uint32_t y) const
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    CWorldProp* prop = world->GetWorldPropAtTile(int32_t(x), int32_t(y), world->TacticalMapData == this);
    if (prop != nullptr) {
        prop->RequestLookUpdate(true);
        prop->Release();
    }
}

void CMapData::Update(float seconds)
{
    if (m_ChangePending != 0) {
        // The changed tiles' vertices are for the eye: their shades and rims
        // leave a recorded game's numbers alone (RandomHelpers.h), whether a
        // map view or the world's frame asked for them first.
        std::optional<platform::CCrtRandStateScope> gameStream;
        if (AreEyeDrawsApart()) {
            gameStream.emplace();
        }
        for (uint32_t y = 0; y < m_Height && !m_ChangedTiles.empty(); ++y) {
            for (uint32_t x = 0; x < m_Width; ++x) {
                uint8_t& changed = m_ChangedTiles[TileKey(x, y)];
                if (changed == 0) {
                    continue;
                }
                ClearTileVertexLocks(x, y);
                CalculateTileVertexHeights(x, y);
                // A prop on the tile sits on the old ground: its look follows.
                RequestTilePropLookUpdate(x, y);
                changed = 0;
            }
        }
        m_ChangePending = 0;
    }
    UpdateRivers();
    SettleBorderChangedEverywhere();
    AdvanceSectionTimers(seconds);
    if (m_DisplayAcknowledged != 0) {
        m_DisplayValue = 0;
    }
    const float rates[6] = {-0.0075f, -0.0075f, 0.0f, 0.0075f, 0.0075f, 0.0f};
    for (int32_t index = 0; index < 6; ++index) {
        float& offset = m_ScrollOffsets[index];
        offset += seconds * rates[index];
        if (offset < -1.0f || offset > 1.0f) {
            offset -= std::trunc(offset);
        }
    }
    m_ScrollPhase += seconds * 0.05f;
    if (m_ScrollPhase > 1.0f) {
        m_ScrollPhase -= std::trunc(m_ScrollPhase);
    }
}

void CMapData::AdvanceSectionTimers(float seconds)
{
    // A long frame (a load, a pause) does not skip a fade.
    const float step = std::min(seconds, 0.2f);
    for (SSectionTimer& timer : m_SectionTimers) {
        if (timer.m_Active == 0) {
            continue;
        }
        timer.m_Time += step;
        if (timer.m_Time <= timer.m_Delay) {
            continue;
        }
        if (timer.m_Running == 0) {
            timer.m_Elapsed = timer.m_Time - timer.m_Delay;
        } else {
            timer.m_Elapsed += step;
        }
        if (timer.m_Elapsed > timer.m_Duration) {
            timer.m_Running = 0;
            timer.m_Active = 0;
        } else {
            timer.m_Running = 1;
        }
    }
}

float CMapData::GetScrollOffset(int32_t index) const
{
    return index >= 0 && index < 6 ? m_ScrollOffsets[index] : 0.0f;
}
