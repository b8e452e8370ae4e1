/*
 * Divides the map's passable land into groups of connected tiles, with choke points as the gaps
 * between them. ComputeChokePointStatus stores the verdict of IsPossibleChokePoint on every tile
 * as 1 for yes and 2 for no, while 0 stands for not yet judged. CalculateTileGroupFlags then fills
 * one group after another, trusting a stored verdict and working out only those that are 0. A
 * tile's flag is its group's position in m_TileGroups, or -1, so ResetTileGroupFlags clears flags
 * and list together.
 */
#include "game/Map/MapData.h"

#include "engine/Core/TimeBlock.h"
#include "game/Map/MapDirections.h"
#include "game/Map/MapFloodFill.h"
#include "game/Map/MapTileGroup.h"
#include "game/Map/MapTileInfo.h"

namespace
{
constexpr int32_t TILE_GROUP_MOVEMENT_KIND = 0;   // land units
} // namespace

// The stored verdict does not say for which movement kind it was made. With useStored set,
// movementKind therefore matters only for a tile whose status is still 0.
int32_t CMapData::IsPossibleChokePoint(uint32_t x, uint32_t y, int32_t movementKind, int32_t useStored) const
{
    if (useStored != 0) {
        const CMapTileInfo* tile = PeekTile(x, y);
        if (tile == nullptr) {
            return 0;
        }
        const int32_t status = tile->GetPossibleChokePointStatus();
        if (status != 0) {
            return status == 1 ? 1 : 0;
        }
    }
    if (IsTilePassable(x, y, movementKind) == 0) {
        return 0;
    }
    bool passable[NUM_DIRECTIONS];
    int32_t count = 0;
    for (int32_t direction = 0; direction < NUM_DIRECTIONS; ++direction) {
        // Signed 64-bit sums turn a step west from column 0 into -1, which the bounds test
        // catches, instead of a huge unsigned number.
        const int64_t nx = int64_t(x) + DIRECTION_DX[direction];
        const int64_t ny = int64_t(y) + DIRECTION_DY[direction];
        passable[direction] = nx >= 0 && ny >= 0 && nx < int64_t(m_Width) && ny < int64_t(m_Height) &&
                              IsTilePassable(uint32_t(nx), uint32_t(ny), movementKind) != 0;
        count += passable[direction] ? 1 : 0;
    }
    const bool n = passable[MAP_DIR_N];
    const bool nw = passable[MAP_DIR_NW];
    const bool w = passable[MAP_DIR_W];
    const bool sw = passable[MAP_DIR_SW];
    const bool s = passable[MAP_DIR_S];
    const bool se = passable[MAP_DIR_SE];
    const bool e = passable[MAP_DIR_E];
    const bool ne = passable[MAP_DIR_NE];
    // Closed to north and south but open somewhere on both the east and the west side: a passage
    // across. Open tiles at E and SW are enough.
    if (!n && !s && (e || se || ne) && (w || sw || nw)) {
        return 1;
    }
    if (!e && !w && (s || se || sw) && (n || ne || nw)) {
        return 1;
    }
    // A diagonal step between two closed sides is a squeeze too, but only if another neighbour is
    // open; a tile with that one way out connects nothing.
    if (count > 1 && ((se && !s && !e) || (nw && !w && !n) || (sw && !s && !w) || (ne && !e && !n))) {
        return 1;
    }
    return 0;
}

void CMapData::ComputeChokePointStatus(int32_t movementKind)
{
    for (uint32_t x = 0; x < m_Width && !m_Tiles.empty(); ++x) {
        for (uint32_t y = 0; y < m_Height; ++y) {
            // Impassable tiles get 2 like open ground, so 2 does not mean that a unit can stand
            // there.
            const int32_t status = IsPossibleChokePoint(x, y, movementKind, 0) != 0 ? 1 : 2;
            m_Tiles[x][y]->SetPossibleChokePointStatus(status);
        }
    }
}

void CMapData::ResetTileGroupFlags()
{
    if (m_Tiles.empty()) {
        return;
    }
    CTimeBlock timer("CMapData::ResetTileGroupFlags: ");
    for (std::vector<CMapTileInfo*>& column : m_Tiles) {
        for (CMapTileInfo* tile : column) {
            tile->SetGroupFlag(-1);
        }
    }
    m_TileGroups.clear();
}

void CMapData::CalculateTileGroupFlags()
{
    if (m_Tiles.empty()) {
        return;
    }
    // The fill takes only tiles flagged -1, so flags from an earlier run would keep their tiles
    // out of the new groups.
    if (!m_TileGroups.empty()) {
        ResetTileGroupFlags();
    }
    CTimeBlock timer("CMapData::CalculateTileGroupFlags: ");
    std::vector<SFillEntry> stack;
    if (!ReserveFillStack(stack, m_Width, m_Height)) {
        return;
    }
    auto group = std::make_unique<CMapTileGroup>(0);
    // A tile joins the group being filled when it is a passable land tile of
    // no group yet that is not a choke point.
    auto join = [this, &group](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= int64_t(m_Width) || y >= int64_t(m_Height)) {
            return false;
        }
        CMapTileInfo* tile = m_Tiles[size_t(x)][size_t(y)];
        if (tile->GetGroupFlag() != -1 || IsTilePassable(uint32_t(x), uint32_t(y), TILE_GROUP_MOVEMENT_KIND) == 0) {
            return false;
        }
        const int32_t status = tile->GetPossibleChokePointStatus();
        if (status == 1) {
            return false;
        }
        if (status == 0 && IsPossibleChokePoint(uint32_t(x), uint32_t(y), TILE_GROUP_MOVEMENT_KIND, 0) != 0) {
            return false;
        }
        // Setting the flag at once makes join refuse the tile when the fill reaches it again from
        // another side.
        tile->SetGroupFlag(group->GetIndex());
        group->AddTile(x, y);
        return true;
    };
    for (uint32_t seedX = 0; seedX < m_Width; ++seedX) {
        for (uint32_t seedY = 0; seedY < m_Height; ++seedY) {
            FloodFill(int32_t(seedX), int32_t(seedY), 8, stack, join);
            // A seed that join refuses leaves the group empty, and the same group waits for the
            // next seed. Indices thus run without gaps and match the positions in m_TileGroups.
            if (group->IsInUse()) {
                group->UpdateBounds();
                // The index is read before the move, which leaves group null.
                const int32_t next = group->GetIndex() + 1;
                m_TileGroups.push_back(std::move(group));
                group = std::make_unique<CMapTileGroup>(next);
            }
        }
    }
}

// The map keeps ownership, and the pointer dies with the next ResetTileGroupFlags.
const CMapTileGroup* CMapData::GetTileGroup(int32_t index) const
{
    if (index < 0 || index >= int32_t(m_TileGroups.size())) {
        return nullptr;
    }
    return m_TileGroups[index].get();
}
