#pragma once

#include "engine/Core/CoreRefCount.h"

#include <array>
#include <cstdint>
#include <map>

class CHistoryLogEntry;
class CSaveArchive;

// A player's statistics over the turns of a game, one series per key, for
// the end-of-game history graphs. Keys 0..4 are recorded each turn; 5 and 6
// are kept, saved and loaded but have no statistic.
//
// Threads: RecordTurn runs on the thread of its player's turn steps; the log
// is written only by those steps and read after the game. No lock.
class CHistoryLog : public CCoreRefCount
{
public:
    enum EHistoryKey : int32_t
    {
        HISTORY_POPULATION = 0,
        HISTORY_INCOME = 1,
        HISTORY_MANA = 2,
        HISTORY_RESEARCH = 3,
        HISTORY_MIGHT = 4,
        HISTORY_KEY_COUNT = 7,
        HISTORY_RECORDED_KEYS = 5,
    };

    // The values of one turn for the recorded keys, in key order.
    using Figures = std::array<float, HISTORY_RECORDED_KEYS>;

    // Seven empty series under the keys 0 to 6.
    explicit CHistoryLog(int32_t ownerIndex);
    ~CHistoryLog() override;
    CHistoryLog(const CHistoryLog&) = delete;
    CHistoryLog& operator=(const CHistoryLog&) = delete;

    int32_t GetOwnerIndex() const { return m_OwnerIndex; }

    // Records the owner's figures for the turn; nothing without a world or
    // without a player of the owner's index.
    void RecordTurn(int32_t turn);
    // The step under RecordTurn: each series takes its figure and, from turn
    // 3 on, is smoothed at once over the world's turns so far (currentTurn).
    // Mana at or below 0 counts as 0; above 10000 "Mana Too high" is logged.
    void RecordFigures(int32_t turn, int32_t currentTurn, const Figures& figures);

    // With a reference for the caller; null for a key without a series.
    CHistoryLogEntry* GetSeries(int32_t key) const;

    // Averages each turn's value with the next over a window of turns and
    // flattens a lone spike more than ten times both its neighbours. The
    // averages are signed: a debt stays a debt. Nothing for currentTurn 0.
    static void SmoothSeries(CHistoryLogEntry& series, int32_t currentTurn, int32_t window = 2);

    // The owner index, the series count, then per series in key order its
    // key and its points. 1 when written; 0 for a null archive.
    int Save(CSaveArchive* archive) const;
    // 1 when the whole record was read. Every count is bounded by the bytes
    // left; on 0 (the archive's error set, or a null archive) the log keeps
    // what it held.
    int Load(CSaveArchive* archive);

private:
    void ReleaseAll();

    int32_t m_OwnerIndex;
    std::map<int32_t, CHistoryLogEntry*> m_Series;   // one reference each
};
