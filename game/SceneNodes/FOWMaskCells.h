#pragma once

#include <cstdint>

// The transparency-mask cell of every tile of the world map: which cell of
// "gfx/Tile_Trans_Mask.png" (a 4 x 4 atlas) cuts the objects standing on
// the tile. Cells 0 .. 11 are the fog edges of the visibility grid
// (CTileVisibilityGrid::ComputeFogEdgeCode: the tile explored, some of its
// neighbours not), 12 is cut away by a mask filter (TileMaskExclusion.h),
// 13 unexplored, 14 no mask. The tile designs, their leaves and props, the
// decals and the characters on tile designs look the cell up as they draw,
// so nothing of them shows on unexplored land and they fade out at its
// edge as the ground does.
//
// Threads: UpdateFOWMaskCells and ResetFOWMaskCells on the game thread;
// GetFOWMaskIndexAt on any thread (the drawing). The cells sit behind a
// lock of this module; the visibility grid is read on the game thread only.

constexpr float FOW_MASK_CELL_EXCLUDED = 12.0f;
constexpr float FOW_MASK_CELL_UNEXPLORED = 13.0f;
constexpr float FOW_MASK_CELL_NONE = 14.0f;
// A world position no tile lies under: what a batch draws unmasked (a
// unit's held item) is added there.
constexpr float FOW_MASK_NOWHERE[3] = {-1.0e9f, 0.0f, -1.0e9f};

// The position a fading node's instance is masked at: its mask position
// when one is set (not the origin), else where it is drawn (the
// translation of world, a row-vector matrix): left at its default
// (0, 0, 0), the mask position would take tile 0,0's cell for every
// instance.
void ChooseFOWMaskPosition(const float maskPosition[3], const float world[16], float out[3]);

// Once a frame from the world map view: the sectors whose fog the terrain
// redrew (view dirty) and in which the local player has explored get their
// fog edge codes computed for that player and copied into the cells. The
// masks apply while the world map is what the player sees (worldMapShown:
// its window not hidden), a standard, networked or campaign game runs
// (game types 0 .. 2), the cloth map is not shown and the fog of war is on
// (neither "NOFOG" nor a revealed view); otherwise every lookup answers 14.
// A map of another size, or another grid, starts from cells of 13.
void UpdateFOWMaskCells(bool worldMapShown);
// Forgets the map's cells (a world torn down): lookups answer 14 until the
// next update.
void ResetFOWMaskCells();

// The cell of the tile under the world position (x, z of position[0] and
// position[2]): 14 while the masks do not apply or off the map; with a mask
// filter, 12 where the filter does not claim the tile; else the tile's
// cell.
float GetFOWMaskIndexAt(const float position[3], int32_t maskFilter = 0);
