#include "game/Screens/Popups/EndGameGraphData.h"

#include "engine/Core/SmartPtr.h"
#include "game/Player/HistoryLog.h"
#include "game/Player/HistoryLogEntry.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// The rule as first written, counting the step up a ten at a time: the
// closed form must give the same top for every finite value it can reach.
float CountedGraphMaximum(float x)
{
    int32_t steps = 1;
    float divisor = 10.0f;
    while (x / divisor > 100.0f) {
        ++steps;
        divisor += 10.0f;
    }
    const float step = 10.0f * float(steps);
    return step * std::ceil(x / step);
}

// A log whose category series holds the points given (turn, value).
std::unique_ptr<CHistoryLog> MakeLog(int32_t owner, int32_t category,
                                     const std::vector<CHistoryLogEntry::SPoint>& points)
{
    auto log = std::make_unique<CHistoryLog>(owner);
    SmartPtr<CHistoryLogEntry> series;
    series.Attach(log->GetSeries(category));
    for (const CHistoryLogEntry::SPoint& point : points) {
        series->AddPoint(point.turn, point.value);
    }
    return log;
}
} // namespace

TEST(EndGameGraph, RoundsTheMaximumUpToAWholeStep)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct SCase { const char* name; float x; float top; };
    const SCase cases[] = {
        {"all zero",                0.0f,      0.0f},
        {"below a step",            3.0f,     10.0f},
        {"57",                     57.0f,     60.0f},
        {"a whole step",          100.0f,    100.0f},
        {"the last step of 10",  1000.0f,   1000.0f},
        {"1001: step 20",        1001.0f,   1020.0f},
        {"2001: step 30",        2001.0f,   2010.0f},
        {"12345: step 130",     12345.0f,  12350.0f},
        {"plus infinity",            inf,      0.0f},
        {"minus infinity",          -inf,      0.0f},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(RoundUpGraphMaximum(c.x), c.top);
    }
}

TEST(EndGameGraph, ClosedFormMatchesTheCountedStepsAndEndsForHugeValues)
{
    for (float x = 0.0f; x < 300000.0f; x += 37.25f) {
        ASSERT_FLOAT_EQ(RoundUpGraphMaximum(x), CountedGraphMaximum(x)) << x;
    }
    // Counting up would take about x / 1,000 rounds here; the top stays a
    // finite number at or above x, or 0 where the step overflows.
    for (float x : {1.0e12f, 3.0e30f, std::numeric_limits<float>::max()}) {
        const float top = RoundUpGraphMaximum(x);
        EXPECT_TRUE(std::isfinite(top)) << x;
        EXPECT_TRUE(top == 0.0f || top >= x) << x;
    }
}

TEST(EndGameGraph, EachPlayerGetsItsPointsAndColourAndOneRangeCoversThemAll)
{
    const auto first = MakeLog(0, CHistoryLog::HISTORY_INCOME, {{1, 10.0f}, {2, -40.0f}, {3, 57.0f}});
    const auto second = MakeLog(3, CHistoryLog::HISTORY_INCOME, {{1, 5.0f}, {3, 1001.0f}});
    const std::vector<SEndGameGraphPlayer> players = {
        {0, 0xFF112233u, first.get()}, {2, 0xFFABCDEFu, nullptr}, {3, 0x80FF0000u, second.get()}};
    std::vector<GraphData> data;
    ComputeGraphData(players, 12, data);

    ASSERT_EQ(data.size(), size_t(END_GAME_GRAPH_CATEGORY_COUNT));
    const GraphData& income = data[CHistoryLog::HISTORY_INCOME];
    ASSERT_EQ(income.GetSeriesCount(), 3);
    EXPECT_EQ(income.GetSeries(0).colour, 0xFF112233u);
    ASSERT_EQ(income.GetSeries(0).points.size(), 3u);
    // A debt stays on the line as recorded, below the axis' 0.
    EXPECT_FLOAT_EQ(income.GetSeries(0).points[1].x, 2.0f);
    EXPECT_FLOAT_EQ(income.GetSeries(0).points[1].y, -40.0f);
    // Without a history: no points and colour 0.
    EXPECT_EQ(income.GetSeries(1).colour, 0u);
    EXPECT_TRUE(income.GetSeries(1).points.empty());
    EXPECT_EQ(income.GetSeries(2).colour, 0x80FF0000u);
    EXPECT_FLOAT_EQ(income.yMin, 0.0f);
    EXPECT_FLOAT_EQ(income.yMax, 1020.0f);
    EXPECT_EQ(income.xMin, 1);
    EXPECT_EQ(income.xMax, 12);
    // A series index past the count reads series 0.
    EXPECT_EQ(&income.GetSeries(7), &income.GetSeries(0));
    // The other categories recorded nothing: empty lines over 0 .. 0.
    const GraphData& mana = data[CHistoryLog::HISTORY_MANA];
    EXPECT_TRUE(mana.GetSeries(0).points.empty());
    EXPECT_EQ(mana.GetSeries(0).colour, 0xFF112233u);
    EXPECT_FLOAT_EQ(mana.yMax, 0.0f);
}

TEST(EndGameGraph, BadFiguresAreLeftOutWithAWarning)
{
    CTestLog log;
    const float inf = std::numeric_limits<float>::infinity();
    const auto history =
        MakeLog(4, CHistoryLog::HISTORY_MIGHT, {{1, 20.0f}, {2, inf}, {3, std::nanf("")}, {4, 57.0f}});
    std::vector<GraphData> data;
    ComputeGraphData({{4, 0xFFFFFFFFu, history.get()}}, 0, data);

    const GraphData& might = data[CHistoryLog::HISTORY_MIGHT];
    ASSERT_EQ(might.GetSeries(0).points.size(), 2u);
    EXPECT_FLOAT_EQ(might.GetSeries(0).points[1].y, 57.0f);
    EXPECT_FLOAT_EQ(might.yMax, 60.0f);
    // A game of no turns still gets an axis of one turn.
    EXPECT_EQ(might.xMin, 1);
    EXPECT_EQ(might.xMax, 1);
    EXPECT_EQ(log.Count("WARNING: ComputeGraphData: player 4, category 4: 2 values not a number left out"), 1u);
    EXPECT_EQ(log.Count("WARNING: ComputeGraphData: current turn 0"), 1u);

    // Nobody to show: one empty series a category, nothing breaks.
    ComputeGraphData({}, 5, data);
    ASSERT_EQ(data.size(), size_t(END_GAME_GRAPH_CATEGORY_COUNT));
    EXPECT_EQ(data[0].GetSeriesCount(), 1);
    EXPECT_TRUE(data[0].GetSeries(3).points.empty());
}
