/*
 * Places turn-order entries in time and turns combat speed into the interval that spaces them.
 */
#include "game/Battle/InitiativeEvent.h"

InitiativeEvent::InitiativeEvent(CTacticalUnit* unit, int32_t kind, uint32_t turnIndex, float interval)
    : m_Unit(unit), m_Kind(kind), m_TurnIndex(turnIndex), m_Interval(interval),
      m_Time(interval * float(turnIndex))
{
}

void InitiativeEvent::SetInterval(float interval)
{
    m_Interval = interval;
    // Recomputed from zero, not shifted: at turn index 3, an interval going from 5 to 4 moves the
    // time from 15 to 12.
    m_Time = interval * float(m_TurnIndex);
}

float CalcInitiativeInterval(float combatSpeed)
{
    // NaN fails every comparison: it is taken as the slowest speed too.
    float speed = combatSpeed;
    if (!(speed >= MIN_INITIATIVE_COMBAT_SPEED)) {
        speed = MIN_INITIATIVE_COMBAT_SPEED;
    }
    if (speed > MAX_INITIATIVE_COMBAT_SPEED) {
        speed = MAX_INITIATIVE_COMBAT_SPEED;
    }
    // Speed 20 gives 5; the clamps keep results between about 1.05 and 100.
    return 100.0f / speed;
}

bool CompareInitiativeEventTime(const InitiativeEvent& a, const InitiativeEvent& b)
{
    return a.GetTime() < b.GetTime();
}
