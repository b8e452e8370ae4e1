#pragma once

#include "engine/Core/GridPoint.h"

#include <cstdint>
#include <map>
#include <vector>

// A tile group: passable tiles that hang together without passing through a
// narrow place. Its index is the GroupFlag its tiles carry. The choke-point
// calculation fills the connections to other groups and the choke points on
// the way to them. Owned by the grid's group list.
//
// Threads: game thread only.
class CMapTileGroup
{
public:
    explicit CMapTileGroup(int32_t index) : m_Index(index) {}

    int32_t GetIndex() const { return m_Index; }
    // Appends a tile in joining order.
    void AddTile(int32_t x, int32_t y) { m_Tiles.emplace_back(x, y); }
    const std::vector<CGridPoint>& GetTiles() const { return m_Tiles; }
    // In use when it holds tiles.
    bool IsInUse() const { return !m_Tiles.empty(); }

    // Recomputes the bounding box and the representative tile: the first
    // tile, or with more tiles the one nearest (Chebyshev) to the box's
    // centre, the first on a tie. 0 for a group without tiles, else 1.
    int UpdateBounds();

    int32_t GetMinX() const { return m_MinX; }
    int32_t GetMinY() const { return m_MinY; }
    int32_t GetMaxX() const { return m_MaxX; }
    int32_t GetMaxY() const { return m_MaxY; }
    const CGridPoint& GetRepresentativeTile() const { return m_Representative; }

    // 1 when a land path to that group exists, 0 when not or unknown.
    int32_t GetConnection(int32_t otherIndex) const;
    void SetConnection(int32_t otherIndex, int32_t connected) { m_Connections[otherIndex] = connected; }
    void AddChokePointTo(int32_t otherIndex, int32_t x, int32_t y);
    // Forgets every connection and choke point, before they are computed anew.
    void ClearConnections();
    // 0 for -1 or the group's own index; otherwise appends the choke points
    // stored for that group in stored order and answers the list's length.
    int32_t CollectChokePointsTo(int32_t otherIndex, std::vector<CGridPoint>& out) const;

private:
    int32_t m_Index;
    std::vector<CGridPoint> m_Tiles;
    int32_t m_MinX = 0;
    int32_t m_MinY = 0;
    int32_t m_MaxX = 0;
    int32_t m_MaxY = 0;
    CGridPoint m_Representative{0, 0};
    std::multimap<int32_t, CGridPoint> m_ChokePointsByGroup;
    std::map<int32_t, int32_t> m_Connections;
};
