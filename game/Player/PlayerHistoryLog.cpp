#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SaveArchive.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Player/HistoryLog.h"

#include <cmath>
#include <vector>

void CPlayer::RecordHistoryTurn(int32_t turn)
{
    if (m_HistoryLog == nullptr) {
        m_HistoryLog = new CHistoryLog(m_PlayerIndex);
        m_HistoryLog->AddRef();
    }
    m_HistoryLog->RecordTurn(turn);
}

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
    if (m_HistoryLog == nullptr) {
        m_HistoryLog = new CHistoryLog(m_PlayerIndex);
        m_HistoryLog->AddRef();
    }
    return m_HistoryLog->Load(archive);
}
