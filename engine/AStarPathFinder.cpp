#include "engine/AStarPathFinder.h"

#include "engine/Core/DebugLog.h"
#include "engine/SectorMapper.h"

#include <cmath>
#include <cstdlib>
#include <exception>

namespace
{
constexpr int32_t DIRECTION_DX[8] = {0, -1, -1, -1, 0, 1, 1, 1};
constexpr int32_t DIRECTION_DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// Straight directions before diagonals: every tie of the search and of the
// trace is decided by this order.
constexpr int32_t NEIGHBOUR_ORDER[8] = {0, 2, 4, 6, 1, 3, 5, 7};

int32_t Sign(int32_t value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// The direction code from one tile to another by the signs of the
// differences; 8 for the same tile.
int32_t GetDirectionToTile(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int32_t sx = Sign(x2 - x1);
    const int32_t sy = Sign(y2 - y1);
    for (int32_t direction = 0; direction < 8; ++direction) {
        if (DIRECTION_DX[direction] == sx && DIRECTION_DY[direction] == sy) {
            return direction;
        }
    }
    return CAStarPathFinder::DIRECTION_NONE;
}

// The record a search leaves for a start it could not use.
SAStarNode StartRecord(int32_t startX, int32_t startY)
{
    SAStarNode record;
    record.x = startX;
    record.y = startY;
    return record;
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
    // ClearCosts keeps cell indexes in 32 bits.
    const uint64_t cells = uint64_t(width) * uint64_t(height);
    bool allocated = false;
    if (cells <= UINT32_MAX) {
        try {
            m_Costs.assign(size_t(cells), m_UnreachedMark);
            m_DistanceField.assign(size_t(cells), m_UnreachedMark);
            // Every cell enters the clearing stack at most once, so with this
            // capacity ClearCosts never allocates.
            m_ClearStack.reserve(size_t(cells));
            allocated = true;
        } catch (const std::exception&) {
            allocated = false;
        }
    }
    if (!allocated) {
        m_Costs = std::vector<uint32_t>();
        m_DistanceField = std::vector<uint32_t>();
        m_ClearStack = std::vector<uint32_t>();
        DebugMessage("ERROR: CAStarPathFinder: no memory for a grid of %d x %d tiles; its searches fail", width,
                     height);
        return;
    }
    m_Width = width;
    m_Height = height;
}

CAStarPathFinder::~CAStarPathFinder() = default;

HRESULT CAStarPathFinder::FindPath(void* context, int32_t startX, int32_t startY, AStarStepCostFn stepCost,
                                   int32_t goalX, int32_t goalY, uint32_t flags, SAStarNode* bestNode,
                                   uint32_t costLimit, int32_t expansionBudget, std::deque<CGridPoint>& path,
                                   uint32_t* pathCost)
{
    path.clear();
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
        best = StartRecord(startX, startY);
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
        const int32_t direction = GetDirectionToTile(startX, startY, goalX, goalY);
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
    switch (RunSearch(context, startX, startY, stepCost, goalX, goalY, flags, best, costLimit, expansionBudget)) {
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
    SAStarNode& best = bestNode != nullptr ? *bestNode : localBest;
    if (stepCost == nullptr) {
        DebugMessage("ERROR: CAStarPathFinder::Search: no step-cost function for %d,%d to %d,%d", startX, startY,
                     goalX, goalY);
        best = StartRecord(startX, startY);
        return E_INVALIDARG;
    }
    const ESearchEnd end =
        RunSearch(context, startX, startY, stepCost, goalX, goalY, flags, best, costLimit, expansionBudget);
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
    const std::vector<uint32_t>& grid = m_UseDistanceField ? m_DistanceField : m_Costs;
    path.push_back(CGridPoint(targetX, targetY));
    const uint32_t targetCost = grid[CellIndex(targetX, targetY)];
    if (targetCost == m_ImpassableMark || targetCost == m_UnreachedMark) {
        return AbandonTrace(startX, startY, path);
    }

    int32_t x = targetX;
    int32_t y = targetY;
    int32_t steps = 0;
    while (x != startX || y != startY) {
        int32_t bestDirection = -1;
        uint32_t bestValue = 0;
        for (int32_t direction : NEIGHBOUR_ORDER) {
            const int32_t nx = x + DIRECTION_DX[direction];
            const int32_t ny = y + DIRECTION_DY[direction];
            if (!IsTileOnMap(nx, ny)) {
                continue;
            }
            const uint32_t value = grid[CellIndex(nx, ny)];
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
        x += DIRECTION_DX[bestDirection];
        y += DIRECTION_DY[bestDirection];
        path.push_front(CGridPoint(x, y));
    }
    if (pathCost != nullptr) {
        *pathCost = targetCost;
    }
    ClearCosts(startX, startY);
    return S_OK;
}

void CAStarPathFinder::ClearCosts(int32_t x, int32_t y)
{
    m_Nodes.ClearOpenList();
    if (!IsTileOnMap(x, y)) {
        return;
    }
    // The start cell is restored directly: a search that ended before its
    // first expansion touched no neighbour through which the flood would
    // come back to it.
    const size_t origin = CellIndex(x, y);
    m_Costs[origin] = m_UnreachedMark;
    m_ClearStack.clear();
    m_ClearStack.push_back(uint32_t(origin));
    while (!m_ClearStack.empty()) {
        const uint32_t cell = m_ClearStack.back();
        m_ClearStack.pop_back();
        const int32_t cx = int32_t(cell / uint32_t(m_Height));
        const int32_t cy = int32_t(cell % uint32_t(m_Height));
        for (int32_t direction : NEIGHBOUR_ORDER) {
            const int32_t nx = cx + DIRECTION_DX[direction];
            const int32_t ny = cy + DIRECTION_DY[direction];
            if (!IsTileOnMap(nx, ny)) {
                continue;
            }
            const size_t neighbour = CellIndex(nx, ny);
            if (m_Costs[neighbour] != m_UnreachedMark) {
                m_Costs[neighbour] = m_UnreachedMark;
                m_ClearStack.push_back(uint32_t(neighbour));
            }
        }
    }
}

HRESULT CAStarPathFinder::BuildDistanceField(void* context, int32_t originX, int32_t originY,
                                             AStarStepCostFn stepCost, int32_t x0, int32_t y0, int32_t x1,
                                             int32_t y1, uint32_t flags)
{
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
    RunSearch(context, originX, originY, stepCost, originX, originY, flags | FLAG_FLOOD, best, 0,
              DISTANCE_FIELD_BUDGET);
    if (IsTileOnMap(originX, originY)) {
        ClearCosts(originX, originY);
    }
    return S_OK;
}

void CAStarPathFinder::SetUseDistanceField(bool on)
{
    if (on) {
        m_DistanceField = m_Costs;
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
    return fromDistanceField ? m_DistanceField[CellIndex(x, y)] : m_Costs[CellIndex(x, y)];
}

void CAStarPathFinder::SetTileCost(int32_t x, int32_t y, uint32_t value)
{
    if (!IsTileOnMap(x, y)) {
        return;
    }
    const size_t cell = CellIndex(x, y);
    m_Costs[cell] = value;
    if (m_UseDistanceField && value != m_UnreachedMark) {
        m_DistanceField[cell] = value;
    }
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
    const std::vector<uint32_t>& grid = fromDistanceField ? m_DistanceField : m_Costs;
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            if (IsTileOnMap(x + dx, y + dy) && grid[CellIndex(x + dx, y + dy)] == m_UnreachedMark) {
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
        best = StartRecord(startX, startY);
        return ESearchEnd::FAILED;
    }
    m_StartX = startX;
    m_StartY = startY;
    m_GoalX = goalX;
    m_GoalY = goalY;

    SAStarNode* start = m_Nodes.AllocNode();
    if (start == nullptr) {
        DebugMessage("AStar no path found.");
        best = StartRecord(startX, startY);
        return ESearchEnd::FAILED;
    }
    start->x = startX;
    start->y = startY;
    start->gridValue = m_Costs[CellIndex(startX, startY)];
    start->f = 0;
    start->g = 0;
    start->depth = 0;
    SetTileCost(startX, startY, 0);
    m_Nodes.InsertSorted(start);
    best = *start;
    best.next = nullptr;

    const bool flood = (flags & FLAG_FLOOD) != 0;
    const int32_t goalLevel = m_Mapper != nullptr ? m_Mapper->GetTileLevel(goalX, goalY) : 0;
    const int32_t startLevel = m_Mapper != nullptr ? m_Mapper->GetTileLevel(startX, startY) : 0;
    uint32_t bestEstimate = EstimateCost(goalX - startX, goalY - startY, goalLevel - startLevel, flags);
    int32_t goalCountdown = 0;
    // 64 bits: a budget of INT32_MIN must not wrap when lowered.
    int64_t remaining = expansionBudget;

    ESearchEnd end = ESearchEnd::FAILED;
    bool decided = false;
    while (!decided) {
        SAStarNode* node = m_Nodes.PopFront();
        if (node == nullptr) {
            break;
        }
        if (!flood && node->x == goalX && node->y == goalY) {
            end = ESearchEnd::REACHED_GOAL;
            decided = true;
        } else if ((flags & FLAG_STOP_ABOVE_COST_LIMIT) != 0 && node->g > costLimit) {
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
        if (node->x == startX && node->y == startY) {
            stepFlags |= FLAG_FROM_START;
        }
        if (node->x == goalX && node->y == goalY) {
            stepFlags |= FLAG_FROM_GOAL;
        }
        for (int32_t direction : NEIGHBOUR_ORDER) {
            const int32_t nx = node->x + DIRECTION_DX[direction];
            const int32_t ny = node->y + DIRECTION_DY[direction];
            if (!IsTileOnMap(nx, ny)) {
                continue;
            }
            const uint32_t value = m_Costs[CellIndex(nx, ny)];
            if (IsTileSettled(nx, ny, false)) {
                continue;
            }
            const bool isGoal = nx == goalX && ny == goalY;
            if (!flood && isGoal && (flags & FLAG_STOP_NEXT_TO_GOAL) != 0) {
                best = *node;
                best.next = nullptr;
                end = ESearchEnd::STOPPED_NEXT_TO_GOAL;
                decided = true;
                break;
            }
            uint32_t step = STEP_IMPOSSIBLE;
            if (!flood || IsInSearchBounds(nx, ny)) {
                step = stepCost(context, this, node->x, node->y, nx, ny, direction, stepFlags, node);
            }
            if (step == STEP_IMPOSSIBLE) {
                if (!flood && isGoal) {
                    goalCountdown = GOAL_COUNTDOWN;
                }
                // A refused step must not erase the cost another step found:
                // the tile would be taken again at a higher cost, or, for a
                // goal taken from the open list next, fail to trace at all.
                if (value == m_UnreachedMark) {
                    SetTileCost(nx, ny, m_ImpassableMark);
                }
                continue;
            }
            const uint64_t newG = uint64_t(node->g) + step;
            if (newG >= value) {
                continue;
            }
            const int32_t level = m_Mapper != nullptr ? m_Mapper->GetTileLevel(nx, ny) : 0;
            const uint32_t estimate = EstimateCost(goalX - nx, goalY - ny, goalLevel - level, flags);
            const float weight = m_Mapper != nullptr ? m_Mapper->GetHeuristicWeight(nx, ny) : 1.0f;
            const float total = weight * float(estimate) + float(newG);
            uint32_t f = m_UnreachedMark;
            if (total <= 0.0f) {
                f = 0;
            } else if (total < float(m_UnreachedMark)) {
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
            SetTileCost(nx, ny, uint32_t(newG));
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

HRESULT CAStarPathFinder::AbandonTrace(int32_t startX, int32_t startY, std::deque<CGridPoint>& path)
{
    if (IsTileOnMap(startX, startY)) {
        ClearCosts(startX, startY);
    }
    path.clear();
    return E_FAIL;
}
