#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>
#include <vector>

class CSaveArchive;

// One statistic of a player over the turns of a game, as (turn, value)
// points in ascending turn order. A run of equal values keeps only its first
// point and a moving last point, so a long steady game stays small.
//
// Threads: written by its player's turn steps only; read by the end-of-game
// windows after the game. No lock.
class CHistoryLogEntry : public CCoreRefCount
{
public:
    struct SPoint
    {
        int32_t turn = 0;
        float value = 0.0f;
    };

    // A point at or before the last point's turn changes nothing.
    void AddPoint(int32_t turn, float value);
    // The value of the last point whose turn is not after turn; 0 when the
    // first point lies later or there are none.
    float GetValueAt(int32_t turn) const;
    // Overwrites the value of the first point whose turn is at least turn
    // (the point keeps its turn); nothing when there is none.
    void SetValueAt(int32_t turn, float value);

    const std::vector<SPoint>& GetPoints() const { return m_Points; }

    // An int32 count, then each point's int32 turn and float32 value.
    void Save(CSaveArchive* archive) const;
    // Replaces the points only when the whole list was read; 0 otherwise
    // (the archive's error is set and the old points stay).
    int Load(CSaveArchive* archive);

private:
    std::vector<SPoint> m_Points;
};
