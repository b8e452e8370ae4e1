#include "game/Screens/Popups/EndGameGraphData.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Player/HistoryLog.h"
#include "game/Player/HistoryLogEntry.h"

#include <algorithm>
#include <cmath>

namespace
{
// Up to this value the axis steps by 10; each further thousand begun adds 10.
constexpr float GRAPH_STEP_SPAN = 1000.0f;
constexpr float GRAPH_STEP_UNIT = 10.0f;
constexpr float GRAPH_STEPS_PER_AXIS = 100.0f;
} // namespace

GraphData::GraphData(int32_t seriesCount) : series(size_t(std::max(seriesCount, 1)))
{
}

const SEndGameGraphSeries& GraphData::GetSeries(int32_t index) const
{
    if (index < 0 || index >= GetSeriesCount()) {
        return series.front();
    }
    return series[size_t(index)];
}

float RoundUpGraphMaximum(float x)
{
    if (!std::isfinite(x)) {
        return 0.0f;
    }
    // The smallest step count k with x / (10 k) at most 100, found at once
    // rather than by counting up: the count is x / 1,000 rounded up. The
    // two checks settle the float rounding of that quotient; each moves k
    // by one at most, so a huge x (where k - 1 equals k) cannot hang.
    float steps = std::max(1.0f, std::ceil(x / GRAPH_STEP_SPAN));
    if (steps > 1.0f && x / (GRAPH_STEP_UNIT * (steps - 1.0f)) <= GRAPH_STEPS_PER_AXIS) {
        steps -= 1.0f;
    }
    if (x / (GRAPH_STEP_UNIT * steps) > GRAPH_STEPS_PER_AXIS) {
        steps += 1.0f;
    }
    const float step = GRAPH_STEP_UNIT * steps;
    const float rounded = step * std::ceil(x / step);
    return std::isfinite(rounded) ? rounded : 0.0f;
}

void ComputeGraphData(const std::vector<SEndGameGraphPlayer>& players, int32_t currentTurn,
                      std::vector<GraphData>& graphData)
{
    graphData.assign(size_t(END_GAME_GRAPH_CATEGORY_COUNT), GraphData(int32_t(players.size())));
    if (currentTurn < 1) {
        EchoDebugMessage("WARNING: ComputeGraphData: current turn %d, the turn axis shows turn 1 only", currentTurn);
    }
    for (int32_t category = 0; category < END_GAME_GRAPH_CATEGORY_COUNT; ++category) {
        GraphData& data = graphData[size_t(category)];
        float maxValue = 0.0f;
        for (size_t e = 0; e < players.size(); ++e) {
            const SEndGameGraphPlayer& player = players[e];
            if (player.log == nullptr) {
                continue;
            }
            SEndGameGraphSeries& line = data.series[e];
            // The colour as it is: a trip through floats of 1/255 would
            // truncate some channels one below their value.
            line.colour = player.colour;
            SmartPtr<CHistoryLogEntry> recorded;
            recorded.Attach(player.log->GetSeries(category));
            if (!recorded) {
                continue;
            }
            const std::vector<CHistoryLogEntry::SPoint>& points = recorded->GetPoints();
            line.points.reserve(points.size());
            int32_t dropped = 0;
            for (const CHistoryLogEntry::SPoint& point : points) {
                if (!std::isfinite(point.value)) {
                    ++dropped;
                    continue;
                }
                line.points.push_back({float(point.turn), point.value});
                maxValue = std::max(maxValue, point.value);
            }
            if (dropped > 0) {
                EchoDebugMessage("WARNING: ComputeGraphData: player %d, category %d: %d values not a number "
                                 "left out",
                                 player.playerIndex, category, dropped);
            }
        }
        data.yMin = 0.0f;
        data.yMax = RoundUpGraphMaximum(maxValue);
        data.xMin = 1;
        data.xMax = std::max(currentTurn, 1);
    }
}
