/*
 * Keeps a set of tiles with a bounding box, a representative tile and relations to other groups,
 * the latter in two containers keyed by the other group's index. Box and representative change
 * only when UpdateBounds runs, so tiles appended later do not count until it runs again.
 * Connections and choke points are filled independently but emptied together.
 */
#include "game/Map/MapTileGroup.h"

#include <algorithm>
#include <cstdlib>

int CMapTileGroup::UpdateBounds()
{
    if (m_Tiles.empty()) {
        return 0;
    }
    m_MinX = m_MaxX = m_Tiles.front().m_X;
    m_MinY = m_MaxY = m_Tiles.front().m_Y;
    for (const CGridPoint& tile : m_Tiles) {
        m_MinX = std::min(m_MinX, tile.m_X);
        m_MaxX = std::max(m_MaxX, tile.m_X);
        m_MinY = std::min(m_MinY, tile.m_Y);
        m_MaxY = std::max(m_MaxY, tile.m_Y);
    }
    m_Representative = m_Tiles.front();
    if (m_Tiles.size() > 1) {
        // Halves round toward zero, as integer division does.
        const int32_t centreX = m_MinX + (m_MaxX - m_MinX) / 2;
        const int32_t centreY = m_MinY + (m_MaxY - m_MinY) / 2;
        // -1 marks that nothing is measured yet, as real distances start at 0. For tiles (2,0) and
        // (5,0) the centre is (3,0), the distances are 1 and 2, and (2,0) is kept.
        int32_t best = -1;
        for (const CGridPoint& tile : m_Tiles) {
            const int32_t distance = std::max(std::abs(tile.m_X - centreX), std::abs(tile.m_Y - centreY));
            if (best < 0 || distance < best) {
                best = distance;
                m_Representative = tile;
            }
        }
    }
    return 1;
}

int32_t CMapTileGroup::GetConnection(int32_t otherIndex) const
{
    const auto found = m_Connections.find(otherIndex);
    return found != m_Connections.end() ? found->second : 0;
}

void CMapTileGroup::AddChokePointTo(int32_t otherIndex, int32_t x, int32_t y)
{
    // Repeated points are kept, and points with an equal key stay in insertion order.
    m_ChokePointsByGroup.emplace(otherIndex, CGridPoint(x, y));
}

void CMapTileGroup::ClearConnections()
{
    m_ChokePointsByGroup.clear();
    m_Connections.clear();
}

int32_t CMapTileGroup::CollectChokePointsTo(int32_t otherIndex, std::vector<CGridPoint>& out) const
{
    if (otherIndex == -1 || otherIndex == m_Index) {
        return 0;
    }
    const auto range = m_ChokePointsByGroup.equal_range(otherIndex);
    for (auto entry = range.first; entry != range.second; ++entry) {
        out.push_back(entry->second);
    }
    return int32_t(out.size());
}
