/*
 * Keeps rivers in two forms that must agree: river objects in m_Rivers, each with an id and a path
 * of points from source to mouth, and a river record on each tile with the id and the flow through
 * its four sides. Edits change paths, ids and tile records and set m_RiverUpdatePending;
 * UpdateRivers later rewrites the side values from the paths. AddRiverTile and RemoveRiverTile do
 * the editing tile by tile, starting, extending, joining and splitting rivers. They find a river's
 * ends from the side values, so what they see is the state of the last update.
 */
#include "game/Map/MapData.h"

#include "game/Map/MapRiverData.h"
#include "game/Map/MapTileInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Side values of a tile's river record.
constexpr int32_t SIDE_IN = 1;
// A side with no flow holds 0, the value ApplyRiverPath resets to.
constexpr int32_t SIDE_OUT = 2;
constexpr int32_t NUM_SIDES = 4;
// (dx, dy) of sides 0 N, 1 W, 2 S, 3 E.
constexpr int32_t SIDE_DX[NUM_SIDES] = {0, -1, 0, 1};
constexpr int32_t SIDE_DY[NUM_SIDES] = {-1, 0, 1, 0};

// The side of (x, y) that faces (otherX, otherY): the y - 1 test comes first
// whatever x is, so a diagonal step counts as its north or south part. -1
// for a point that is no neighbour in these terms.
int32_t SideTowards(int64_t x, int64_t y, int64_t otherX, int64_t otherY)
{
    // The order of the tests decides diagonals: seen from (5, 5), the point (4, 4) gives 0, (4, 6)
    // gives 1 and (6, 6) gives 2.
    if (otherY == y - 1) {
        return 0;
    }
    if (otherX == x - 1) {
        return 1;
    }
    if (otherY == y + 1) {
        return 2;
    }
    if (otherX == x + 1) {
        return 3;
    }
    return -1;
}

// A path point as a tile position, truncated; points far outside any grid
// become -1, which is outside.
int64_t ToTileCoordinate(float value)
{
    // Written as a negated range so that a value that is not a number also ends up as -1. What
    // passes fits the 32-bit casts of the callers once they have ruled out negatives.
    if (!(value > -2147483648.0f && value < 2147483647.0f)) {
        return -1;
    }
    return int64_t(value);
}
} // namespace

// With the counter at 7, id 9 moves it to 10 while id 4 leaves it alone. The largest int32_t is
// ignored, as adding one to it would overflow.
void CMapData::RaiseRiverIDCounter(int32_t riverID)
{
    // New rivers take an id above every id in use, never one already taken.
    if (riverID != -1 && riverID >= m_NextRiverID && riverID < std::numeric_limits<int32_t>::max()) {
        m_NextRiverID = riverID + 1;
    }
}

// Changes only the tile's record; the path of a listed river is not edited. An id of -1 lays the
// river without assigning an id.
void CMapData::SetTileRiver(uint32_t x, uint32_t y, int32_t present, int32_t riverID)
{
    CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr) {
        return;
    }
    m_RiverUpdatePending = 1;
    if (present != 0) {
        RaiseRiverIDCounter(riverID);
        tile->CreateRiver();
        if (riverID != -1) {
            tile->SetRiverID(riverID);
        }
    } else {
        tile->RemoveRiver();
    }
}

int32_t CMapData::TileHasRiver(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->HasRiver() : 0;
}

void CMapData::SetTileRiverID(uint32_t x, uint32_t y, int32_t riverID)
{
    CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr) {
        return;
    }
    RaiseRiverIDCounter(riverID);
    tile->SetRiverID(riverID);
}

int32_t CMapData::GetTileRiverID(uint32_t x, uint32_t y) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->GetRiverID() : -1;
}

// Answers -1 where there is no tile, which keeps that case apart from a side without flow.
int32_t CMapData::GetTileRiverSide(uint32_t x, uint32_t y, int32_t side) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    return tile != nullptr ? tile->GetRiverSide(side) : -1;
}

void CMapData::SetTileRiverSide(uint32_t x, uint32_t y, int32_t side, int32_t value)
{
    if (CMapTileInfo* tile = PeekTile(x, y)) {
        tile->SetRiverSide(side, value);
    }
}

// A source has no inflow and at most one outflow, a mouth one inflow and no outflow. A lone river
// tile with no flow at all therefore counts as a source. The kind is written only when the answer
// is 1, so callers set a default first.
int32_t CMapData::IsTileRiverEnd(uint32_t x, uint32_t y, int32_t* kind) const
{
    const CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr || tile->HasRiver() == 0) {
        return 0;
    }
    int32_t inflows = 0;
    int32_t outflows = 0;
    for (int32_t side = 0; side < NUM_SIDES; ++side) {
        const int32_t value = tile->GetRiverSide(side);
        inflows += value == SIDE_IN ? 1 : 0;
        outflows += value == SIDE_OUT ? 1 : 0;
    }
    if (inflows == 0 && outflows <= 1) {
        if (kind != nullptr) {
            *kind = 1;
        }
        return 1;
    }
    if (inflows == 1 && outflows == 0) {
        if (kind != nullptr) {
            *kind = 0;
        }
        return 1;
    }
    return 0;
}

// Takes over the caller's reference without adding one, and RemoveRiver or ReleaseAllRivers gives
// it back. The caller must hand over one reference per call.
int32_t CMapData::AddRiver(CMapRiverData* river)
{
    if (river == nullptr) {
        return 0;
    }
    m_RiverUpdatePending = 1;
    RaiseRiverIDCounter(river->GetRiverID());
    m_Rivers.push_back(river);
    return 1;
}

// The first river in list order wins, so lookups rely on ids being unique in the list.
CMapRiverData* CMapData::FindRiver(int32_t riverID) const
{
    for (CMapRiverData* river : m_Rivers) {
        if (river->GetRiverID() == riverID) {
            return river;
        }
    }
    return nullptr;
}

// Compares addresses only and never looks into the river, so the pointer need not refer to a
// living object.
bool CMapData::IsRiverInList(const CMapRiverData* river) const
{
    return river != nullptr && std::find(m_Rivers.begin(), m_Rivers.end(), river) != m_Rivers.end();
}

int32_t CMapData::RemoveRiver(CMapRiverData* river, int32_t clearTiles)
{
    const auto found = std::find(m_Rivers.begin(), m_Rivers.end(), river);
    if (river == nullptr || found == m_Rivers.end()) {
        return 0;
    }
    // The path is read from the river, so the tiles must be cleared before the release, which may
    // destroy it. For the same reason callers should not use the pointer after a successful
    // removal.
    if (clearTiles != 0) {
        ClearRiverPath(river);
    }
    m_Rivers.erase(found);
    river->Release();
    return 1;
}

void CMapData::ReleaseAllRivers()
{
    std::vector<CMapRiverData*> rivers;
    // The member list is emptied first, so nothing reached during the releases can find a river
    // that is already gone. The river records on the tiles stay as they are.
    rivers.swap(m_Rivers);
    for (CMapRiverData* river : rivers) {
        river->Release();
    }
}

CMapRiverData* CMapData::GetRiver(int32_t index) const
{
    if (index < 0 || index >= int32_t(m_Rivers.size())) {
        return nullptr;
    }
    return m_Rivers[index];
}

// Writes side values only; ids and the presence of a river on a tile are set elsewhere. Points off
// the map are skipped and do not become the previous point, so a course entering from outside gets
// no inflow on its first map tile.
void CMapData::ApplyRiverPath(const CMapRiverData* river)
{
    if (river == nullptr) {
        return;
    }
    const std::vector<SRiverTile>& path = river->GetTiles();
    bool hasPrevious = false;
    int64_t previousX = 0;
    int64_t previousY = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const int64_t x = ToTileCoordinate(path[i].m_X);
        const int64_t y = ToTileCoordinate(path[i].m_Y);
        if (x < 0 || y < 0 || x >= int64_t(m_Width) || y >= int64_t(m_Height)) {
            continue;
        }
        CMapTileInfo* tile = PeekTile(uint32_t(x), uint32_t(y));
        if (tile == nullptr) {
            continue;
        }
        // Wipes what an earlier course left behind. Where two paths cover one tile, the one
        // applied later decides its sides.
        for (int32_t side = 0; side < NUM_SIDES; ++side) {
            tile->SetRiverSide(side, 0);
        }
        const bool repeated = hasPrevious && previousX == x && previousY == y;
        if (hasPrevious && !repeated) {
            const int32_t side = SideTowards(x, y, previousX, previousY);
            if (side >= 0) {
                tile->SetRiverSide(side, SIDE_IN);
            }
        }
        if (i + 1 < path.size() && !repeated) {
            // The next point is not tested against the map, so a course leaving it still marks an
            // outflow at the edge: with x at 0 and the next point at -1, side 1 becomes an
            // outflow.
            const int32_t side =
                SideTowards(x, y, ToTileCoordinate(path[i + 1].m_X), ToTileCoordinate(path[i + 1].m_Y));
            if (side >= 0) {
                tile->SetRiverSide(side, SIDE_OUT);
            }
        }
        hasPrevious = true;
        previousX = x;
        previousY = y;
    }
}

// Takes the river off every tile of the path but leaves the path itself alone.
void CMapData::ClearRiverPath(const CMapRiverData* river)
{
    if (river == nullptr) {
        return;
    }
    for (const SRiverTile& point : river->GetTiles()) {
        const int64_t x = ToTileCoordinate(point.m_X);
        const int64_t y = ToTileCoordinate(point.m_Y);
        // A negative value would wrap to a huge unsigned coordinate in the casts below.
        if (x < 0 || y < 0) {
            continue;
        }
        if (CMapTileInfo* tile = PeekTile(uint32_t(x), uint32_t(y))) {
            m_RiverUpdatePending = 1;
            tile->RemoveRiver();
        }
    }
}

// Reapplies all rivers, however small the edit, so a series of edits costs one pass if this runs
// after them. m_RiversChanged is raised here and left set.
void CMapData::UpdateRivers()
{
    if (m_RiverUpdatePending == 0) {
        return;
    }
    for (const CMapRiverData* river : m_Rivers) {
        ApplyRiverPath(river);
    }
    m_RiverUpdatePending = 0;
    m_RiversChanged = 1;
}

// The rivers on the four sides decide the outcome: none starts a new river, one id extends that
// river at an end, and several ids need a mouth and a source to join. Otherwise the answer is 0
// and nothing has been changed.
int32_t CMapData::AddRiverTile(uint32_t x, uint32_t y)
{
    CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr || tile->HasRiver() != 0) {
        return 0;
    }
    bool hasRiver[NUM_SIDES] = {false, false, false, false};
    std::vector<int32_t> riverIDs;
    for (int32_t side = 0; side < NUM_SIDES; ++side) {
        const int64_t nx = int64_t(x) + SIDE_DX[side];
        const int64_t ny = int64_t(y) + SIDE_DY[side];
        if (nx < 0 || ny < 0 || TileHasRiver(uint32_t(nx), uint32_t(ny)) == 0) {
            continue;
        }
        hasRiver[side] = true;
        const int32_t riverID = GetTileRiverID(uint32_t(nx), uint32_t(ny));
        // Merges equal ids only when they follow each other in side order: 4, 4 becomes one entry,
        // but 4, 9, 4 stays three and goes to the joining case.
        if (riverIDs.empty() || riverIDs.back() != riverID) {
            riverIDs.push_back(riverID);
        }
    }

    if (riverIDs.empty()) {
        const int32_t riverID = m_NextRiverID;
        RaiseRiverIDCounter(riverID);
        tile->SetRiverID(riverID);
        m_RiverUpdatePending = 1;
        CMapRiverData* river = new CMapRiverData();
        // This reference passes to m_Rivers through AddRiver.
        river->AddRef();
        river->SetRiverID(riverID);
        river->AddTile(int32_t(x), int32_t(y));
        AddRiver(river);
        return 1;
    }

    if (riverIDs.size() == 1) {
        const int32_t riverID = riverIDs.front();
        bool touchesEnd = false;
        bool touchesSource = false;
        int64_t sourceX = 0;
        int64_t sourceY = 0;
        for (int32_t side = 0; side < NUM_SIDES; ++side) {
            int32_t kind = 0;
            const uint32_t nx = uint32_t(int64_t(x) + SIDE_DX[side]);
            const uint32_t ny = uint32_t(int64_t(y) + SIDE_DY[side]);
            // At the map's edge nx or ny has wrapped round, but hasRiver is false for such a side,
            // so the wrapped position is not looked up.
            if (hasRiver[side] && IsTileRiverEnd(nx, ny, &kind) != 0) {
                touchesEnd = true;
                if (kind == 1) {
                    touchesSource = true;
                    sourceX = nx;
                    sourceY = ny;
                }
            }
        }
        // Beside the middle of a river the tile is refused, since a path has no branches.
        if (!touchesEnd) {
            return 0;
        }
        tile->SetRiverID(riverID);
        m_RiverUpdatePending = 1;
        RaiseRiverIDCounter(riverID);
        if (CMapRiverData* river = FindRiver(riverID)) {
            // Painted beside the source, the tile becomes the new source; the
            // course must keep running from source to mouth.
            const std::vector<SRiverTile>& path = river->GetTiles();
            // A one-tile river is a source too, but grows by AddTile: from (3, 3) to a new tile at
            // (4, 3), the old tile stays the source, and the next update gives it an outflow on
            // side 3 and the new tile an inflow on side 1.
            const bool atSource = touchesSource && path.size() > 1 &&
                                  ToTileCoordinate(path.front().m_X) == sourceX &&
                                  ToTileCoordinate(path.front().m_Y) == sourceY;
            if (atSource) {
                river->InsertTileAtSource(int32_t(x), int32_t(y));
            } else {
                river->AddTile(int32_t(x), int32_t(y));
            }
        }
        return 1;
    }

    // Two or more rivers meet here: a mouth flowing into a source joins them.
    int32_t sourceSide = -1;
    int32_t mouthSide = -1;
    for (int32_t side = 0; side < NUM_SIDES; ++side) {
        int32_t kind = 0;
        const uint32_t nx = uint32_t(int64_t(x) + SIDE_DX[side]);
        const uint32_t ny = uint32_t(int64_t(y) + SIDE_DY[side]);
        if (!hasRiver[side] || IsTileRiverEnd(nx, ny, &kind) == 0) {
            continue;
        }
        // If several sources or several mouths touch the tile, the last one in side order is used.
        if (kind == 1) {
            sourceSide = side;
        } else {
            mouthSide = side;
        }
    }
    if (sourceSide < 0 || mouthSide < 0) {
        return 0;
    }
    CMapRiverData* upstream = FindRiver(GetTileRiverID(uint32_t(int64_t(x) + SIDE_DX[mouthSide]),
                                                       uint32_t(int64_t(y) + SIDE_DY[mouthSide])));
    CMapRiverData* downstream = FindRiver(GetTileRiverID(uint32_t(int64_t(x) + SIDE_DX[sourceSide]),
                                                         uint32_t(int64_t(y) + SIDE_DY[sourceSide])));
    // A river cannot be joined to itself: that would drop it from the list.
    if (upstream == nullptr || downstream == nullptr || upstream == downstream) {
        return 0;
    }
    // The upstream id survives. The downstream tiles take it while their path can still be read,
    // before the river is released.
    const int32_t riverID = upstream->GetRiverID();
    tile->SetRiverID(riverID);
    m_RiverUpdatePending = 1;
    upstream->AddTile(int32_t(x), int32_t(y));
    for (const SRiverTile& point : downstream->GetTiles()) {
        const int64_t px = ToTileCoordinate(point.m_X);
        const int64_t py = ToTileCoordinate(point.m_Y);
        if (px >= 0 && py >= 0) {
            SetTileRiverID(uint32_t(px), uint32_t(py), riverID);
        }
    }
    upstream->AppendCourse(downstream);
    // Passes 0 because clearing would strip the river from the very tiles that have just joined
    // the upstream one.
    RemoveRiver(downstream, 0);
    return 1;
}

// Cuts the river at the tile. A part split off becomes a river with a fresh id, also written to
// its tiles, so that id lookups tell the two apart. A river left with no tiles stays listed here;
// CutRiverAtTile removes it.
int32_t CMapData::RemoveRiverTile(uint32_t x, uint32_t y)
{
    CMapTileInfo* tile = PeekTile(x, y);
    if (tile == nullptr || tile->HasRiver() == 0) {
        return 0;
    }
    // The id must be read before the tile's river record is removed. If no listed river has it,
    // the tile is still cleared.
    CMapRiverData* river = FindRiver(tile->GetRiverID());
    if (river != nullptr) {
        CMapRiverData* rest = river->SplitAtTile(int32_t(x), int32_t(y));
        if (rest != nullptr) {
            const int32_t riverID = m_NextRiverID;
            RaiseRiverIDCounter(riverID);
            rest->SetRiverID(riverID);
            for (const SRiverTile& point : rest->GetTiles()) {
                const int64_t px = ToTileCoordinate(point.m_X);
                const int64_t py = ToTileCoordinate(point.m_Y);
                if (px >= 0 && py >= 0) {
                    SetTileRiverID(uint32_t(px), uint32_t(py), riverID);
                }
            }
            AddRiver(rest);
        }
    }
    m_RiverUpdatePending = 1;
    tile->RemoveRiver();
    return 1;
}
