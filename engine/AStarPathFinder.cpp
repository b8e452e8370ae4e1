#include "engine/AStarPathFinder.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/WorkCounts.h"
#include "engine/SectorMapper.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <iterator>

namespace
{
// Once a search, never per node: the counts must not slow the search.
void CountSearch(uint32_t expansions)
{
    AddWorkCount(EWorkCount::PathSearches);
    AddWorkCount(EWorkCount::PathExpansions, expansions);
}

constexpr int32_t ASTAR_DIRECTION_DX[8] = {0, -1, -1, -1, 0, 1, 1, 1};
constexpr int32_t ASTAR_DIRECTION_DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// Straight directions before diagonals: every tie of the search and of the
// trace is decided by this order.
constexpr int32_t ASTAR_NEIGHBOUR_ORDER[8] = {0, 2, 4, 6, 1, 3, 5, 7};

// A neighbour in the search's order, with its place in the 5 x 5 block of
// CAStarPathFinder::GetUnreachedAround: its own bit and the bits of the 3 x 3
// cells IsTileSettled looks at.
struct SAStarNeighbour
{
    int32_t direction;
    int32_t dx;
    int32_t dy;
    uint32_t bit;
    uint32_t block;
};

constexpr SAStarNeighbour MakeAStarNeighbour(int32_t orderIndex)
{
    const int32_t direction = ASTAR_NEIGHBOUR_ORDER[orderIndex];
    const int32_t dx = ASTAR_DIRECTION_DX[direction];
    const int32_t dy = ASTAR_DIRECTION_DY[direction];
    uint32_t block = 0;
    for (int32_t bx = dx - 1; bx <= dx + 1; ++bx) {
        for (int32_t by = dy - 1; by <= dy + 1; ++by) {
            block |= 1u << (24 - ((bx + 2) * 5 + by + 2));
        }
    }
    return SAStarNeighbour{direction, dx, dy, 1u << (24 - ((dx + 2) * 5 + dy + 2)), block};
}

constexpr SAStarNeighbour ASTAR_NEIGHBOURS[8] = {MakeAStarNeighbour(0), MakeAStarNeighbour(1), MakeAStarNeighbour(2),
                                                 MakeAStarNeighbour(3), MakeAStarNeighbour(4), MakeAStarNeighbour(5),
                                                 MakeAStarNeighbour(6), MakeAStarNeighbour(7)};

int32_t AStarSign(int32_t value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// The direction code from one tile to another by the signs of the
// differences; 8 for the same tile.
int32_t GetAStarDirectionToTile(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int32_t sx = AStarSign(x2 - x1);
    const int32_t sy = AStarSign(y2 - y1);
    for (int32_t direction = 0; direction < 8; ++direction) {
        if (ASTAR_DIRECTION_DX[direction] == sx && ASTAR_DIRECTION_DY[direction] == sy) {
            return direction;
        }
    }
    return CAStarPathFinder::DIRECTION_NONE;
}

// The record a search leaves for a start it could not use.
SAStarNode AStarStartRecord(int32_t startX, int32_t startY)
{
    SAStarNode record;
    record.x = startX;
    record.y = startY;
    return record;
}

// The queries of every finder on every thread, counted from 1.
uint64_t NextSearchSerial()
{
    static std::atomic<uint64_t> s_Serial{0};
    return s_Serial.fetch_add(1, std::memory_order_relaxed) + 1;
}
} // namespace

CAStarPathFinder::CAStarPathFinder(CSectorMapper* mapper, int32_t poolIndex)
    : m_UnreachedMark(uint32_t(CSectorMapper::DEFAULT_UNREACHED_MARK)),
      m_ImpassableMark(uint32_t(CSectorMapper::DEFAULT_IMPASSABLE_MARK)),
      m_Mapper(mapper),
      m_PoolIndex(poolIndex)
{
    if (mapper == nullptr) {
        return;
    }
    m_UnreachedMark = uint32_t(mapper->GetUnreachedMark());
    m_ImpassableMark = uint32_t(mapper->GetImpassableMark());
    m_Nodes.SetCostFactors(mapper->GetPathCostFactors());
    const int32_t width = mapper->GetMapWidth();
    const int32_t height = mapper->GetMapHeight();
    if (width <= 0 || height <= 0) {
        return;
    }
    // No map the game makes comes near 2^32 tiles; a finder for one gets no
    // grid rather than indexes that overflow.
    const uint64_t tiles = uint64_t(width) * uint64_t(height);
    const uint64_t cells = (uint64_t(width) + 2 * FRAME) * (uint64_t(height) + 2 * FRAME);
    bool allocated = false;
    if (tiles <= UINT32_MAX) {
        try {
            m_Cells.assign(size_t(cells), SCell{FRAME_STAMP, m_UnreachedMark});
            m_DistanceField.assign(size_t(cells), m_UnreachedMark);
            m_TraceTiles.reserve(size_t(TRACE_STEP_LIMIT) + 2);
            allocated = true;
        } catch (const std::exception&) {
            allocated = false;
        }
    }
    if (!allocated) {
        m_Cells = std::vector<SCell>();
        m_DistanceField = std::vector<uint32_t>();
        m_TraceTiles = std::vector<CGridPoint>();
        DebugMessage("ERROR: CAStarPathFinder: no memory for a grid of %d x %d tiles; its searches fail", width,
                     height);
        return;
    }
    m_Width = width;
    m_Height = height;
    m_Stride = size_t(height) + 2 * FRAME;
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            m_Cells[CellIndex(x, y)].stamp = STALE_STAMP;
        }
    }
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t direction = ASTAR_NEIGHBOUR_ORDER[i];
        m_NeighbourOffsets[i] =
            ptrdiff_t(ASTAR_DIRECTION_DX[direction]) * ptrdiff_t(m_Stride) + ASTAR_DIRECTION_DY[direction];
    }
}

CAStarPathFinder::~CAStarPathFinder() = default;

HRESULT CAStarPathFinder::FindPath(void* context, int32_t startX, int32_t startY, AStarStepCostFn stepCost,
                                   int32_t goalX, int32_t goalY, uint32_t flags, SAStarNode* bestNode,
                                   uint32_t costLimit, int32_t expansionBudget, std::deque<CGridPoint>& path,
                                   uint32_t* pathCost)
{
    path.clear();
    m_SearchSerial = NextSearchSerial();
    if (stepCost == nullptr) {
        DebugMessage("ERROR: CAStarPathFinder::FindPath: no step-cost function for %d,%d to %d,%d", startX, startY,
                     goalX, goalY);
        return E_INVALIDARG;
    }
    SAStarNode localBest;
    SAStarNode& best = bestNode != nullptr ? *bestNode : localBest;
    // The one-step shortcut below would hand off-map tiles to the caller's
    // step-cost function, which indexes its own grids with them.
    if (!IsTileOnMap(startX, startY) || !IsTileOnMap(goalX, goalY)) {
        best = AStarStartRecord(startX, startY);
        return E_FAIL;
    }

    if (m_UseDistanceField && IsTileSettled(goalX, goalY, true) &&
        SUCCEEDED(TracePath(startX, startY, goalX, goalY, path, pathCost, true))) {
        return S_OK;
    }

    if (std::abs(goalX - startX) < 2 && std::abs(goalY - startY) < 2) {
        m_StartX = startX;
        m_StartY = startY;
        m_GoalX = goalX;
        m_GoalY = goalY;
        const int32_t direction = GetAStarDirectionToTile(startX, startY, goalX, goalY);
        const uint32_t step =
            stepCost(context, this, startX, startY, goalX, goalY, direction, flags | FLAG_COST_QUERY, nullptr);
        if (step == STEP_IMPOSSIBLE) {
            return E_FAIL;
        }
        if (pathCost != nullptr) {
            *pathCost = step;
        }
        path.push_back(CGridPoint(startX, startY));
        path.push_back(CGridPoint(goalX, goalY));
        return S_OK;
    }

    HRESULT hr = E_FAIL;
    const ESearchEnd end =
        RunSearch(context, startX, startY, stepCost, goalX, goalY, flags, best, costLimit, expansionBudget);
    CountSearch(m_ExpansionCount);
    switch (end) {
    case ESearchEnd::REACHED_GOAL:
        hr = TracePath(startX, startY, goalX, goalY, path, pathCost, false);
        break;
    case ESearchEnd::STOPPED_NEXT_TO_GOAL:
        // The goal's own cost was never asked, so its cell holds no cost to
        // trace from: the path ends at the tile beside it.
        hr = TracePath(startX, startY, best.x, best.y, path, pathCost, false);
        break;
    case ESearchEnd::FAILED:
        if ((flags & FLAG_TRACE_TO_BEST) != 0) {
            hr = TracePath(startX, startY, best.x, best.y, path, pathCost, false);
        }
        break;
    }
    ClearCosts(startX, startY);
    return hr;
}

HRESULT CAStarPathFinder::Search(void* context, int32_t startX, int32_t startY, AStarStepCostFn stepCost,
                                 int32_t goalX, int32_t goalY, uint32_t flags, SAStarNode* bestNode,
                                 uint32_t costLimit, int32_t expansionBudget)
{
    SAStarNode localBest;
    m_SearchSerial = NextSearchSerial();
    SAStarNode& best = bestNode != nullptr ? *bestNode : localBest;
    if (stepCost == nullptr) {
        DebugMessage("ERROR: CAStarPathFinder::Search: no step-cost function for %d,%d to %d,%d", startX, startY,
                     goalX, goalY);
        best = AStarStartRecord(startX, startY);
        return E_INVALIDARG;
    }
    const ESearchEnd end =
        RunSearch(context, startX, startY, stepCost, goalX, goalY, flags, best, costLimit, expansionBudget);
    CountSearch(m_ExpansionCount);
    return end == ESearchEnd::FAILED ? E_FAIL : S_OK;
}

HRESULT CAStarPathFinder::TracePath(int32_t startX, int32_t startY, int32_t targetX, int32_t targetY,
                                    std::deque<CGridPoint>& path, uint32_t* pathCost, bool requireReached)
{
    path.clear();
    if (targetX == startX && targetY == startY) {
        return E_FAIL;
    }
    if (!IsTileOnMap(startX, startY) || !IsTileOnMap(targetX, targetY)) {
        return AbandonTrace(startX, startY, path);
    }
    const bool fromDistanceField = m_UseDistanceField;
    auto valueAt = [this, fromDistanceField](size_t cell) {
        return fromDistanceField ? m_DistanceField[cell] : GetCellCost(cell);
    };
    const uint32_t targetCost = valueAt(CellIndex(targetX, targetY));
    if (targetCost == m_ImpassableMark || targetCost == m_UnreachedMark) {
        return AbandonTrace(startX, startY, path);
    }

    m_TraceTiles.clear();
    m_TraceTiles.push_back(CGridPoint(targetX, targetY));
    int32_t x = targetX;
    int32_t y = targetY;
    int32_t steps = 0;
    while (x != startX || y != startY) {
        const size_t cell = CellIndex(x, y);
        int32_t bestDirection = -1;
        uint32_t bestValue = 0;
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t direction = ASTAR_NEIGHBOUR_ORDER[i];
            if (!IsTileOnMap(x + ASTAR_DIRECTION_DX[direction], y + ASTAR_DIRECTION_DY[direction])) {
                continue;
            }
            const uint32_t value = valueAt(size_t(ptrdiff_t(cell) + m_NeighbourOffsets[i]));
            if (value == m_UnreachedMark) {
                if (requireReached) {
                    return AbandonTrace(startX, startY, path);
                }
                continue;
            }
            // A tile some step refused is no way back either.
            if (value == m_ImpassableMark) {
                continue;
            }
            if (bestDirection < 0 || value < bestValue) {
                bestDirection = direction;
                bestValue = value;
            }
        }
        if (bestDirection < 0) {
            DebugMessage("A* could not find an unblocked tile from %d,%d.  Aborting", x, y);
            return AbandonTrace(startX, startY, path);
        }
        if (++steps > TRACE_STEP_LIMIT) {
            const double dx = double(targetX) - double(startX);
            const double dy = double(targetY) - double(startY);
            DebugMessage("A* Path too long to calculate (%lf).  Aborting", std::sqrt(dx * dx + dy * dy));
            return AbandonTrace(startX, startY, path);
        }
        x += ASTAR_DIRECTION_DX[bestDirection];
        y += ASTAR_DIRECTION_DY[bestDirection];
        m_TraceTiles.push_back(CGridPoint(x, y));
    }
    path.insert(path.end(), m_TraceTiles.rbegin(), m_TraceTiles.rend());
    if (pathCost != nullptr) {
        *pathCost = targetCost;
    }
    ClearCosts(startX, startY);
    return S_OK;
}

void CAStarPathFinder::ClearCosts(int32_t x, int32_t y)
{
    ++m_GridChanges;
    m_Nodes.ClearOpenList();
    if (!IsTileOnMap(x, y)) {
        return;
    }
    switch (m_WrittenCosts) {
    case EWrittenCosts::NONE:
        return;
    case EWrittenCosts::FROM_ORIGIN:
        // What searches from one tile write is 8-connected to that tile, so
        // from there the walk would restore every written cell.
        if (x == m_WrittenFromX && y == m_WrittenFromY) {
            StartNewGeneration();
            return;
        }
        break;
    case EWrittenCosts::SCATTERED:
        break;
    }
    ClearConnectedCosts(x, y);
}

HRESULT CAStarPathFinder::BuildDistanceField(void* context, int32_t originX, int32_t originY,
                                             AStarStepCostFn stepCost, int32_t x0, int32_t y0, int32_t x1,
                                             int32_t y1, uint32_t flags, uint32_t costLimit)
{
    m_SearchSerial = NextSearchSerial();
    if (stepCost == nullptr) {
        DebugMessage("ERROR: CAStarPathFinder::BuildDistanceField: no step-cost function for origin %d,%d", originX,
                     originY);
        return E_INVALIDARG;
    }
    if (!IsTileOnMap(x0, y0) || !IsTileOnMap(x1, y1)) {
        return E_FAIL;
    }
    m_SearchMinX = x0 - 1 < 0 ? x0 : x0 - 1;
    m_SearchMinY = y0 - 1 < 0 ? y0 : y0 - 1;
    m_SearchMaxX = x1 + 1 >= m_Width ? x1 : x1 + 1;
    m_SearchMaxY = y1 + 1 >= m_Height ? y1 : y1 + 1;
    SAStarNode best;
    // Flooding has no goal to reach, so its end is no verdict.
    if (costLimit != NO_COST_LIMIT) {
        // Taken cheapest first, a node's cost is final once it leaves the
        // open list, so every cost up to the limit is settled when the first
        // dearer node comes up; the guide towards the origin would break that
        // order. A whole flood ends with the same costs either way.
        flags |= FLAG_STOP_ABOVE_COST_LIMIT | FLAG_NO_ESTIMATE;
    } else {
        flags &= ~FLAG_STOP_ABOVE_COST_LIMIT;
        costLimit = 0;
    }
    RunSearch(context, originX, originY, stepCost, originX, originY, flags | FLAG_FLOOD, best, costLimit,
              DISTANCE_FIELD_BUDGET);
    CountSearch(m_ExpansionCount);
    if (IsTileOnMap(originX, originY)) {
        ClearCosts(originX, originY);
    }
    return S_OK;
}

void CAStarPathFinder::SetUseDistanceField(bool on)
{
    if (on) {
        for (size_t cell = 0; cell < m_Cells.size(); ++cell) {
            m_DistanceField[cell] = GetCellCost(cell);
        }
    }
    m_UseDistanceField = on;
}

uint32_t CAStarPathFinder::EstimateCost(int32_t dx, int32_t dy, int32_t levelDifference, uint32_t flags) const
{
    if ((flags & FLAG_NO_ESTIMATE) != 0) {
        return 0;
    }
    const int64_t ax = std::llabs(int64_t(dx));
    const int64_t ay = std::llabs(int64_t(dy));
    const int64_t level = levelDifference < 0
                              ? -int64_t(levelDifference) * m_Nodes.GetCostFactor(CAStarNodePool::FACTOR_LEVEL_DESCENT)
                              : int64_t(levelDifference) * m_Nodes.GetCostFactor(CAStarNodePool::FACTOR_LEVEL_ASCENT);
    const int64_t diagonal = m_Nodes.GetCostFactor(CAStarNodePool::FACTOR_DIAGONAL);
    int64_t estimate = 0;
    if (ax > ay) {
        estimate = (ax - ay) * m_Nodes.GetCostFactor(CAStarNodePool::FACTOR_X_STEP) + ay * diagonal + level;
    } else {
        estimate = (ay - ax) * m_Nodes.GetCostFactor(CAStarNodePool::FACTOR_Y_STEP) + ax * diagonal + level;
    }
    if (estimate < 0) {
        return 0;
    }
    return estimate > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(estimate);
}

uint32_t CAStarPathFinder::GetTileCost(int32_t x, int32_t y, bool fromDistanceField) const
{
    if (!IsTileOnMap(x, y)) {
        return m_UnreachedMark;
    }
    return fromDistanceField ? m_DistanceField[CellIndex(x, y)] : GetCellCost(CellIndex(x, y));
}

void CAStarPathFinder::SetTileCost(int32_t x, int32_t y, uint32_t value)
{
    if (!IsTileOnMap(x, y)) {
        return;
    }
    // A cost set from outside may lie anywhere: only the walk clears it.
    m_WrittenCosts = EWrittenCosts::SCATTERED;
    ++m_GridChanges;
    WriteCell(CellIndex(x, y), value);
}

bool CAStarPathFinder::IsInSearchBounds(int32_t x, int32_t y) const
{
    return x >= m_SearchMinX && x <= m_SearchMaxX && y >= m_SearchMinY && y <= m_SearchMaxY;
}

bool CAStarPathFinder::IsTileSettled(int32_t x, int32_t y, bool fromDistanceField) const
{
    if (!IsTileOnMap(x, y)) {
        return false;
    }
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            if (IsTileOnMap(x + dx, y + dy) && GetTileCost(x + dx, y + dy, fromDistanceField) == m_UnreachedMark) {
                return false;
            }
        }
    }
    return true;
}

CAStarPathFinder::ESearchEnd CAStarPathFinder::RunSearch(void* context, int32_t startX, int32_t startY,
                                                         AStarStepCostFn stepCost, int32_t goalX, int32_t goalY,
                                                         uint32_t flags, SAStarNode& best, uint32_t costLimit,
                                                         int32_t expansionBudget)
{
    m_ExpansionCount = 0;
    if (!IsTileOnMap(startX, startY) || !IsTileOnMap(goalX, goalY)) {
        best = AStarStartRecord(startX, startY);
        return ESearchEnd::FAILED;
    }
    m_StartX = startX;
    m_StartY = startY;
    m_GoalX = goalX;
    m_GoalY = goalY;

    SAStarNode* start = m_Nodes.AllocNode();
    if (start == nullptr) {
        DebugMessage("AStar no path found.");
        best = AStarStartRecord(startX, startY);
        return ESearchEnd::FAILED;
    }
    NoteSearchFrom(startX, startY);
    const size_t startCell = CellIndex(startX, startY);
    start->x = startX;
    start->y = startY;
    start->gridValue = GetCellCost(startCell);
    start->f = 0;
    start->g = 0;
    start->depth = 0;
    WriteCell(startCell, 0);
    m_Nodes.InsertSorted(start);
    best = *start;
    best.next = nullptr;

    const bool flood = (flags & FLAG_FLOOD) != 0;
    const bool stopNextToGoal = !flood && (flags & FLAG_STOP_NEXT_TO_GOAL) != 0;
    const bool stopAboveCostLimit = (flags & FLAG_STOP_ABOVE_COST_LIMIT) != 0;
    const int32_t goalLevel = m_Mapper != nullptr ? m_Mapper->GetTileLevel(goalX, goalY) : 0;
    const int32_t startLevel = m_Mapper != nullptr ? m_Mapper->GetTileLevel(startX, startY) : 0;
    uint32_t bestEstimate = EstimateCost(goalX - startX, goalY - startY, goalLevel - startLevel, flags);
    int32_t goalCountdown = 0;
    // 64 bits: a budget of INT32_MIN must not wrap when lowered.
    int64_t remaining = expansionBudget;
    // Copies the step-cost calls cannot touch, so that they need no reload
    // after each call.
    const uint32_t unreached = m_UnreachedMark;
    const size_t goalCell = CellIndex(goalX, goalY);
    const SCell* const cells = m_Cells.data();
    ptrdiff_t offsets[8];
    std::copy(std::begin(m_NeighbourOffsets), std::end(m_NeighbourOffsets), offsets);

    ESearchEnd end = ESearchEnd::FAILED;
    bool decided = false;
    while (!decided) {
        SAStarNode* node = m_Nodes.PopFront();
        if (node == nullptr) {
            break;
        }
        const int32_t nodeX = node->x;
        const int32_t nodeY = node->y;
        const uint32_t nodeG = node->g;
        const bool atGoal = nodeX == goalX && nodeY == goalY;
        if (!flood && atGoal) {
            end = ESearchEnd::REACHED_GOAL;
            decided = true;
        } else if (stopAboveCostLimit && nodeG > costLimit) {
            end = ESearchEnd::REACHED_GOAL;
            decided = true;
        } else if (--remaining <= 0) {
            decided = true;
        } else if (goalCountdown > 0 && --goalCountdown == 0) {
            decided = true;
        }
        if (decided) {
            m_Nodes.FreeNode(node);
            break;
        }
        ++m_ExpansionCount;

        uint32_t stepFlags = flags | FLAG_COST_QUERY;
        if (nodeX == startX && nodeY == startY) {
            stepFlags |= FLAG_FROM_START;
        }
        if (atGoal) {
            stepFlags |= FLAG_FROM_GOAL;
        }
        const size_t nodeCell = CellIndex(nodeX, nodeY);
        uint32_t unreachedAround = GetUnreachedAround(nodeCell);
        uint32_t gridChangesSeen = m_GridChanges;
        // The bits follow this loop's own writes; a call out that changed
        // the grid from outside may have changed any cell.
        auto noticeGridChanges = [&]() {
            if (m_GridChanges != gridChangesSeen) {
                unreachedAround = GetUnreachedAround(nodeCell);
                gridChangesSeen = m_GridChanges;
            }
        };
        // Unrolled, each neighbour's bits, offset and direction are
        // constants; the search spends most of its time in this loop.
#pragma GCC unroll 8
        for (int32_t i = 0; i < 8; ++i) {
            const SAStarNeighbour& around = ASTAR_NEIGHBOURS[i];
            // Settled first: it skips most neighbours without reading their
            // cells. A neighbour in the frame is skipped either way.
            if ((unreachedAround & around.block) == 0) {
                continue;
            }
            const size_t cell = size_t(ptrdiff_t(nodeCell) + offsets[i]);
            const SCell neighbour = cells[cell];
            if (neighbour.stamp == FRAME_STAMP) {
                continue;
            }
            // Read before the step-cost function runs: what it may write
            // must not change this step's verdict.
            const uint32_t value = neighbour.stamp == m_Generation ? neighbour.cost : unreached;
            const bool isGoal = cell == goalCell;
            if (stopNextToGoal && isGoal) {
                best = *node;
                best.next = nullptr;
                end = ESearchEnd::STOPPED_NEXT_TO_GOAL;
                decided = true;
                break;
            }
            const int32_t nx = nodeX + around.dx;
            const int32_t ny = nodeY + around.dy;
            uint32_t step = STEP_IMPOSSIBLE;
            if (!flood || IsInSearchBounds(nx, ny)) {
                step = stepCost(context, this, nodeX, nodeY, nx, ny, around.direction, stepFlags, node);
                noticeGridChanges();
            }
            if (step == STEP_IMPOSSIBLE) {
                if (!flood && isGoal) {
                    goalCountdown = GOAL_COUNTDOWN;
                }
                // A refused step must not erase the cost another step found:
                // the tile would be taken again at a higher cost, or, for a
                // goal taken from the open list next, fail to trace at all.
                if (value == unreached) {
                    WriteCell(cell, m_ImpassableMark);
                    unreachedAround &= ~around.bit;   // the marks differ
                }
                continue;
            }
            const uint64_t newG = uint64_t(nodeG) + step;
            if (newG >= value) {
                continue;
            }
            const int32_t level = m_Mapper != nullptr ? m_Mapper->GetTileLevel(nx, ny) : 0;
            const uint32_t estimate = EstimateCost(goalX - nx, goalY - ny, goalLevel - level, flags);
            float weight = 1.0f;
            if (m_Mapper != nullptr) {
                weight = m_Mapper->GetHeuristicWeight(nx, ny);
                noticeGridChanges();
            }
            const float total = weight * float(estimate) + float(newG);
            uint32_t f = unreached;
            if (total <= 0.0f) {
                f = 0;
            } else if (total < float(unreached)) {
                f = uint32_t(total);
            }

            SAStarNode* child = m_Nodes.AllocNode();
            if (child == nullptr) {
                DebugMessage("AStar no path found.");
                decided = true;
                break;
            }
            child->x = nx;
            child->y = ny;
            child->gridValue = value;
            child->f = f;
            child->g = uint32_t(newG);
            child->depth = node->depth + 1;
            m_Nodes.InsertSorted(child);
            WriteCell(cell, uint32_t(newG));
            unreachedAround = uint32_t(newG) != unreached ? unreachedAround & ~around.bit : unreachedAround | around.bit;
            if (estimate < bestEstimate) {
                best = *node;
                best.next = nullptr;
                bestEstimate = estimate;
            }
        }
        m_Nodes.FreeNode(node);
    }
    if (!decided && (flags & FLAG_QUIET) == 0) {
        DebugMessage("No path from %d,%d to %d,%d", startX, startY, goalX, goalY);
    }
    // The nodes go back now; the costs stay for the caller's trace.
    m_Nodes.ClearOpenList();
    return end;
}

void CAStarPathFinder::WriteCell(size_t cell, uint32_t value)
{
    // Only a step-cost function clearing the grid in the middle of a search
    // leaves the search writing into a clean grid: what it writes from then
    // on need not touch its start.
    if (m_WrittenCosts == EWrittenCosts::NONE) {
        m_WrittenCosts = EWrittenCosts::SCATTERED;
    }
    if (value == m_UnreachedMark) {
        m_Cells[cell].stamp = STALE_STAMP;
        // A cell set back to unreached may cut the written cells in two,
        // and the walk would then stop at the cut.
        m_WrittenCosts = EWrittenCosts::SCATTERED;
    } else {
        m_Cells[cell].stamp = m_Generation;
        m_Cells[cell].cost = value;
        if (m_UseDistanceField) {
            m_DistanceField[cell] = value;
        }
    }
}

void CAStarPathFinder::NoteSearchFrom(int32_t x, int32_t y)
{
    if (m_WrittenCosts == EWrittenCosts::NONE) {
        m_WrittenCosts = EWrittenCosts::FROM_ORIGIN;
        m_WrittenFromX = x;
        m_WrittenFromY = y;
    } else if (m_WrittenCosts == EWrittenCosts::FROM_ORIGIN && (x != m_WrittenFromX || y != m_WrittenFromY)) {
        m_WrittenCosts = EWrittenCosts::SCATTERED;
    }
}

void CAStarPathFinder::StartNewGeneration()
{
    m_WrittenCosts = EWrittenCosts::NONE;
    if (++m_Generation != FRAME_STAMP) {
        return;
    }
    // Once in four billion clearings the stamps start over.
    for (SCell& cell : m_Cells) {
        if (cell.stamp != FRAME_STAMP) {
            cell.stamp = STALE_STAMP;
        }
    }
    m_Generation = STALE_STAMP + 1;
}

void CAStarPathFinder::ClearConnectedCosts(int32_t x, int32_t y)
{
    // The start cell is restored directly: a search that ended before its
    // first expansion touched no neighbour through which the flood would
    // come back to it.
    const size_t origin = CellIndex(x, y);
    m_Cells[origin].stamp = STALE_STAMP;
    m_ClearStack.clear();
    m_ClearStack.push_back(origin);
    while (!m_ClearStack.empty()) {
        const size_t cell = m_ClearStack.back();
        m_ClearStack.pop_back();
        for (const ptrdiff_t offset : m_NeighbourOffsets) {
            const size_t neighbour = size_t(ptrdiff_t(cell) + offset);
            // The frame's stamp is no generation: the walk never leaves the map.
            if (m_Cells[neighbour].stamp == m_Generation) {
                m_Cells[neighbour].stamp = STALE_STAMP;
                m_ClearStack.push_back(neighbour);
            }
        }
    }
    for (const SCell& cell : m_Cells) {
        if (cell.stamp == m_Generation) {
            return;
        }
    }
    m_WrittenCosts = EWrittenCosts::NONE;
}

HRESULT CAStarPathFinder::AbandonTrace(int32_t startX, int32_t startY, std::deque<CGridPoint>& path)
{
    if (IsTileOnMap(startX, startY)) {
        ClearCosts(startX, startY);
    }
    path.clear();
    return E_FAIL;
}
