// Continents and water bodies: numbering the connected areas of land and of
// water, and the queries over the water-body index.
#include "game/Map/MapData.h"

#include "engine/Core/TimeBlock.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapFloodFill.h"
#include "game/Map/MapTileInfo.h"

#include <algorithm>
#include <new>

namespace
{
// Continents are 8-connected; water bodies use the first four only.
constexpr int32_t CONTINENT_NEIGHBOURS = 8;
constexpr int32_t WATER_BODY_NEIGHBOURS = 4;
} // namespace

// The value -1 marks a tile as unnumbered. GenerateContinentIDs claims only tiles that still read
// -1, so numbering a changed map again needs this reset first.
void CMapData::ResetContinentIDs()
{
    if (m_Tiles.empty()) {
        return;
    }
    CTimeBlock timer("CMapData::ResetContinentIDs: ");
    for (std::vector<CMapTileInfo*>& column : m_Tiles) {
        for (CMapTileInfo* tile : column) {
            tile->SetContinentID(-1);
        }
    }
}

// Same role for the water numbering: a tile that keeps an old id is refused by the fill in
// GenerateWaterBodyIDs.
void CMapData::ResetWaterBodyIDs()
{
    if (m_Tiles.empty()) {
        return;
    }
    CTimeBlock timer("CMapData::ResetWaterBodyIDs: ");
    for (std::vector<CMapTileInfo*>& column : m_Tiles) {
        for (CMapTileInfo* tile : column) {
            tile->SetWaterBodyID(-1);
        }
    }
}

// Tries every tile as the seed of a fill. The first seed to reach an area numbers it, and later
// seeds inside it are refused at once.
void CMapData::GenerateContinentIDs()
{
    if (m_Tiles.empty()) {
        return;
    }
    CTimeBlock timer("CMapData::GenerateContinentIDs: ");
    // Zeroed before the stack is reserved, so a failed reservation leaves a count of 0 while the
    // tiles keep the ids they had.
    m_NumContinents = 0;
    std::vector<SFillEntry> stack;
    if (!ReserveFillStack(stack, m_Width, m_Height)) {
        return;
    }
    int32_t id = 0;
    int32_t lastCounted = -1;
    // The test also claims the tile: once numbered it fails the -1 check, so no tile is taken
    // twice.
    auto accept = [this, &id, &lastCounted](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || uint32_t(x) >= m_Width || uint32_t(y) >= m_Height) {
            return false;
        }
        CMapTileInfo* tile = m_Tiles[size_t(x)][size_t(y)];
        // A tile without terrain type reads category -1 and so counts as land.
        if (tile->GetContinentID() != -1 || tile->GetTerrainCategory() == TERRAIN_CATEGORY_WATER) {
            return false;
        }
        // True only for the first tile a seed claims, so a continent counts once however many
        // tiles it has, and a refused seed counts nothing.
        if (id != lastCounted) {
            ++m_NumContinents;
            lastCounted = id;
        }
        tile->SetContinentID(id);
        return true;
    };
    // With y as the inner loop, a seed's id is x * m_Height + y: on a map 100 tiles high, land
    // first met at (2, 5) gets id 205. Ids therefore have gaps and can exceed m_NumContinents.
    for (uint32_t x = 0; x < m_Width; ++x) {
        for (uint32_t y = 0; y < m_Height; ++y) {
            FloodFill(int32_t(x), int32_t(y), CONTINENT_NEIGHBOURS, stack, accept);
            // Every seed uses up an id, numbered or not: ids are scan positions.
            ++id;
        }
    }
}

// Numbers water by the same scan, but two waters that touch only at a corner stay separate bodies.
// No count is kept here.
void CMapData::GenerateWaterBodyIDs()
{
    // Clear keeps the sizes but frees the tiles: the fill must not walk them.
    if (m_Tiles.empty()) {
        return;
    }
    CTimeBlock timer("CMapData::GenerateWaterBodyIDs: ");
    std::vector<SFillEntry> stack;
    if (!ReserveFillStack(stack, m_Width, m_Height)) {
        return;
    }
    int32_t id = 0;
    auto accept = [this, &id](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || uint32_t(x) >= m_Width || uint32_t(y) >= m_Height) {
            return false;
        }
        CMapTileInfo* tile = m_Tiles[size_t(x)][size_t(y)];
        if (tile->GetWaterBodyID() != -1) {
            return false;
        }
        // A tile without terrain type counts as water here too.
        if (tile->PeekTerrainType() != nullptr && tile->GetTerrainCategory() != TERRAIN_CATEGORY_WATER) {
            return false;
        }
        tile->SetWaterBodyID(id);
        return true;
    };
    for (uint32_t x = 0; x < m_Width; ++x) {
        for (uint32_t y = 0; y < m_Height; ++y) {
            FloodFill(int32_t(x), int32_t(y), WATER_BODY_NEIGHBOURS, stack, accept);
            ++id;
        }
    }
}

// Takes a position in the list, not an id. Id 0 is valid, so -1 marks a position out of range.
int32_t CMapData::GetWaterBodyID(uint32_t index) const
{
    return index < m_WaterBodyIDs.size() ? m_WaterBodyIDs[index] : -1;
}

int32_t CMapData::GetLargestWaterBodyID() const
{
    int32_t largest = -1;
    int32_t largestCount = -1;
    for (size_t i = 0; i < m_WaterBodyIDs.size() && i < m_WaterBodyCounts.size(); ++i) {
        // Strictly greater, so the earlier of two equal bodies wins. Starting from -1 lets even a
        // count of 0 be chosen.
        if (m_WaterBodyCounts[i] > largestCount) {
            largestCount = m_WaterBodyCounts[i];
            largest = m_WaterBodyIDs[i];
        }
    }
    return largest;
}

// Gives list positions, as GetWaterBodyID takes them, largest body first. With no bodies it
// returns 0 and leaves the caller's vector as it was.
int32_t CMapData::GetWaterBodyIndicesBySize(std::vector<int32_t>& indices) const
{
    if (m_WaterBodyCounts.empty()) {
        return 0;
    }
    indices.clear();
    for (size_t i = 0; i < m_WaterBodyCounts.size(); ++i) {
        indices.push_back(int32_t(i));
    }
    // Stable, so equal bodies keep their list order: counts 4, 9, 4 give 1, 0, 2.
    std::stable_sort(indices.begin(), indices.end(), [this](int32_t a, int32_t b) {
        return m_WaterBodyCounts[size_t(a)] > m_WaterBodyCounts[size_t(b)];
    });
    return 1;
}

// Appends without clearing, so the returned size includes whatever the vector already held. An
// unknown id adds nothing.
int32_t CMapData::GetWaterBodyTiles(int32_t id, std::vector<CGridPoint>& tiles) const
{
    const auto range = m_WaterBodyTiles.equal_range(id);
    for (auto entry = range.first; entry != range.second; ++entry) {
        tiles.push_back(entry->second);
    }
    return int32_t(tiles.size());
}

int32_t CMapData::GetContinentEntryID(uint32_t index) const
{
    return index < m_ContinentIDs.size() ? m_ContinentIDs[index] : -1;
}

// Answers 0 out of range, where GetContinentEntryID answers -1.
int32_t CMapData::GetContinentEntryTileCount(uint32_t index) const
{
    return index < m_ContinentCounts.size() ? m_ContinentCounts[index] : 0;
}
