#pragma once

#include "game/World/WorldUnitMeetsCriteria.h"

// Passes the units that belong to no army: an army counts through its
// leader. Destroyed units are not offered; unregistered ones are.
//
// Threads: any; it keeps no state beyond the switches.
class CNotASubUnit : public CWorldUnitMeetsCriteria
{
public:
    CNotASubUnit();

    int32_t Test(const CUnit* unit) const override;
};
