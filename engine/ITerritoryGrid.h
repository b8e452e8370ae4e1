#pragma once

#include "engine/Core/GridPoint.h"

#include <cstdint>
#include <vector>

// What the sector mapper asks of a map's territory grid (tile owners summed
// from the influence of cities and other sources, and the border outlines
// drawn from them). The mapper owns the grid it is given; a mapper without
// one keeps no territory: every tile's owner is -1 and influence is dropped.
//
// Threads: called by the sector mapper on the thread that changes territory
// (the game thread); the grid takes no lock of its own.
class ITerritoryGrid
{
public:
    virtual ~ITerritoryGrid() = default;

    // Discards every cell and makes width x height reset cells (none when
    // either is 0).
    virtual void Resize(int32_t width, int32_t height) = 0;
    // The size of a tile in world units, for the border outlines.
    virtual void SetScale(float scale) = 0;
    // Resets every cell's influence; the changed-cell list stays.
    virtual void ClearInfluences() = 0;
    // Spreads strength over the tiles within radius (in tiles) of (x, y); a
    // negative strength withdraws. Returns 1.
    virtual int32_t AddInfluence(int32_t x, int32_t y, int32_t owner, int32_t source, float strength,
                                 float radius) = 0;
    // Gives each listed tile the full strength, with no spread; 0 for an
    // empty list, else 1.
    virtual int32_t AddInfluenceToTiles(const std::vector<CGridPoint>& tiles, int32_t owner, int32_t source,
                                        float strength) = 0;
    // Whether a cell changed owner since the changed-cell list was cleared.
    virtual bool HasChanges() = 0;
    virtual void ClearChangedCells() = 0;
    virtual void RebuildBorderEdges() = 0;
    // -1 outside the grid or for a tile nobody owns.
    virtual int32_t GetTileOwner(int32_t x, int32_t y) const = 0;
};
