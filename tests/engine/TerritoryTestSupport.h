#pragma once

#include "engine/Core/GridPoint.h"
#include "engine/TerritoryGrid.h"

#include <cstdint>
#include <vector>

// Gives owner the listed tiles of the grid outright (full strength, no
// spread), the way a wildlands area claims its land.
inline void ClaimTiles(CTerritoryGrid& grid, int32_t owner, const std::vector<CGridPoint>& tiles)
{
    grid.AddInfluenceToTiles(tiles, owner, -1, 1.0f);
}

// Every tile of the grid goes to owner.
inline void ClaimWholeGrid(CTerritoryGrid& grid, int32_t owner)
{
    std::vector<CGridPoint> tiles;
    for (int32_t x = 0; x < grid.GetWidth(); ++x) {
        for (int32_t y = 0; y < grid.GetHeight(); ++y) {
            tiles.push_back(CGridPoint(x, y));
        }
    }
    ClaimTiles(grid, owner, tiles);
}
