/*
 * Tracks, per map tile and player, how many sight sources cover the tile and whether it was ever
 * explored, and derives fog levels, fog edge codes and explored counts per sector from that.
 * Initialize has to succeed before sources are accepted. Adding, removing, moving and resizing a
 * source all end in TouchTile, which updates the tile entry, the sector count and the dirty flags
 * together, so that the three stay in step. A drawing pass then asks for dirty sectors, recomputes
 * their edge codes and clears the flags itself. Save and Load carry the explored state and the
 * sector counts, but not the sources or their sight counts.
 */
#include "engine/TileVisibilityGrid.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

// Neighbour steps by direction code 0..7.
constexpr int32_t NEIGHBOUR_DX[8] = {0, -1, -1, -1, 0, 1, 1, 1};
// Read together with the X steps: 0 is (0, -1), 2 is (-1, 0), 4 is (0, 1), 6 is (1, 0), and the
// odd codes are the diagonals between them. The opposite direction is the code plus 4, modulo 8,
// which the edge tests rely on.
constexpr int32_t NEIGHBOUR_DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// The half-size in tiles of a source's square. Radii are at least 1 when
// they get here; the cap keeps x + t inside int64 arithmetic for any float.
int64_t SquareHalfSize(float radius)
{
    // A radius of 2.5 gives 3, so the square may be one tile too wide on each side; IsInRadius
    // drops the surplus. The radius must not be NaN: the clamp would let it through, and
    // converting it to an integer is undefined.
    const double t = std::ceil(double(radius));
    return int64_t(std::clamp(t, 0.0, double(CTileVisibilityGrid::MAX_SIDE) * 2.0));
}

bool IsInRadius(int64_t x, int64_t y, int64_t centreX, int64_t centreY, float radius)
{
    // The distance is the larger of the two axis distances, so the covered area is a square, not a
    // disc. Radius 1 covers 3 x 3 tiles; with radius 2.5 the offset (2, 2) is inside and (3, 0) is
    // not.
    const int64_t d = std::max(std::llabs(x - centreX), std::llabs(y - centreY));
    return double(d) <= double(radius);
}

// !(radius >= 1) so that a NaN radius is refused with the small ones.
bool IsRadiusTooSmall(float radius)
{
    return !(radius >= 1.0f);
}

// A range of tiles with both ends included. After clipping, a square that lies wholly off the grid
// has a minimum above its maximum, which makes loops over it run zero times and overlap tests
// fail.
struct SSquare
{
    int64_t m_MinX;
    int64_t m_MinY;
    int64_t m_MaxX;
    int64_t m_MaxY;
};

} // namespace

CTileVisibilityGrid::CTileVisibilityGrid() = default;

HRESULT CTileVisibilityGrid::Initialize(int32_t mapWidth, int32_t mapHeight, int32_t sectorWidth,
                                        int32_t sectorHeight)
{
    // The old state goes before the size check, so a refused size leaves an empty grid and not the
    // previous map.
    m_Tiles.clear();
    m_SightSources.clear();
    m_SectorCells.clear();
    m_FogEdgeCodes.clear();
    m_RevealAll = false;
    m_ViewRevealed = false;
    if (mapWidth < 1 || mapHeight < 1 || mapWidth > MAX_SIDE || mapHeight > MAX_SIDE) {
        EchoDebugMessage("ERROR: CTileVisibilityGrid::Initialize: map size %d x %d refused", mapWidth,
                         mapHeight);
        m_MapWidth = 0;
        m_MapHeight = 0;
        m_SectorsAcross = 0;
        m_SectorsDown = 0;
        return E_INVALIDARG;
    }
    m_MapWidth = mapWidth;
    m_MapHeight = mapHeight;
    // Tiles are stored by column, m_Tiles[x][y], while the edge codes below are stored row by row.
    m_Tiles.assign(size_t(mapWidth), std::vector<std::vector<STileVisibilityEntry>>(size_t(mapHeight)));

    // Whole sectors only would leave the tiles of a partial last sector
    // without a cell; they get one of their own.
    m_SectorWidth = sectorWidth < 2 ? 1 : std::min(sectorWidth, mapWidth);
    m_SectorHeight = sectorHeight < 2 ? 1 : std::min(sectorHeight, mapHeight);
    // Rounded up: a map 100 tiles wide with sectors of 16 gets (100 + 15) / 16 = 7 sectors, the
    // last one holding tiles 96 to 99. The sector sizes are at least 1 here, so the division is
    // defined.
    m_SectorsAcross = (mapWidth + m_SectorWidth - 1) / m_SectorWidth;
    m_SectorsDown = (mapHeight + m_SectorHeight - 1) / m_SectorHeight;
    m_SectorCells.assign(size_t(m_SectorsAcross), std::vector<SSectorCell>(size_t(m_SectorsDown)));
    SetAllSectorFlags(true);
    // The codes start as 0, which is also the code of a straight edge, so a sector's edges have to
    // be computed before its codes mean anything.
    m_FogEdgeCodes.assign(size_t(mapWidth) * size_t(mapHeight), 0.0f);
    return S_OK;
}

bool CTileVisibilityGrid::IsTileExplored(int32_t x, int32_t y, int32_t player) const
{
    // With everything revealed the answer is true even for a tile off the grid or for player -1.
    // The revealed view is not consulted here; it changes the fog, not what a player has explored.
    if (m_RevealAll) {
        return true;
    }
    const STileVisibilityEntry* entry = FindEntry(x, y, player);
    return entry != nullptr && entry->m_Explored != 0;
}

bool CTileVisibilityGrid::IsTileVisible(int32_t x, int32_t y, int32_t player) const
{
    if (m_RevealAll) {
        return true;
    }
    const STileVisibilityEntry* entry = FindEntry(x, y, player);
    // The count is the number of sources covering the tile, so a tile under two sources stays
    // visible when one of them goes.
    return entry != nullptr && entry->m_SightCount > 0;
}

bool CTileVisibilityGrid::HasExploredInSector(int32_t sectorX, int32_t sectorY, int32_t player) const
{
    if (m_RevealAll) {
        return true;
    }
    const SSectorCell* cell = GetCell(sectorX, sectorY);
    if (cell == nullptr) {
        return false;
    }
    // A record for the player is enough, whatever its count: TouchTile adds it together with the
    // player's first touched tile in the sector.
    return std::any_of(cell->m_Counts.begin(), cell->m_Counts.end(),
                       [player](const SSectorExploredCount& c) { return c.m_Player == player; });
}

// Unlike HasExploredInSector, this ignores the reveal flag and reports the recorded number.
int32_t CTileVisibilityGrid::GetSectorExploredCount(int32_t sectorX, int32_t sectorY, int32_t player) const
{
    const SSectorCell* cell = GetCell(sectorX, sectorY);
    if (cell == nullptr) {
        return 0;
    }
    for (const SSectorExploredCount& c : cell->m_Counts) {
        if (c.m_Player == player) {
            return c.m_Count;
        }
    }
    return 0;
}

std::vector<STileVisibilityEntry> CTileVisibilityGrid::GetTileEntries(int32_t x, int32_t y) const
{
    if (!IsInGrid(x, y)) {
        return {};
    }
    return m_Tiles[size_t(x)][size_t(y)];
}

// Reads the code last stored by ComputeFogEdgeCode and computes nothing. There is one code per
// tile, not one per player, so it belongs to whichever player it was last computed for.
int32_t CTileVisibilityGrid::GetFogEdgeCode(int32_t x, int32_t y) const
{
    if (m_FogEdgeCodes.empty() || !IsInGrid(x, y)) {
        return EDGE_CODE_NONE;
    }
    return int32_t(m_FogEdgeCodes[size_t(y) * size_t(m_MapWidth) + size_t(x)]);
}

// 0 is clear, 0.75 is explored but out of sight now, and 1 is unexplored or off the grid.
float CTileVisibilityGrid::GetFogLevel(int32_t x, int32_t y, int32_t player) const
{
    if (m_RevealAll || m_ViewRevealed) {
        return 0.0f;
    }
    const STileVisibilityEntry* entry = FindEntry(x, y, player);
    if (entry == nullptr) {
        return 1.0f;
    }
    if (entry->m_SightCount > 0) {
        return 0.0f;
    }
    return entry->m_Explored != 0 ? 0.75f : 1.0f;
}

// Duplicates are not looked for: adding the same source twice stores it twice and raises the sight
// counts twice, so it takes two removals to undo. A source of player -1 is stored, but touches no
// tile.
bool CTileVisibilityGrid::AddSightSource(int32_t x, int32_t y, float radius, int32_t player, int32_t id)
{
    if (!IsInGrid(x, y) || IsRadiusTooSmall(radius)) {
        return false;
    }
    SSightSource source;
    source.m_X = x;
    source.m_Y = y;
    source.m_Radius = radius;
    source.m_Id = id;
    source.m_Player = player;
    m_SightSources.push_back(source);
    ApplySightCircle(x, y, true, radius, player);
    return true;
}

bool CTileVisibilityGrid::RemoveSightSource(int32_t x, int32_t y, int32_t player, int32_t id)
{
    const int32_t index = FindSource(x, y, player, id);
    if (index < 0) {
        return false;
    }
    // The stored position and radius are used, as x and y may be the wildcard -1. This lowers the
    // counts of the same tiles that the source had raised.
    const SSightSource source = m_SightSources[size_t(index)];
    ApplySightCircle(source.m_X, source.m_Y, false, source.m_Radius, source.m_Player);
    m_SightSources.erase(m_SightSources.begin() + index);
    return true;
}

bool CTileVisibilityGrid::RemoveSightSourceById(int32_t player, int32_t id)
{
    // -1 matches any position. If several sources share the player and id, the one that comes
    // first in the list is removed.
    return RemoveSightSource(-1, -1, player, id);
}

bool CTileVisibilityGrid::MoveSightSource(int32_t oldX, int32_t oldY, int32_t newX, int32_t newY, float radius,
                                          int32_t player, int32_t id)
{
    // -1 in either old coordinate means that the old position is not known. The source is then
    // looked for at the new position: if it is there, the call can just change its radius,
    // otherwise a source is added.
    if (oldX == -1 || oldY == -1) {
        if (FindSource(newX, newY, player, id) < 0) {
            return AddSightSource(newX, newY, radius, player, id);
        }
        oldX = newX;
        oldY = newY;
    }
    if (IsRadiusTooSmall(radius)) {
        // A radius below 1 ends the source, and the result then tells whether there was one to
        // remove.
        return RemoveSightSource(oldX, oldY, player, id);
    }
    const int32_t index = FindSource(oldX, oldY, player, id);
    if (index < 0) {
        return AddSightSource(newX, newY, radius, player, id);
    }
    SSightSource& source = m_SightSources[size_t(index)];
    // The old circle is copied out before the source is overwritten, since ApplySquareChange needs
    // both. The new centre is not checked against the grid here; the squares are clipped to it
    // later.
    const float oldRadius = source.m_Radius;
    const int32_t fromX = source.m_X;
    const int32_t fromY = source.m_Y;
    source.m_Radius = radius;
    source.m_X = newX;
    source.m_Y = newY;
    ApplySquareChange(fromX, fromY, oldRadius, newX, newY, radius, player);
    return true;
}

bool CTileVisibilityGrid::ResizeSightSource(float radius, int32_t player, int32_t id)
{
    if (IsRadiusTooSmall(radius)) {
        return RemoveSightSourceById(player, id);
    }
    const int32_t index = FindSource(-1, -1, player, id);
    // Unlike MoveSightSource, an unknown source is not added, because no position is given for it.
    if (index < 0) {
        return false;
    }
    SSightSource& source = m_SightSources[size_t(index)];
    const float oldRadius = source.m_Radius;
    source.m_Radius = radius;
    // The same centre is passed twice, so just the ring between the two radii changes: growing
    // from 1 to 2 touches 25 - 9 = 16 tiles.
    ApplySquareChange(source.m_X, source.m_Y, oldRadius, source.m_X, source.m_Y, radius, player);
    return true;
}

void CTileVisibilityGrid::ApplySightCircle(int32_t x, int32_t y, bool add, float radius, int32_t player)
{
    // Player -1 stands for no player and never gets an entry. NaN has to stop here, before
    // SquareHalfSize converts the radius to an integer.
    if (player == -1 || m_Tiles.empty() || std::isnan(radius)) {
        return;
    }
    const int64_t t = SquareHalfSize(radius);
    // The square is clipped to the grid before the loop so that a source far
    // outside costs nothing.
    const int64_t minX = std::max<int64_t>(int64_t(x) - t, 0);
    // The sum is made in 64 bits, so a large coordinate cannot overflow. For x = 1 and t = 3 on a
    // wide map the columns -2 to 4 become 0 to 4.
    const int64_t maxX = std::min<int64_t>(int64_t(x) + t, m_MapWidth - 1);
    const int64_t minY = std::max<int64_t>(int64_t(y) - t, 0);
    const int64_t maxY = std::min<int64_t>(int64_t(y) + t, m_MapHeight - 1);
    for (int64_t i = minX; i <= maxX; ++i) {
        for (int64_t j = minY; j <= maxY; ++j) {
            if (IsInRadius(i, j, x, y, radius)) {
                TouchTile(int32_t(i), int32_t(j), add, player);
            }
        }
    }
}

// Picks the fog edge shape of a tile from which of its eight neighbours the player has explored,
// stores it for GetFogEdgeCode and returns it. Current sight plays no part, so the code can change
// only with exploration or a reveal flag.
float CTileVisibilityGrid::ComputeFogEdgeCode(int32_t x, int32_t y, int32_t player)
{
    if (!IsInGrid(x, y) || m_FogEdgeCodes.empty()) {
        return float(EDGE_CODE_NONE);
    }
    int32_t code = EDGE_CODE_NONE;
    if (!IsTileExplored(x, y, player)) {
        code = EDGE_CODE_UNEXPLORED;
    } else {
        int32_t n[8];
        for (int32_t d = 0; d < 8; ++d) {
            const int32_t nx = x + NEIGHBOUR_DX[d];
            const int32_t ny = y + NEIGHBOUR_DY[d];
            // A neighbour off the grid counts as unexplored unless something is revealed. So a
            // tile at x = 0 whose neighbours on the map are all explored has n[1], n[2] and n[3]
            // at 0 and gets code 1. With all eight at 1 no case matches, since each needs a 0.
            n[d] = (m_RevealAll || m_ViewRevealed || (IsInGrid(nx, ny) && IsTileExplored(nx, ny, player))) ? 1 : 0;
        }
        // First match wins: outer corners, inner corners, then straight edges.
        if (n[4] == 0 && n[2] == 0 && n[3] == 0 && n[7] == 1) {
            // Outer corner: two adjoining sides and the diagonal between them are unexplored, the
            // opposite diagonal is explored. If n[0] is explored as well, the straight edge test
            // for code 0 would also match, which is why the corners are tested first.
            code = 2;
        } else if (n[0] == 0 && n[2] == 0 && n[1] == 0 && n[5] == 1) {
            code = 3;
        } else if (n[4] == 0 && n[5] == 0 && n[6] == 0 && n[1] == 1) {
            code = 8;
        } else if (n[6] == 0 && n[7] == 0 && n[0] == 0 && n[3] == 1) {
            code = 9;
        } else if (n[1] == 0 && n[0] == 1 && n[2] == 1) {
            // Inner corner: just the diagonal is known to be missing, while the two sides next to
            // it are explored.
            code = 10;
        } else if (n[3] == 0 && n[4] == 1 && n[2] == 1) {
            code = 11;
        } else if (n[7] == 0 && n[6] == 1 && n[0] == 1) {
            code = 4;
        } else if (n[5] == 0 && n[6] == 1 && n[4] == 1) {
            code = 5;
        } else if (n[4] == 0 && n[0] == 1) {
            // Straight edge: one side is unexplored and the opposite one explored. A tile between
            // two unexplored opposite sides, with its other neighbours explored, matches no case
            // and keeps EDGE_CODE_NONE.
            code = 0;
        } else if (n[2] == 0 && n[6] == 1) {
            code = 1;
        } else if (n[0] == 0 && n[4] == 1) {
            code = 6;
        } else if (n[6] == 0 && n[2] == 1) {
            code = 7;
        }
    }
    // Whole numbers from 0 to 11 are exact in a float, so the cast back in GetFogEdgeCode returns
    // the same code.
    const float value = float(code);
    m_FogEdgeCodes[size_t(y) * size_t(m_MapWidth) + size_t(x)] = value;
    return value;
}

// Leaves the sector's dirty flag as it is; the caller clears it with ClearSectorFogDirty.
void CTileVisibilityGrid::ComputeSectorFogEdges(int32_t sectorX, int32_t sectorY, int32_t player)
{
    if (!IsSectorInGrid(sectorX, sectorY)) {
        return;
    }
    const int32_t firstX = sectorX * m_SectorWidth;
    const int32_t firstY = sectorY * m_SectorHeight;
    // The last sector may be partial: with 16 tiles a sector on a map 100 wide, sector 6 starts at
    // 96 and ends before 100, not 112.
    const int32_t endX = std::min(firstX + m_SectorWidth, m_MapWidth);
    const int32_t endY = std::min(firstY + m_SectorHeight, m_MapHeight);
    for (int32_t y = firstY; y < endY; ++y) {
        for (int32_t x = firstX; x < endX; ++x) {
            ComputeFogEdgeCode(x, y, player);
        }
    }
}

bool CTileVisibilityGrid::IsSectorFogDirty(int32_t sectorX, int32_t sectorY) const
{
    const SSectorCell* cell = GetCell(sectorX, sectorY);
    return cell != nullptr && cell->m_FogDirty;
}

void CTileVisibilityGrid::ClearSectorFogDirty(int32_t sectorX, int32_t sectorY)
{
    if (SSectorCell* cell = GetCell(sectorX, sectorY)) {
        cell->m_FogDirty = false;
    }
}

bool CTileVisibilityGrid::IsSectorViewDirty(int32_t sectorX, int32_t sectorY) const
{
    const SSectorCell* cell = GetCell(sectorX, sectorY);
    return cell != nullptr && cell->m_ViewDirty;
}

void CTileVisibilityGrid::ClearSectorViewDirty(int32_t sectorX, int32_t sectorY)
{
    if (SSectorCell* cell = GetCell(sectorX, sectorY)) {
        cell->m_ViewDirty = false;
    }
}

// Marks the sector and its neighbours. GetCell gives null off the grid, so a corner sector of a
// larger grid marks four cells and not nine.
void CTileVisibilityGrid::MarkSectorsViewDirtyAround(int32_t sectorX, int32_t sectorY)
{
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            if (SSectorCell* cell = GetCell(sectorX + dx, sectorY + dy)) {
                cell->m_ViewDirty = true;
            }
        }
    }
}

// The value goes to the fog flag alone; the view flag is cleared in either case.
void CTileVisibilityGrid::SetAllSectorFlags(bool value)
{
    for (std::vector<SSectorCell>& column : m_SectorCells) {
        for (SSectorCell& cell : column) {
            cell.m_FogDirty = value;
            cell.m_ViewDirty = false;
        }
    }
}

void CTileVisibilityGrid::SetViewRevealed(bool value)
{
    // Calling this with the current value costs no redraw, while SetRevealAll marks all sectors
    // each time.
    if (m_ViewRevealed != value) {
        m_ViewRevealed = value;
        SetAllSectorFlags(true);
    }
}

void CTileVisibilityGrid::SetRevealAll(bool value)
{
    m_RevealAll = value;
    SetAllSectorFlags(true);
}

// The order written here is the order Load reads, so the two have to change together. The map size
// is not written: the loading grid must already be initialized to the same width and height, or
// the tile lists fall out of step with the stream.
HRESULT CTileVisibilityGrid::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        EchoDebugMessage("ERROR: CTileVisibilityGrid::Save: no archive");
        return E_INVALIDARG;
    }
    archive->WriteUInt8(m_RevealAll ? 1 : 0);
    for (const std::vector<std::vector<STileVisibilityEntry>>& column : m_Tiles) {
        for (const std::vector<STileVisibilityEntry>& entries : column) {
            archive->WriteInt32(int32_t(entries.size()));
            for (const STileVisibilityEntry& entry : entries) {
                archive->WriteInt32(entry.m_Player);
                archive->WriteUInt8(entry.m_Explored);
            }
        }
    }
    archive->WriteInt32(m_SectorsAcross);
    archive->WriteInt32(m_SectorsDown);
    for (const std::vector<SSectorCell>& column : m_SectorCells) {
        for (const SSectorCell& cell : column) {
            archive->WriteUInt8(cell.m_FogDirty ? 1 : 0);
            archive->WriteInt32(int32_t(cell.m_Counts.size()));
            for (const SSectorExploredCount& count : cell.m_Counts) {
                archive->WriteInt32(count.m_Player);
                archive->WriteInt32(count.m_Count);
            }
        }
    }
    return S_OK;
}

HRESULT CTileVisibilityGrid::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        EchoDebugMessage("ERROR: CTileVisibilityGrid::Load: no archive");
        return E_INVALIDARG;
    }
    // Everything goes into copies first: a truncated stream leaves the grid
    // as it was.
    const bool revealAll = archive->ReadUInt8() != 0;
    std::vector<std::vector<std::vector<STileVisibilityEntry>>> tiles = m_Tiles;
    for (std::vector<std::vector<STileVisibilityEntry>>& column : tiles) {
        for (std::vector<STileVisibilityEntry>& entries : column) {
            // 5 is the size of one entry as Save writes it: 4 bytes for the player and 1 for the
            // explored flag.
            const uint32_t n = archive->ReadCount(5);
            if (n == 0) {
                // A tile saved without entries keeps the ones already in the grid.
                continue;
            }
            std::vector<STileVisibilityEntry> loaded(n);
            for (STileVisibilityEntry& entry : loaded) {
                entry.m_Player = archive->ReadInt32();
                entry.m_Explored = archive->ReadUInt8() != 0 ? 1 : 0;
            }
            entries.swap(loaded);
        }
        // Tested once per column, so a broken stream ends the loop early and not after the whole
        // map.
        if (archive->HasError()) {
            break;
        }
    }
    const int32_t savedAcross = archive->ReadInt32();
    const int32_t savedDown = archive->ReadInt32();
    if (!archive->HasError() && (savedAcross < 0 || savedDown < 0)) {
        archive->SetError("negative sector counts");
    }
    std::vector<std::vector<SSectorCell>> cells = m_SectorCells;
    for (int32_t sx = 0; sx < savedAcross && !archive->HasError(); ++sx) {
        for (int32_t sy = 0; sy < savedDown && !archive->HasError(); ++sy) {
            archive->ReadUInt8();   // fog dirty: every loaded cell is redrawn anyway
            // 8 is two 4-byte numbers, the player and the count.
            const uint32_t n = archive->ReadCount(8);
            std::vector<SSectorExploredCount> counts(n);
            for (SSectorExploredCount& count : counts) {
                count.m_Player = archive->ReadInt32();
                count.m_Count = archive->ReadInt32();
            }
            // The saved sector layout may differ from the present one. Cells beyond the grid are
            // still read, to keep the position in the stream, and then dropped.
            if (sx < m_SectorsAcross && sy < m_SectorsDown) {
                SSectorCell& cell = cells[size_t(sx)][size_t(sy)];
                cell.m_Counts.swap(counts);
                cell.m_FogDirty = true;
            }
        }
    }
    // This test has to stay after the last read and before the first change to a member; the swaps
    // below then replace the old state in one go.
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CTileVisibilityGrid::Load: visibility data unreadable, grid unchanged");
        return E_FAIL;
    }
    m_RevealAll = revealAll;
    m_Tiles.swap(tiles);
    m_SectorCells.swap(cells);
    return S_OK;
}

bool CTileVisibilityGrid::IsInGrid(int32_t x, int32_t y) const
{
    // The test against m_Tiles makes the answer false while there are no tiles, so callers may
    // index m_Tiles[x][y] right after it.
    return x >= 0 && y >= 0 && x < m_MapWidth && y < m_MapHeight && size_t(x) < m_Tiles.size();
}

bool CTileVisibilityGrid::IsSectorInGrid(int32_t sectorX, int32_t sectorY) const
{
    return sectorX >= 0 && sectorY >= 0 && size_t(sectorX) < m_SectorCells.size() &&
           size_t(sectorY) < m_SectorCells[size_t(sectorX)].size();
}

// The pointer leads into the tile's vector and is good until an entry is added there or the grid
// is reloaded. Null means that the player has no entry on the tile, or that the tile or player is
// invalid.
const STileVisibilityEntry* CTileVisibilityGrid::FindEntry(int32_t x, int32_t y, int32_t player) const
{
    if (player == -1 || !IsInGrid(x, y)) {
        return nullptr;
    }
    for (const STileVisibilityEntry& entry : m_Tiles[size_t(x)][size_t(y)]) {
        if (entry.m_Player == player) {
            return &entry;
        }
    }
    return nullptr;
}

CTileVisibilityGrid::SSectorCell* CTileVisibilityGrid::GetCell(int32_t sectorX, int32_t sectorY)
{
    if (!IsSectorInGrid(sectorX, sectorY)) {
        return nullptr;
    }
    return &m_SectorCells[size_t(sectorX)][size_t(sectorY)];
}

const CTileVisibilityGrid::SSectorCell* CTileVisibilityGrid::GetCell(int32_t sectorX, int32_t sectorY) const
{
    if (!IsSectorInGrid(sectorX, sectorY)) {
        return nullptr;
    }
    return &m_SectorCells[size_t(sectorX)][size_t(sectorY)];
}

// The reference is good until another record is added to the same cell, so it should not be kept.
SSectorExploredCount& CTileVisibilityGrid::FindOrAddCount(SSectorCell& cell, int32_t player)
{
    for (SSectorExploredCount& count : cell.m_Counts) {
        if (count.m_Player == player) {
            return count;
        }
    }
    SSectorExploredCount count;
    count.m_Player = player;
    cell.m_Counts.push_back(count);
    return cell.m_Counts.back();
}

// The one step by which sources change a tile: it raises or lowers the player's sight count by one
// and marks the tile explored. Each call must match one source gained or lost, or the count no
// longer equals the number of sources.
void CTileVisibilityGrid::TouchTile(int32_t x, int32_t y, bool add, int32_t player)
{
    if (player == -1 || !IsInGrid(x, y)) {
        return;
    }
    const int32_t sectorX = x / m_SectorWidth;
    const int32_t sectorY = y / m_SectorHeight;
    SSectorCell* cell = GetCell(sectorX, sectorY);
    std::vector<STileVisibilityEntry>& entries = m_Tiles[size_t(x)][size_t(y)];
    STileVisibilityEntry* entry = nullptr;
    for (STileVisibilityEntry& candidate : entries) {
        if (candidate.m_Player == player) {
            entry = &candidate;
            break;
        }
    }
    // Read before the entry changes, so that the sector count rises once per tile and player
    // however often the tile is touched.
    const bool wasExplored = entry != nullptr && entry->m_Explored != 0;
    if (cell != nullptr) {
        SSectorExploredCount& count = FindOrAddCount(*cell, player);
        // A withdrawal also explores the tile below, so it is counted too:
        // otherwise the sector count would lag behind the explored flags.
        if (!wasExplored) {
            ++count.m_Count;
        }
    }
    if (entry == nullptr) {
        STileVisibilityEntry fresh;
        fresh.m_Player = player;
        entries.push_back(fresh);
        // Taken after push_back, which may move the vector's elements.
        entry = &entries.back();
    }
    entry->m_SightCount += add ? 1 : -1;
    entry->m_Explored = 1;
    // The edge code of a tile depends on its eight neighbours, so a change at a sector's border
    // also affects tiles in the next sector. The sectors around are marked without testing how
    // near the border the tile is.
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            if (SSectorCell* around = GetCell(sectorX + dx, sectorY + dy)) {
                around->m_FogDirty = true;
            }
        }
    }
}

// Returns the first match in list order or -1. Each coordinate is a wildcard by itself: x = -1
// with y = 7 matches any source of that player and id in row 7. The index is good until the list
// changes.
int32_t CTileVisibilityGrid::FindSource(int32_t x, int32_t y, int32_t player, int32_t id) const
{
    for (size_t i = 0; i < m_SightSources.size(); ++i) {
        const SSightSource& source = m_SightSources[i];
        if (source.m_Player != player || source.m_Id != id) {
            continue;
        }
        if ((x == -1 || source.m_X == x) && (y == -1 || source.m_Y == y)) {
            return int32_t(i);
        }
    }
    return -1;
}

void CTileVisibilityGrid::ApplySquareChange(int32_t oldX, int32_t oldY, float oldRadius, int32_t newX,
                                            int32_t newY, float newRadius, int32_t player)
{
    const auto clipped = [this](int32_t x, int32_t y, float radius) {
        const int64_t t = SquareHalfSize(radius);
        SSquare s;
        s.m_MinX = std::max<int64_t>(int64_t(x) - t, 0);
        s.m_MinY = std::max<int64_t>(int64_t(y) - t, 0);
        s.m_MaxX = std::min<int64_t>(int64_t(x) + t, m_MapWidth - 1);
        s.m_MaxY = std::min<int64_t>(int64_t(y) + t, m_MapHeight - 1);
        return s;
    };
    const SSquare a = clipped(oldX, oldY, oldRadius);
    const SSquare b = clipped(newX, newY, newRadius);
    const bool intersect =
        a.m_MinX <= b.m_MaxX && b.m_MinX <= a.m_MaxX && a.m_MinY <= b.m_MaxY && b.m_MinY <= a.m_MaxY;
    // Far apart, two separate passes are cheaper than the common box: a move from (5, 5) to (200,
    // 200) with radius 3 touches 2 * 49 = 98 tiles, while the box would span 202 * 202 = 40804. A
    // square clipped away entirely also ends up here.
    if (!intersect) {
        ApplySightCircle(oldX, oldY, false, oldRadius, player);
        ApplySightCircle(newX, newY, true, newRadius, player);
        return;
    }
    // Only the tiles whose coverage changes are touched; the bounding box of
    // both squares holds every one of them.
    const int64_t minX = std::min(a.m_MinX, b.m_MinX);
    const int64_t maxX = std::max(a.m_MaxX, b.m_MaxX);
    const int64_t minY = std::min(a.m_MinY, b.m_MinY);
    const int64_t maxY = std::max(a.m_MaxY, b.m_MaxY);
    for (int64_t i = minX; i <= maxX; ++i) {
        for (int64_t j = minY; j <= maxY; ++j) {
            // Moving from (5, 5) to (6, 5) with radius 1 withdraws the three tiles of column 4 and
            // adds the three of column 7. The six tiles in both squares are left alone, so their
            // counts never dip to zero on the way and no sector is marked for them.
            const bool inOld = IsInRadius(i, j, oldX, oldY, oldRadius);
            const bool inNew = IsInRadius(i, j, newX, newY, newRadius);
            if (inOld && !inNew) {
                TouchTile(int32_t(i), int32_t(j), false, player);
            } else if (!inOld && inNew) {
                TouchTile(int32_t(i), int32_t(j), true, player);
            }
        }
    }
}
