#pragma once

#include <cstdint>
#include <vector>

// The triangles of a terrain sector's level of detail, as 16-bit indices
// into its grid of width x height vertices (row-major: z * width + x). A
// level samples the grid every (block - 1) vertices and draws each block as
// two triangles whose diagonals form a diamond around the sector's centre.
// Where a neighbour is drawn coarser, the centre leaves out the blocks
// along that side and an edge strip joins the fine inner row to the
// coarse edge, so no crack opens between the two sectors.
//
// Sides, and their bits in a centre's side mask: 0 (x = width - 1, bit 1),
// 1 (x = 0, bit 2), 2 (z = height - 1, bit 4), 3 (z = 0, bit 8).
//
// Threads: any thread; no state.

// The most vertices a grid drawn with 16-bit indices may have.
constexpr uint32_t MAX_TERRAIN_LOD_GRID_VERTICES = 65536;

// Appends the centre of a level of blockWidth x blockHeight vertex blocks,
// leaving out the blocks along the sides in sideMask. Returns the
// triangles appended: 0 for a grid past MAX_TERRAIN_LOD_GRID_VERTICES, a
// side under 2 or a block under 2 (the caller checks the grid first).
uint32_t BuildTerrainLODCentreIndices(uint32_t width, uint32_t height, uint32_t blockWidth, uint32_t blockHeight,
                                      uint32_t sideMask, std::vector<uint16_t>& indices);
// Appends the strip of a side of a level of square blocks stitched to a
// neighbour whose edge vertices lie step vertices apart. Returns the
// triangles appended: 0 for an unusable grid, side above 3, a block under
// 2 or a step under 2.
uint32_t BuildTerrainLODEdgeIndices(uint32_t width, uint32_t height, uint32_t block, uint32_t step, uint32_t side,
                                    std::vector<uint16_t>& indices);
