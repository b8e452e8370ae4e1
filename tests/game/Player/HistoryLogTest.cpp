/*
 * Checks how a player's history is kept as series of turn and value points: how points are added,
 * looked up, smoothed, recorded and saved. The helpers turn a series into a plain list of pairs
 * and back, so that a case can state its input and result as tables. Series built through AddPoint
 * are already shortened by its rule for equal values, which also shapes the input of the smoothing
 * cases.
 */
#include "game/Player/HistoryLog.h"

#include "engine/Core/SaveArchive.h"
#include "game/Player/HistoryLogEntry.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace
{
using Points = std::vector<std::pair<int32_t, float>>;

Points PointsOf(const CHistoryLogEntry& series)
{
    Points points;
    for (const CHistoryLogEntry::SPoint& point : series.GetPoints()) {
        points.emplace_back(point.turn, point.value);
    }
    return points;
}

CHistoryLogEntry SeriesOf(const Points& points)
{
    CHistoryLogEntry series;
    for (const auto& [turn, value] : points) {
        series.AddPoint(turn, value);
    }
    return series;
}

Points SeriesPoints(const CHistoryLog& log, int32_t key)
{
    // GetSeries hands out a reference, so the points are copied before it is released. A missing
    // series and an empty one both come back as an empty list.
    CHistoryLogEntry* series = log.GetSeries(key);
    if (series == nullptr) {
        return {};
    }
    Points points = PointsOf(*series);
    series->Release();
    return points;
}
} // namespace

TEST(HistoryLogEntry, RunsOfEqualValuesKeepTheirFirstAndAMovingLastPoint)
{
    struct SCase { const char* name; Points added; Points kept; };
    // A point is dropped only when it lies inside a run: with 5 at turns 1 and 2, another 5 at
    // turn 3 moves the second point to 3. The run's first and last turn stay known. A turn equal
    // to or before the last one is ignored, whatever its value.
    const SCase cases[] = {
        {"three equal", {{1, 5}, {2, 5}, {3, 5}}, {{1, 5}, {3, 5}}},
        {"a fourth moves the last", {{1, 5}, {2, 5}, {3, 5}, {4, 5}}, {{1, 5}, {4, 5}}},
        {"a change starts a point", {{1, 5}, {2, 5}, {3, 5}, {4, 6}}, {{1, 5}, {3, 5}, {4, 6}}},
        {"not later changes nothing", {{3, 1}, {3, 2}, {2, 9}}, {{3, 1}}},
        {"two equal both stay", {{1, 7}, {2, 7}}, {{1, 7}, {2, 7}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PointsOf(SeriesOf(c.added)), c.kept);
    }
}

TEST(HistoryLogEntry, ValuesAreLookedUpByTurn)
{
    CHistoryLogEntry series = SeriesOf({{1, 10}, {4, 40}});
    // A turn before the first point gives 0. Otherwise the latest point at or before the turn
    // counts, so turn 3 still reads the 10 of turn 1.
    EXPECT_FLOAT_EQ(series.GetValueAt(0), 0.0f);
    EXPECT_FLOAT_EQ(series.GetValueAt(1), 10.0f);
    EXPECT_FLOAT_EQ(series.GetValueAt(3), 10.0f);
    EXPECT_FLOAT_EQ(series.GetValueAt(9), 40.0f);
    // The first point at or after the turn takes the value and keeps its turn.
    series.SetValueAt(2, 20.0f);
    // No point lies at or after turn 5, so nothing is changed or added.
    series.SetValueAt(5, 99.0f);
    EXPECT_EQ(PointsOf(series), (Points{{1, 10}, {4, 20}}));
    EXPECT_FLOAT_EQ(CHistoryLogEntry().GetValueAt(3), 0.0f);
}

TEST(HistoryLog, SmoothingAveragesFlattensSpikesAndKeepsDebtsNegative)
{
    struct SCase { const char* name; Points series; int32_t currentTurn; Points smoothed; };
    // A point becomes the mean of itself and the next, (2 + 6) / 2 = 4, and the last has no next
    // and stays. The spike of 50 is levelled to its neighbours' 1 and does not leak into the point
    // before it. The three debts are already two points before smoothing, since AddPoint joins
    // equal runs. With current turn 0 the series is left alone.
    const SCase cases[] = {
        {"lone spike flattened", {{0, 1}, {1, 50}, {2, 1}}, 3, {{0, 1}, {1, 1}, {2, 1}}},
        {"steady stays", {{0, 4}, {2, 4}}, 3, {{0, 4}, {2, 4}}},
        {"averaged with the next", {{0, 2}, {1, 6}}, 2, {{0, 4}, {1, 6}}},
        {"negative gold stays negative", {{0, -10}, {1, -10}, {2, -10}}, 3, {{0, -10}, {2, -10}}},
        {"no turn yet", {{0, 1}, {1, 50}, {2, 1}}, 0, {{0, 1}, {1, 50}, {2, 1}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CHistoryLogEntry series;
        for (const auto& [turn, value] : c.series) {
            series.AddPoint(turn, value);
        }
        CHistoryLog::SmoothSeries(series, c.currentTurn);
        EXPECT_EQ(PointsOf(series), c.smoothed);
    }
}

TEST(HistoryLog, RecordsFiguresWithManaClampedAndWarned)
{
    CTestLog log;
    CHistoryLog history(2);
    // Mana is the third figure. The -3 is stored as 0, while the 20000 of the next call is stored
    // unchanged and only logs a warning. Income, the second figure, may be negative.
    history.RecordFigures(1, 1, {10.0f, -25.0f, -3.0f, 1.5f, 300.0f});
    history.RecordFigures(2, 2, {12.0f, -25.0f, 20000.0f, 1.5f, 300.0f});
    EXPECT_EQ(SeriesPoints(history, CHistoryLog::HISTORY_MANA), (Points{{1, 0}, {2, 20000}}));
    EXPECT_EQ(SeriesPoints(history, CHistoryLog::HISTORY_INCOME), (Points{{1, -25}, {2, -25}}));
    EXPECT_EQ(log.Count("Mana Too high"), 1u);
    // Keys 5 and 6 exist but are never recorded; beyond them nothing.
    EXPECT_EQ(SeriesPoints(history, 6), Points{});
    // Asked directly, because SeriesPoints would not tell a null series from an empty one.
    CHistoryLogEntry* none = history.GetSeries(7);
    EXPECT_EQ(none, nullptr);
}

TEST(HistoryLog, RecordTravelsAndBrokenRecordsKeepTheLog)
{
    CHistoryLog source(3);
    source.RecordFigures(1, 1, {1, 2, 3, 4, 5});
    source.RecordFigures(2, 2, {6, 7, 8, 9, 10});
    const std::vector<uint8_t> bytes = SaveToBytes(source, TEST_ARCHIVE_VERSION);

    // Starts with another owner, so the 3 checked below can only come from the bytes.
    CHistoryLog loaded(0);
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
    EXPECT_EQ(loaded.GetOwnerIndex(), 3);
    for (int32_t key = 0; key < CHistoryLog::HISTORY_KEY_COUNT; ++key) {
        EXPECT_EQ(SeriesPoints(loaded, key), SeriesPoints(source, key)) << key;
    }

    // Cut short, or with a hostile point count: refused, the log intact.
    std::vector<uint8_t> hostile = bytes;
    const size_t firstPointCount = 8 + 8 + 4;   // header, owner and count, first key
    // The highest byte of a little-endian count: 0x7F makes it more than two billion points while
    // the number stays positive.
    hostile[firstPointCount + 3] = 0x7F;
    for (const std::vector<uint8_t>& broken :
         {std::vector<uint8_t>(bytes.begin(), bytes.end() - 3), hostile}) {
        CTestLog log;
        EXPECT_EQ(LoadFromBytes(loaded, broken), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        // The log was filled by the good load above, so a refused load that had already replaced
        // the owner or a series would show here.
        EXPECT_EQ(loaded.GetOwnerIndex(), 3);
        EXPECT_EQ(SeriesPoints(loaded, 4), SeriesPoints(source, 4));
    }
}
