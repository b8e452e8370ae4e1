#pragma once

#include "engine/AStarPathFinder.h"
#include "engine/Core/GridPoint.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Path searches written down as one line each and compared with a recorded
// file under tests/, so that a change to the search that alters any path,
// cost, failure or the amount of work behind it shows up line by line.
//
// Set SUNDERMOOR_RECORD_ASTAR_PATHS=1 to write the file from the current
// code instead of comparing; only do so when a change of results is meant.

// Hands every step-cost call on to the real function and counts it: the
// count shows whether the search still looks at the same tiles.
struct SCountedStepCost
{
    AStarStepCostFn function = nullptr;
    void* context = nullptr;
    uint64_t calls = 0;

    static uint32_t Call(void* counted, CAStarPathFinder* finder, int32_t fromX, int32_t fromY, int32_t toX,
                         int32_t toY, int32_t direction, uint32_t flags, const SAStarNode* node)
    {
        SCountedStepCost* self = static_cast<SCountedStepCost*>(counted);
        ++self->calls;
        return self->function(self->context, finder, fromX, fromY, toX, toY, direction, flags, node);
    }
};

// What one query gave back, with the work it took.
struct SAStarQueryOutcome
{
    HRESULT result = E_FAIL;
    uint32_t cost = 0;
    std::deque<CGridPoint> path;
    SAStarNode best;
    uint32_t expansions = 0;
    uint64_t stepCalls = 0;
};

// The path as its first tile and one direction digit (the finder's codes)
// a step; a step that is no move to a neighbour is written as "?x,y;".
inline std::string EncodeAStarPath(const std::deque<CGridPoint>& path)
{
    if (path.empty()) {
        return "-";
    }
    static const int32_t codes[3][3] = {{1, 2, 3}, {0, 8, 4}, {7, 6, 5}};   // [dx + 1][dy + 1]
    std::ostringstream text;
    text << path.front().m_X << ',' << path.front().m_Y << ':';
    for (size_t i = 1; i < path.size(); ++i) {
        const int32_t dx = path[i].m_X - path[i - 1].m_X;
        const int32_t dy = path[i].m_Y - path[i - 1].m_Y;
        if (dx < -1 || dx > 1 || dy < -1 || dy > 1 || (dx == 0 && dy == 0)) {
            text << '?' << path[i].m_X << ',' << path[i].m_Y << ';';
        } else {
            text << codes[dx + 1][dy + 1];
        }
    }
    return text.str();
}

inline std::string FormatAStarQuery(const std::string& label, const CGridPoint& start, const CGridPoint& goal,
                                    const SAStarQueryOutcome& outcome)
{
    std::ostringstream line;
    line << label << ' ' << start.m_X << ',' << start.m_Y << '>' << goal.m_X << ',' << goal.m_Y << " hr="
         << (outcome.result == S_OK ? "OK" : (outcome.result == E_FAIL ? "FAIL" : std::to_string(outcome.result)))
         << " cost=" << outcome.cost << " exp=" << outcome.expansions << " calls=" << outcome.stepCalls
         << " best=" << outcome.best.x << ',' << outcome.best.y << ',' << outcome.best.g << ',' << outcome.best.f
         << ',' << outcome.best.depth << " path=" << EncodeAStarPath(outcome.path);
    return line.str();
}

// FindPath through a counting step-cost function.
inline SAStarQueryOutcome RunAStarQuery(CAStarPathFinder& finder, void* context, AStarStepCostFn stepCost,
                                        const CGridPoint& start, const CGridPoint& goal, uint32_t flags,
                                        int32_t budget)
{
    SCountedStepCost counted{stepCost, context, 0};
    SAStarQueryOutcome outcome;
    outcome.result = finder.FindPath(&counted, start.m_X, start.m_Y, &SCountedStepCost::Call, goal.m_X, goal.m_Y,
                                     flags, &outcome.best, 0, budget, outcome.path, &outcome.cost);
    outcome.expansions = finder.GetExpansionCount();
    outcome.stepCalls = counted.calls;
    return outcome;
}

// Compares the lines with the recorded file (relative to tests/), or writes
// them there when recording. Names the first differences by their labels.
inline ::testing::AssertionResult MatchesRecordedPaths(const std::vector<std::string>& lines,
                                                       const std::string& relativePath)
{
    const std::string path = std::string(GetTestSourceDir()) + "/" + relativePath;
    const char* record = std::getenv("SUNDERMOOR_RECORD_ASTAR_PATHS");
    if (record != nullptr && record[0] != '\0' && record[0] != '0') {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) {
            out << line << '\n';
        }
        out.close();
        if (!out) {
            return ::testing::AssertionFailure() << "could not write " << path;
        }
        std::printf("recorded %zu lines into %s\n", lines.size(), path.c_str());
        return ::testing::AssertionSuccess();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ::testing::AssertionFailure() << "no recorded paths in " << path;
    }
    std::vector<std::string> recorded;
    for (std::string line; std::getline(in, line);) {
        recorded.push_back(line);
    }
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    size_t differences = 0;
    for (size_t i = 0; i < std::max(lines.size(), recorded.size()); ++i) {
        const std::string got = i < lines.size() ? lines[i] : "(none)";
        const std::string want = i < recorded.size() ? recorded[i] : "(none)";
        if (got == want) {
            continue;
        }
        if (differences == 0) {
            result = ::testing::AssertionFailure();
        }
        if (++differences <= 5) {
            result << "\nline " << (i + 1) << "\n  recorded: " << want << "\n  now:      " << got;
        }
    }
    if (differences > 5) {
        result << "\n... " << (differences - 5) << " more lines differ";
    }
    return result;
}
