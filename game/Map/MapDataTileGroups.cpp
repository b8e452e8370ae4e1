#include "game/Map/MapData.h"

#include "engine/Core/TimeBlock.h"
#include "game/Map/MapDirections.h"
#include "game/Map/MapTileGroup.h"
#include "game/Map/MapTileInfo.h"

#include <new>

namespace
{
constexpr int32_t LAND_UNITS = 0;

// The order in which the grouping fill tries the neighbours of a tile.
constexpr int32_t FILL_DX[8] = {1, 0, -1, 0, 1, -1, 1, -1};
constexpr int32_t FILL_DY[8] = {0, 1, 0, -1, 1, 1, -1, -1};

struct SFillEntry
{
    int32_t m_X;
    int32_t m_Y;
    int32_t m_Next;   // the next neighbour to try, 0..8
};
} // namespace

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
    if (!n && !s && (e || se || ne) && (w || sw || nw)) {
        return 1;
    }
    if (!e && !w && (s || se || sw) && (n || ne || nw)) {
        return 1;
    }
    if (count > 1 && ((se && !s && !e) || (nw && !w && !n) || (sw && !s && !w) || (ne && !e && !n))) {
        return 1;
    }
    return 0;
}

void CMapData::ComputeChokePointStatus(int32_t movementKind)
{
    for (uint32_t x = 0; x < m_Width && !m_Tiles.empty(); ++x) {
        for (uint32_t y = 0; y < m_Height; ++y) {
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
    if (!m_TileGroups.empty()) {
        ResetTileGroupFlags();
    }
    CTimeBlock timer("CMapData::CalculateTileGroupFlags: ");
    std::vector<SFillEntry> stack;
    try {
        stack.reserve(size_t(m_Width) * m_Height);
    } catch (const std::bad_alloc&) {
        return;
    }
    auto joins = [this](int64_t x, int64_t y) {
        if (x < 0 || y < 0 || x >= int64_t(m_Width) || y >= int64_t(m_Height)) {
            return false;
        }
        const CMapTileInfo* tile = m_Tiles[size_t(x)][size_t(y)];
        if (tile->GetGroupFlag() != -1 || IsTilePassable(uint32_t(x), uint32_t(y), LAND_UNITS) == 0) {
            return false;
        }
        const int32_t status = tile->GetPossibleChokePointStatus();
        if (status == 1) {
            return false;
        }
        return status != 0 || IsPossibleChokePoint(uint32_t(x), uint32_t(y), LAND_UNITS, 0) == 0;
    };
    auto group = std::make_unique<CMapTileGroup>(0);
    for (uint32_t seedX = 0; seedX < m_Width; ++seedX) {
        for (uint32_t seedY = 0; seedY < m_Height; ++seedY) {
            if (joins(seedX, seedY)) {
                m_Tiles[seedX][seedY]->SetGroupFlag(group->GetIndex());
                group->AddTile(int32_t(seedX), int32_t(seedY));
                stack.push_back(SFillEntry{int32_t(seedX), int32_t(seedY), 0});
            }
            while (!stack.empty()) {
                SFillEntry& top = stack.back();
                if (top.m_Next >= 8) {
                    stack.pop_back();
                    continue;
                }
                const int64_t nx = int64_t(top.m_X) + FILL_DX[top.m_Next];
                const int64_t ny = int64_t(top.m_Y) + FILL_DY[top.m_Next];
                ++top.m_Next;
                if (joins(nx, ny)) {
                    m_Tiles[size_t(nx)][size_t(ny)]->SetGroupFlag(group->GetIndex());
                    group->AddTile(int32_t(nx), int32_t(ny));
                    // Each tile joins once, so the stack never outgrows the map.
                    stack.push_back(SFillEntry{int32_t(nx), int32_t(ny), 0});
                }
            }
            if (group->IsInUse()) {
                group->UpdateBounds();
                const int32_t next = group->GetIndex() + 1;
                m_TileGroups.push_back(std::move(group));
                group = std::make_unique<CMapTileGroup>(next);
            }
        }
    }
}

const CMapTileGroup* CMapData::GetTileGroup(int32_t index) const
{
    if (index < 0 || index >= int32_t(m_TileGroups.size())) {
        return nullptr;
    }
    return m_TileGroups[index].get();
}
