/*
 * Ties the player to its history log: it records turns, gathers the figures of the moment and
 * saves or loads the log. The log pointer stays null until a turn is recorded or a load needs it.
 * A null log is saved as an empty one, and an empty one loaded into a player without a log becomes
 * null again, so saving and loading preserve that state.
 */
#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SaveArchive.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "engine/Core/ContainerUtils.h"
#include "game/Player/HistoryLog.h"
#include "game/Player/HistoryLogEntry.h"

#include <cmath>
#include <vector>

namespace
{
bool HasHistoryPoints(const CHistoryLog& log)
{
    for (int32_t key = 0; key < CHistoryLog::HISTORY_KEY_COUNT; ++key) {
        CHistoryLogEntry* series = log.GetSeries(key);
        // The points are looked at before the release, after which the series may be gone.
        const bool points = series != nullptr && !series->GetPoints().empty();
        if (series != nullptr) {
            series->Release();
        }
        if (points) {
            return true;
        }
    }
    return false;
}
} // namespace

void CPlayer::RecordHistoryTurn(int32_t turn)
{
    if (m_HistoryLog == nullptr) {
        m_HistoryLog = new CHistoryLog(m_PlayerIndex);
        // This is the player's own reference, given back when the log is released.
        m_HistoryLog->AddRef();
    }
    m_HistoryLog->RecordTurn(turn);
}

// The figures come in a fixed order: population, income, mana, research, might.
std::array<float, 5> CPlayer::CollectHistoryFigures() const
{
    float population = 0.0f;
    {
        CRecursiveLockGuard hold(m_CityLock);
        for (const CCity* city : m_Cities) {
            if (city != nullptr) {
                population += city->GetPopulation();
            }
        }
    }
    // The ratings are worked out outside the unit lock: a rating asks the
    // player's relations (m_PlayerLock, which comes first in the lock order).
    std::vector<CUnit*> units;
    {
        CRecursiveLockGuard hold(m_UnitLock);
        for (CUnit* unit : m_Units) {
            if (unit != nullptr) {
                // The reference keeps the unit alive once the lock is dropped; the rating loop
                // below releases it.
                unit->AddRef();
                units.push_back(unit);
            }
        }
    }
    uint32_t might = 0;
    for (CUnit* unit : units) {
        might += uint32_t(unit->GetPowerRating());
        unit->Release();
    }
    const float income = GetResourcePerTurnNoRecalc("Gold") + m_IncomeBonus;
    const float research = GetResourcePerTurnNoRecalc("Research") + m_ResearchPointsBonus;
    // Research keeps two decimals, cut and not rounded: 3.456 becomes 345.6, then 345, then 3.45.
    // Mana is passed on as it is.
    return {std::trunc(population), std::trunc(income), GetResourceAmount("Mana"),
            float(std::trunc(double(research) * 100.0) / 100.0), float(might)};
}

void CPlayer::SaveHistoryLog(CSaveArchive* archive)
{
    if (m_HistoryLog != nullptr) {
        m_HistoryLog->Save(archive);
        return;
    }
    CHistoryLog empty(m_PlayerIndex);
    empty.Save(archive);
}

int CPlayer::LoadHistoryLog(CSaveArchive* archive)
{
    // Only a log made by this call may be dropped below; one the player already had is kept even
    // if it loads empty.
    const bool made = m_HistoryLog == nullptr;
    if (made) {
        m_HistoryLog = new CHistoryLog(m_PlayerIndex);
        m_HistoryLog->AddRef();
    }
    const int loaded = m_HistoryLog->Load(archive);
    // A player saved before its log's first point was saved without one
    // (as an empty log): it is loaded without one too, as it was played.
    if (loaded != 0 && made && !HasHistoryPoints(*m_HistoryLog)) {
        ReleaseAndNull(m_HistoryLog);
    }
    return loaded;
}
