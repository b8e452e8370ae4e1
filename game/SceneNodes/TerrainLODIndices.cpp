#include "game/SceneNodes/TerrainLODIndices.h"

#include <algorithm>

namespace
{
// The grid's corners are 16-bit indices only while the grid fits.
bool IsUsableLODGrid(uint32_t width, uint32_t height)
{
    return width >= 2 && height >= 2 && uint64_t(width) * height <= MAX_TERRAIN_LOD_GRID_VERTICES;
}

struct SLODGrid
{
    int32_t width;
    int32_t height;
};

bool IsInsideLODGrid(const SLODGrid& grid, const int32_t (&v)[2])
{
    return v[0] >= 0 && v[0] < grid.width && v[1] >= 0 && v[1] < grid.height;
}

// A triangle reaching past the grid (a step that does not divide the side)
// is left out rather than drawn from vertices of another row. Indices of a
// grid checked by IsUsableLODGrid are below 65536. 1 when appended.
uint32_t AppendLODTriangle(std::vector<uint16_t>& indices, const SLODGrid& grid, const int32_t (&a)[2],
                           const int32_t (&b)[2], const int32_t (&c)[2])
{
    if (!IsInsideLODGrid(grid, a) || !IsInsideLODGrid(grid, b) || !IsInsideLODGrid(grid, c)) {
        return 0;
    }
    for (const int32_t* v : {a, b, c}) {
        indices.push_back(static_cast<uint16_t>(v[1] * grid.width + v[0]));
    }
    return 1;
}

enum ELODBlockHalf
{
    LOD_FIRST = 1,
    LOD_SECOND = 2,
    LOD_BOTH = 3,
};

// The block's triangles of the halves asked for: the diagonal runs so that
// the four quarters of the sector meet in a diamond at its centre.
uint32_t AppendLODBlock(std::vector<uint16_t>& indices, const SLODGrid& grid, int32_t x, int32_t z, int32_t w,
                        int32_t h, uint32_t halves)
{
    const int32_t bl[2] = {x, z};
    const int32_t br[2] = {x + w - 1, z};
    const int32_t tl[2] = {x, z + h - 1};
    const int32_t tr[2] = {x + w - 1, z + h - 1};
    const bool kindA = (x < (grid.width - 1) / 2) != (z < (grid.height - 1) / 2);
    uint32_t triangles = 0;
    if ((halves & LOD_FIRST) != 0) {
        triangles += kindA ? AppendLODTriangle(indices, grid, tl, tr, br) : AppendLODTriangle(indices, grid, bl, tl, tr);
    }
    if ((halves & LOD_SECOND) != 0) {
        triangles += kindA ? AppendLODTriangle(indices, grid, br, bl, tl) : AppendLODTriangle(indices, grid, tr, br, bl);
    }
    return triangles;
}

// A corner block keeps the half that does not touch a stitched side.
uint32_t CornerHalves(bool firstSide, bool secondSide, uint32_t firstOnly, uint32_t secondOnly)
{
    if (firstSide && secondSide) {
        return 0;
    }
    if (firstSide) {
        return firstOnly;
    }
    if (secondSide) {
        return secondOnly;
    }
    return LOD_BOTH;
}
} // namespace

uint32_t BuildTerrainLODCentreIndices(uint32_t width, uint32_t height, uint32_t blockWidth, uint32_t blockHeight,
                                      uint32_t sideMask, std::vector<uint16_t>& indices)
{
    if (!IsUsableLODGrid(width, height) || blockWidth < 2 || blockHeight < 2) {
        return 0;
    }
    const SLODGrid grid = {int32_t(width), int32_t(height)};
    const int32_t gridW = grid.width;
    const int32_t gridH = grid.height;
    const int32_t pw = int32_t(std::min(blockWidth, width));
    const int32_t ph = int32_t(std::min(blockHeight, height));
    const bool s0 = (sideMask & 1u) != 0;   // x = width - 1
    const bool s1 = (sideMask & 2u) != 0;   // x = 0
    const bool s2 = (sideMask & 4u) != 0;   // z = height - 1
    const bool s3 = (sideMask & 8u) != 0;   // z = 0
    const int32_t lastRowStart = gridH - ph + (gridH - 1) % (ph - 1);
    const int32_t lastColumnStart = gridW - pw + (gridW - 1) % (pw - 1);
    uint32_t triangles = 0;
    for (int32_t z = 0; z <= lastRowStart; z += ph - 1) {
        const int32_t h = std::min(ph, gridH - z);
        const bool firstRow = z == 0;
        const bool lastRow = z == gridH - h;
        for (int32_t x = 0; x <= lastColumnStart; x += pw - 1) {
            const int32_t w = std::min(pw, gridW - x);
            const bool firstColumn = x == 0;
            const bool lastColumn = x == gridW - w;
            uint32_t halves = LOD_BOTH;
            if (firstColumn && firstRow) {
                halves = CornerHalves(s3, s1, LOD_FIRST, LOD_SECOND);
            } else if (lastColumn && firstRow) {
                halves = CornerHalves(s3, s0, LOD_FIRST, LOD_SECOND);
            } else if (firstColumn && lastRow) {
                halves = CornerHalves(s2, s1, LOD_SECOND, LOD_FIRST);
            } else if (lastColumn && lastRow) {
                halves = CornerHalves(s2, s0, LOD_SECOND, LOD_FIRST);
            } else if ((firstRow && s3) || (lastRow && s2) || (firstColumn && s1) || (lastColumn && s0)) {
                halves = 0;
            }
            triangles += AppendLODBlock(indices, grid, x, z, w, h, halves);
        }
    }
    return triangles;
}

uint32_t BuildTerrainLODEdgeIndices(uint32_t width, uint32_t height, uint32_t block, uint32_t step, uint32_t side,
                                    std::vector<uint16_t>& indices)
{
    if (!IsUsableLODGrid(width, height) || side > 3 || block < 2 || step < 2) {
        return 0;
    }
    const SLODGrid grid = {int32_t(width), int32_t(height)};
    const int32_t gridW = grid.width;
    const int32_t gridH = grid.height;
    const int32_t p = int32_t(block);
    const int32_t s = int32_t(step);
    const int32_t e = p - 1;
    const int32_t m = s / 2;
    // Sides 0 and 1 run along z, sides 2 and 3 along x.
    const int32_t length = side <= 1 ? gridH : gridW;
    uint32_t triangles = 0;
    // The fan: each coarse edge segment joined to the inner vertex at its middle.
    for (int32_t at = 0; at < length - 1; at += s) {
        switch (side) {
        case 0:
            triangles += AppendLODTriangle(indices, grid, {gridW - 1, at}, {gridW - p, at + m}, {gridW - 1, at + s});
            break;
        case 1:
            triangles += AppendLODTriangle(indices, grid, {0, at}, {0, at + s}, {p - 1, at + m});
            break;
        case 2:
            triangles += AppendLODTriangle(indices, grid, {at, gridH - 1}, {at + s, gridH - 1}, {at + m, gridH - p});
            break;
        default:
            triangles += AppendLODTriangle(indices, grid, {at, 0}, {at + m, p - 1}, {at + s, 0});
            break;
        }
    }
    // The strip: each inner fine segment joined to the nearest coarse edge
    // vertex; the first is the centre's corner triangle.
    int32_t coarse = 0;
    for (int32_t at = e; at < length - p; at += e) {
        if (at >= coarse + m) {
            coarse += s;
        }
        switch (side) {
        case 0:
            triangles += AppendLODTriangle(indices, grid, {gridW - p, at}, {gridW - p, at + e}, {gridW - 1, coarse});
            break;
        case 1:
            triangles += AppendLODTriangle(indices, grid, {p - 1, at}, {0, coarse}, {p - 1, at + e});
            break;
        case 2:
            triangles += AppendLODTriangle(indices, grid, {at, gridH - p}, {coarse, gridH - 1}, {at + e, gridH - p});
            break;
        default:
            triangles += AppendLODTriangle(indices, grid, {at, p - 1}, {at + e, p - 1}, {coarse, 0});
            break;
        }
    }
    return triangles;
}
