#pragma once

#include "engine/GUI/Graph.h"

#include <cstdint>
#include <vector>

class CHistoryLog;

// The end-game history page's figures: for each of the five recorded
// history categories (population, income, mana, research, might) one line
// a player in the player's display colour, with the axes' ranges. Worked
// out once when the game ends, from every shown player's history log;
// hiding a line later changes no range.
//
// Threads: main thread.

// The five categories, in button order; each is the history key of the
// same number (CHistoryLog::EHistoryKey).
inline constexpr int32_t END_GAME_GRAPH_CATEGORY_COUNT = 5;

// One line: the player's colour (32-bit ARGB) and its points (x the turn,
// y the value).
struct SEndGameGraphSeries
{
    uint32_t colour = 0;
    std::vector<SGraphPoint> points;
};

// One category's lines and ranges.
struct GraphData
{
    // At least one series: a count below 1 makes one.
    explicit GraphData(int32_t seriesCount = 1);

    int32_t GetSeriesCount() const { return int32_t(series.size()); }
    // Series 0 for an index at or past the count (or below 0).
    const SEndGameGraphSeries& GetSeries(int32_t index) const;

    std::vector<SEndGameGraphSeries> series;
    float yMin = 0.0f;
    float yMax = 0.0f;
    int32_t xMin = 1;
    int32_t xMax = 1;
};

// One shown player as the figures see it. log is borrowed (null: the
// player kept no history, its lines stay empty and colour 0).
struct SEndGameGraphPlayer
{
    int32_t playerIndex = -1;
    uint32_t colour = 0;
    const CHistoryLog* log = nullptr;
};

// The top of the value axis: a round number at or above x. The step is 10
// up to 1,000, then 10 more for every further thousand begun (20 up to
// 2,000, 130 up to 13,000...), and x is rounded up to a whole step: 0 stays
// 0, 57 gives 60, 1,001 gives 1,020, 12,345 gives 12,350. A maximum that is
// not a finite number gives 0.
float RoundUpGraphMaximum(float x);

// graphData becomes END_GAME_GRAPH_CATEGORY_COUNT records of one series a
// player (in the order given, at least one series). Series e takes player
// e's colour and the points its log recorded for the category, in recorded
// order; a point whose value is not a finite number is left out with a
// "WARNING: " line. The value axis runs from 0 to RoundUpGraphMaximum of
// the highest value of all players, the turn axis from turn 1 to
// currentTurn (at least 1).
void ComputeGraphData(const std::vector<SEndGameGraphPlayer>& players, int32_t currentTurn,
                      std::vector<GraphData>& graphData);
