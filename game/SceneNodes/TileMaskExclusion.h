#pragma once

#include <cstdint>

// A map object's claim on the tiles its models may show on. The object's
// graphics (a merged tile design, its leaves, level-of-detail props and
// characters) carry its mask filter number into every transparency-mask
// lookup (GetFOWMaskIndexAt); on a tile the object does not claim the
// lookup answers the cell that cuts everything away, so a design reaching
// over its tile's border does not show on a neighbour that is not its own.
// Filter 0 is no filter: every tile passes.
//
// Threads: the owner sets the tiles on the game thread; TestTile comes from
// the drawing (the graphics thread when one runs). The claims of every
// exclusion sit behind one process-wide lock.
class CTileMaskExclusion
{
public:
    // Registers under a number no exclusion of this run had before.
    CTileMaskExclusion();
    // Unregisters: a graphic that still carries the number then passes on
    // every tile.
    ~CTileMaskExclusion();
    CTileMaskExclusion(const CTileMaskExclusion&) = delete;
    CTileMaskExclusion& operator=(const CTileMaskExclusion&) = delete;

    int32_t GetMaskFilter() const { return m_Filter; }
    void ClaimTile(int32_t x, int32_t y);
    void ReleaseTiles();

    // Any thread. 1 when the filter is 0, names no exclusion (any longer)
    // or claims the tile; 0 otherwise.
    static int32_t TestTile(int32_t filter, int32_t x, int32_t y);

private:
    int32_t m_Filter;
};
