/*
 * Records one player's figures turn by turn into a point series per key, smooths them, and saves
 * or loads the set. RecordTurn fetches the figures from the world's player and passes them to
 * RecordFigures, which adds a point to each series and then lets SmoothSeries rewrite the earlier
 * values in place. The map owns one reference on each series, so replacing or dropping a series
 * releases it.
 */
#include "game/Player/HistoryLog.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Player/HistoryLogEntry.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr float HISTORY_MANA_WARNING = 10000.0f;
// From this turn on every recorded series is smoothed.
constexpr int32_t HISTORY_SMOOTHING_TURN = 3;
// A key and a point count: the least a saved series takes.
constexpr size_t HISTORY_SERIES_MIN_BYTES = 8;

int32_t HistoryWholeValue(const CHistoryLogEntry& series, int32_t turn)
{
    return int32_t(series.GetValueAt(turn));
}
} // namespace

CHistoryLog::CHistoryLog(int32_t ownerIndex) : m_OwnerIndex(ownerIndex)
{
    for (int32_t key = 0; key < HISTORY_KEY_COUNT; ++key) {
        CHistoryLogEntry* series = new CHistoryLogEntry();
        series->AddRef();
        m_Series[key] = series;
    }
}

CHistoryLog::~CHistoryLog()
{
    ReleaseAll();
}

void CHistoryLog::ReleaseAll()
{
    std::map<int32_t, CHistoryLogEntry*> held;
    held.swap(m_Series);
    for (auto& entry : held) {
        entry.second->Release();
    }
}

void CHistoryLog::RecordTurn(int32_t turn)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    CPlayer* player = world->GetPlayer(m_OwnerIndex);
    if (player == nullptr) {
        return;
    }
    RecordFigures(turn, world->TurnNumber, player->CollectHistoryFigures());
}

void CHistoryLog::RecordFigures(int32_t turn, int32_t currentTurn, const Figures& figures)
{
    for (int32_t key = 0; key < HISTORY_RECORDED_KEYS; ++key) {
        const auto found = m_Series.find(key);
        if (found == m_Series.end()) {
            continue;
        }
        float value = figures[size_t(key)];
        if (key == HISTORY_MANA) {
            if (value > HISTORY_MANA_WARNING) {
                DebugMessage("Mana Too high");
            }
            value = std::max(value, 0.0f);
        }
        found->second->AddPoint(turn, value);
        // Each later turn runs through the whole series again, so the early turns are averaged
        // repeatedly as the game goes on.
        if (turn >= HISTORY_SMOOTHING_TURN) {
            SmoothSeries(*found->second, currentTurn);
        }
    }
}

CHistoryLogEntry* CHistoryLog::GetSeries(int32_t key) const
{
    const auto found = m_Series.find(key);
    if (found == m_Series.end()) {
        return nullptr;
    }
    found->second->AddRef();
    return found->second;
}

// With a window of 2, turn i becomes the mean of turns i and i + 1. Take 4, 100 and 6 at turns 0
// to 2, with currentTurn 3: 100 is more than ten times both 4 and 6, so turn 1 becomes (4 + 6) / 2
// = 5, and turn 0 then becomes (4 + 5) / 2 = 4.
void CHistoryLog::SmoothSeries(CHistoryLogEntry& series, int32_t currentTurn, int32_t window)
{
    if (currentTurn <= 0 || window <= 0) {
        return;
    }
    for (int32_t i = 0; i < currentTurn; ++i) {
        int64_t sum = 0;
        for (int32_t j = i + 1; j <= i + window; ++j) {
            // f, g and h are the values at turns j - 2, j - 1 and j. The first is held at turn 0
            // and the last at currentTurn, so the ends of the series have something to compare
            // with.
            const int32_t f = HistoryWholeValue(series, j - 2 > 0 ? j - 2 : 0);
            int32_t g = HistoryWholeValue(series, j - 1);
            const int32_t h = HistoryWholeValue(series, std::min(j, currentTurn));
            // Widened: ten times a large value must not wrap into a spike.
            if (f > 0 && int64_t(g) > 10 * int64_t(f) && h > 0 && int64_t(g) > 10 * int64_t(h)) {
                g = int32_t((int64_t(f) + int64_t(h)) / 2);
                series.SetValueAt(j - 1, float(g));
            }
            sum += g;
        }
        // Whole division cuts toward zero: a sum of 9 over 2 gives 4, and -9 gives -4.
        series.SetValueAt(i, float(sum / window));
    }
}

int CHistoryLog::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(m_OwnerIndex);
    archive->WriteInt32(int32_t(m_Series.size()));
    for (const auto& [key, series] : m_Series) {
        archive->WriteInt32(key);
        series->Save(archive);
    }
    return archive->HasError() ? 0 : 1;
}

int CHistoryLog::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int32_t owner = archive->ReadInt32();
    const uint32_t count = archive->ReadCount(HISTORY_SERIES_MIN_BYTES);
    // The series gather in a map of their own, so a failed read can be thrown away without
    // touching m_Series or the owner index.
    std::map<int32_t, CHistoryLogEntry*> read;
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        const int32_t key = archive->ReadInt32();
        CHistoryLogEntry* series = new CHistoryLogEntry();
        series->AddRef();
        if (series->Load(archive) == 0) {
            series->Release();
            break;
        }
        // A key named twice in the record keeps the later series; the earlier one gives up its
        // reference here.
        CHistoryLogEntry*& slot = read[key];
        if (slot != nullptr) {
            slot->Release();
        }
        slot = series;
    }
    if (archive->HasError()) {
        for (auto& entry : read) {
            entry.second->Release();
        }
        EchoDebugMessage("ERROR: CHistoryLog::Load: the history log of player %d could not be read",
                         int(m_OwnerIndex));
        return 0;
    }
    m_OwnerIndex = owner;
    // A key the record does not name keeps its series, as a series read
    // replaces only its own key's.
    for (auto& [key, series] : read) {
        CHistoryLogEntry*& slot = m_Series[key];
        if (slot != nullptr) {
            slot->Release();
        }
        // The reference taken while reading passes to m_Series, so none is added.
        slot = series;
    }
    return 1;
}
