#pragma once

#include "engine/AStarNodePool.h"
#include "engine/Core/GridPoint.h"

#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class CAStarPathFinder;
class CSectorMapper;

// A caller's cost of one step between neighbouring tiles, or
// CAStarPathFinder::STEP_IMPOSSIBLE. context is the caller's own (normally
// the moving object), handed back untouched; direction is 0 to 7 as in
// CAStarPathFinder, 8 for a step onto the same tile; node is the node being
// expanded, null in the one-step shortcut of FindPath.
using AStarStepCostFn = uint32_t (*)(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY,
                                     int32_t toX, int32_t toY, int32_t direction, uint32_t flags,
                                     const SAStarNode* node);

// The A* tile path search of one map: moves to the eight neighbours, step
// costs asked of the caller, an estimate of 8 x the larger axis distance on
// the world map (from the mapper's cost factors). The cost grid doubles as
// the closed set and holds only the unreached mark between queries.
//
// The grid is a flat array with a frame of two cells around the map, so that
// neighbours, and theirs, need no bounds test. A cell's cost counts only
// while its stamp equals the grid's generation; every other stamp reads as
// the unreached mark. Clearing after a query thus starts a new generation
// instead of visiting the cells, whenever everything written since the last
// clearing came from searches started on the tile being cleared (the usual
// case); otherwise ClearCosts walks the touched cells as its contract says.
// The open list is the node pool's (see CAStarNodePool).
//
// The distance-field mode keeps the costs of one flood so that later queries
// from its origin trace straight from it.
//
// Directions: 0 (0,-1), 1 (-1,-1), 2 (-1,0), 3 (-1,+1), 4 (0,+1), 5 (+1,+1),
// 6 (+1,0), 7 (+1,-1), 8 none. Neighbours are always taken in the order
// 0, 2, 4, 6, 1, 3, 5, 7, which decides every tie.
//
// Every search is bounded by its expansion budget and NODE_LIMIT open nodes,
// every trace by TRACE_STEP_LIMIT steps.
//
// Threads: one query at a time; the mapper's pool (or a
// CAStarPathFinderHandle) gives each searching thread a finder of its own.
// The mapper's GetHeuristicWeight is called during searches.
class CAStarPathFinder
{
public:
    // A step cost that forbids the step.
    static constexpr uint32_t STEP_IMPOSSIBLE = 31;

    // Flags of a search. Bits not named here reach the step-cost function
    // unchanged.
    // The goal as a neighbour of the tile being expanded ends the search at
    // that tile, without asking the goal's own cost.
    static constexpr uint32_t FLAG_STOP_NEXT_TO_GOAL = 0x2;
    // Added to every step-cost call by the search.
    static constexpr uint32_t FLAG_COST_QUERY = 0x8;
    // Added to step-cost calls from the start tile, and from the goal tile.
    static constexpr uint32_t FLAG_FROM_START = 0x10;
    static constexpr uint32_t FLAG_FROM_GOAL = 0x20;
    // EstimateCost is 0: a uniform-cost search.
    static constexpr uint32_t FLAG_NO_ESTIMATE = 0x40;
    // No "No path from" line when the open list runs dry.
    static constexpr uint32_t FLAG_QUIET = 0x80;
    // FindPath: when the search fails, lead to the best tile reached instead.
    static constexpr uint32_t FLAG_TRACE_TO_BEST = 0x100;
    // The search succeeds once the cheapest open node costs more than the
    // cost limit.
    static constexpr uint32_t FLAG_STOP_ABOVE_COST_LIMIT = 0x400;
    // Flood without a goal; tiles outside the search rectangle are refused.
    static constexpr uint32_t FLAG_FLOOD = 0x800;

    static constexpr int32_t DIRECTION_NONE = 8;
    static constexpr int32_t TRACE_STEP_LIMIT = 600;
    // Node expansions the search may still make after the goal refused entry.
    static constexpr int32_t GOAL_COUNTDOWN = 8;
    static constexpr int32_t DISTANCE_FIELD_BUDGET = 10000;

    // The map size, marks and cost factors are copied from the mapper; a null
    // mapper, or grids that could not be had (an "ERROR: " line), give a
    // finder of no tiles on which every search fails. poolIndex is -1 for a
    // finder outside any pool.
    CAStarPathFinder(CSectorMapper* mapper, int32_t poolIndex);
    ~CAStarPathFinder();
    CAStarPathFinder(const CAStarPathFinder&) = delete;
    CAStarPathFinder& operator=(const CAStarPathFinder&) = delete;

    // The path from the start to the goal, both included, into path (emptied
    // first); pathCost, when given, receives the goal's cost. A goal within
    // one tile of the start (the start itself included) costs one step-cost
    // call and no search. bestNode receives the search's best node and may be
    // null. costLimit matters only with FLAG_STOP_ABOVE_COST_LIMIT. A budget
    // of N allows N - 1 node expansions. S_OK or E_FAIL; E_INVALIDARG with an
    // "ERROR: " line for a null step-cost function. The cost grid is clean
    // again afterwards.
    HRESULT FindPath(void* context, int32_t startX, int32_t startY, AStarStepCostFn stepCost, int32_t goalX,
                     int32_t goalY, uint32_t flags, SAStarNode* bestNode, uint32_t costLimit, int32_t expansionBudget,
                     std::deque<CGridPoint>& path, uint32_t* pathCost);
    // The expansion alone: the costs stay in the grid until the caller's
    // ClearCosts from the start. Arguments and results as FindPath.
    HRESULT Search(void* context, int32_t startX, int32_t startY, AStarStepCostFn stepCost, int32_t goalX,
                   int32_t goalY, uint32_t flags, SAStarNode* bestNode, uint32_t costLimit, int32_t expansionBudget);
    // Walks the grid back from the target to the start, each step to the
    // cheapest neighbour. With requireReached a neighbour never reached fails
    // the trace. On failure the path is empty and the costs are cleared from
    // the start; on success too.
    HRESULT TracePath(int32_t startX, int32_t startY, int32_t targetX, int32_t targetY, std::deque<CGridPoint>& path,
                      uint32_t* pathCost, bool requireReached);
    // Restores the unreached mark over (x, y) and every touched cell
    // 8-connected to it; the distance-field grid keeps its values.
    void ClearCosts(int32_t x, int32_t y);
    // Floods costs from the origin over the rectangle (x0, y0)-(x1, y1) grown
    // by one tile; E_FAIL when a corner is off the map, else S_OK. With a
    // cost limit the flood runs cheapest first and stops once every cost up
    // to the limit is final: costs above it are left unsettled (above the
    // limit, or unreached).
    HRESULT BuildDistanceField(void* context, int32_t originX, int32_t originY, AStarStepCostFn stepCost, int32_t x0,
                               int32_t y0, int32_t x1, int32_t y1, uint32_t flags,
                               uint32_t costLimit = NO_COST_LIMIT);
    static constexpr uint32_t NO_COST_LIMIT = UINT32_MAX;
    // Switching on starts the distance-field grid from the (clean) cost grid.
    void SetUseDistanceField(bool on);
    bool IsUsingDistanceField() const { return m_UseDistanceField; }

    uint32_t EstimateCost(int32_t dx, int32_t dy, int32_t levelDifference, uint32_t flags) const;
    // The unreached mark for a tile off the map.
    uint32_t GetTileCost(int32_t x, int32_t y, bool fromDistanceField) const;
    // Off the map: nothing. In distance-field mode the distance-field grid
    // gets every value but the unreached mark too.
    void SetTileCost(int32_t x, int32_t y, uint32_t value);
    bool IsInSearchBounds(int32_t x, int32_t y) const;
    // The tile and every neighbour on the map hold a value other than the
    // unreached mark: nothing more can be learnt there.
    bool IsTileSettled(int32_t x, int32_t y, bool fromDistanceField) const;

    bool IsTileOnMap(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    uint32_t GetUnreachedMark() const { return m_UnreachedMark; }
    uint32_t GetImpassableMark() const { return m_ImpassableMark; }
    int32_t GetPoolIndex() const { return m_PoolIndex; }
    // The mapper that made the finder, which outlives it; may be null.
    CSectorMapper* GetSectorMapper() const { return m_Mapper; }
    int32_t GetStartX() const { return m_StartX; }
    int32_t GetStartY() const { return m_StartY; }
    int32_t GetGoalX() const { return m_GoalX; }
    int32_t GetGoalY() const { return m_GoalY; }
    // Nodes whose neighbours the last Search looked at.
    uint32_t GetExpansionCount() const { return m_ExpansionCount; }
    // Set by every FindPath, Search and BuildDistanceField before its first
    // step-cost call to a number no query of any finder had before (finders
    // made on the stack may reuse an address): a step-cost function that
    // keeps answers for the length of one query tells the queries apart by
    // it.
    uint64_t GetSearchSerial() const { return m_SearchSerial; }
    const CAStarNodePool& GetNodePool() const { return m_Nodes; }

private:
    friend class CSectorMapper;   // sets m_InUse under its pool lock

    enum class ESearchEnd
    {
        FAILED,
        REACHED_GOAL,           // or stopped above the cost limit
        STOPPED_NEXT_TO_GOAL,
    };

    // One tile of the cost grid; see the class comment.
    struct SCell
    {
        uint32_t stamp;
        uint32_t cost;
    };
    // The frame's stamp: above every generation, so that the frame counts
    // as settled and is never mistaken for a tile.
    static constexpr uint32_t FRAME_STAMP = UINT32_MAX;
    // A stamp no generation has: the cell reads as unreached.
    static constexpr uint32_t STALE_STAMP = 0;

    // What the cost grid holds besides the unreached mark.
    enum class EWrittenCosts
    {
        NONE,
        FROM_ORIGIN,   // only what searches from m_WrittenFromX, m_WrittenFromY wrote
        SCATTERED,     // anything else
    };

    // The frame's width in cells.
    static constexpr int32_t FRAME = 2;

    ESearchEnd RunSearch(void* context, int32_t startX, int32_t startY, AStarStepCostFn stepCost, int32_t goalX,
                         int32_t goalY, uint32_t flags, SAStarNode& best, uint32_t costLimit, int32_t expansionBudget);
    // The cell of a tile on the map, or of the frame around it.
    size_t CellIndex(int32_t x, int32_t y) const { return size_t(x + FRAME) * m_Stride + size_t(y + FRAME); }
    uint32_t GetCellCost(size_t cell) const
    {
        return m_Cells[cell].stamp == m_Generation ? m_Cells[cell].cost : m_UnreachedMark;
    }
    // As SetTileCost, for a cell of the map.
    void WriteCell(size_t cell, uint32_t value);
    // The 5 x 5 cells around a cell of the map, bit 24 - ((dx + 2) * 5 + dy + 2)
    // set for each cell that holds no cost; the frame counts as costed. From
    // it the search tells which neighbours IsTileSettled would call settled
    // without reading their nine cells each; inline, as it runs for every
    // node. Each cell shifts in one bit, which compilers turn into a compare
    // and an add with carry.
    uint32_t GetUnreachedAround(size_t cell) const
    {
        const SCell* column = &m_Cells[cell - 2 * m_Stride - 2];
        const uint32_t generation = m_Generation;
        uint32_t unreached = 0;
        for (int32_t dx = 0; dx < 5; ++dx, column += m_Stride) {
            for (int32_t dy = 0; dy < 5; ++dy) {
                // The frame's stamp is above every generation.
                unreached = unreached * 2 + (column[dy].stamp < generation ? 1 : 0);
            }
        }
        return unreached;
    }
    // A search from (x, y) is about to write.
    void NoteSearchFrom(int32_t x, int32_t y);
    // Every cell of the map reads as unreached again.
    void StartNewGeneration();
    // ClearCosts the long way: visits the touched cells 8-connected to (x, y).
    void ClearConnectedCosts(int32_t x, int32_t y);
    // Fails the trace as every trace failure does.
    HRESULT AbandonTrace(int32_t startX, int32_t startY, std::deque<CGridPoint>& path);

    CAStarNodePool m_Nodes;
    std::vector<SCell> m_Cells;              // [(x + FRAME) * m_Stride + y + FRAME], the map and its frame
    std::vector<uint32_t> m_DistanceField;   // same shape; the frame is never read
    std::vector<size_t> m_ClearStack;        // cells ClearConnectedCosts has still to visit; kept for reuse
    std::vector<CGridPoint> m_TraceTiles;    // a trace's tiles from the target back; kept for reuse
    ptrdiff_t m_NeighbourOffsets[8] = {};    // cell index steps, in the neighbour order
    size_t m_Stride = 0;                     // cells per column: the height and the frame
    uint32_t m_GridChanges = 0;              // SetTileCost and ClearCosts calls, for the search to notice
    uint32_t m_Generation = 1;
    EWrittenCosts m_WrittenCosts = EWrittenCosts::NONE;
    int32_t m_WrittenFromX = -1;
    int32_t m_WrittenFromY = -1;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    uint32_t m_UnreachedMark;
    uint32_t m_ImpassableMark;
    int32_t m_StartX = -1;
    int32_t m_StartY = -1;
    int32_t m_GoalX = -1;
    int32_t m_GoalY = -1;
    bool m_UseDistanceField = false;
    int32_t m_SearchMinX = -1;
    int32_t m_SearchMinY = -1;
    int32_t m_SearchMaxX = -1;
    int32_t m_SearchMaxY = -1;
    CSectorMapper* m_Mapper;
    int32_t m_PoolIndex;
    bool m_InUse = false;                    // guarded by the mapper's pool lock
    uint32_t m_ExpansionCount = 0;
    uint64_t m_SearchSerial = 0;
};
