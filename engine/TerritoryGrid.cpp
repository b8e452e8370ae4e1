/*
 * Keeps a grid of tiles with summed influence per cell, and derives from it tile owners, a list of
 * changed cells, border edge masks and outline polylines. Additions go through FindCell, which
 * picks either the published block or the separate cells of a running rebuild, and cells that
 * change are queued for the world. The expected cycle is to add influence, then HasChanges,
 * GetChangedCells and ClearChangedCells; outlines need RebuildBorderEdges first, because they read
 * the stored masks. Writers hold m_Lock, which is not recursive, so the private helpers rely on
 * the caller's lock and take none themselves.
 */
#include "engine/TerritoryGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// The outline of one tile side sits this far inside the tile.
constexpr float EDGE_IN = 0.01f;
// With both insets, the outlines of two neighbouring tiles run 0.02 tiles apart along their shared
// side instead of on top of each other.
constexpr float EDGE_OUT = 0.99f;
constexpr float MIDDLE = 0.5f;
// NEAR and FAR give the extra points that only the three-sided masks 7, 11 and 13 use.
constexpr float NEAR = 0.2f;
constexpr float FAR = 0.8f;
// Fall-off floor: the edge of a spread still gets a tenth of the strength.
constexpr float SPREAD_FLOOR = 0.1f;
// Outline points farther apart than this many tiles start a new polyline.
constexpr float OUTLINE_GAP_TILES = 3.0f;
// In world units and, unlike the gap, not multiplied by the tile scale.
constexpr float OUTLINE_TOLERANCE = 5.0f;

// A point inside a tile, as fractions of the tile's side measured from its low x, low y corner.
struct SOffset
{
    float dx;
    float dy;
};

// Points of each border edge mask, in their drawing order (index = mask).
const std::vector<SOffset> CELL_OUTLINES[16] = {
    {},
    {{MIDDLE, EDGE_OUT}, {EDGE_IN, EDGE_OUT}, {EDGE_OUT, EDGE_OUT}},
    {{EDGE_OUT, MIDDLE}, {EDGE_OUT, EDGE_IN}, {EDGE_OUT, EDGE_OUT}},
    {{MIDDLE, EDGE_OUT}, {EDGE_IN, EDGE_OUT}, {EDGE_OUT, MIDDLE}, {EDGE_OUT, EDGE_IN}},
    {{MIDDLE, EDGE_IN}, {EDGE_IN, EDGE_IN}, {EDGE_OUT, EDGE_IN}},
    {{MIDDLE, EDGE_OUT}, {EDGE_IN, EDGE_OUT}, {EDGE_OUT, EDGE_OUT}, {MIDDLE, EDGE_IN}, {EDGE_IN, EDGE_IN},
     {EDGE_OUT, EDGE_IN}},
    {{EDGE_OUT, MIDDLE}, {EDGE_OUT, EDGE_OUT}, {MIDDLE, EDGE_IN}, {EDGE_IN, EDGE_IN}},
    {{MIDDLE, EDGE_OUT}, {EDGE_IN, EDGE_OUT}, {EDGE_OUT, FAR}, {EDGE_OUT, MIDDLE}, {MIDDLE, EDGE_IN},
     {EDGE_IN, EDGE_IN}, {EDGE_IN, NEAR}},
    {{EDGE_IN, MIDDLE}, {EDGE_IN, EDGE_IN}, {EDGE_IN, EDGE_OUT}},
    {{MIDDLE, EDGE_OUT}, {EDGE_OUT, EDGE_OUT}, {EDGE_IN, MIDDLE}, {EDGE_IN, EDGE_IN}},
    {{EDGE_OUT, MIDDLE}, {EDGE_OUT, EDGE_IN}, {EDGE_OUT, EDGE_OUT}, {EDGE_IN, MIDDLE}, {EDGE_IN, EDGE_IN},
     {EDGE_IN, EDGE_OUT}},
    {{MIDDLE, EDGE_OUT}, {EDGE_OUT, MIDDLE}, {EDGE_OUT, EDGE_IN}, {EDGE_OUT, FAR}, {EDGE_IN, MIDDLE},
     {EDGE_IN, EDGE_IN}, {EDGE_IN, FAR}},
    {{MIDDLE, EDGE_IN}, {EDGE_OUT, EDGE_IN}, {EDGE_IN, MIDDLE}, {EDGE_IN, EDGE_OUT}},
    {{MIDDLE, EDGE_OUT}, {EDGE_OUT, EDGE_OUT}, {NEAR, EDGE_OUT}, {EDGE_IN, MIDDLE}, {MIDDLE, EDGE_IN},
     {EDGE_OUT, EDGE_IN}, {NEAR, EDGE_IN}},
    {{EDGE_OUT, MIDDLE}, {EDGE_OUT, EDGE_OUT}, {MIDDLE, EDGE_IN}, {EDGE_IN, MIDDLE}, {EDGE_IN, EDGE_OUT}},
    {{MIDDLE, EDGE_OUT}, {EDGE_IN, EDGE_OUT}, {EDGE_OUT, EDGE_OUT}, {EDGE_OUT, MIDDLE}, {EDGE_OUT, EDGE_IN},
     {MIDDLE, EDGE_IN}, {EDGE_IN, EDGE_IN}, {EDGE_IN, MIDDLE}},
};

// ceil(radius) in tiles, capped by limit; 0 for a radius of 0 or below or
// not a number, which the spread reads as "the centre alone".
int32_t ReachInTiles(float radius, int32_t limit)
{
    // Written as a negated comparison because every comparison with a NaN is false, so a NaN also
    // returns here.
    if (!(radius > 0.0f)) {
        return 0;
    }
    const int32_t cap = std::max(limit, 0);
    // Compared as floats before any conversion: casting a huge or infinite radius to int32_t would
    // be undefined. With a limit of 50, a radius of 2.3 gives 3 and a radius of 1000 gives 50.
    if (radius >= float(cap)) {
        return cap;
    }
    return int32_t(std::ceil(radius));
}

// The spread's share at square distance a from the centre of reach l:
// 1.1 at the centre, 0.1 at distance l; the whole strength when l is 0.
float SpreadFactor(int32_t reach, int32_t a)
{
    // Also keeps the division below from dividing by zero.
    if (reach <= 0) {
        return 1.0f;
    }
    // Linear in the distance: for reach 4 the factor is 1.1 at distance 0, 0.6 at 2 and 0.1 at 4.
    return SPREAD_FLOOR + float(reach - a) / float(reach);
}

// Left squared, since callers only compare distances; a limit compared with it must be squared
// too.
float DistanceSquared(const SPolylinePoint& a, const SPolylinePoint& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

void FinishPolyline(CPolyline& polyline, std::vector<CPolyline>& out)
{
    SimplifyPolyline(polyline, OUTLINE_TOLERANCE);
    out.push_back(std::move(polyline));
    // A moved-from polyline has no dependable content, so it is emptied before the caller goes on
    // filling it.
    polyline.clear();
}
} // namespace

// Starts with one real block, so m_Blocks.back() and CurrentBlock are valid from the start and
// need no null check elsewhere.
CTerritoryGrid::CTerritoryGrid(float scale) : m_Scale(scale)
{
    auto block = std::make_unique<SCellBlock>();
    block->width = 1;
    block->height = 1;
    block->cells.resize(1);
    m_Block.store(block.get(), std::memory_order_release);
    m_Blocks.push_back(std::move(block));
}

void CTerritoryGrid::Resize(int32_t width, int32_t height)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // Refers to the block itself, not to its unique_ptr, so it stays valid when the push_back
    // below reallocates m_Blocks.
    SCellBlock& current = *m_Blocks.back();
    // Equal dimensions reuse the block in place, so repeated resizes to one size do not pile up
    // retained blocks.
    if (current.width == width && current.height == height) {
        ResetCells(current);
        return;
    }
    auto block = std::make_unique<SCellBlock>();
    block->width = width;
    block->height = height;
    // Tested before the casts: a negative dimension turned into size_t would ask for an enormous
    // allocation.
    if (width > 0 && height > 0) {
        block->cells.resize(size_t(width) * size_t(height));
    }
    // Published only once the cells are in place. The release store pairs with the acquire load in
    // CurrentBlock, so a reader that sees the new pointer also sees the finished block.
    m_Block.store(block.get(), std::memory_order_release);
    m_Blocks.push_back(std::move(block));
    // A reader may still be on the old block: it stays, without its sums.
    ResetCells(current);
}

void CTerritoryGrid::ClearInfluences()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // Resets the published cells; those a running rebuild is laying are not touched.
    ResetCells(*m_Blocks.back());
}

void CTerritoryGrid::BeginRebuild()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // The cells of the last rebuild are laid again in place: their sums keep
    // their storage.
    m_RebuildCells.resize(m_Blocks.back()->cells.size());
    for (CTerritoryCell& cell : m_RebuildCells) {
        cell.Reset();
    }
    // From here on FindCell hands out the rebuild cells, so additions no longer reach the block
    // that readers see.
    m_Rebuilding = true;
}

void CTerritoryGrid::EndRebuild()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (!m_Rebuilding) {
        return;
    }
    m_Rebuilding = false;
    SCellBlock& block = *m_Blocks.back();
    // With a different number of cells the laid ones cannot be matched by index, so they are
    // dropped and the block keeps its content.
    if (m_RebuildCells.size() != block.cells.size()) {
        m_RebuildCells.clear();
        return;
    }
    for (int32_t x = 0; x < block.width; ++x) {
        for (int32_t y = 0; y < block.height; ++y) {
            const size_t index = size_t(x) * size_t(block.height) + size_t(y);
            CTerritoryCell& cell = block.cells[index];
            CTerritoryCell& laid = m_RebuildCells[index];
            // Must come before TakeFrom, which overwrites the old values. A cell owned by 4 before
            // and by nobody now is listed as well.
            if (cell.GetOwner() != laid.GetOwner() || cell.GetEnvironment() != laid.GetEnvironment()) {
                m_ChangedCells.push_back(CGridPoint(x, y));
            }
            // Done for unchanged cells too, since the sums behind an equal owner may differ.
            cell.TakeFrom(laid);
        }
    }
}

void CTerritoryGrid::ResetCells(SCellBlock& block)
{
    for (CTerritoryCell& cell : block.cells) {
        cell.Reset();
    }
}

const CTerritoryCell* CTerritoryGrid::CellOf(const SCellBlock& block, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= block.width || y >= block.height || block.cells.empty()) {
        return nullptr;
    }
    // Column by column: in a grid of height 4, cell (2, 1) is at index 2 * 4 + 1 = 9. EndRebuild
    // computes the same index, and the two must stay in step.
    return &block.cells[size_t(x) * size_t(block.height) + size_t(y)];
}

const CTerritoryCell* CTerritoryGrid::GetCell(int32_t x, int32_t y) const
{
    // The block pointer is loaded once, so the bounds check and the cell come from the same block
    // even while a Resize swaps it.
    return CellOf(CurrentBlock(), x, y);
}

CTerritoryCell* CTerritoryGrid::FindCell(int32_t x, int32_t y)
{
    const SCellBlock& block = *m_Blocks.back();
    // The cast only lets CellOf serve both kinds of caller; the blocks themselves are not const.
    CTerritoryCell* cell = const_cast<CTerritoryCell*>(CellOf(block, x, y));
    if (cell == nullptr || !m_Rebuilding) {
        return cell;
    }
    // The rebuild cells share the block's layout, so the offset inside the block is also the index
    // there.
    return &m_RebuildCells[size_t(cell - block.cells.data())];
}

int32_t CTerritoryGrid::GetTileOwner(int32_t x, int32_t y) const
{
    const CTerritoryCell* cell = GetCell(x, y);
    return cell != nullptr ? cell->GetOwner() : -1;
}

int32_t CTerritoryGrid::GetTileEnvironment(int32_t x, int32_t y) const
{
    const CTerritoryCell* cell = GetCell(x, y);
    return cell != nullptr ? cell->GetEnvironment() : -1;
}

void CTerritoryGrid::AddCellInfluence(int32_t x, int32_t y, int32_t owner, int32_t environment, float amount)
{
    CTerritoryCell* cell = FindCell(x, y);
    // A rebuild lists its changes against the old cells when it ends.
    if (cell != nullptr && cell->AddInfluence(owner, environment, amount) && !m_Rebuilding) {
        // The same cell may be queued many times; HasChanges removes the repeats.
        m_ChangedCells.push_back(CGridPoint(x, y));
    }
}

int32_t CTerritoryGrid::AddInfluence(int32_t x, int32_t y, int32_t owner, int32_t environment, float strength,
                                     float radius)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    const int32_t width = m_Blocks.back()->width;
    const int32_t height = m_Blocks.back()->height;
    // Null for a source outside the grid: nothing is recorded then, but the part of its spread
    // that falls inside still counts.
    CTerritoryCell* centre = FindCell(x, y);
    bool replace = false;
    float oldStrength = 0.0f;
    int32_t oldReach = 0;
    int32_t oldOwner = -1;
    if (centre != nullptr) {
        // The old source is read in full before SetFixedInfluence overwrites it.
        replace = centre->HasFixedInfluence(strength);
        oldStrength = centre->GetFixedStrength();
        oldReach = ReachInTiles(centre->GetFixedRadius(), width);
        oldOwner = centre->GetOwner();
        centre->SetFixedInfluence(owner, environment, strength, radius);
    }
    const int32_t reach = ReachInTiles(radius, width);
    // When replacing, the loop must cover both squares, or a smaller new reach would leave the old
    // outer rings in place.
    const int32_t extent = replace ? std::max(reach, oldReach) : reach;
    // Clips the square to the grid up front: with x = 1, width 10 and extent 3, i runs from -1 to
    // 3, which is columns 0 to 4.
    const int32_t iFrom = std::max(-extent, -x);
    const int32_t iTo = std::min(extent, width - 1 - x);
    const int32_t jFrom = std::max(-extent, -y);
    const int32_t jTo = std::min(extent, height - 1 - y);
    for (int32_t i = iFrom; i <= iTo; ++i) {
        for (int32_t j = jFrom; j <= jTo; ++j) {
            // The larger of the two offsets, so equal strength lies on square rings, not circles.
            const int32_t a = std::max(std::abs(i), std::abs(j));
            // The earlier source is taken back under the centre's owner
            // before the new one spreads.
            if (replace && a <= oldReach) {
                // Uses the same factor as when it was added: strength 10 with reach 2 takes back
                // 10 * 0.6 = 6 at distance 1.
                AddCellInfluence(x + i, y + j, oldOwner, environment, -oldStrength * SpreadFactor(oldReach, a));
            }
            if (a <= reach) {
                AddCellInfluence(x + i, y + j, owner, environment, strength * SpreadFactor(reach, a));
            }
        }
    }
    return 1;
}

int32_t CTerritoryGrid::AddInfluenceToTiles(const std::vector<CGridPoint>& tiles, int32_t owner,
                                            int32_t environment, float strength)
{
    // Nothing to do, so the lock is not taken.
    if (tiles.empty()) {
        return 0;
    }
    std::lock_guard<std::mutex> hold(m_Lock);
    for (const CGridPoint& tile : tiles) {
        CTerritoryCell* cell = FindCell(tile.m_X, tile.m_Y);
        if (cell == nullptr) {
            continue;
        }
        if (cell->HasFixedInfluence(strength)) {
            // No fall-off factor here, because this method adds the full strength to each tile.
            AddCellInfluence(tile.m_X, tile.m_Y, cell->GetOwner(), cell->GetFixedEnvironment(),
                             -cell->GetFixedStrength());
        }
        // The recorded radius of 0 makes a later AddInfluence on this tile withdraw it with reach
        // 0, at full strength and from this tile alone.
        cell->SetFixedInfluence(owner, environment, strength, 0.0f);
        AddCellInfluence(tile.m_X, tile.m_Y, owner, environment, strength);
    }
    return 1;
}

bool CTerritoryGrid::HasChanges()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // Sorting comes first because std::unique only drops equal neighbours: (2,1), (0,3), (2,1)
    // becomes (0,3), (2,1).
    std::sort(m_ChangedCells.begin(), m_ChangedCells.end(), GridPointLess);
    m_ChangedCells.erase(std::unique(m_ChangedCells.begin(), m_ChangedCells.end()), m_ChangedCells.end());
    // Marks the sorted front; later additions are appended behind it, which is how
    // ClearChangedCells tells them apart.
    m_SortedChanges = m_ChangedCells.size();
    return !m_ChangedCells.empty();
}

std::vector<CGridPoint> CTerritoryGrid::GetChangedCells() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // May include cells queued after HasChanges; ClearChangedCells keeps those, so they come up
    // again in the next update.
    return m_ChangedCells;
}

size_t CTerritoryGrid::ClearChangedCells()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    const size_t sorted = std::min(m_SortedChanges, m_ChangedCells.size());
    // With 5 sorted cells and 2 added since, the first 5 go and 2 is returned.
    m_ChangedCells.erase(m_ChangedCells.begin(), m_ChangedCells.begin() + std::ptrdiff_t(sorted));
    // A second call without a new HasChanges therefore drops nothing.
    m_SortedChanges = 0;
    return m_ChangedCells.size();
}

void CTerritoryGrid::RebuildBorderEdges()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    const SCellBlock& block = *m_Blocks.back();
    for (int32_t x = 0; x < block.width; ++x) {
        for (int32_t y = 0; y < block.height; ++y) {
            CTerritoryCell* cell = FindCell(x, y);
            if (cell == nullptr) {
                return;
            }
            const int32_t owner = cell->GetOwner();
            uint32_t edges = 0;
            // GetTileOwner takes no lock, so it can be called while m_Lock is held. A tile of
            // owner 3 with owner 5 at x + 1, nobody at x - 1 and owner 3 on the other two sides
            // gets 2 + 8 = 10.
            edges |= GetTileOwner(x, y + 1) != owner ? 1u : 0u;
            edges |= GetTileOwner(x + 1, y) != owner ? 2u : 0u;
            edges |= GetTileOwner(x, y - 1) != owner ? 4u : 0u;
            edges |= GetTileOwner(x - 1, y) != owner ? 8u : 0u;
            cell->SetBorderEdges(edges);
        }
    }
}

int32_t CTerritoryGrid::BuildOwnerOutline(int32_t owner, std::vector<CPolyline>& out) const
{
    out.clear();
    CPolyline points;
    {
        // Held only while the points are gathered; the quadratic chaining below works on the local
        // copy and does not block the turn threads.
        std::lock_guard<std::mutex> hold(m_Lock);
        const SCellBlock& block = *m_Blocks.back();
        for (int32_t x = 0; x < block.width; ++x) {
            for (int32_t y = 0; y < block.height; ++y) {
                const CTerritoryCell* cell = CellOf(block, x, y);
                if (cell != nullptr && cell->GetOwner() == owner) {
                    AppendCellOutline(x, y, cell->GetBorderEdges(), m_Scale, points);
                }
            }
        }
    }
    ChainOutlinePoints(points, out);
    return 1;
}

void CTerritoryGrid::CollectOwnersInRect(std::set<int32_t>& out, int32_t x0, int32_t y0, int32_t x1,
                                         int32_t y1) const
{
    // One block for the whole scan, so a Resize in between cannot mix two sizes. Owners are added
    // to out, which is not cleared first.
    const SCellBlock& block = CurrentBlock();
    for (int32_t x = std::max(x0, 0); x <= x1 && x < block.width; ++x) {
        for (int32_t y = std::max(y0, 0); y <= y1 && y < block.height; ++y) {
            const CTerritoryCell* cell = CellOf(block, x, y);
            const int32_t owner = cell != nullptr ? cell->GetOwner() : -1;
            if (owner != -1) {
                out.insert(owner);
            }
        }
    }
}

void CTerritoryGrid::AppendCellOutline(int32_t x, int32_t y, uint32_t edges, float scale, CPolyline& points)
{
    // The table has 16 entries, so a larger mask would index past its end.
    if (edges > 15) {
        return;
    }
    for (const SOffset& offset : CELL_OUTLINES[edges]) {
        // Tile (2, 3) with mask 1 and scale 10 gives (25, 39.9), (20.1, 39.9) and (29.9, 39.9).
        points.push_back(SPolylinePoint{(float(x) + offset.dx) * scale, (float(y) + offset.dy) * scale});
    }
}

void CTerritoryGrid::ChainOutlinePoints(const CPolyline& points, std::vector<CPolyline>& out) const
{
    out.clear();
    if (points.empty()) {
        return;
    }
    // Per call: a grid of another scale chains with its own gap.
    const float gap = OUTLINE_GAP_TILES * m_Scale;
    // Squared to match DistanceSquared: a scale of 10 gives a gap of 30 and a limit of 900.
    const float gapSquared = gap * gap;
    // Holds indices, so points stays unchanged; only the first count entries are still to be
    // visited.
    std::vector<size_t> remaining(points.size());
    for (size_t i = 0; i < remaining.size(); ++i) {
        remaining[i] = i;
    }
    size_t count = remaining.size();
    size_t position = 0;
    CPolyline polyline;
    for (;;) {
        // Refers into points, not into remaining, so it outlives the overwriting of its slot
        // below.
        const SPolylinePoint& current = points[remaining[position]];
        // current is already the nearest point left, so if it is too far, no other can continue
        // this polyline.
        if (!polyline.empty() && DistanceSquared(polyline.back(), current) > gapSquared) {
            FinishPolyline(polyline, out);
        }
        polyline.push_back(current);
        if (count == 1) {
            break;
        }
        // The last index fills the used slot, which removes it in constant time but changes the
        // order of the rest.
        remaining[position] = remaining[count - 1];
        --count;
        size_t best = 0;
        float bestDistance = DistanceSquared(current, points[remaining[0]]);
        for (size_t k = 1; k < count; ++k) {
            const float distance = DistanceSquared(current, points[remaining[k]]);
            // Strictly less, so on equal distances the lowest slot wins and the result is
            // repeatable for the same input order.
            if (distance < bestDistance) {
                best = k;
                bestDistance = distance;
            }
        }
        position = best;
    }
    if (polyline.size() >= 2) {
        FinishPolyline(polyline, out);
    }
}
