/*
 * Sorts the map's tiles by terrain category, shore, continent and water body, and deals tiles out
 * of the category and shore lists at random without repeats within a pass. PrepareRandomTileLists
 * fills the lists in one scan, and most entry points run it on first use. Each category list, and
 * the shore list, has a shuffled order of indices and a cursor; a take follows the order while
 * indexed reads go straight to the list. The order must be rebuilt whenever its list changes size,
 * so preparing ends with a reshuffle and so does the end of a pass.
 */
#include "game/Map/MapData.h"

#include "engine/Core/IndexSequence.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapTileInfo.h"

#include <algorithm>

namespace
{
// Keeps ids in order of first appearance, each once, so that CountByID can pair a count with an id
// by position.
void AppendIfAbsent(std::vector<int32_t>& ids, int32_t id)
{
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ids.push_back(id);
    }
}

void CountByID(const std::multimap<int32_t, CGridPoint>& tiles, const std::vector<int32_t>& ids,
               std::vector<int32_t>& counts)
{
    // counts[i] belongs to ids[i]: with ids {3, 7}, two tiles under 3 and one under 7, the result
    // is {2, 1}.
    counts.clear();
    for (int32_t id : ids) {
        counts.push_back(int32_t(tiles.count(id)));
    }
}

// What the entry accessors answer for a category or an index out of range.
const CGridPoint NO_TILE;

// Returns a reference into the list itself, so it holds only until the list is rebuilt or a take
// drops its unset entries.
const CGridPoint& EntryOrNone(const std::vector<CGridPoint>& list, uint32_t index)
{
    return index < list.size() ? list[index] : NO_TILE;
}

// The next entry of a list's pass, as the takes walk it: entries of tiles
// that changed category (unset) are passed over. At the end of a pass the
// unset entries are dropped and the caller restarts the pass; then, and for
// an unset last entry, the answer is 0.
int32_t TakeFromPass(std::vector<CGridPoint>& list, const std::vector<int32_t>& order, uint32_t& cursor,
                     bool& passEnded, int32_t& x, int32_t& y)
{
    // With three set entries and order {2, 0, 1}, three calls give list[2], list[0] and list[1].
    // The fourth finds the cursor at 3, answers 0 and reports the end of the pass, so a caller
    // sees one failure between passes although tiles remain.
    passEnded = false;
    if (cursor >= list.size()) {
        list.erase(std::remove_if(list.begin(), list.end(), [](const CGridPoint& p) { return p.IsUnset(); }),
                   list.end());
        passEnded = true;
        return 0;
    }
    // Returns a copy, and a default point when the position or the index falls outside, so a
    // mismatched order cannot read beyond the list.
    auto entryAt = [&list, &order](uint32_t position) {
        const int32_t index = position < order.size() ? order[position] : -1;
        return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : CGridPoint();
    };
    CGridPoint entry = entryAt(cursor++);
    while (entry.IsUnset() && cursor < order.size()) {
        entry = entryAt(cursor++);
    }
    // The cursor has run through the order here but passEnded stays false; the next call does the
    // clean-up.
    if (entry.IsUnset()) {
        return 0;
    }
    x = entry.m_X;
    y = entry.m_Y;
    return 1;
}
} // namespace

// Rebuilds everything from the tiles, so earlier cursors and references to list entries are lost.
// With excludeShoreTiles set, shore tiles stay out of the category lists but still enter the shore
// and continent lists. The implicit rebuilds in the accessors pass 0.
void CMapData::PrepareRandomTileLists(int32_t excludeShoreTiles)
{
    // Set first, so that accessors called from inside do not prepare again.
    m_RandomTilesPrepared = 1;
    for (std::vector<CGridPoint>& list : m_CategoryTiles) {
        list.clear();
    }
    m_ShoreTiles.clear();
    m_ContinentTiles.clear();
    m_ContinentIDs.clear();
    m_ContinentCounts.clear();
    m_WaterBodyTiles.clear();
    m_WaterBodyIDs.clear();
    m_WaterBodyCounts.clear();
    for (uint32_t x = 0; x < m_Width && !m_Tiles.empty(); ++x) {
        for (uint32_t y = 0; y < m_Height; ++y) {
            const CMapTileInfo* tile = m_Tiles[x][y];
            // A position without a tile or a terrain type goes into no list.
            if (tile == nullptr || tile->PeekTerrainType() == nullptr) {
                continue;
            }
            const int32_t category = tile->GetTerrainCategory();
            const CGridPoint point{int32_t(x), int32_t(y)};
            bool shore = false;
            if (category == TERRAIN_CATEGORY_WATER) {
                const int32_t id = tile->GetWaterBodyID();
                // Water tiles without a body id are left out of the water body lists, though they
                // still count in the water category below. Continent ids are recorded unfiltered.
                if (id != -1) {
                    m_WaterBodyTiles.emplace(id, point);
                    AppendIfAbsent(m_WaterBodyIDs, id);
                }
            } else {
                const int32_t id = tile->GetContinentID();
                m_ContinentTiles.emplace(id, point);
                AppendIfAbsent(m_ContinentIDs, id);
                shore = IsShoreTile(int32_t(x), int32_t(y), nullptr) != 0;
                if (shore) {
                    m_ShoreTiles.push_back(point);
                }
            }
            if (category >= 0 && category < NUM_CATEGORIES && !(excludeShoreTiles != 0 && shore)) {
                m_CategoryTiles[category].push_back(point);
            }
        }
    }
    CountByID(m_ContinentTiles, m_ContinentIDs, m_ContinentCounts);
    CountByID(m_WaterBodyTiles, m_WaterBodyIDs, m_WaterBodyCounts);
    // Has to come last, because the orders are made for the final sizes of the lists.
    ReshuffleRandomTiles(-1);
}

// Restarts the pass of one category, or of all categories and the shore with -1; other values do
// nothing once the lists exist. The lists themselves are not touched.
void CMapData::ReshuffleRandomTiles(int32_t category)
{
    if (m_RandomTilesPrepared == 0) {
        // Preparing ends by reshuffling every list.
        PrepareRandomTileLists(0);
        return;
    }
    if (category >= 0 && category < NUM_CATEGORIES) {
        m_CategoryCursors[category] = 0;
        FillShuffledIndexSequence(m_CategoryOrders[category], int32_t(m_CategoryTiles[category].size()));
        return;
    }
    if (category != -1) {
        return;
    }
    for (int32_t index = 0; index < NUM_CATEGORIES; ++index) {
        m_CategoryCursors[index] = 0;
        FillShuffledIndexSequence(m_CategoryOrders[index], int32_t(m_CategoryTiles[index].size()));
    }
    m_ShoreCursor = 0;
    FillShuffledIndexSequence(m_ShoreOrder, int32_t(m_ShoreTiles.size()));
}

// A tile is shore when it is not water and at least one neighbour is. A position off the map skips
// the first test but still looks at its neighbours on the map.
int32_t CMapData::IsShoreTile(int32_t x, int32_t y, int32_t* waterBodyID) const
{
    const bool inside = x >= 0 && y >= 0 && uint32_t(x) < m_Width && uint32_t(y) < m_Height;
    if (inside && GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_WATER) {
        return 0;
    }
    for (int32_t direction = 0; direction < NUM_DIRECTIONS; ++direction) {
        // Widened to 64 bits so that a step from an extreme coordinate cannot overflow before the
        // range test.
        const int64_t nx = int64_t(x) + DIRECTION_DX[direction];
        const int64_t ny = int64_t(y) + DIRECTION_DY[direction];
        if (nx < 0 || ny < 0 || nx >= int64_t(m_Width) || ny >= int64_t(m_Height)) {
            continue;
        }
        if (GetTileTerrainCategory(int32_t(nx), int32_t(ny)) == TERRAIN_CATEGORY_WATER) {
            if (waterBodyID != nullptr) {
                *waterBodyID = inside ? GetTileWaterBodyID(uint32_t(x), uint32_t(y)) : -1;
            }
            return 1;
        }
    }
    return 0;
}

uint32_t CMapData::GetNumTilesOfCategory(uint32_t category)
{
    if (m_RandomTilesPrepared == 0) {
        PrepareRandomTileLists(0);
    }
    // Being unsigned, a negative category passed in wraps to a large value and is refused here
    // too.
    if (category >= uint32_t(NUM_CATEGORIES)) {
        return 0;
    }
    return uint32_t(m_CategoryTiles[category].size());
}

const CGridPoint& CMapData::GetTileOfCategory(uint32_t category, uint32_t index)
{
    if (m_RandomTilesPrepared == 0) {
        PrepareRandomTileLists(0);
    }
    if (category >= uint32_t(NUM_CATEGORIES)) {
        return NO_TILE;
    }
    return EntryOrNone(m_CategoryTiles[category], index);
}

uint32_t CMapData::GetNumLandTiles()
{
    return GetNumTilesOfCategory(TERRAIN_CATEGORY_LAND);
}

uint32_t CMapData::GetNumWaterTiles()
{
    return GetNumTilesOfCategory(TERRAIN_CATEGORY_WATER);
}

const CGridPoint& CMapData::GetWaterTile(uint32_t index)
{
    return GetTileOfCategory(TERRAIN_CATEGORY_WATER, index);
}

// A rebuild refreshes all lists, not just the mountains, and so restarts every random pass.
uint32_t CMapData::GetNumMountainTiles(int32_t rebuild)
{
    if (rebuild != 0) {
        PrepareRandomTileLists(0);
    }
    return GetNumTilesOfCategory(TERRAIN_CATEGORY_MOUNTAIN);
}

const CGridPoint& CMapData::GetMountainTile(uint32_t index)
{
    return GetTileOfCategory(TERRAIN_CATEGORY_MOUNTAIN, index);
}

uint32_t CMapData::GetNumShoreTiles()
{
    if (m_RandomTilesPrepared == 0) {
        PrepareRandomTileLists(0);
    }
    return uint32_t(m_ShoreTiles.size());
}

const CGridPoint& CMapData::GetShoreTile(uint32_t index)
{
    if (m_RandomTilesPrepared == 0) {
        PrepareRandomTileLists(0);
    }
    return EntryOrNone(m_ShoreTiles, index);
}

// Does not prepare the lists itself: before the first preparation they are empty and the answer is
// 0 with x and y at -1.
int32_t CMapData::TakeRandomTileOfCategory(uint32_t category, int32_t& x, int32_t& y)
{
    x = -1;
    y = -1;
    if (category >= uint32_t(NUM_CATEGORIES)) {
        return 0;
    }
    std::vector<CGridPoint>& list = m_CategoryTiles[category];
    const std::vector<int32_t>& order = m_CategoryOrders[category];
    // A list that grew since its shuffle has tiles its order does not reach.
    if (list.empty() || order.empty() || order.size() != list.size()) {
        return 0;
    }
    bool passEnded = false;
    const int32_t taken = TakeFromPass(list, order, m_CategoryCursors[category], passEnded, x, y);
    // The end of a pass may have shortened the list. Without a new order the size test above would
    // refuse every later call for this category.
    if (passEnded) {
        ReshuffleRandomTiles(int32_t(category));
    }
    return taken;
}

int32_t CMapData::TakeRandomStartingPoint(int32_t& x, int32_t& y, int32_t fromShore, int32_t rebuild)
{
    x = -1;
    y = -1;
    if (m_RandomTilesPrepared == 0 || rebuild != 0) {
        PrepareRandomTileLists(0);
    }
    // Land takes share the land category's cursor with TakeRandomTileOfCategory, so either one
    // uses up tiles for the other.
    if (fromShore == 0) {
        return TakeRandomTileOfCategory(TERRAIN_CATEGORY_LAND, x, y);
    }
    if (m_ShoreTiles.empty()) {
        return 0;
    }
    bool passEnded = false;
    const int32_t taken = TakeFromPass(m_ShoreTiles, m_ShoreOrder, m_ShoreCursor, passEnded, x, y);
    // Restarted here by hand, because ReshuffleRandomTiles reaches the shore list only with -1,
    // which would restart the category passes as well.
    if (passEnded) {
        m_ShoreCursor = 0;
        FillShuffledIndexSequence(m_ShoreOrder, int32_t(m_ShoreTiles.size()));
    }
    return taken;
}

int32_t CMapData::TakeRandomWaterTile(int32_t& x, int32_t& y, int32_t rebuild)
{
    if (m_RandomTilesPrepared == 0 || rebuild != 0) {
        PrepareRandomTileLists(0);
    }
    return TakeRandomTileOfCategory(TERRAIN_CATEGORY_WATER, x, y);
}
