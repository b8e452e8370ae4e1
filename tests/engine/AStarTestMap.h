#pragma once

#include "engine/AStarPathFinder.h"
#include "engine/SectorMapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// A hand-drawn map for path searches, one string per row (y), one character
// per column (x). '#' and 'X' refuse entry (step cost 31; 'X' marks a goal
// that can never be entered), a digit costs its value, every other tile 8
// as a plain world tile does. 'S' and 'G' mark start and goal, '*' the tiles
// a test expects on the path between them.
class CTestMap
{
public:
    explicit CTestMap(std::vector<std::string> rows) : m_Rows(std::move(rows)) {}

    int32_t GetWidth() const { return m_Rows.empty() ? 0 : int32_t(m_Rows[0].size()); }
    int32_t GetHeight() const { return int32_t(m_Rows.size()); }
    char At(int32_t x, int32_t y) const { return m_Rows[size_t(y)][size_t(x)]; }

    CGridPoint Find(char mark) const
    {
        for (int32_t y = 0; y < GetHeight(); ++y) {
            for (int32_t x = 0; x < GetWidth(); ++x) {
                if (At(x, y) == mark) {
                    return CGridPoint(x, y);
                }
            }
        }
        return CGridPoint();
    }

    int32_t Count(char mark) const
    {
        int32_t count = 0;
        for (const std::string& row : m_Rows) {
            for (char c : row) {
                count += c == mark ? 1 : 0;
            }
        }
        return count;
    }

    uint32_t GetEntryCost(int32_t x, int32_t y) const
    {
        const char c = At(x, y);
        if (c == '#' || c == 'X') {
            return CAStarPathFinder::STEP_IMPOSSIBLE;
        }
        if (c >= '1' && c <= '9') {
            return uint32_t(c - '0');
        }
        return 8;
    }

private:
    std::vector<std::string> m_Rows;
};

// One call of the step-cost function as the search made it.
struct SStepCall
{
    int32_t fromX;
    int32_t fromY;
    int32_t toX;
    int32_t toY;
    int32_t direction;
    uint32_t flags;
    bool hasNode;
};

// The context the tests hand to the search: the map and a record of calls.
struct SStepProbe
{
    const CTestMap* map = nullptr;
    std::vector<SStepCall> calls;
    bool refuseSameTile = false;   // direction 8 refused
    bool record = true;
};

inline uint32_t TestStepCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY, int32_t toX,
                             int32_t toY, int32_t direction, uint32_t flags, const SAStarNode* node)
{
    SStepProbe* probe = static_cast<SStepProbe*>(context);
    if (probe->record) {
        probe->calls.push_back(SStepCall{fromX, fromY, toX, toY, direction, flags, node != nullptr});
    }
    if (direction == CAStarPathFinder::DIRECTION_NONE && probe->refuseSameTile) {
        return CAStarPathFinder::STEP_IMPOSSIBLE;
    }
    return probe->map->GetEntryCost(toX, toY);
}

// A mapper of the map's size with the world map's factors and marks.
inline void SetUpTestMapper(CSectorMapper& mapper, int32_t width, int32_t height)
{
    mapper.SetPathCostFactors(10, 10, 8, 8, 8);
    ASSERT_EQ(mapper.SetPathMarks(0xFFFF, 0xFFFE), S_OK);
    ASSERT_EQ(mapper.Initialize(100, 100, width, height, 1, 1), S_OK);
}

// Between queries every cell holds the unreached mark.
inline ::testing::AssertionResult IsCostGridClean(const CAStarPathFinder& finder)
{
    for (int32_t x = 0; x < finder.GetWidth(); ++x) {
        for (int32_t y = 0; y < finder.GetHeight(); ++y) {
            if (finder.GetTileCost(x, y, false) != finder.GetUnreachedMark()) {
                return ::testing::AssertionFailure()
                       << "cell " << x << "," << y << " holds " << finder.GetTileCost(x, y, false);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Each step moves to one of the eight neighbours and enters no refused tile.
inline ::testing::AssertionResult IsWalkable(const CTestMap& map, const std::deque<CGridPoint>& path)
{
    for (size_t i = 0; i < path.size(); ++i) {
        const CGridPoint& point = path[i];
        if (map.GetEntryCost(point.m_X, point.m_Y) == CAStarPathFinder::STEP_IMPOSSIBLE) {
            return ::testing::AssertionFailure() << "path enters refused tile " << point.m_X << "," << point.m_Y;
        }
        if (i > 0) {
            const int32_t dx = point.m_X - path[i - 1].m_X;
            const int32_t dy = point.m_Y - path[i - 1].m_Y;
            if (dx < -1 || dx > 1 || dy < -1 || dy > 1 || (dx == 0 && dy == 0)) {
                return ::testing::AssertionFailure() << "step " << i << " jumps to " << point.m_X << "," << point.m_Y;
            }
        }
    }
    return ::testing::AssertionSuccess();
}
