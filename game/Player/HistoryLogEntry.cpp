/*
 * Stores one statistic as points sorted by turn, and reads, overwrites, saves and loads them.
 * AddPoint refuses a turn that does not rise, which keeps the order that the binary searches in
 * GetValueAt and SetValueAt depend on.
 */
#include "game/Player/HistoryLogEntry.h"

#include "engine/Core/SaveArchive.h"

#include <algorithm>
#include <iterator>

namespace
{
// An int32 turn and a float32 value.
constexpr size_t HISTORY_POINT_BYTES = 8;
}

void CHistoryLogEntry::AddPoint(int32_t turn, float value)
{
    if (!m_Points.empty() && m_Points.back().turn >= turn) {
        return;
    }
    const size_t count = m_Points.size();
    // Two equal points already end the list, so a third equal value only moves the last one. The
    // value 5 on turns 1, 2, 3 and 4 leaves the points (1, 5) and (4, 5).
    if (count >= 2 && m_Points[count - 1].value == value && m_Points[count - 2].value == value) {
        m_Points.back().turn = turn;
        return;
    }
    m_Points.push_back({turn, value});
}

float CHistoryLogEntry::GetValueAt(int32_t turn) const
{
    // The points ascend by turn, and smoothing asks for every turn of the
    // game at every turn: a search, not a walk.
    const auto after = std::upper_bound(m_Points.begin(), m_Points.end(), turn,
                                        [](int32_t wanted, const SPoint& point) { return wanted < point.turn; });
    // With points at turns 1 and 4, turn 3 answers with the value of turn 1, and turn 0 answers 0.
    return after == m_Points.begin() ? 0.0f : std::prev(after)->value;
}

void CHistoryLogEntry::SetValueAt(int32_t turn, float value)
{
    const auto at = std::lower_bound(m_Points.begin(), m_Points.end(), turn,
                                     [](const SPoint& point, int32_t wanted) { return point.turn < wanted; });
    if (at != m_Points.end()) {
        at->value = value;
    }
}

void CHistoryLogEntry::Save(CSaveArchive* archive) const
{
    archive->WriteInt32(int32_t(m_Points.size()));
    for (const SPoint& point : m_Points) {
        archive->WriteInt32(point.turn);
        archive->WriteFloat(point.value);
    }
}

int CHistoryLogEntry::Load(CSaveArchive* archive)
{
    const uint32_t count = archive->ReadCount(HISTORY_POINT_BYTES);
    // Read into a separate list, so a failed read leaves m_Points as it was.
    std::vector<SPoint> points(count);
    for (SPoint& point : points) {
        point.turn = archive->ReadInt32();
        point.value = archive->ReadFloat();
    }
    if (archive->HasError()) {
        return 0;
    }
    m_Points.swap(points);
    return 1;
}
