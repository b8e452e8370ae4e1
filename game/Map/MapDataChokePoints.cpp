// Choke points between tile groups: which groups land units can walk
// between, and the choke points on the way, found with the engine's A*.
#include "game/Map/MapData.h"

#include "engine/AStarPathFinder.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/TimeBlock.h"
#include "game/Map/MapDirections.h"
#include "game/Map/MapTileGroup.h"
#include "game/Map/MapTileInfo.h"

#include <algorithm>
#include <deque>

namespace
{
constexpr int32_t LAND_UNITS = 0;
constexpr uint32_t STEP_COST = 20;
constexpr uint32_t TURN_COST = 10;
// The flags of the map's land path searches; among them quiet, so that a
// pair of unconnected groups leaves no line in the log.
constexpr uint32_t LAND_PATH_FLAGS = 137;
// Node expansions a search may make, per tile of the map. One a tile is not
// enough: turning costs make a tile's cost depend on the way it was reached,
// so the search takes some tiles up again, and a long path across the
// largest map needs a little more than one expansion a tile; with exactly one
// the search gave up and called connected groups unconnected.
constexpr int32_t EXPANSIONS_PER_TILE = 4;

int32_t Sign(int32_t value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

// The tile the search came from to reach the node's tile: the neighbour
// with the lowest cost the search recorded below the node's own, which is
// the step a trace of the path takes back from the tile. The start node,
// whose cost nothing undercuts, has none: the tile itself is answered.
CGridPoint FindTileBefore(const CAStarPathFinder* finder, const SAStarNode& node)
{
    CGridPoint before(node.x, node.y);
    if (finder == nullptr) {
        return before;
    }
    const uint32_t marks = std::min(finder->GetUnreachedMark(), finder->GetImpassableMark());
    uint32_t lowest = node.g;
    for (int32_t direction = 0; direction < MAP_DIRECTION_COUNT; ++direction) {
        const int32_t x = node.x + MAP_DIRECTION_DX[direction];
        const int32_t y = node.y + MAP_DIRECTION_DY[direction];
        if (!finder->IsTileOnMap(x, y)) {
            continue;
        }
        const uint32_t cost = finder->GetTileCost(x, y, false);
        if (cost < marks && cost < lowest) {
            lowest = cost;
            before = CGridPoint(x, y);
        }
    }
    return before;
}

CMapTileGroup* FindGroup(const std::vector<std::unique_ptr<CMapTileGroup>>& groups, int32_t groupIndex)
{
    // Ascending by index, though a saved game's groups may leave gaps.
    const auto found = std::lower_bound(
        groups.begin(), groups.end(), groupIndex,
        [](const std::unique_ptr<CMapTileGroup>& group, int32_t index) { return group->GetIndex() < index; });
    if (found == groups.end() || (*found)->GetIndex() != groupIndex) {
        return nullptr;
    }
    return found->get();
}
} // namespace

void CMapData::ComputeChokePointStatusOf(const std::vector<CGridPoint>& points, int32_t movementKind)
{
    for (const CGridPoint& point : points) {
        // Unsigned, a negative coordinate lies outside too.
        CMapTileInfo* tile = PeekTile(uint32_t(point.m_X), uint32_t(point.m_Y));
        if (tile == nullptr) {
            continue;
        }
        const int32_t choke = IsPossibleChokePoint(uint32_t(point.m_X), uint32_t(point.m_Y), movementKind, 0);
        tile->SetPossibleChokePointStatus(choke != 0 ? 1 : 2);
    }
}

const CMapTileGroup* CMapData::FindTileGroup(int32_t groupIndex) const
{
    return FindGroup(m_TileGroups, groupIndex);
}

uint32_t CMapData::GetLandPathStepCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY,
                                       int32_t toX, int32_t toY, int32_t /*direction*/, uint32_t /*flags*/,
                                       const SAStarNode* node)
{
    uint32_t cost = STEP_COST;
    if (node != nullptr) {
        if (node->x == toX && node->y == toY) {
            return STEP_COST;
        }
        // Turning costs more, so that of equally long paths the straighter wins.
        const CGridPoint before = FindTileBefore(finder, *node);
        if (Sign(node->x - before.m_X) != Sign(toX - fromX)) {
            cost += TURN_COST;
        }
        if (Sign(node->y - before.m_Y) != Sign(toY - fromY)) {
            cost += TURN_COST;
        }
    }
    const CMapData* map = static_cast<const CMapData*>(context);
    if (map != nullptr && map->IsTilePassable(uint32_t(toX), uint32_t(toY), LAND_UNITS) == 0) {
        return CAStarPathFinder::STEP_IMPOSSIBLE;
    }
    return cost;
}

bool CMapData::IsFinderForThisMap(const CAStarPathFinder* finder, const char* caller) const
{
    if (finder == nullptr) {
        return false;
    }
    if (uint32_t(finder->GetWidth()) != m_Width || uint32_t(finder->GetHeight()) != m_Height) {
        EchoDebugMessage("ERROR: %s: the path finder covers %d x %d tiles, the map %u x %u; no path searched",
                         caller, finder->GetWidth(), finder->GetHeight(), m_Width, m_Height);
        return false;
    }
    return true;
}

bool CMapData::FindLandPath(CAStarPathFinder* finder, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                            std::vector<CGridPoint>& path) const
{
    path.clear();
    if (finder == nullptr) {
        return false;
    }
    std::deque<CGridPoint> found;
    // The grid is only read through the context.
    const int32_t budget = EXPANSIONS_PER_TILE * int32_t(m_Width * m_Height);
    const HRESULT hr = finder->FindPath(const_cast<CMapData*>(this), x1, y1, &GetLandPathStepCost, x2, y2,
                                        LAND_PATH_FLAGS, nullptr, 0, budget, found, nullptr);
    if (FAILED(hr)) {
        return false;
    }
    path.assign(found.begin(), found.end());
    return true;
}

void CMapData::AppendPathChokePoints(const std::vector<CGridPoint>& path, std::vector<CGridPoint>& out) const
{
    for (const CGridPoint& point : path) {
        if (point.m_X < 0 || point.m_Y < 0 || uint32_t(point.m_X) >= m_Width || uint32_t(point.m_Y) >= m_Height) {
            continue;
        }
        if (IsPossibleChokePoint(uint32_t(point.m_X), uint32_t(point.m_Y), LAND_UNITS, 1) != 0) {
            out.push_back(point);
        }
    }
}

void CMapData::CalculateChokePointsBetweenTileGroups(CAStarPathFinder* finder)
{
    CTimeBlock timer("CMapData::CalculateChokePointsBetweenTileGroups");
    if (!IsFinderForThisMap(finder, "CMapData::CalculateChokePointsBetweenTileGroups")) {
        finder = nullptr;
    }
    // A second run over the same groups must not list every choke point twice.
    for (std::unique_ptr<CMapTileGroup>& group : m_TileGroups) {
        group->ClearConnections();
    }
    std::vector<CGridPoint> path;
    std::vector<CGridPoint> chokePoints;
    for (size_t a = 0; a < m_TileGroups.size(); ++a) {
        CMapTileGroup& groupA = *m_TileGroups[a];
        if (!groupA.IsInUse()) {
            continue;
        }
        const CGridPoint& fromTile = groupA.GetRepresentativeTile();
        const int32_t fromContinent = GetTileContinentID(uint32_t(fromTile.m_X), uint32_t(fromTile.m_Y));
        for (size_t b = a + 1; b < m_TileGroups.size(); ++b) {
            CMapTileGroup& groupB = *m_TileGroups[b];
            if (!groupB.IsInUse()) {
                continue;
            }
            const CGridPoint& toTile = groupB.GetRepresentativeTile();
            const int32_t toContinent = GetTileContinentID(uint32_t(toTile.m_X), uint32_t(toTile.m_Y));
            if (fromContinent != toContinent ||
                !FindLandPath(finder, fromTile.m_X, fromTile.m_Y, toTile.m_X, toTile.m_Y, path)) {
                groupA.SetConnection(groupB.GetIndex(), 0);
                groupB.SetConnection(groupA.GetIndex(), 0);
                continue;
            }
            groupA.SetConnection(groupB.GetIndex(), 1);
            groupB.SetConnection(groupA.GetIndex(), 1);
            chokePoints.clear();
            AppendPathChokePoints(path, chokePoints);
            for (const CGridPoint& point : chokePoints) {
                groupA.AddChokePointTo(groupB.GetIndex(), point.m_X, point.m_Y);
                groupB.AddChokePointTo(groupA.GetIndex(), point.m_X, point.m_Y);
            }
        }
    }
}

int32_t CMapData::CollectChokePointsBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2, CAStarPathFinder* finder,
                                            std::vector<CGridPoint>& out) const
{
    auto isChoke = [this](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && uint32_t(x) < m_Width && uint32_t(y) < m_Height &&
               IsPossibleChokePoint(uint32_t(x), uint32_t(y), LAND_UNITS, 1) != 0;
    };
    if (isChoke(x1, y1) || isChoke(x2, y2)) {
        // A choke point belongs to no group: only a search can tell.
        if (finder == nullptr || !IsFinderForThisMap(finder, "CMapData::CollectChokePointsBetween")) {
            return 0;
        }
        if (GetTileContinentID(uint32_t(x1), uint32_t(y1)) != GetTileContinentID(uint32_t(x2), uint32_t(y2))) {
            return 0;
        }
        std::vector<CGridPoint> path;
        if (!FindLandPath(finder, x1, y1, x2, y2, path)) {
            return 0;
        }
        AppendPathChokePoints(path, out);
        return int32_t(out.size());
    }
    const int32_t groupA = GetTileGroupFlag(uint32_t(x1), uint32_t(y1));
    const int32_t groupB = GetTileGroupFlag(uint32_t(x2), uint32_t(y2));
    if (groupA == groupB) {
        return 0;
    }
    const CMapTileGroup* group = FindTileGroup(groupA);
    if (group == nullptr || !group->IsInUse()) {
        return 0;
    }
    return group->CollectChokePointsTo(groupB, out);
}

int32_t CMapData::AreTileGroupsConnected(int32_t groupA, int32_t groupB) const
{
    const CMapTileGroup* group = FindTileGroup(groupA);
    if (group == nullptr || !group->IsInUse()) {
        return 0;
    }
    return group->GetConnection(groupB);
}
