/*
 * Filters units in two stages: two stored switches decide whether a unit is offered at all, then
 * an overridable test, passing everything here, decides the match.
 */
#include "game/World/WorldUnitMeetsCriteria.h"

#include "game/Objects/Unit.h"

CWorldUnitMeetsCriteria::CWorldUnitMeetsCriteria(int32_t onlyVisible, int32_t skipDestroyed)
    : m_OnlyVisible(onlyVisible), m_SkipDestroyed(skipDestroyed)
{
}

bool CWorldUnitMeetsCriteria::IsOffered(const CUnit& unit) const
{
    if (m_OnlyVisible != 0 && !unit.IsRegistered()) {
        return false;
    }
    return m_SkipDestroyed == 0 || !unit.IsDestroyed();
}

int32_t CWorldUnitMeetsCriteria::Test(const CUnit* unit) const
{
    (void)unit;
    return 1;
}
