/*
 * A stateless filter that answers 0 for null and for army members.
 */
#include "game/World/NotASubUnitCriteria.h"

#include "game/Objects/Unit.h"

// Undiscriminating about visibility (0), but destroyed units are skipped (1).
CNotASubUnit::CNotASubUnit() : CWorldUnitMeetsCriteria(0, 1)
{
}

int32_t CNotASubUnit::Test(const CUnit* unit) const
{
    return unit != nullptr && !unit->IsInArmy() ? 1 : 0;
}
